#pragma once

#include <QString>

// A process-wide value that holds nothing, a text or a number: whatever was stored last.
// Unset reads as "" where text is expected and as 0 where a number is expected.
class TextOrNumber
{
public:
    enum class Kind { Unset, Text, Number };

    TextOrNumber() = default;
    TextOrNumber(const QString& text) : m_kind(Kind::Text), m_text(text) {}
    TextOrNumber(const char* text) : m_kind(Kind::Text), m_text(QString::fromUtf8(text)) {}
    TextOrNumber(double number) : m_kind(Kind::Number), m_number(number) {}
    TextOrNumber(int number) : m_kind(Kind::Number), m_number(number) {}

    Kind kind() const { return m_kind; }
    bool isUnset() const { return m_kind == Kind::Unset; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isNumber() const { return m_kind == Kind::Number; }

    // Text as a reader of text sees it; a number gives its plain form ("8", "1.5", "-1").
    QString toText() const;
    // Number as a reader of numbers sees it; a text is read as typed in a window box, so "1,5"
    // is 1.5; a text that is no number reads 0 (see isNumeric()).
    double toNumber() const;
    // Whether toNumber() has a real number to give: a number, or a text that reads as one.
    bool isNumeric() const;

    void clear() { *this = TextOrNumber(); }

    bool operator==(const TextOrNumber& other) const = default;

private:
    Kind m_kind = Kind::Unset;
    QString m_text;
    double m_number = 0;
};
