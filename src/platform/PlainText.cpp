#include "platform/PlainText.h"

#include <QTextBoundaryFinder>

#include <utility>

namespace PlainText {

namespace {

bool g_on = true;

// Unicode's Default_Ignorable_Code_Point ranges (DerivedCoreProperties): characters shown as
// nothing, which Qt has no test of. The format characters among them are dropped by their category.
constexpr std::pair<char32_t, char32_t> kIgnorable[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

// Judged by code point: a character written as two UTF-16 units (a tag character) is one character.
bool droppedCodePoint(char32_t c)
{
    if (QChar::category(c) == QChar::Other_Format)
        return true;
    for (const auto& [first, last] : kIgnorable)
        if (c >= first && c <= last)
            return true;
    return false;
}

} // namespace

void setEnabledForTests(bool on)
{
    g_on = on;
}

bool isDropped(QChar c)
{
    // Surrogates are "Other_Surrogate", not format; U+FEFF and U+00AD are format characters.
    return droppedCodePoint(c.unicode());
}

bool isOtherBlank(QChar c)
{
    if (c == u' ' || c.unicode() < 0x80)
        return false;
    const QChar::Category k = c.category();
    return k == QChar::Separator_Space || k == QChar::Separator_Line || k == QChar::Separator_Paragraph;
}

int loneSurrogates(QStringView text)
{
    if (!g_on)
        return 0;
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            ++n;
    }
    return n;
}

bool hasLoneSurrogate(QStringView text)
{
    return loneSurrogates(text) > 0;
}

QString clean(const QString& text)
{
    if (!g_on)
        return text;
    bool plain = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            plain = false;
            break;
        }
    if (plain)
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (!droppedCodePoint(QChar::surrogateToUcs4(c, text[i + 1]))) {
                out.append(c);
                out.append(text[i + 1]);
            }
            ++i;
            continue;
        }
        if (droppedCodePoint(c.unicode()))
            continue;
        out.append(isOtherBlank(c) ? QChar(u' ') : c);
    }
    // Composed after the marks between a letter and its accent are gone.
    return out.normalized(QString::NormalizationForm_C);
}

QString form(const QString& text)
{
    return clean(text).trimmed();
}

QString singleByteField(const QString& field)
{
    if (!g_on)
        return field;
    QString out = field;
    out.remove(QChar(0x00AD));
    out.replace(QChar(0x00A0), u' ');
    return out;
}

QString cut(const QString& text, int maxUnits)
{
    if (maxUnits < 0 || text.size() <= maxUnits)
        return text;
    if (!g_on)
        return text.left(maxUnits);
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    letters.setPosition(maxUnits);
    if (!letters.isAtBoundary())
        letters.toPreviousBoundary();
    return text.left(qMax<qsizetype>(0, letters.position()));
}

int shownLength(const QString& text)
{
    if (!g_on)
        return int(text.size());
    int n = 0;
    // Counted on the text's one form: an invisible character stored before the rule existed
    // shows no letter.
    const QString shown = clean(text);
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, shown);
    while (letters.toNextBoundary() > 0)
        ++n;
    return n;
}

QString leftShown(const QString& text, int width)
{
    if (width <= 0)
        return QString();
    if (!g_on)
        return text.left(width);
    // The letters of the text's one form, as shownLength() counts them.
    const QString shown = clean(text);
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, shown);
    int n = 0;
    qsizetype end = 0;
    while (n < width) {
        const qsizetype next = letters.toNextBoundary();
        if (next < 0)
            break;
        end = next;
        ++n;
    }
    return shown.left(end);
}

QString padShown(const QString& text, int width)
{
    const QString t = leftShown(text, width);
    const int shown = shownLength(t);
    return shown < width ? t + QString(width - shown, u' ') : t;
}

bool same(const QString& a, const QString& b)
{
    return form(a) == form(b);
}

} // namespace PlainText
