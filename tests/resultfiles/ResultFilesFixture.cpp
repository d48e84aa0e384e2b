/*
 * Sets up each results-file test on an open meet and provides helpers that insert clubs, athletes
 * and entries, read query rows as text and fetch the last scripted message. SetUp must run first,
 * because every helper writes through deOrvex::Manifestazione().
 */
#include "ResultFilesFixture.h"

#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/MainWindow.h"
#include "support/TableRows.h"

void ResultFilesFixture::SetUp()
{
    // These header values fix the meet code, name, date, place and pool that the export tests
    // expect in the file name and at the end of every line.
    FixtureHeader h;
    h.code = QStringLiteral("TEST");
    h.name = QStringLiteral("COPPA ESTATE");
    h.date = QStringLiteral("20/04/24");
    h.place = QStringLiteral("LIVORNO");
    h.pool = QStringLiteral("50");
    h.timing = QStringLiteral("M");
    meetPath = ts.openMeet(h);
    ASSERT_TRUE(meetIsOpen());
    showMainWindow();
}

void ResultFilesFixture::TearDown()
{
    // flagSalvamento is a global, so a test that sets it would otherwise change how later tests
    // map event codes.
    flagSalvamento = false;
}

void ResultFilesFixture::addClub(const QString& code, const QString& name)
{
    ASSERT_EQ(deOrvex::Manifestazione().execute(
                  QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?, ?, '')"), {code, name}),
              1);
}

void ResultFilesFixture::addAthlete(const QString& code, const QString& surname, const QString& name,
                                    const QString& sex, const QString& category)
{
    // Every athlete gets birth year 2008, birth date 20080101 and club 000456, whatever club the
    // test adds.
    ASSERT_EQ(deOrvex::Manifestazione().execute(
                  QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, DataNascita, CodSoc, "
                                 "Categoria) VALUES (?, ?, ?, ?, 2008, '20080101', '000456', ?)"),
                  {code, surname, name, sex, category}),
              1);
}

void ResultFilesFixture::addEntry(const QMap<QString, QVariant>& values)
{
    Connection& db = deOrvex::Manifestazione();
    // On failure the assertion also prints the database's own error text.
    ASSERT_EQ(insertRow(db, QStringLiteral("Iscrizioni"), values), 1) << db.lastError().toStdString();
}

QStringList ResultFilesFixture::rows(const QString& sql)
{
    Recordset r(QString(), &deOrvex::Manifestazione());
    EXPECT_TRUE(r.open(sql)) << r.lastError().toStdString();
    return rowTexts(r);
}

QString ResultFilesFixture::lastMessage() const
{
    const QStringList texts = dlg.messageTexts();
    return texts.isEmpty() ? QString() : texts.last();
}
