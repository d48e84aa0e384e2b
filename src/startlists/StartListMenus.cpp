/*
 * Connects the start-list items of the main menu and sets two hooks of the document windows: the
 * folder they save in and the progress window they print and save under. Both menu items do
 * nothing unless a meet is open. The last-times item runs the programme query through UltimiTempi
 * and then shows a failure message or the new document. The entries item opens
 * frmStampaIscrizioni.
 */
#include "platform/Dialogs.h"
#include "platform/DocumentWindow.h"
#include "platform/Progress.h"
#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"
#include "startlists/StartListQueries.h"
#include "startlists/UltimiTempi.h"
#include "startlists/frmStampaIscrizioni.h"

#include <QApplication>

namespace {

void mnuUltimiTempi_Click()
{
    if (!requireOpenMeet())
        return;
    QString sql;
    QVariantList params;
    // Takes the same query and parameters as the programme list, so the print follows the rows
    // that list selects.
    StartListQueries::programmeList(&sql, &params);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    std::shared_ptr<Document> d =
        UltimiTempi::print(deOrvex::Manifestazione(), sql, params, nomeManifestazione.toText(), &error);
    // The cursor is restored before either outcome, so the message box or the document window does
    // not appear under the hourglass.
    QApplication::restoreOverrideCursor();
    if (!d) {
        Dialogs::msgBox(QStringLiteral("Stampa non riuscita: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
        return;
    }
    DocumentWindow::present(d);
}

} // namespace

void wireStartListMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuUltimiTempi"), mnuUltimiTempi_Click);
    // Lists are saved beside the meets they come from.
    DocumentWindow::setSaveFolderSource([] { return dirManifestazioni.toText(); });
    // A document's own window prints and saves long documents under the program's progress window.
    JobInProgress::setWindow(
        [](QWidget* startedIn) -> Progress& {
            // begin() runs each time a job asks for the window, and the second hook ends it. The
            // two calls come in pairs.
            frmElaborazioneInCorso::instance().begin(startedIn);
            return frmElaborazioneInCorso::instance();
        },
        [] { frmElaborazioneInCorso::instance().end(); });
    m.wire(QStringLiteral("mnuStampeIsc"), [] {
        if (requireOpenMeet())
            frmStampaIscrizioni::mostra();
    });
}
