#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"
#include "standings/frmGestioneRisultati.h"

void wireResultsManagementMenus(frmMain& m)
{
    // The same window from the "Iscrizioni" and the "Risultati" menu; the latter stays enabled
    // with no meet open.
    for (const char* item : {"mnuGestioneCat", "mnuGetsIscRis"})
        m.wire(QString::fromUtf8(item), [] {
            if (!requireOpenMeet())
                return;
            frmGestioneRisultati::mostra();
        });
}
