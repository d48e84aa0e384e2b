#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class Recordset;

// A list a window fills from the meet (a list box, a grid, a drop-down, a filter). Every such list
// goes through here. A filling whose read failed leaves the list unread, not empty: until it is
// read it shows so (a list box or grid greyed with one line "(elenco non letto)" that is no item,
// a drop-down with "(elenco non letto)" and nothing chosen), and it is read again before it is
// used: when the window's job asks for it, when the operator clicks or types in it (that first
// touch only reads it), touches anything else of its window, or presses one of its window's
// buttons (the list is read first, then the button does its job). So a list the program could not
// read never passes for an empty meet, nor a job over it for a finished one. Only a list shown
// unread is read again this way: a list that was read keeps its items and the operator's choice.
// The window's own enabled states are left alone.
class ListRead : public QObject
{
    Q_OBJECT
public:
    // `fill` fills `list` from the meet; the reads' failures are gathered by a check of their own
    // and told once, as every failed read.
    ListRead(QWidget* list, std::function<void()> fill);
    // Lists one filling fills together (a window's filters): read, shown unread and read again as one.
    ListRead(const QList<QWidget*>& lists, std::function<void()> fill);
    // A grid over a recordset: the list is read while the recordset is open, whoever opened or
    // read it again last (a failed read leaves a recordset closed, a skipped one unopened).
    ListRead(QWidget* grid, Recordset& rows, std::function<void()> fill);
    // A grid and the lists filled with it (its filter), read while the recordset is open.
    ListRead(const QList<QWidget*>& lists, Recordset& rows, std::function<void()> fill);
    ~ListRead() override;

    // Fills the lists; false when any read of the filling failed.
    bool fill();
    // Whether the last filling read the meet.
    bool isRead() const;
    // Before the list is used: fills it again when its last filling failed; whether it is read.
    bool readBeforeUse() { return isRead() || fill(); }

    // Whether the press of the window's button now being handled read the list first: a job that
    // acts on the operator's choice in the list (a row, the ticks) then stops there, as he has not
    // seen what he would act on.
    bool readByThisPress() const { return m_readByPress; }

    // Whether a list shows itself unread.
    static bool shownUnread(const QWidget* list);
    // What an unread list shows: a drop-down's placeholder, a view's one line that is no item.
    static QString unreadText();
    // The line a view shows over its items while unread ("" when it shows none).
    static QString shownLine(const QWidget* list);

private:
    friend class ListTouches;
    // The operator touched `w`: whether it is one of the lists (or inside one) or of their window.
    bool touchedBy(const QWidget* w, bool& onList) const;
    void readBeforePress();
    void showRead(bool read);
    void readBeforeButtons();

    QList<QPointer<QWidget>> m_lists;
    QPointer<Recordset> m_rows;
    std::function<void()> m_fill;
    bool m_read = true; // nothing is known unread before the first filling
    bool m_readByPress = false;
};
