// A disqualification note led by an invisible mark, or with one inside, brought into the note box by
// any route: the box stores the note as it shows, and the results file carries the swimmer with
// the status and reason the note shows. A note an older meet stored with such a mark counts too.

#include "ResultsFixture.h"

#include "platform/Database.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TextRoutes.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

using namespace ResultRows;

namespace {

class InvisibleNoteMarks : public ResultsTest
{
protected:
    QStringList resultsFile()
    {
        frmMain::instance().trigger(QStringLiteral("mnuCSV"));
        QFile f(dirManifestazioni.toText() + QStringLiteral("Risultati_") + codiceManifestazione.toText() +
                QStringLiteral(".csv"));
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("no file")};
        QStringList rows = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (!rows.isEmpty())
            rows.removeFirst();
        return rows;
    }
};

} // namespace

TEST_F(InvisibleNoteMarks, ANoteLedByAnInvisibleMarkKeepsTheSwimmerInTheResultsFileByEveryRoute)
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
    const QString notes[] = {
        QString::fromUtf16(u"\u200BSqual. V"), QString::fromUtf16(u"\u200ESqual. V"),
        QString::fromUtf16(u"\u200FSqual. V"), QString::fromUtf16(u"\u00ADSqual. V"),
        QString::fromUtf16(u"Squ\u200Dal. V"),
    };
    for (const QString& note : notes)
        for (const TextRoute route : kTextRoutes) {
            SCOPED_TRACE(std::string(routeName(route)) + " \"" + note.toStdString() + '"');
            ASSERT_GE(db().execute(QStringLiteral("UPDATE Iscrizioni SET Note = NULL")), 0);
            // The list read again, as a click on a heading reads it: the row shown as the file holds it.
            w().grdRisultati_HeaderClick(2);
            selectRow(0);
            w().cmdModifica->click();
            enterText(w().cboNote, note, route);
            press(Qt::Key_PageDown);
            EXPECT_EQ(read(QStringLiteral("SELECT Note FROM Iscrizioni")), QStringList{"Squal. V"});
            const QStringList file = resultsFile();
            ASSERT_EQ(file.size(), 1) << file.join(u'\n').toStdString();
            const QStringList fields = file[0].split(u';');
            EXPECT_EQ(fields.value(17), QStringLiteral("S"));
            EXPECT_EQ(fields.value(18), QStringLiteral("V"));
        }
}

TEST_F(InvisibleNoteMarks, ANoteAnOlderMeetStoredWithAMarkStillCountsInTheFile)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    addAthlete(QStringLiteral("0000001"), QStringLiteral("ALFA"), QStringLiteral("NOME"), QStringLiteral("M"), 2000,
               QStringLiteral("000001"), QString());
    addEntry(QStringLiteral("SL100"), QStringLiteral("M"), QString(), QString(),
             {{"CodAtl", "0000001"},
              {"CodSoc", "000001"},
              {"TempoConseguito", "99.99.99"},
              {"temposqual", "01.20.00"},
              {"Note", QString::fromUtf16(u"\u200FSqu\u00ADal. V")}});
    const QStringList file = resultsFile();
    ASSERT_EQ(file.size(), 1) << file.join(u'\n').toStdString();
    EXPECT_EQ(file[0].split(u';').value(17), QStringLiteral("S"));
    EXPECT_EQ(file[0].split(u';').value(18), QStringLiteral("V"));
    // What is stored stays as it was: nothing is rewritten behind the operator.
    EXPECT_EQ(read(QStringLiteral("SELECT Note FROM Iscrizioni")), QStringList{QString::fromUtf16(u"\u200FSqu\u00ADal. V")});
}
