#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"
#include "standings/frmPunteggi.h"

void wireStandingsMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuPunteggi"), [] {
        if (!requireOpenMeet())
            return;
        frmPunteggi::mostra();
    });
}
