#pragma once

#include <QPoint>
#include <functional>

class QWidget;

// What the two transfer windows share as children of the main window.
namespace TransferWindowFrame {

// Shows the window as a fixed-size child of the main window with a close box only, placed at
// `place` when it was not open already.
void showChild(QWidget* w, bool wasOpen, QPoint place);

// Runs `close` whenever the open meet's connection closes (another meet opened, or none): what
// the window shows and would write belongs to the meet that was open.
void closeWithOpenMeet(QWidget* w, std::function<void()> close);

} // namespace TransferWindowFrame
