/*
 * Edits a swim time cell in place. createEditor makes a bare, right-aligned line edit with the
 * time key filter, and setEditorData empties it when the cell holds the no-time text. setModelData
 * turns the typed text into the cell's value through completed, checks it against the row's note
 * and writes it. eventFilter closes the editor on Tab, Backtab, Return or Enter, commits through
 * the usual commitData path, and can move the view to the next row. The view is also the
 * delegate's parent.
 */
#include "results/TimeCellDelegate.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/RecordsetModel.h"
#include "shell/KeyFilters.h"
#include "shell/ResultRule.h"
#include "shell/SwimTimes.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

TimeCellDelegate::TimeCellDelegate(const QString& noTimeText, QAbstractItemView* view, bool nextRowOnTab,
                                   NotATime notATime)
    : QStyledItemDelegate(view), m_noTime(noTimeText), m_view(view), m_nextRow(nextRowOnTab), m_notATime(notATime)
{
}

// tempoOperatore gives no value for text that is not a time and an empty string for an empty
// entry. Only the empty string is swapped for noTimeText, so with "99.99.99" as the no-time text a
// cleared cell is committed as "99.99.99".
std::optional<QString> TimeCellDelegate::completed(const QString& typed, const QString& noTimeText)
{
    const std::optional<QString> time = tempoOperatore(typed);
    if (time && time->isEmpty())
        return noTimeText;
    return time;
}

QWidget* TimeCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(8);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFrame(false);
    TimeKeyFilter::install(e);
    return e;
}

void TimeCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* e = static_cast<QLineEdit*>(editor);
    const QString v = index.data(Qt::EditRole).toString();
    // An empty m_noTime turns this off, so a grid without a no-time text shows every value as it
    // is.
    e->setText(!m_noTime.isEmpty() && v == m_noTime ? QString() : v);
}

void TimeCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // With no value and KeepCell, the cell is left unchanged after a beep. With no value and
    // EmptyCell, value_or below writes an empty string.
    std::optional<QString> value = completed(static_cast<QLineEdit*>(editor)->text(), m_noTime);
    if (!value && m_notATime == NotATime::KeepCell) {
        Dialogs::beep();
        return;
    }
    // Only a value that ResultRule does not count as no result is checked against the note, so
    // emptying the result of a status row is still taken.
    if (value && noteAt && !ResultRule::isNoResult(*value)) {
        const QVariant note = noteAt(index);
        if (ResultRule::isStatus(note)) {
            Dialogs::beep();
            Dialogs::msgBox(ResultRule::timeOnStatusMessage(note), Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
            return;
        }
    }
    model->setData(index, value.value_or(QString()), Qt::EditRole);
    // A RecordsetModel writes the pending change at once; any other model only gets setData.
    if (auto* rm = qobject_cast<RecordsetModel*>(model))
        rm->commitPending();
    if (onCommitted)
        onCommitted(index);
}

bool TimeCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Only the four commit keys are handled in the switch. Any other key falls through to the rule
    // that clears a fully selected text and then to the base filter.
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The current index is taken before the editor closes, so the move starts from the cell
        // that was edited.
        const QModelIndex at = m_view->currentIndex();
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        // The next row is clamped to the last one. In a 5-row grid, committing on row 4 gives
        // qMin(5, 4) = 4, so the cell stays on row 4.
        if (m_nextRow && at.isValid()) {
            const int last = m_view->model()->rowCount() - 1;
            const int row = qMin(at.row() + 1, last);
            if (row >= 0)
                m_view->setCurrentIndex(m_view->model()->index(row, at.column()));
        }
        m_view->setFocus(Qt::OtherFocusReason);
        // The key is consumed, so the view does not also act on the Tab or Enter.
        return true;
    }
    default:
        break;
    }
    // A key typed over the whole text replaces it: the time filter must see an empty cell.
    if (keyCodeOf(*key) >= 0 && editor->hasSelectedText() && editor->selectedText() == editor->text())
        editor->clear();
    return QStyledItemDelegate::eventFilter(object, event);
}
