/*
 * Builds a meets folder for each test: QX-GARA2 with its own header, QX-ABCDEFGHIJ, and QX-GARA1
 * opened as the program's meet. It keeps a separate connection of the test's own to QX-GARA2.
 * gara1() hands back the program's own connection to the open meet, so rows the tests add there go
 * through the same connection the jobs use. The helpers insert and read rows with parameterised
 * SQL and fail the test on a database error. They also hash files, toggle write permission and
 * build the read-only message.
 */
#include "TransferFixture.h"

#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/MainWindow.h"
#include "support/TableRows.h"
#include "transfer/frmGestioneIscrizioni.h"
#include "transfer/frmImportORVEX.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

// The ASSERT below ends SetUp if no meet opened, and gtest then skips the test body.
void TransferTest::SetUp()
{
    TempStartup::Header h2;
    h2.code = QStringLiteral("GARA2");
    h2.name = QStringLiteral("Trofeo di primavera");
    h2.date = QStringLiteral("12/04/26");
    h2.place = QStringLiteral("LATINA");
    gara2Path = ts.makeMeet(h2);
    ts.makeMeet(QStringLiteral("ABCDEFGHIJ"));
    TempStartup::Header h1;
    h1.code = QStringLiteral("GARA1");
    h1.name = QStringLiteral("Regionale invernale");
    gara1Path = ts.openMeet(h1);
    ASSERT_TRUE(meetIsOpen());
    m_gara2 = std::make_unique<Connection>(QStringLiteral("testGara2"));
    ASSERT_TRUE(m_gara2->openFile(gara2Path));
    showMainWindow();
}

// Both transfer windows are closed through the main window before the test's own connection to
// QX-GARA2 is released.
void TransferTest::TearDown()
{
    for (QWidget* w : {static_cast<QWidget*>(&frmGestioneIscrizioni::instance()),
                       static_cast<QWidget*>(&frmImportORVEX::instance())})
        frmMain::instance().closeChild(w);
    m_gara2.reset();
}

Connection& TransferTest::gara1()
{
    return deOrvex::Manifestazione();
}

// An ASSERT in a void helper returns only from the helper; the calling test goes on after
// recording the failure.
void TransferTest::exec(Connection& c, const QString& sql, const QVariantList& params)
{
    ASSERT_GE(c.execute(sql, params), 0) << c.lastError().toStdString();
}

// An EXPECT is used because the function returns a value. A failed open still returns whatever
// rowTexts makes of the Recordset.
QStringList TransferTest::rows(Connection& c, const QString& sql)
{
    Recordset r(QString(), &c);
    EXPECT_TRUE(r.open(sql)) << r.lastError().toStdString();
    return rowTexts(r);
}

void TransferTest::addClub(Connection& c, const QString& code, const QString& name, const QString& region)
{
    exec(c, QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?, ?, ?)"), {code, name, region});
}

// DataNascita is the year with "0101" added, so 2010 gives "20100101"; Categoria is always
// RAGAZZI.
void TransferTest::addAthlete(Connection& c, const QString& code, const QString& surname, const QString& name,
                              const QString& club, int year, const QString& sex)
{
    exec(c,
         QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, DataNascita, Categoria) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {code, surname, name, sex, year, club, QString::number(year) + QStringLiteral("0101"),
          QStringLiteral("RAGAZZI")});
}

// Only the map's columns are written, so a test can leave out a column it has dropped.
void TransferTest::addEntry(Connection& c, const QVariantMap& columns)
{
    ASSERT_GE(insertRow(c, QStringLiteral("Iscrizioni"), columns), 0) << c.lastError().toStdString();
}

// OraGara is "09." with number*5 padded to two digits, so 1 gives "09.05" and 2 gives "09.10".
// DurataGara is number*2.
void TransferTest::addProgramme(Connection& c, int number, const QString& event, const QString& sex)
{
    exec(c,
         QStringLiteral("INSERT INTO Programma (ProgressivoGara, DataGara, OraGara, Gara, SessoGara, CategoriaGara, "
                        "AnnoGara, LivelloGara, CodGaraKTL, TipoGara, DurataGara, NumeroIscrizioni, NumeroBatterie, "
                        "Selezionato) VALUES (?, '15/03/2026', ?, ?, ?, 'Ragazzi', '', '', '01', 'E1', ?, 24, 3, 1)"),
         {number, QStringLiteral("09.%1").arg(number * 5, 2, 10, QChar(u'0')), event, sex, number * 2});
}

// The hash covers the whole file, as SHA-256 in hex. If the open fails, EXPECT records it and an
// empty read is hashed.
QString TransferTest::checksum(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

// Read permission stays for everyone; only the owner's write permission is taken away or given
// back.
void TransferTest::markReadOnly(const QString& path, bool readOnly)
{
    const QFileDevice::Permissions read = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, readOnly ? read : read | QFileDevice::WriteOwner));
}

// The path uses native separators, as in the refusal text the tests compare against.
QString TransferTest::readOnlyRefusal(const QString& path)
{
    return QStringLiteral("il file ") + QDir::toNativeSeparators(path) +
           QStringLiteral(" è di sola lettura e non può essere modificato");
}
