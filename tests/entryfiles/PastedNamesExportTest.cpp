// A name pasted into the athlete window with a decomposed accent or an invisible character is
// stored as it shows: the entries file writes the code page's letter, the program's own import
// reads it back, and the export names the lines whose letters the code page cannot carry.

#include "entryfiles/EntriesFileReader.h"
#include "entryfiles/EntriesFileWriter.h"
#include "entryfiles/WorkTable.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "registry/frmAtletiMan.h"
#include "registry/frmSocietaMan.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/MainWindow.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"
#include "support/TextRoutes.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PastedNamesExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Opens a temporary meet with the code TEST, which also names the export file in target().
        ts.openMeet(QStringLiteral("TEST"));
        showMainWindow();
        Connection& db = deOrvex::Manifestazione();
        // Club 001234 is the one every athlete and entry in these tests refers to.
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('001234', 'NUOTO')")), 1);
        // The update must reach at least one row of the meet's general data.
        ASSERT_GE(db.execute(QStringLiteral("UPDATE InfGenMan SET dataman = '15/03/26'")), 1);
    }
    void TearDown() override { frmAtletiMan::instance().close(); }
    QString target() const { return ts.meetsFolder() + QStringLiteral("Iscrizioni_TEST.csv"); }

    // A new athlete whose surname is brought in by the route, saved by Page Down, and entered.
    void addAthlete(const QString& code, const QString& surname, TextRoute route)
    {
        frmAtletiMan& w = frmAtletiMan::instance();
        w.cmdNuovo_Click();
        // Each field is replaced with the wanted text, as a user would type it.
        replaceText(w.txtCodAtl, code, true);
        enterText(w.txtCognome, surname, route);
        replaceText(w.txtNome, QStringLiteral("Mario"), true);
        w.cboSesso->setFocus();
        w.cboSesso->setCurrentIndex(0);
        replaceText(w.cboGiorno, QStringLiteral("5"), false);
        replaceText(w.cboMese, QStringLiteral("3"), false);
        replaceText(w.cboAnno, QStringLiteral("2009"), true);
        replaceText(w.cboCodSoc, QStringLiteral("001234"), true);
        // Page Down, sent to whatever holds focus, saves the new athlete.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        // One SL50 entry per athlete, bound to its code, so the export writes a line for each.
        ASSERT_EQ(deOrvex::Manifestazione().execute(
                      QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                     "LivelloGara, FlagStaffetta, TempoIscrizione, DataGara, OraGara) VALUES (?, "
                                     "'001234', 'SL50', 'M', '', '', '', 'A', '00.30.00', '15/03/2026', '09.30')"),
                      {code}),
                  1);
    }

    TempStartup ts;
    ScriptedDialogs dlg;
};

} // namespace

