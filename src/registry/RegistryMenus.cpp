#include "shell/Wiring.h"
#include "shell/frmMain.h"

void wireRegistryMenus(frmMain&)
{
}
