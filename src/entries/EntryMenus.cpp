/*
 * Hooks the athlete entries menu item to the entry window, shown only when a meet is open.
 */
#include "entries/frmIscrizioneAtleti.h"
#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"

void wireEntriesMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuIscrizioneAtleti"), [] {
        if (!requireOpenMeet())
            return;
        frmMain::instance().showChild(&frmIscrizioneAtleti::instance());
    });
}
