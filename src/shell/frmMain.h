#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <functional>
#include <optional>

class QMdiArea;
class QMenu;
class QAction;
class StatusPanels;

// The main window: an MDI frame whose menus open every window of the program, a caption that
// names the open meet and a status bar that shows where it lies.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    static frmMain& instance();
    static bool exists();
    // Hides the window and forgets what its loading showed (caption, menus, status panels), so
    // the next instance() loads it again from the process-wide values, as at start-up. The
    // object and its child windows stay: other windows keep pointers to them.
    static void unload();

    // Enables the meet menus only while a meet is open; with none, the caption says so.
    void ImpostaMenuMain();

    // A menu, item or menu-bar command by its control name (nullptr when unknown).
    QAction* menuItem(const QString& name) const;
    QMenu* menu(const QString& name) const;
    // Gives an item its command and makes it available; items without one stay disabled.
    void wire(const QString& name, std::function<void()> command);
    bool isWired(const QString& name) const { return m_commands.contains(name); }
    // Runs an item's command as a click would (tests, other windows).
    void trigger(const QString& name);

    // Shows a window as a child of the main window, or brings it to the front when it is one.
    void showChild(QWidget* w);
    // The same for a window with a fixed border and only a close box (fixFrame).
    void showFixedChild(QWidget* w, std::optional<QPoint> place = std::nullopt);
    // Gives the frame of child window `w` a fixed border and only the title-bar `boxes`, fits it
    // to the window and moves it to `place` (client coordinates), or less far where the window
    // would reach past the work area (WorkArea::place) - once: a frame already fixed stays where
    // the operator put it. Nothing for a window that is not a child.
    static void fixFrame(QWidget* w, Qt::WindowFlags boxes, std::optional<QPoint> place = std::nullopt);
    // Closes a child window together with its frame (a closed child leaves no empty frame);
    // false when the child refused to close.
    bool closeChild(QWidget* w);
    QMdiArea* mdiArea() const { return m_mdi; }
    StatusPanels* sbStato() const { return m_sbStato; }

    // "Esci": writes the settings, then closes; a child that refuses keeps the program open.
    void mnuEsci_Click();
    // Closes the children and, when all agreed, the main window; true when it closed.
    bool closeWithChildren();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmMain();
    void buildMenus();
    QMenu* addMenu(QMenu* parent, const QString& name, const QString& caption);
    QAction* addItem(QMenu* parent, const QString& name, const QString& caption, bool blank = false);
    QAction* addBarCommand(const QString& name, const QString& caption);
    void refreshAvailability();

    QMdiArea* m_mdi = nullptr;
    StatusPanels* m_sbStato = nullptr;
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, std::function<void()>> m_commands;
    bool m_meetMenusEnabled = false;
};
