#pragma once

#include <QStyledItemDelegate>
#include <QVariant>
#include <functional>
#include <optional>

class QAbstractItemView;

// The editor of a swim time cell of a grid. Keys go through tastoTempo (digits, the dots put in
// while typing); the text that means "no time" is emptied when an edit starts; the typed or pasted
// text is completed by tempoOperatore on commit, and an empty text becomes the no-time text. A text
// that is not a time leaves the cell as it was, with a beep; or, for a cell whose rule is so,
// empties it. Tab or Enter commits; with nextRowOnTab the grid then stands on the next row's cell
// of the same column (the last row stays). A commit into a RecordsetModel is written at once.
class TimeCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum class NotATime { KeepCell, EmptyCell };

    TimeCellDelegate(const QString& noTimeText, QAbstractItemView* view, bool nextRowOnTab,
                     NotATime notATime = NotATime::KeepCell);

    // The text a committed cell holds for typed text; no result for a text that is not a time.
    static std::optional<QString> completed(const QString& typed, const QString& noTimeText);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Called after the cell's value went to the model (the row may have moved since).
    std::function<void(const QModelIndex&)> onCommitted;
    // For a result cell: the note of the cell's row. A time on a row whose note is a status
    // ("Squal. V", "Non part.") is refused with a beep and a word naming the status; emptying the
    // result is taken.
    std::function<QVariant(const QModelIndex&)> noteAt;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    QString m_noTime;
    QAbstractItemView* m_view;
    bool m_nextRow;
    NotATime m_notATime;
};
