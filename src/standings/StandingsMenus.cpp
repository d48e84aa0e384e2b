#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"
#include "standings/frmPunteggi.h"
#include "standings/frmStampaClassificaSocieta.h"

void wireStandingsMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuPunteggi"), [] {
        if (!requireOpenMeet())
            return;
        frmPunteggi::mostra();
    });
    // Opens with no meet as well: the cumulative standings need none.
    m.wire(QStringLiteral("mnuClassifiche"), [] { frmStampaClassificaSocieta::mostra(); });
}
