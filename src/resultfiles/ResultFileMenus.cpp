/*
 * Connects the result-file menu entries of the main window to their handlers and links the entries
 * import to the results import window so that it can close it.
 */
#include "entryfiles/frmIscrizioniDaFile.h"
#include "resultfiles/ResultsExport.h"
#include "resultfiles/ResultsSpreadsheet.h"
#include "resultfiles/frmRisultatiDaFile.h"
#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"

void wireResultFileMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuCSV"), [] { mnuCSV_Click(); });
    m.wire(QStringLiteral("mnuExcel"), [] { mnuExcel_Click(); });
    m.wire(QStringLiteral("mnuImportFile"), [] {
        // The results import opens only when a meet is open.
        if (!requireOpenMeet())
            return;
        frmRisultatiDaFile::mostra();
    });
    // The two imports share the work table: every entries read closes this window.
    frmIscrizioniDaFile::setChiusuraImportRisultati([] { frmRisultatiDaFile::chiudi(); });
}
