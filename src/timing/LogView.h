#pragma once

#include <QString>

class QPlainTextEdit;

// A log kept as text with CR LF line ends and shown in a box. Appends reach the box at the
// next flush(): a burst of lines costs one update of the box, however long the log is.
class LogView
{
public:
    explicit LogView(QPlainTextEdit* box) : m_box(box) {}

    const QString& text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    void append(const QString& crlfText) { m_text += crlfText; }
    void clear();
    // Brings the box up to the text and shows its end.
    void flush();

private:
    QPlainTextEdit* m_box;
    QString m_text;
    qsizetype m_shown = 0; // characters of the text the box already holds
    bool m_reset = false;  // the box holds text the log has dropped
};
