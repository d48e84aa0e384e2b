#include "platform/TextCase.h"

#include <algorithm>

namespace TextCase {

namespace {

bool isAscii(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

char16_t asciiLower(char16_t u)
{
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

// The letters without their accents, in the folded case.
QString plainLetters(const QString& folded)
{
    const QString d = folded.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (!c.isMark())
            out.append(c);
    return out;
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

bool isWordSeparator(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0 || u == u' ' || (u >= 9 && u <= 13);
}

} // namespace

QString properCase(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (QChar c : text) {
        if (isWordSeparator(c)) {
            out.append(c);
            wordStart = true;
            continue;
        }
        // Per character, so a letter whose capital is two letters ("ß") keeps the text's length.
        const QChar changed = wordStart ? c.toUpper() : c.toLower();
        out.append(changed);
        wordStart = false;
    }
    return out;
}

QString capitals(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

int compare(QStringView a, QStringView b)
{
    if (isAscii(a) && isAscii(b)) {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            const int d = int(asciiLower(a[i].unicode())) - int(asciiLower(b[i].unicode()));
            if (d != 0)
                return sign(d);
        }
        return sign(int(a.size() - b.size()));
    }
    const QString fa = a.toString().toCaseFolded();
    const QString fb = b.toString().toCaseFolded();
    // First the letters as a dictionary reads them, then the accents, so only case is ignored.
    const int plain = plainLetters(fa).compare(plainLetters(fb));
    if (plain != 0)
        return sign(plain);
    return sign(fa.compare(fb));
}

QString key(const QString& text)
{
    return text.toCaseFolded();
}

} // namespace TextCase
