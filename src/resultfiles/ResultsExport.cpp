/*
 * Writes the open meet's results file with the main window disabled and the progress window
 * running, then reports what happened. On failure only the writer's error is shown. On success one
 * message lists the path, the converted rows, the inserted splits and the rows not converted,
 * followed by the rows left out, the unwritable rows and the undated ones, each block present only
 * when it has entries.
 */
#include "resultfiles/ResultsExport.h"

#include "entryfiles/EntriesFileWriter.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "resultfiles/ResultsFileWriter.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"

namespace {

// The rows left out because the meet does not hold their athlete or a leg, one a line.
QString notHeldLines(const ResultsFileWriter::Outcome& out)
{
    // Each row starts its own line, so the text joins straight after the count lines of the
    // report.
    QString lines;
    for (const QString& l : out.notHeld)
        lines += u'\n' + l;
    return lines;
}

} // namespace

void mnuCSV_Click()
{
    if (!requireOpenMeet())
        return;
    const QString path = ResultsFileWriter::targetPath(dirManifestazioni.toText(), codiceManifestazione.toText());
    const ResultsFileWriter::Meet meet{nomeManifestazione.toText(), dataManifestazione.toText(),
                                       luogoManifestazione.toText(), lunghezzaVasca, tipoCronometraggio.toText()};
    frmMain& main = frmMain::instance();
    // The main window is enabled again before the outcome is checked, so a failed write does not
    // leave it disabled.
    main.setEnabled(false);
    frmElaborazioneInCorso& progress = frmElaborazioneInCorso::instance();
    progress.begin();
    const ResultsFileWriter::Outcome out = ResultsFileWriter::write(deOrvex::Manifestazione(), path, meet, progress);
    main.setEnabled(true);
    progress.end();
    if (!out.ok) {
        Dialogs::msgBox(out.error, Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        return;
    }
    // The icon turns to a warning when any unwritable, left-out or undated row exists; rows not
    // converted only change a count and keep the information icon.
    Dialogs::msgBox(QStringLiteral("Creato il file ") + path + QStringLiteral("\nN. ") +
                        Numbers::leadingBlankForm(out.results) + QStringLiteral(" righe convertite\nN. ") +
                        Numbers::leadingBlankForm(out.splits) + QStringLiteral(" passaggi inseriti\nN. ") +
                        Numbers::leadingBlankForm(out.notConverted) + QStringLiteral(" righe NON convertite") +
                        notHeldLines(out) +
                        (out.unwritable.isEmpty() ? QString()
                                                  : u'\n' + EntriesFileWriter::unwritableText(out.unwritable)) +
                        (out.undated.isEmpty() ? QString() : u'\n' + EntriesFileWriter::undatedText(out.undated)),
                    Dialogs::Buttons::OK,
                    out.unwritable.isEmpty() && out.notHeld.isEmpty() && out.undated.isEmpty()
                        ? Dialogs::Icon::Information
                        : Dialogs::Icon::Exclamation);
}
