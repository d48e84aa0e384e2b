#include "registry/RegistryRules.h"

namespace RegistryRules {

QString padCode(const QString& code, int width)
{
    if (code.size() >= width)
        return code;
    return QString(width - code.size(), u'0') + code;
}

QString initialCapitals(const QString& text)
{
    QString out = text.toLower();
    bool wordStart = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar ch = out[i];
        if (ch.isSpace()) {
            wordStart = true;
            continue;
        }
        if (wordStart)
            out[i] = ch.toUpper();
        wordStart = false;
    }
    return out;
}

} // namespace RegistryRules
