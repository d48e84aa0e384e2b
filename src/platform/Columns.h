#pragma once

#include <QString>

// Fixed-width columns of the printed lists, typed in a monospaced font.
namespace Columns {

// n blanks; none for n <= 0.
inline QString blanks(int n)
{
    return QString(qMax(0, n), QLatin1Char(' '));
}

// Left-justified in `width` characters, cut when longer.
inline QString fixed(const QString& s, int width)
{
    return s.left(width).leftJustified(width, QLatin1Char(' '));
}

} // namespace Columns
