/*
 * Shows a growing text log cheaply: append only extends the text, and flush inserts just the part
 * the box lacks, converted to LF line ends. clear marks a reset so that the next flush empties the
 * box first.
 */
#include "timing/LogView.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

void LogView::clear()
{
    m_text.clear();
    m_shown = 0;
    m_reset = true;
}

void LogView::flush()
{
    // Nothing new and no reset: the box is left untouched.
    if (!m_reset && m_shown == m_text.size())
        return;
    if (m_reset) {
        m_box->clear();
        m_reset = false;
    }
    QString shown = m_text.mid(m_shown);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_shown = m_text.size();
    QTextCursor c(m_box->document());
    c.movePosition(QTextCursor::End);
    c.insertText(shown);
    // The caret one character before the end: the box shows its last line.
    c.movePosition(QTextCursor::Left);
    m_box->setTextCursor(c);
    m_box->verticalScrollBar()->setValue(m_box->verticalScrollBar()->maximum());
}
