#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The number rules of the legacy files and boxes, kept in one place.
namespace Numbers {

// Settings-file reading: blanks, tabs and line feeds dropped, then the longest leading number
// (optional sign, digits, "." decimals, optional exponent); no number reads 0.
double readSettings(const QString& text);

// Value of a time text: blanks ignored, the longest leading run of digits with at most one "."
// as the decimal mark; no such start reads 0.
double timeTextValue(const QString& text);

// Whether a whole field reads as a number: optional blanks, optional sign, digits with at most
// one "."; nothing else (no exponent, no thousands separator). Digits past the range of a
// double do not read as a number.
bool readsAsNumber(const QString& text);

// Whether the text is exactly `count` ASCII digits and nothing else (a fixed-width file field).
bool isDigits(const QString& text, int count);

// A number typed in a window box: "," or "." as the decimal mark, blanks around allowed; the
// same rules as readsAsNumber otherwise.
std::optional<double> readTyped(const QString& text);

// Rounds halves to the even neighbour (1997.5 -> 1998, 1996.5 -> 1996).
double roundHalfEven(double value);

// A whole number that fits 16 bits, rounding halves to even and clamping to the range.
qint16 toInt16(double value);

// The number with a leading blank for zero and positive values or "-" for negative ones,
// "." as decimal mark, no "0" before the mark: " 2005", " 1.5", " .5", "-1", "-.5".
QString leadingBlankForm(double value);

// The plain text of a number, as a text reader sees it: "8", "1.5", "0.5", "-1"; no blank.
QString plainText(double value);

} // namespace Numbers
