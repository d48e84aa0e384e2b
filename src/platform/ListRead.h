#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class Recordset;

// A list a window fills from the meet (a list box, a grid, a drop-down). A filling whose read
// failed leaves the list unread, not empty: until it is read it shows so (a list box or grid
// greyed, a drop-down with "(elenco non letto)" and nothing chosen), and it is read again before
// it is used: when the window's job asks for it, or when the operator clicks or types in it (that
// first click only reads it). So a list the program could not read never passes for an empty
// meet, nor a job over it for a finished one. The window's own enabled states are left alone.
class ListRead : public QObject
{
    Q_OBJECT
public:
    // `fill` fills `list` from the meet; the reads' failures are gathered by a check of their own
    // and told once, as every failed read.
    ListRead(QWidget* list, std::function<void()> fill);
    // A grid over a recordset: the list is read while the recordset is open, whoever opened or
    // read it again last (a failed read leaves a recordset closed, a skipped one unopened).
    ListRead(QWidget* grid, Recordset& rows, std::function<void()> fill);

    // Fills the list; false when any read of the filling failed.
    bool fill();
    // Whether the last filling read the meet.
    bool isRead() const;
    // Before the list is used: fills it again when its last filling failed; whether it is read.
    bool readBeforeUse() { return isRead() || fill(); }

    // Whether a list shows itself unread.
    static bool shownUnread(const QWidget* list);
    // What an unread drop-down shows.
    static QString unreadText();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRead(bool read);

    QPointer<QWidget> m_list;
    QPointer<Recordset> m_rows;
    std::function<void()> m_fill;
    bool m_read = true; // nothing is known unread before the first filling
    bool m_filling = false;
};
