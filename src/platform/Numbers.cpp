/*
 * Turns legacy texts into numbers and numbers into texts. Two readers take the longest leading
 * number and read 0 when none starts the text. readsAsNumber and readTyped accept only a whole
 * field, through wholeFieldNumber. The rest round, clamp and write values.
 */
#include "platform/Numbers.h"

#include <cmath>

namespace Numbers {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Longest leading number of an already cleaned text; allowExponent for the settings reader.
double leadingNumber(const QString& s, bool allowSign, bool allowExponent)
{
    int i = 0;
    const int n = s.size();
    if (allowSign && i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    int digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    // A dot is kept only when some digit sits before or after it: "5." reads 5, while "." alone
    // leaves digits at 0 and reads 0.
    if (i < n && s[i] == u'.') {
        int j = i + 1;
        int frac = 0;
        while (j < n && isDigit(s[j])) {
            ++j;
            ++frac;
        }
        if (digits + frac > 0)
            i = j;
        digits += frac;
    }
    if (digits == 0)
        return 0;
    int end = i;
    // An exponent is taken only when it has digits: "1e" and "1e+" both read 1.
    if (allowExponent && i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        int expDigits = 0;
        while (j < n && isDigit(s[j])) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            end = j;
    }
    bool ok = false;
    double v = s.left(end).toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

double readSettings(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s.append(c);
    return leadingNumber(s, true, true);
}

double timeTextValue(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ')
            s.append(c);
    // No sign is taken here: "-5" reads 0, and "1 2:30" reads 12.
    return leadingNumber(s, false, false);
}

namespace {

// The value of a whole field with "." as the decimal mark, or none (see readsAsNumber). Digits
// past the range of a double give none; digits too small for it read 0.
std::optional<double> wholeFieldNumber(const QString& text)
{
    QString s = text.trimmed();
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    // Blanks may follow the sign and are removed before conversion, so "- 5" reads -5; a blank
    // among the digits refuses the field.
    while (i < n && s[i] == u' ')
        ++i;
    int digits = 0;
    int dots = 0;
    for (; i < n; ++i) {
        if (isDigit(s[i]))
            ++digits;
        else if (s[i] == u'.' && dots == 0)
            ++dots;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    s.remove(u' ');
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (ok)
        return v;
    // Conversion failed on plain digits: infinity means too large; anything else is a value too
    // small for a double, read as 0.
    if (std::isinf(v))
        return std::nullopt;
    return 0.0;
}

} // namespace

bool isDigits(const QString& text, int count)
{
    if (text.size() != count)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool readsAsNumber(const QString& text)
{
    return wholeFieldNumber(text).has_value();
}

std::optional<double> readTyped(const QString& text)
{
    QString s = text;
    // Every comma becomes a dot first, so "1,5" reads 1.5, and "1,5.2" has two dots and reads as
    // none.
    s.replace(u',', u'.');
    return wholeFieldNumber(s);
}

double roundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

qint16 toInt16(double value)
{
    const double r = roundHalfEven(value);
    // Clamping comes after rounding: 32767.5 rounds to the even 32768 and becomes 32767.
    if (r > 32767)
        return 32767;
    if (r < -32768)
        return -32768;
    return static_cast<qint16>(r);
}

QString plainText(double value)
{
    // Also catches -0, which would otherwise print as "-0".
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

QString leadingBlankForm(double value)
{
    if (value == 0)
        return QStringLiteral(" 0");
    QString s = QString::number(std::fabs(value), 'g', 15);
    // Fifteen significant digits, then the leading zero dropped: -0.25 gives "-.25", while
    // exponent forms such as "1e-07" keep their text.
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    return (value < 0 ? QLatin1Char('-') : QLatin1Char(' ')) + s;
}

} // namespace Numbers
