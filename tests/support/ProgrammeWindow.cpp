/*
 * Drives the events programme window. The window is opened through its menu item, and an event is
 * picked by finding its running number in the window's recordset and setting the grid's current
 * index. Printing ends and the window closes only when the window is loaded.
 */
#include "support/ProgrammeWindow.h"

#include "platform/Database.h"
#include "programme/frmProgrammaGare.h"
#include "shell/frmMain.h"

#include <QTableView>
#include <gtest/gtest.h>

frmProgrammaGare& openProgrammeWindow()
{
    frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare"));
    frmProgrammaGare& w = frmProgrammaGare::instance();
    EXPECT_TRUE(w.isVisible());
    return w;
}

void selectProgrammeEvent(frmProgrammaGare& w, int progressivo)
{
    const Recordset& rs = frmProgrammaGare::rsProgrammaGare();
    int row = -1;
    // When several rows share the number, the last one wins.
    for (int i = 0; i < rs.recordCount(); ++i)
        if (rs.valueAt(i, QStringLiteral("ProgressivoGara")).toInt() == progressivo)
            row = i;
    ASSERT_GE(row, 0);
    // Column 1 is used for the index; the assertion after it checks that the recordset followed
    // the grid to that row.
    w.grdProgramma->setCurrentIndex(w.grdProgramma->model()->index(row, 1));
    ASSERT_EQ(rs.position(), row);
}

void closeProgrammeAfterPrinting()
{
    // A window never opened has nothing to end, and asking for its instance would be needed for
    // nothing.
    if (!frmProgrammaGare::isLoaded())
        return;
    frmProgrammaGare& w = frmProgrammaGare::instance();
    w.cmdFineStampa_Click();
    frmMain::instance().closeChild(&w);
}
