/*
 * Frames the transfer windows as children of the main window: showChild hands the widget over,
 * then trims its sub-window frame, and closeWithOpenMeet ties a close callback to the open meet's
 * connection.
 */
#include "transfer/TransferWindowFrame.h"

#include "platform/Database.h"
#include "shell/deOrvex.h"
#include "shell/WorkArea.h"
#include "shell/frmMain.h"

#include <QMdiSubWindow>

namespace TransferWindowFrame {

void showChild(QWidget* w, bool wasOpen, QPoint place)
{
    frmMain::instance().showChild(w);
    // Only a widget the main window wrapped in a QMdiSubWindow gets the trimmed frame;
    // setWindowFlags hides the sub-window, so it is shown again.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        if (!wasOpen)
            WorkArea::place(sub, place);
        sub->show();
    }
}

void closeWithOpenMeet(QWidget* w, std::function<void()> close)
{
    // `w` is the context object, so the link ends when the window is destroyed.
    QObject::connect(&deOrvex::Manifestazione(), &Connection::aboutToClose, w, std::move(close));
}

} // namespace TransferWindowFrame
