/*
 * Registers the two entry-file menu commands: importing entries from a file, which needs an open
 * meet first, and exporting entries.
 */
#include "entryfiles/EntriesExport.h"
#include "entryfiles/frmIscrizioniDaFile.h"
#include "shell/Globals.h"
#include "shell/Wiring.h"
#include "shell/frmMain.h"

void wireEntryFileMenus(frmMain& m)
{
    m.wire(QStringLiteral("mnuIscDaFile"), [] {
        if (!requireOpenMeet())
            return;
        frmIscrizioniDaFile::mostra();
    });
    m.wire(QStringLiteral("mnuExportIsc"), [] { mnuExportIsc_Click(); });
}
