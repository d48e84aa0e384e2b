#pragma once

#include <QString>
#include <ostream>

// Failure messages show texts as texts, blanks made visible between quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
