#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;
class Recordset;

// A list a window fills from the meet (a list box, a grid, a drop-down, a filter). Every such list
// goes through here. A filling whose read failed leaves the list unread, not empty: until it is
// read it shows so (a list box or grid greyed with one line "(elenco non letto)" that is no item,
// a drop-down with "(elenco non letto)" and nothing chosen), and it is read again before it is
// used: when the window's job asks for it, when the operator clicks or types in it (that first
// touch only reads it), touches anything else of its window, or presses one of its window's
// buttons. A press that reads the list only reads it: the button's job does not run, as the
// operator has not seen what it would act on; he presses again on what he now sees. Closing and
// cancelling go on, as does a job marked as using nothing chosen on a list (goesOnAfterRead).
// A list read again comes back with the operator's choice made before it went unread (the row,
// the ticks, the drop-down's item). So a list the program could not read never passes for an
// empty meet, nor a job over it for a finished one. Only a list shown unread is read again this
// way: a list that was read keeps its items and the operator's choice. The window's own enabled
// states are left alone. Every way of pressing keeps the rule: a click, Space, Enter, an access
// key (whose click comes a moment after its press), a default button, a double click on the list
// and a key the window takes as a command (Space or Enter on a focused button is that button's
// press, whichever part of the window read the list); a press that only read says so in the
// window's message panel, or in its title when it has none. A job refused by a file another
// program holds leaves the operator's choice as he made it, whatever its own reading after the
// refusal moved, so a retry acts on it.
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

    // A button whose job goes on after its press read the window's lists: it closes or cancels,
    // or it uses nothing chosen on a list (a print or export of the whole meet).
    static void goesOnAfterRead(QAbstractButton* button);
    static bool goesOnAfterReadMarked(const QAbstractButton* button);
    // Whether a press of the button is stopped after it read a list: every button that starts a job.
    static bool stoppedAfterRead(const QAbstractButton* button);

    // Tests only: the rule off lets a press that read a list go on to its job, as before it existed.
    static void setPressRuleEnabled(bool enabled);
    // Tests only: the rule off leaves a refused job's own reading where it put the lists' choice.
    static void setRefusalRuleEnabled(bool enabled);

    // A key pressed in `window`, before the window takes it as its own command (a key that
    // saves, moves or opens): reads the window's unread lists first (a key that only modifies the
    // next one, as Alt before an access key, reads nothing). True when the key only read them:
    // a key on a list, a key that presses the focused button, an access key, or any key but
    // typed text and Escape (closing goes on).
    static bool readBeforeKey(QWidget* window, const QKeyEvent* key);
    // What a press that only read says in its window's message panel (or its title).
    static QString onlyReadText();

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
    // The job of the press is over: a refusal gives back the choice kept at the press.
    void afterPress();
    // The operator's choice as it stands before his next press or touch of the window.
    void keepChoice();
    void forgetChoice();
    static void keepChoices(const QWidget* touched);
    void showRead(bool read);
    void readBeforeButtons();
    // The operator's choice in the lists, kept across a filling that fails and brought back by
    // the next one that reads them.
    struct Choice
    {
        QList<QString> current;          // per list: a drop-down's item, a view's current row
        QList<QList<QString>> ticks;     // per list: a view's ticked rows
        QList<QList<QString>> selection; // per list: a view's selected rows
        bool kept = false;
    };
    Choice choiceNow() const;
    void bringBack(const Choice& c);
    QVariant rowKey(int row) const;
    void bringBackRow(const QVariant& chosen);

    QList<QPointer<QWidget>> m_lists;
    QPointer<Recordset> m_rows;
    std::function<void()> m_fill;
    bool m_read = true; // nothing is known unread before the first filling
    bool m_readByPress = false;
    Choice m_choice;
    QVariant m_chosenRow; // a recordset's current row (its key) as the operator left it
    // The choice as it stood at the press of the button whose job now runs.
    Choice m_pressChoice;
    QVariant m_pressRow;
    QMetaObject::Connection m_afterPress;
};
