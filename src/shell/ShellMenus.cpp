#include "shell/Wiring.h"
#include "shell/frmMain.h"

void wireShellMenus(frmMain&)
{
}
