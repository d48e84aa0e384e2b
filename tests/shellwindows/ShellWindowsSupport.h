#pragma once

#include "support/QStringPrinter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <ostream>

class QAbstractButton;
class QAction;
class QWidget;
class ScriptedDialogs;
class TempStartup;

// Small helpers shared by the shell window tests.
namespace shellwin {

// The settings file's lines (without line ends); empty when there is none.
QStringList settingsFile(const TempStartup& t);
// The value of settings line n (characters 4 on).
QString settingsValue(const TempStartup& t, int line);

// Writes a settings file naming the meets folder and the meet code, every number 0.
void writeSettings(const TempStartup& t, const QString& meetsFolder, const QString& code);

// Makes a shown window the active one, so focus events reach its fields (the headless
// platform can lose track of activation once an active window was hidden).
void activate(QWidget* w);

// Saves a picture of the window in $ORVEX_SHOTS (when set) as <name>.png.
void shot(QWidget* w, const QString& name);

// A column of a meet file's header row.
QVariant headerValue(const QString& meetPath, const QString& column);

// The main window's commands, from its menu bar and menus (separators and sub-menu titles are
// no commands).
QList<QAction*> menuCommands();

// The open meet as the operator finds it between two actions: the meet of the test open (opened
// again from the meets folder if a command closed it), with the main window shown.
void reopenMeet(const QString& meetsFolder, const QString& meetName);

// The open meet with no window of the program left open, as between two commands of a walk.
void freshMeet(const QString& meetsFolder, const QString& meetName);

// The windows the program shows: its child windows and its other top-level windows (menus aside).
QList<QWidget*> shownWindows();

// Runs `open` and hands `take` each window it shows: a modal one while it is up, then every
// window shown afterwards that was not shown before.
void collectShown(ScriptedDialogs& dlg, const std::function<void()>& open, const std::function<void(QWidget*)>& take);

// Hands `collect` the opener of every window a walk reaches, to run it and take what it shows:
// every enabled menu command, each on a fresh meet, then the time-limits window (opened by a
// button of the programme window, not by the menus) on the meet opened again with no window left.
// `buttonWindows` then takes the windows other buttons open; every window is closed at the end.
void openEveryWindow(const QString& meetsFolder, const QString& meetName,
                     const std::function<void(const std::function<void()>& open)>& collect,
                     const std::function<void()>& buttonWindows = {});

// How a walk opened each window it found, by the window's class, to show it again.
class WindowOpeners
{
public:
    // `open` showed `window` (the first opener of a class is kept).
    void remember(const QWidget* window, const std::function<void()>& open);
    // Shows a window as the walk found it opened, and makes it the active one.
    void show(QWidget* window) const;

private:
    std::map<QString, std::function<void()>> m_openers;
};

// The texts of the shown buttons, labels and grid headings of window `w` that have less room than
// they need, and the controls their window cuts off.
QStringList cutTexts(QWidget* w);

// Leaves every window closed for the next test: a window busy with a row or a print is first
// taken out of it with its own cancel or end button.
void closeWindows();

// Whether a window shows one of its lists unread: a press of its buttons then only reads it.
bool unreadListIn(const QWidget* window);

// Whether a window says that its last press only read its lists: in its message panel, or in its
// title when it has none.
bool saysOnlyRead(const QWidget* window);

// A press of a button as the operator makes it: the program's loop runs what the press before
// left for it (a press that only read an unread list is over), then the button is clicked.
void press(QAbstractButton* b);

} // namespace shellwin

// Readable failures for lists of texts.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}
