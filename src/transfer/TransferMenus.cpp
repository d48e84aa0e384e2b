#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"
#include "transfer/frmGestioneIscrizioni.h"
#include "transfer/frmImportORVEX.h"

void wireTransferMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuGestIsc"), [] {
        if (!requireOpenMeet())
            return;
        frmGestioneIscrizioni::mostra();
    });
    // The "Risultati" menu stays available with no meet open: the import needs one to land in.
    m.wire(QStringLiteral("mnuImportORVEX"), [] {
        if (!requireOpenMeet())
            return;
        frmImportORVEX::mostra();
    });
}
