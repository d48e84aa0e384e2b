#include "platform/TextCase.h"

namespace TextCase {

namespace {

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

} // namespace TextCase
