/*
 * Wires the manual-results window to its menu item, the athlete registry's pick and the
 * programme's event preset. The menu opens the window only with a meet open; the registry caller
 * returns the window only while it is loaded and takes a code only while its code box is enabled.
 */
#include "programme/frmProgrammaGare.h"
#include "registry/frmAtletiMan.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"

#include <QLineEdit>

void wireResultsMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuRismanuale"), [] {
        if (!requireOpenMeet())
            return;
        frmRisultatiPerCodice::mostra();
    });

    frmAtletiMan::PickCaller caller;
    caller.finestra = []() -> QWidget* {
        return frmRisultatiPerCodice::isLoaded() ? &frmRisultatiPerCodice::instance() : nullptr;
    };
    caller.puoPrendere = [] { return frmRisultatiPerCodice::instance().txtCodAtl->isEnabled(); };
    caller.prendi = [](const QString& codAtl) { frmRisultatiPerCodice::instance().prendiAtleta(codAtl); };
    // The name matches the one cmdCercaAtleta_Click stores in selChiamante before showing the
    // registry.
    frmAtletiMan::setPickCaller(QStringLiteral("RisultatiPerCodice"), caller);

    frmProgrammaGare::setPresetRisultati([](const EventKey& k) {
        frmRisultatiPerCodice::instance().preimposta(k.gara, k.sesso, k.categoria, k.anno, k.livello);
    });
}