TEST_F(PastedNamesExport, ANamePastedDecomposedOrWithInvisibleCharactersIsWrittenAndReadBackAsItShows)
{
    frmMain::instance().trigger(QStringLiteral("MnuAtletiMan"));
    struct Case
    {
        const char* code;
        QString pasted;
        QString shown;
        TextRoute route;
    };
    // Each case pairs a pasted surname with what must be stored: E plus a combining acute becomes
    // the single É; a zero-width space and a left-to-right mark are dropped; a figure space and a
    // line separator become an ordinary space. The routes vary how the text reaches the field.
    const Case cases[] = {
        {"0000001", QString::fromUtf16(u"JOSE\u0301"), QString::fromUtf16(u"JOS\u00C9"), TextRoute::Pasted},
        {"0000002", QString::fromUtf16(u"ROS\u200BSI"), QStringLiteral("ROSSI"), TextRoute::Dropped},
        {"0000003", QString::fromUtf16(u"ROSSI\u200E"), QStringLiteral("ROSSI"), TextRoute::InputMethod},
        {"0000004", QString::fromUtf16(u"DE\u2007LUCA"), QStringLiteral("DE LUCA"), TextRoute::Pasted},
        {"0000005", QString::fromUtf16(u"DE\u2028LUCA"), QStringLiteral("DE LUCA"), TextRoute::Typed},
    };
    for (const Case& c : cases)
        addAthlete(QString::fromLatin1(c.code), c.pasted, c.route);
    for (const Case& c : cases)
        EXPECT_EQ(deOrvex::Manifestazione()
                      .scalar(QStringLiteral("SELECT Cognome FROM Atleti WHERE CodAtl = ?"), {QString::fromLatin1(c.code)})
                      .toString(),
                  c.shown)
            << c.code;

    // Clearing the dialogs makes last() the export's own message.
    dlg.clear();
    frmMain::instance().trigger(QStringLiteral("mnuExportIsc"));
    ASSERT_FALSE(dlg.messages().isEmpty());
    // No line is reported as holding letters the file cannot carry.
    EXPECT_FALSE(dlg.messages().last().text.contains(QStringLiteral("righe con lettere")))
        << dlg.messages().last().text.toStdString();
    const AnsiText::ReadResult file = AnsiText::readLines(target());
    ASSERT_TRUE(file.ok);
    // A letter the code page cannot carry is written as "?", so none may appear.
    EXPECT_FALSE(file.lines.join(u'\n').contains(u'?'));

    const EntriesFileReader::Outcome read =
        EntriesFileReader::read(deOrvex::Manifestazione(), target(), EntriesFileReader::Options());
    ASSERT_TRUE(read.completed) << read.message.toStdString();
    bool ok = false;
    QStringList surnames;
    // Rows read back are joined as code|surname and sorted; the seven-digit zero-padded codes make
    // the sorted order match the cases.
    for (const WorkRow& r : WorkTable::rows(deOrvex::Manifestazione(), &ok))
        surnames << r.codAtl + u'|' + r.cognome;
    surnames.sort();
    QStringList expected;
    for (const Case& c : cases)
        expected << QString::fromLatin1(c.code) + u'|' + c.shown;
    EXPECT_EQ(surnames, expected);
}

TEST_F(PastedNamesExport, TheExportNamesTheLinesWhoseLettersTheFileCannotCarry)
{
    Connection& db = deOrvex::Manifestazione();
    for (int i = 1; i <= 13; ++i) {
        // Codes are padded to seven digits, so 5 becomes "0000005".
        const QString code = QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'));
        // Athletes 2 and 4 to 13 get ŁUKASZ, eleven in all; 1 and 3 get ROSSI.
        const QString surname = i == 2 || i >= 4 ? QString::fromUtf16(u"\u0141UKASZ") : QStringLiteral("ROSSI");
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, DataNascita, "
                                            "CodSoc) VALUES (?, ?, 'Mario', 'M', 2009, '20090305', '001234')"),
                             {code, surname}),
                  1);
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, "
                                            "AnnoGara, LivelloGara, FlagStaffetta, TempoIscrizione, DataGara, OraGara) "
                                            "VALUES (?, '001234', 'SL50', 'M', '', '', '', 'A', '00.30.00', "
                                            "'15/03/2026', '09.30')"),
                             {code}),
                  1);
    }
    frmMain::instance().trigger(QStringLiteral("mnuExportIsc"));
    ASSERT_FALSE(dlg.messages().isEmpty());
    const Dialogs::Message m = dlg.messages().last();
    // The message names the first ten of the eleven lines (2, 4, 5 … 12) and counts the remaining
    // one as "e altre 1".
    EXPECT_TRUE(m.text.endsWith(QStringLiteral(
        "\nN. 11 righe con lettere che il file non può contenere, scritte come \"?\": 2, 4, 5, 6, 7, 8, 9, 10, 11, 12 "
        "e altre 1")))
        << m.text.toStdString();
    EXPECT_EQ(m.icon, Dialogs::Icon::Exclamation);
    // The lines named are the ones the program's own reader numbers so.
    const AnsiText::ReadResult file = AnsiText::readLines(target());
    ASSERT_TRUE(file.ok);
    // Once on disk the "?" is an ordinary letter, so the read lines hold nothing unwritable.
    EXPECT_EQ(EntriesFileWriter::unwritableLines(file.lines).size(), 0) << "read back, the \"?\" is a letter";
    // Index 2 holds athlete 2's line, which the message numbers 2; index 3, athlete 3's ROSSI, has
    // no "?".
    EXPECT_TRUE(file.lines[2].contains(QStringLiteral("?UKASZ")));
    EXPECT_FALSE(file.lines[3].contains(u'?'));
}
