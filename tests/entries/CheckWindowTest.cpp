/*
 * Tests the results and entries check window on a test meet. They cover the counts of rows flagged
 * A and S shown at opening, the deletion of entries with neither a result nor a note, the rollback
 * of that deletion, and printing. Rows go straight into Iscrizioni through add, the window is
 * shown as a child of the main window, and dialog answers are queued on dlg before each button
 * press.
 */
#include "support/OpenMeetTest.h"

#include "entries/frmControlloIscrizioni.h"
#include "platform/Database.h"
#include "platform/TextPrinter.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QLabel>
#include <QPushButton>

namespace {

class CheckWindow : public OpenMeetTest
{
protected:
    // Closing the window here makes the next test load it afresh, counts included.
    void TearDown() override
    {
        frmMain::instance().closeChild(&frmControlloIscrizioni::instance());
        OpenMeetTest::TearDown();
    }
    // Every row is for athlete '1' in SL50; only the flag, result and note vary. A null QVariant
    // is inserted as NULL.
    void add(const QString& flag, const QVariant& result, const QVariant& note)
    {
        deOrvex::Manifestazione().execute(
            QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, FlagStaffetta, TempoConseguito, Note) "
                           "VALUES ('1', 'SL50', ?, ?, ?)"),
            {flag, result, note});
    }
    frmControlloIscrizioni& open()
    {
        frmControlloIscrizioni& w = frmControlloIscrizioni::instance();
        frmMain::instance().showChild(&w);
        return w;
    }
};

} // namespace

TEST_F(CheckWindow, CountsKindsAndDeletesOnlyRowsWithNeitherResultNorNote)
{
    // Of the six rows, four are A and two S, giving labels 4 and 2. Three go: blanks count as
    // empty, and 99.99.99 with an empty note is deleted, while 99.99.99 with a note is kept.
    add("A", QVariant(), QVariant());                  // deleted
    add("A", "", "   ");                               // deleted: blanks only
    add("A", "99.99.99", "Non part.");                 // kept: a note
    add("A", "01.02.03", QVariant());                  // kept: a result
    add("S", "99.99.99", "");                          // deleted: a relay alike
    add("S", "00.59.00", "Squal. V");                  // kept
    frmControlloIscrizioni& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Controllo Risultati/Iscrizioni"));
    EXPECT_EQ(w.lblNumIscrizioniA->text(), QStringLiteral("4"));
    EXPECT_EQ(w.lblNumIscrizioniS->text(), QStringLiteral("2"));

    // Cancel on the confirmation leaves all six rows and produces only that one OK/Cancel
    // question.
    dlg.answer(Dialogs::Answer::Cancel);
    w.cmdCancellaTempiVuoti_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Iscrizioni")), QStringList{"6"});
    ASSERT_EQ(dlg.messages().size(), 1);
    const Dialogs::Message q = dlg.messages().first();
    EXPECT_EQ(q.title, QStringLiteral("Cancellazione SOCIETA"));
    EXPECT_EQ(q.buttons, Dialogs::Buttons::OKCancel);
    EXPECT_EQ(q.defaultButton, 1);
    EXPECT_EQ(q.text, QStringLiteral("Verranno cancellate  3  iscrizioni/risultati con tempo conseguito VUOTO. "
                                     "Premere OK per cancellare ANNULLA per non effettuare la cancellazione"));

    dlg.clear();
    // Two OKs are queued: one for the question and one for the report of how many rows were
    // deleted.
    dlg.answer({Dialogs::Answer::OK, Dialogs::Answer::OK});
    w.cmdCancellaTempiVuoti_Click();
    EXPECT_EQ(dlg.messageTexts().last(), QStringLiteral("Cancellate  3  iscrizioni/risultati"));
    EXPECT_EQ(rows(QStringLiteral("SELECT FlagStaffetta, TempoConseguito, Note FROM Iscrizioni ORDER BY ID")),
              (QStringList{"A|99.99.99|Non part.", "A|01.02.03|<null>", "S|00.59.00|Squal. V"}));
    EXPECT_EQ(w.lblNumIscrizioniA->text(), QStringLiteral("4")) << "the counts are those at opening";

    dlg.clear();
    // A third press finds nothing to delete and only reports that, without asking first.
    w.cmdCancellaTempiVuoti_Click();
    EXPECT_EQ(dlg.messageTexts(), QStringList{"Non ci sono iscrizioni con tempo VUOTO"});
}

TEST_F(CheckWindow, DeletionIsOneTransaction)
{
    // Two empty rows, plus a trigger that aborts deleting ID 2. Deleting ID 1 alone would succeed,
    // so both rows surviving shows that the deletion is undone as a whole.
    add("A", QVariant(), QVariant());
    add("A", QVariant(), QVariant());
    ASSERT_TRUE(deOrvex::Manifestazione().executeScript(QStringLiteral(
        "CREATE TRIGGER no_second BEFORE DELETE ON Iscrizioni WHEN old.ID = 2 BEGIN SELECT RAISE(ABORT, 'no'); END")));
    frmControlloIscrizioni& w = open();
    dlg.answer({Dialogs::Answer::OK, Dialogs::Answer::OK});
    w.cmdCancellaTempiVuoti_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Iscrizioni")), QStringList{"2"});
    EXPECT_TRUE(dlg.messageTexts().last().startsWith(QStringLiteral("Impossibile cancellare")));
}

TEST_F(CheckWindow, EmptyMeetShowsZerosAndPrintsTheMeetName)
{
    // With no rows, both counts are 0. The hook captures the lines sent to the printer: only the
    // meet's name and a two-space line. It is reset afterwards for later tests.
    frmControlloIscrizioni& w = open();
    EXPECT_EQ(w.lblNumIscrizioniA->text(), QStringLiteral("0"));
    EXPECT_EQ(w.lblNumIscrizioniS->text(), QStringLiteral("0"));
    QStringList printed;
    TextPrinter::setHook([&](const QStringList& lines, QString*) {
        printed = lines;
        return true;
    });
    w.cmdStampa_Click();
    TextPrinter::setHook({});
    EXPECT_EQ(printed, (QStringList{nomeManifestazione.toText(), "  "}));
}
