/*
 * Builds the main window's menus, shows the window and makes it the application's active window.
 */
#include "support/MainWindow.h"

#include "shell/frmMain.h"

#include <QApplication>

void showMainWindow()
{
    frmMain& m = frmMain::instance();
    m.ImpostaMenuMain();
    m.show();
    m.activateWindow();
    QApplication::setActiveWindow(&m);
}
