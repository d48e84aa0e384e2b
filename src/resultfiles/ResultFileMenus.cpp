#include "resultfiles/ResultsExport.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"

void wireResultFileMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuCSV"), [] { mnuCSV_Click(); });
}
