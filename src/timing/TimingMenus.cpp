#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"
#include "timing/frmDigitechMaster.h"
#include "timing/frmRilevazioneTempi.h"
#include "timing/frmRisultatiPerBatteria.h"

void wireTimingMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuRS232Master"), [] {
        if (!requireOpenMeet())
            return;
        frmDigitechMaster::mostra();
    });
    m.wire(QStringLiteral("mnuRisPerBatterie"), [] {
        if (!requireOpenMeet())
            return;
        frmRisultatiPerBatteria::mostra();
    });
    frmRisultatiPerBatteria::setApriRilevazioneTempi([] {
        if (!requireOpenMeet())
            return;
        frmRilevazioneTempi::mostra();
    });
}
