/*
 * Hooks the programme menu item to the programme window, which opens only while a meet is open.
 */
#include "programme/frmProgrammaGare.h"
#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"

void wireProgrammeMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuProgrammaGare"), [] {
        if (!requireOpenMeet())
            return;
        frmProgrammaGare::mostra();
    });
}
