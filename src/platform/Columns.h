#pragma once

#include "platform/PlainText.h"

#include <QString>

// Fixed-width columns of the printed lists, typed in a monospaced font.
namespace Columns {

// n blanks; none for n <= 0.
inline QString blanks(int n)
{
    return QString(qMax(0, n), QLatin1Char(' '));
}

// Left-justified in `width` letters as they show (a letter with its accent is one), cut when
// longer: a name keeps the columns after it where they belong. Counted on the text's one form, so
// an invisible character stored before the rule existed is no letter of the column.
inline QString fixed(const QString& s, int width)
{
    return PlainText::padShown(s, width);
}

} // namespace Columns
