#include "shell/Categories.h"

#include "platform/Numbers.h"
#include "shell/Globals.h"

#include <array>
#include <utility>

namespace {

// One row of the table: the code as it appears in the federation's files and the name stored and
// printed.
struct Category
{
    const char* code;
    const char* name;
};

// Tested in this order both ways.
constexpr std::array<Category, 13> kCategories{{
    {"EA", "ESORDIENTI A"},
    {"EB", "ESORDIENTI B"},
    {"R", "RAGAZZI"},
    {"J", "JUNIORES"},
    {"C", "CADETTI"},
    {"S", "SENIORES"},
    {"A", "ASSOLUTI"},
    {"A20", "AMATORI 20"},
    {"AL", "ALLIEVI"},
    {"BY", "BABY"},
    {"ES", "ESORDIENTI"},
    {"GI", "GIOVANISSIMI"},
    {"OV", "OVER"},
}};

const QString kUnknown = QStringLiteral("???");

// An invalid QVariant and a null one both count as missing, while an empty string does not.
bool isMissing(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A bound is a whole year; one that was never set, or holds a text that is no number, counts as 0.
int year(const TextOrNumber& bound)
{
    return static_cast<int>(Numbers::roundHalfEven(bound.toNumber()));
}

} // namespace

QString decodificaCategoria(const QVariant& codice)
{
    if (isMissing(codice))
        return kUnknown;
    const QString c = codice.toString();
    if (c.isEmpty())
        return QString();
    for (const Category& k : kCategories)
        if (c == QLatin1String(k.code))
            return QString::fromLatin1(k.name);
    return kUnknown;
}

QString codificaCategoria(const QVariant& nome)
{
    if (isMissing(nome))
        return kUnknown;
    // Only the name is put in capitals before comparing, so "ragazzi" finds "R", but a code is
    // compared as it stands.
    const QString n = nome.toString().toUpper();
    if (n.isEmpty())
        return QString();
    for (const Category& k : kCategories)
        if (n == QLatin1String(k.name))
            return QString::fromLatin1(k.code);
    return kUnknown;
}

QString categoriaDaAnno(qint16 anno, const QString& sesso)
{
    // Only "M" exactly takes the male bounds; "m", "" or anything else takes the female ones.
    const bool male = sesso == u"M";
    // First and last birth year of Esordienti B, Esordienti A, Ragazzi, Juniores, Cadetti.
    const std::array<std::pair<int, int>, 5> ranges =
        male ? std::array<std::pair<int, int>, 5>{{{year(annoESBdaM), year(annoESBaM)},
                                                   {year(annoESAdaM), year(annoESAaM)},
                                                   {year(annoRdaM), year(annoRaM)},
                                                   {year(annoJdaM), year(annoJaM)},
                                                   {year(annoCdaM), year(annoCaM)}}}
             : std::array<std::pair<int, int>, 5>{{{year(annoESBdaF), year(annoESBaF)},
                                                   {year(annoESAdaF), year(annoESAaF)},
                                                   {year(annoRdaF), year(annoRaF)},
                                                   {year(annoJdaF), year(annoJaF)},
                                                   {year(annoCdaF), year(annoCaF)}}};
    static const std::array<const char*, 5> names{"ESORDIENTI B", "ESORDIENTI A", "RAGAZZI", "JUNIORES", "CADETTI"};
    const int seniores = male ? annoSdaM : annoSdaF;

    // A year after the last year of Esordienti B (a younger swimmer) is PROPAGANDA before any
    // range is tried. For example, with Esordienti B set to 2015–2016, the year 2017 gives
    // PROPAGANDA.
    if (anno > ranges[0].second)
        return QStringLiteral("PROPAGANDA");
    // The ranges are tried in order, so where two ranges overlap, the earlier one wins.
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].first <= anno && anno <= ranges[i].second)
            return QString::fromLatin1(names[i]);
    // Any year at or before the Seniores bound that no range caught is SENIORES.
    if (anno <= seniores)
        return QStringLiteral("SENIORES");
    // A year in a gap between the ranges is reached here. For example, with Cadetti from 2000 and
    // a Seniores bound of 1998, the year 1999 gives "".
    return QString();
}
