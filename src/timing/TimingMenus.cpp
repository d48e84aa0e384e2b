#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"
#include "timing/frmControlloGrafica.h"
#include "timing/frmDigitechMaster.h"
#include "timing/frmGrafica.h"

void wireTimingMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuRS232Master"), [] {
        if (!requireOpenMeet())
            return;
        frmDigitechMaster::mostra();
    });
    m.wire(QStringLiteral("mnuControlloGrafica"), [] {
        if (!requireOpenMeet())
            return;
        frmControlloGrafica::mostra();
    });
    m.wire(QStringLiteral("mnuGrafica"), [] {
        if (!requireOpenMeet())
            return;
        flagChiusuraGrafica = 0;
        frmGrafica::mostra();
    });
}
