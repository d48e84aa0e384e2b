#include "entryfiles/EntriesExport.h"

#include "entries/EntryQueries.h"
#include "entryfiles/EntriesFileWriter.h"
#include "platform/Dialogs.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"

namespace {

// The rows written without an event date, named: the import stops at the first of them, so the
// file is not one that reads back whole. "" when every row has its date.
QString undatedNotice(const EntriesFileWriter::Outcome& out)
{
    const QString text = EntriesFileWriter::undatedText(out.undated);
    return text.isEmpty() ? text : u'\n' + text;
}

// The lines written with letters the file cannot carry, on a line of their own after the counts.
QString unwritableNote(const QList<int>& lines)
{
    const QString text = EntriesFileWriter::unwritableText(lines);
    return text.isEmpty() ? text : u'\n' + text;
}

} // namespace

void mnuExportIsc_Click()
{
    if (!requireOpenMeet())
        return;
    const QString path = EntriesFileWriter::targetPath(dirManifestazioni.toText(), codiceManifestazione.toText());
    frmMain& main = frmMain::instance();
    main.setEnabled(false);
    frmElaborazioneInCorso& progress = frmElaborazioneInCorso::instance();
    progress.begin();
    const EntriesFileWriter::Outcome out = EntriesFileWriter::write(deOrvex::Manifestazione(), path, progress);
    main.setEnabled(true);
    progress.end();
    if (!out.ok) {
        Dialogs::msgBox(out.error, Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        return;
    }
    const QString undated = undatedNotice(out);
    const QString timesNotText = EntryQueries::timeNotTextWord(out.timesNotText);
    const QString timesNote = timesNotText.isEmpty() ? timesNotText : u'\n' + timesNotText;
    Dialogs::msgBox(QStringLiteral("Creato il file ") + path + u'\n' + QStringLiteral("N. ") +
                        QString::number(out.converted) + QStringLiteral(" righe convertite") + u'\n' +
                        QStringLiteral("N. ") + QString::number(out.notConverted) +
                        QStringLiteral(" righe NON convertite") + unwritableNote(out.unwritable) + undated + timesNote,
                    Dialogs::Buttons::OK,
                    out.unwritable.isEmpty() && undated.isEmpty() && timesNote.isEmpty()
                        ? Dialogs::Icon::Information
                        : Dialogs::Icon::Exclamation);
}
