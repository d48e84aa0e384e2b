/*
 * Gives each start-list test a newly opened meet of eight lanes, with two clubs and one female
 * athlete born in 2011 in each club. It also provides helpers that write more rows into that meet
 * with parameterised SQL. SetUp checks that the meet is open and that numeroCorsie reads 8 before
 * it adds any row. TearDown calls deOrvex::reset after every test. addEntry and addProgramme
 * return what addRow returns, and the tests use that value as the row's ID.
 */
#include "StartListFixture.h"

#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "support/TableRows.h"

void StartListTest::SetUp()
{
    dirModelli = ts.folder();
    TempStartup::Header h;
    h.lanes = 8;
    h.name = QStringLiteral("Trofeo Città di Prova");
    meetPath = ts.openMeet(h);
    // A fatal failure here ends SetUp, and gtest then skips the test body, so no helper writes
    // into a meet that did not open.
    ASSERT_TRUE(meetIsOpen());
    ASSERT_EQ(numeroCorsie, 8);
    // The athletes below are paired with these clubs (1000001 with 000001, 1000002 with 000002),
    // and the printed club names depend on that pairing.
    addClub(QStringLiteral("000001"), QStringLiteral("DELFINI NUOTO"));
    addClub(QStringLiteral("000002"), QStringLiteral("PISCINA COMUNALE"));
    addAthlete(QStringLiteral("1000001"), QStringLiteral("VERDI"), QStringLiteral("Anna"), 2011,
               QStringLiteral("000001"));
    addAthlete(QStringLiteral("1000002"), QStringLiteral("NERI"), QStringLiteral("Sara"), 2011,
               QStringLiteral("000002"));
}

void StartListTest::TearDown()
{
    deOrvex::reset();
}

void StartListTest::addClub(const QString& code, const QString& name)
{
    // Inside a void helper, ASSERT_EQ returns from the helper only; the calling test carries on,
    // marked as failed.
    ASSERT_EQ(deOrvex::Manifestazione().execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)"),
                                                {code, name}),
              1);
}

void StartListTest::addAthlete(const QString& code, const QString& cognome, const QString& nome, int anno,
                               const QString& club)
{
    ASSERT_EQ(
        deOrvex::Manifestazione().execute(
            QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) VALUES (?,?,?,?,?,?)"),
            {code, cognome, nome, QStringLiteral("F"), anno, club}),
        1);
}

qint64 StartListTest::addEntry(const QString& event, const QVariantMap& values)
{
    return addRow(deOrvex::Manifestazione(), QStringLiteral("Iscrizioni"), entryColumns(event, values));
}

qint64 StartListTest::addProgramme(int progressivo, const QString& event, const QString& tipo, const QVariantMap& more)
{
    QVariantMap all = withEventKey(event, more);
    // QVariantMap::insert replaces a key that is already in `more`, so these two values win over
    // any the caller passed.
    all.insert(QStringLiteral("ProgressivoGara"), progressivo);
    all.insert(QStringLiteral("TipoGara"), tipo);
    return addRow(deOrvex::Manifestazione(), QStringLiteral("Programma"), all);
}

QVariant StartListTest::value(const QString& sql, const QVariantList& params)
{
    return deOrvex::Manifestazione().scalar(sql, params);
}

QStringList StartListTest::linesFrom(const Document& d, const QString& from)
{
    const QStringList all = d.lines();
    const int i = all.indexOf(from);
    // indexOf matches whole lines, so `from` must include its leading spaces; when nothing matches
    // the result is an empty list.
    return i < 0 ? QStringList() : all.mid(i);
}
