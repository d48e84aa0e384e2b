/*
 * Fills codes on the left with zeros, and builds or checks birth dates of eight digits yyyymmdd;
 * birthDate pads day and month with padCode, then hands the result to isBirthDate.
 */
#include "registry/RegistryRules.h"

#include "platform/Numbers.h"

#include <QDate>

namespace RegistryRules {

QString padCode(const QString& code, int width)
{
    // A code already as long as the width, or longer, comes back unchanged.
    if (code.size() >= width)
        return code;
    return QString(width - code.size(), u'0') + code;
}

namespace {

bool digitsOnly(const QString& s)
{
    return !s.isEmpty() && Numbers::isDigits(s, int(s.size()));
}

} // namespace

std::optional<QString> birthDate(const QString& day, const QString& month, const QString& year)
{
    if (!digitsOnly(day) || day.size() > 2 || !digitsOnly(month) || month.size() > 2 || !digitsOnly(year) ||
        year.size() != 4)
        return std::nullopt;
    const QString date = year + padCode(month, 2) + padCode(day, 2);
    if (!isBirthDate(date))
        return std::nullopt;
    return date;
}

bool isBirthDate(const QString& yyyymmdd)
{
    if (yyyymmdd.size() != 8 || !digitsOnly(yyyymmdd))
        return false;
    // QDate refuses impossible days, such as day 30 of month 2, or day 29 of month 2 outside leap
    // years.
    return QDate(yyyymmdd.left(4).toInt(), yyyymmdd.mid(4, 2).toInt(), yyyymmdd.mid(6, 2).toInt()).isValid();
}

} // namespace RegistryRules
