#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/Wiring.h"
#include "shell/frmConfigurazione.h"
#include "shell/frmDatiManifestazione.h"
#include "shell/frmImpostaDirectory.h"
#include "shell/frmMain.h"
#include "shell/frmSelManif.h"
#include "shell/frmVersione.h"

#include "platform/Dialogs.h"

void wireShellMenus(frmMain& m)
{
    frmMain* main = &m;

    // "File" > "Nuovo": a new meet from the template.
    m.wire(QStringLiteral("mnuNuovaMan"), [main] {
        frmDatiManifestazione& w = frmDatiManifestazione::instance();
        w.statoEditManifestazioni = QStringLiteral("NUOVA");
        w.apri();
        Dialogs::showModal(&w);
        main->ImpostaMenuMain();
    });

    m.wire(QStringLiteral("mnuApriMan"), [] { frmSelManif::mostra(); });

    // "Manifestazione" > "Dati Manifestazione": the open meet's header. The mode is set before
    // the opening steps, which decide from it whether the code can change.
    m.wire(QStringLiteral("mnuDatiMan"), [main] {
        if (!requireOpenMeet())
            return;
        frmDatiManifestazione& w = frmDatiManifestazione::instance();
        w.statoEditManifestazioni = QStringLiteral("EDIT");
        w.apri();
        w.impostaDaManifestazioneAperta();
        Dialogs::showModal(&w);
        main->ImpostaMenuMain();
    });

    // "Directory di lavoro": whatever the window did, the settings are written and the start-up
    // runs again, so the folders in force are the ones the file now holds.
    m.wire(QStringLiteral("mnuSelDir"), [main] {
        frmImpostaDirectory& w = frmImpostaDirectory::instance();
        w.apri();
        Dialogs::showModal(&w);
        Startup::salvaIni();
        Startup::Main();
        main->ImpostaMenuMain();
    });

    m.wire(QStringLiteral("mnuParametri"), [] {
        frmConfigurazione& w = frmConfigurazione::instance();
        w.apri();
        Dialogs::showModal(&w);
    });

    m.wire(QStringLiteral("mnuVers"), [main] { main->showChild(&frmVersione::instance()); });
}
