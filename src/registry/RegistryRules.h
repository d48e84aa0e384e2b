#pragma once

#include <QString>
#include <optional>

// The forms the registry gives to codes, names and birth dates.
namespace RegistryRules {

// The code filled on the left with "0" up to `width` characters; a longer code stays as it is.
QString padCode(const QString& code, int width);

// The birth date as stored, eight digits yyyymmdd, from a typed day, month and year: a day or
// month of one digit gets its "0" ("5" gives "05"); nothing when a box is not a number of one or
// two digits (four for the year) or the day is no day of that month in that year.
std::optional<QString> birthDate(const QString& day, const QString& month, const QString& year);

// Whether a stored birth date is eight digits yyyymmdd that make a real date.
bool isBirthDate(const QString& yyyymmdd);

} // namespace RegistryRules
