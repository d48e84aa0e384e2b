/*
 * Sizes and places a window that is not yet shown so that it fits inside a room. The room is the
 * available geometry of the active window's screen, falling back to the window's own screen and
 * then the primary screen, unless setRoom has stored a rectangle. The window keeps its laid-out
 * size where that fits, minus an estimated frame, and is moved inside the room only if a position
 * was set for it.
 */
#include "platform/ScreenRoom.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace ScreenRoom {

namespace {

std::optional<QRect>& givenRoom()
{
    // A function-local static is created on first use, and holds no room until setRoom is called.
    static std::optional<QRect> room;
    return room;
}

} // namespace

void fit(QWidget* window)
{
    // A window already shown keeps its size and place.
    if (!window || window->isVisible())
        return;
    const QWidget* working = QApplication::activeWindow();
    QScreen* screen = working ? working->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen && !givenRoom())
        return;
    const QRect room = givenRoom() ? *givenRoom() : screen->availableGeometry();
    // The frame the window system adds round the window: its title bar and borders.
    const QStyle* style = window->style();
    const int border = 2 * style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const QSize frame(border, border + style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    // The minimum size wins over the room, so a window with a large minimum can still be larger
    // than the room.
    const QSize most = (room.size() - frame).expandedTo(window->minimumSize());
    // WA_Resized is set once the size has been given explicitly; otherwise the layout's size hint
    // is used.
    const QSize laidOut = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    window->resize(laidOut.boundedTo(most));
    if (window->testAttribute(Qt::WA_Moved)) {
        // A place asked for keeps the window inside the room.
        const QSize whole = window->size() + frame;
        QPoint at = window->pos();
        // Example: room from 0 to 1919 and a whole width of 1000 turn an x of 1500 into min(1500,
        // 920) = 920.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - whole.width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - whole.height())));
        window->move(at);
    }
}

void setRoom(std::optional<QRect> room)
{
    givenRoom() = room;
}

} // namespace ScreenRoom
