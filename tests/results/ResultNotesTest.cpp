// The note of a result, typed or pasted with blanks round it, is stored without them on both tabs,
// so a disqualification is one wherever the program looks for it: the result list prints it and
// the results file counts the swimmer or team by its "SQ".

#include "ResultsFixture.h"

#include "platform/Database.h"
#include "platform/Document.h"
#include "platform/Progress.h"
#include "resultfiles/ResultsFileReader.h"
#include "resultprint/ResultLists.h"
#include "resultprint/ResultRows.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace ResultRows;

namespace {

class ResultNotes : public ResultsTest
{
protected:
    // Shift+Insert into the focused note box, over its whole text.
    static void pasteNote(QComboBox* box, const QString& text)
    {
        box->setFocus();
        box->lineEdit()->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    }
    // The rows of the results file with their name and flag fields.
    static QString resultsPath()
    {
        return dirManifestazioni.toText() + QStringLiteral("Risultati_") + codiceManifestazione.toText() +
               QStringLiteral(".csv");
    }
    QStringList resultsFile()
    {
        frmMain::instance().trigger(QStringLiteral("mnuCSV"));
        QFile f(resultsPath());
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("no file")};
        QStringList rows = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (!rows.isEmpty())
            rows.removeFirst();
        return rows;
    }
};

} // namespace

TEST_F(ResultNotes, AnIndividualNoteWithBlanksRoundItIsADisqualificationInTheListAndTheFile)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0000001"), QStringLiteral("ALFA"), QStringLiteral("NOME"), QStringLiteral("M"), 2000,
               QStringLiteral("000001"), QString());
    addEntry(QStringLiteral("SL100"), QStringLiteral("M"), QString(), QString(),
             {{"CodAtl", "0000001"},
              {"CodSoc", "000001"},
              {"Batteria", 1},
              {"Corsia", 1},
              {"TempoIscrizione", "01.30.00"},
              {"TempoConseguito", "99.99.99"},
              {"temposqual", "01.20.00"}});
    open();
    chooseEvent(QStringLiteral("SL100"), QStringLiteral("M"));
    selectRow(0);
    w().cmdModifica->click();

    // A tab or blanks round a note are dropped, also by a save with Page Down from the box itself.
    const int beeps = dlg.beeps();
    pasteNote(w().cboNote, QStringLiteral("\tSqual. V"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(dlg.beeps(), beeps);
    EXPECT_EQ(read(QStringLiteral("SELECT Note FROM Iscrizioni")), QStringList{"Squal. V"});
    ASSERT_GE(db().execute(QStringLiteral("UPDATE Iscrizioni SET Note = NULL")), 0);
    // The list read again, as a click on a heading reads it: the row shown as the file holds it.
    w().grdRisultati_HeaderClick(2);
    selectRow(0);
    w().cmdModifica->click();
    pasteNote(w().cboNote, QStringLiteral(" Squal. V "));
    EXPECT_EQ(w().cboNote->currentText(), QStringLiteral(" Squal. V "));
    press(Qt::Key_PageDown);
    EXPECT_EQ(read(QStringLiteral("SELECT Note FROM Iscrizioni")), QStringList{"Squal. V"});

    Document doc;
    ResultEvent e;
    e.key = EventKey{QStringLiteral("SL100"), QStringLiteral("M"), QString(), QString(), QString()};
    e.tipoGara = QStringLiteral("E1");
    ASSERT_TRUE(ResultLists::stampaOrdineArrivo(doc, db(), e, ResultPrintOptions()));
    const QStringList lines = doc.typedLines();
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) {
        return l.contains(u"ALFA") && l.contains(u"Squal. V");
    })) << lines.join(u'\n').toStdString();

    const QStringList file = resultsFile();
    ASSERT_EQ(file.size(), 1) << file.join(u'\n').toStdString();
    EXPECT_EQ(file[0].split(u';').value(17), QStringLiteral("S")) << file[0].toStdString();

    // The program's own reader takes the file back whole, with what the boxes stored.
    NoProgress progress;
    const ResultsFileReader::Outcome back = ResultsFileReader::read(db(), resultsPath(), progress);
    EXPECT_TRUE(back.completed) << back.message.toStdString();
    EXPECT_EQ(back.rows, 1);
    const ResultsFileReader::Line line = ResultsFileReader::convert(db(), file[0], 1);
    ASSERT_TRUE(line.hasRow);
    EXPECT_TRUE(line.message.isEmpty()) << line.message.toStdString();
    EXPECT_EQ(line.row.cognome, QStringLiteral("ALFA"));
    EXPECT_EQ(line.row.gara, QStringLiteral("SL100"));
}

TEST_F(ResultNotes, ARelayNoteWithBlanksRoundItIsStoredWithoutThemAndCountsInTheFile)
{
    addClub(QStringLiteral("000045"), QStringLiteral("NUOTO LIBERO"));
    addEntry(QStringLiteral("SL4X100"), QStringLiteral("M"), QString(), QString(),
             {{"FlagStaffetta", "S"}, {"CodSoc", "000045"}, {"ProgrStaf", "1"}, {"TempoConseguito", "99.99.99"}});
    open();
    w().tabIscrizioni->setCurrentIndex(1);
    for (const auto& [box, value] :
         {std::pair{w().cboGaraStaf, QStringLiteral("SL4X100")}, std::pair{w().cboSessoStaf, QStringLiteral("M")}}) {
        const int i = box->findText(value);
        ASSERT_GE(i, 0);
        box->setCurrentIndex(i);
    }
    w().cmdModifica->click();
    pasteNote(w().cboNoteStaf, QStringLiteral("  Squal. C"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(w().statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(read(QStringLiteral("SELECT Note FROM Iscrizioni")), QStringList{"Squal. C"});
    EXPECT_EQ(resultsFile().size(), 1);
}
