/*
 * Connects three main-window menu commands to the club window, the athlete window and the registry
 * import; each handler first calls requireOpenMeet and does nothing when it returns false.
 */
#include "registry/ImportAnagrafiche.h"
#include "registry/frmAtletiMan.h"
#include "registry/frmSocietaMan.h"
#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"

void wireRegistryMenus(frmMain& m)
{
    m.wire(QStringLiteral("MnuSocietaMan"), [] {
        if (!requireOpenMeet())
            return;
        frmMain::instance().showChild(&frmSocietaMan::instance());
    });
    m.wire(QStringLiteral("MnuAtletiMan"), [] {
        if (!requireOpenMeet())
            return;
        frmMain::instance().showChild(&frmAtletiMan::instance());
    });
    m.wire(QStringLiteral("mnuImportAnagrafiche"), [] {
        if (!requireOpenMeet())
            return;
        importaAnagrafiche();
    });
}
