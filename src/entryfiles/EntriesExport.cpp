#include "entryfiles/EntriesExport.h"

#include "entryfiles/EntriesFileWriter.h"
#include "platform/Dialogs.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"

namespace {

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
    Dialogs::msgBox(QStringLiteral("Creato il file ") + path + u'\n' + QStringLiteral("N. ") +
                        QString::number(out.converted) + QStringLiteral(" righe convertite") + u'\n' +
                        QStringLiteral("N. ") + QString::number(out.notConverted) +
                        QStringLiteral(" righe NON convertite") + unwritableNote(out.unwritable),
                    Dialogs::Buttons::OK,
                    out.unwritable.isEmpty() ? Dialogs::Icon::Information : Dialogs::Icon::Exclamation);
}
