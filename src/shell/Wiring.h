#pragma once

class frmMain;

// Each subsystem gives the main window's items the commands of the windows it has built;
// an item with no command stays disabled.
void wireShellMenus(frmMain& m);
void wireRegistryMenus(frmMain& m);
void wireEntryFileMenus(frmMain& m);
void wireTransferMenus(frmMain& m);
void wireResultsManagementMenus(frmMain& m);
void wireTimingMenus(frmMain& m);
void wireEntriesMenus(frmMain& m);
void wireProgrammeMenus(frmMain& m);
void wireStartListMenus(frmMain& m);
void wireResultFileMenus(frmMain& m);
void wireResultsMenus(frmMain& m);

inline void wireSubsystemMenus(frmMain& m)
{
    wireShellMenus(m);
    wireRegistryMenus(m);
    wireEntryFileMenus(m);
    wireTransferMenus(m);
    wireResultsManagementMenus(m);
    wireTimingMenus(m);
    wireEntriesMenus(m);
    wireProgrammeMenus(m);
    wireStartListMenus(m);
    wireResultFileMenus(m);
    wireResultsMenus(m);
}
