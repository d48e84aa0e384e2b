#pragma once

#include <QString>
#include <QVector>

// One table of the Unicode text that arrives from other systems (decomposed accents, invisible
// characters, odd blanks, halves of characters, other scripts' digits), with the form the
// program's text rule gives it, written here apart from the rule. `form` is null where the text
// holds no character at all (a lone surrogate) and must be refused.
struct UnicodeJunk
{
    QString text;
    QString form;
    const char* what;
};

inline const QVector<UnicodeJunk>& unicodeJunk()
{
    static const QVector<UnicodeJunk> table{
        {QString::fromUtf16(u"JOSE\u0301"), QString::fromUtf16(u"JOS\u00C9"), "decomposed accent"},
        {QString::fromUtf16(u"ROS\u200BSI"), QStringLiteral("ROSSI"), "zero-width space inside"},
        {QString::fromUtf16(u"ROS\u200DSI"), QStringLiteral("ROSSI"), "zero-width joiner inside"},
        {QString::fromUtf16(u"ROSSI\u200E"), QStringLiteral("ROSSI"), "left-to-right mark at the end"},
        {QString::fromUtf16(u"\u200FROSSI"), QStringLiteral("ROSSI"), "right-to-left mark in front"},
        {QString::fromUtf16(u"\uFEFFROSSI"), QStringLiteral("ROSSI"), "byte-order mark in front"},
        {QString::fromUtf16(u"NUO\u00ADTO"), QStringLiteral("NUOTO"), "soft hyphen inside"},
        {QString::fromUtf16(u"DE\u00A0LUCA"), QStringLiteral("DE LUCA"), "no-break space"},
        {QString::fromUtf16(u"DE\u2007LUCA"), QStringLiteral("DE LUCA"), "figure space"},
        {QString::fromUtf16(u"DE\u2009LUCA"), QStringLiteral("DE LUCA"), "thin space"},
        {QString::fromUtf16(u"DE\u2028LUCA"), QStringLiteral("DE LUCA"), "line separator"},
        {QString::fromUtf16(u"\u00A0ROSSI\u2029"), QStringLiteral("ROSSI"), "odd blanks at both ends"},
        {QString::fromUtf16(u"E\u0301lite"), QString::fromUtf16(u"\u00C9lite"), "decomposed capital"},
        {QString::fromUtf16(u"A\U0001F600B"), QString::fromUtf16(u"A\U0001F600B"), "emoji"},
        // Shown as nothing though no format character: default-ignorable, judged by code point.
        {QString::fromUtf16(u"\U000E0020ROSSI"), QStringLiteral("ROSSI"), "tag character in front (two units)"},
        {QString::fromUtf16(u"ROS\u034FSI"), QStringLiteral("ROSSI"), "combining grapheme joiner inside"},
        {QString::fromUtf16(u"\u3164ROSSI"), QStringLiteral("ROSSI"), "Hangul filler in front"},
        {QString::fromUtf16(u"NUO\uFE0FTO"), QStringLiteral("NUOTO"), "variation selector"},
        {QString::fromUtf16(u"\u0663\u0662"), QString::fromUtf16(u"\u0663\u0662"), "other script's digits"},
        {QString(QChar(0xD83D)) + QStringLiteral("A"), QString(), "lone high surrogate before a letter"},
        {QStringLiteral("AB") + QChar(0xDE00), QString(), "lone low surrogate"},
    };
    return table;
}

// Whether a text is in the one form, tested letter by letter here: composed, no format character,
// no blank but the plain one, none at either end, no half of a character.
inline bool inPlainForm(const QString& s)
{
    if (s != s.normalized(QString::NormalizationForm_C))
        return false;
    if (!s.isEmpty() && (s.front() == u' ' || s.back() == u' '))
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.category() == QChar::Other_Format)
            return false;
        // The default-ignorable characters of the table above that are no format characters.
        if (c.unicode() == 0x034F || c.unicode() == 0x3164 || (c.unicode() >= 0xFE00 && c.unicode() <= 0xFE0F))
            return false;
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() &&
            QChar::surrogateToUcs4(c, s[i + 1]) >= 0xE0000 && QChar::surrogateToUcs4(c, s[i + 1]) <= 0xE0FFF)
            return false;
        if (c != u' ' && (c.category() == QChar::Separator_Space || c.category() == QChar::Separator_Line ||
                          c.category() == QChar::Separator_Paragraph))
            return false;
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}
