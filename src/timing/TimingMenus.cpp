/*
 * Connects the main window's timing menu items, and the hooks of the two results windows, to the
 * timing windows. Each menu handler acts only when `requireOpenMeet()` returns true. The
 * scoreboard item also sets `flagChiusuraGrafica` to 0 before showing the window. The
 * results-window hooks open the scoreboard windows directly, with no open-meet check.
 */
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"
#include "timing/frmControlloGrafica.h"
#include "timing/frmDigitechMaster.h"
#include "timing/frmRilevazioneTempi.h"
#include "timing/frmGrafica.h"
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
    // Unlike the scoreboard hooks registered below, this hook also checks for an open meet before
    // it opens the timing window.
    frmRisultatiPerBatteria::setApriRilevazioneTempi([] {
        if (!requireOpenMeet())
            return;
        frmRilevazioneTempi::mostra();
    });
    m.wire(QStringLiteral("mnuControlloGrafica"), [] {
        if (!requireOpenMeet())
            return;
        frmControlloGrafica::mostra();
    });
    m.wire(QStringLiteral("mnuGrafica"), [] {
        if (!requireOpenMeet())
            return;
        // Reset before the window shows; `frmControlloGrafica` sets the flag to -1 after each
        // successful write of the table.
        flagChiusuraGrafica = 0;
        frmGrafica::mostra();
    });

    // The results windows reach the scoreboard through their seams. The heat window clears the
    // flag itself before its "Finestra Grafica"; the results window's leaves it alone.
    frmRisultatiPerBatteria::setApriControlloGrafica([] { frmControlloGrafica::mostra(); });
    frmRisultatiPerBatteria::setApriFinestraGrafica([] { frmGrafica::mostra(); });
    frmRisultatiPerBatteria::setPresetGrafica([](const frmRisultatiPerBatteria::PresetGrafica& p) {
        // Showing comes first: on a closed window, `Form_Load` trims the added items and clears
        // every box, which would undo a preset done before it.
        frmControlloGrafica::mostra();
        frmControlloGrafica::instance().preset(p.gara, p.sessoGara, p.annoGara, p.categoriaGara, p.livelloGara,
                                               p.batteria, p.tipo);
    });
    frmRisultatiPerCodice::setApriControlloGrafica([] { frmControlloGrafica::mostra(); });
    frmRisultatiPerCodice::setApriFinestraGrafica([] { frmGrafica::mostra(); });
}
