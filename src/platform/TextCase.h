#pragma once

#include <QString>

// Letter-case rules of the legacy string functions.
namespace TextCase {

// Every word with a capital first letter and the rest in small letters. Words are separated by
// blanks, tabs, line ends and NUL only, so "D'ANGELO" gives "D'angelo" and "ANNA-MARIA"
// gives "Anna-maria", as the old proper-case conversion did.
QString properCase(const QString& text);

// The text in capitals, letter by letter, so its length never changes ("ß" stays as it is).
QString capitals(const QString& text);

} // namespace TextCase
