#include "shell/Wiring.h"
#include "shell/frmMain.h"

void wireEntryFileMenus(frmMain&)
{
}
