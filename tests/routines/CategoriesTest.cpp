/*
 * Checks the conversions between category codes and names, and the choice of a category from a
 * birth year and a sex. The year rules read process-wide bounds. The CategoryByYear fixture sets a
 * contiguous male set as numbers and a female set one year later, mostly as text, and resets all
 * process-wide values before and after each test. Tests without the fixture either need no bounds
 * or reset the values themselves.
 */
#include "shell/Categories.h"
#include "shell/Globals.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Each of the thirteen codes must decode to its name, and that name must encode back to the same
// code.
const char* const kPairs[13][2] = {
    {"EA", "ESORDIENTI A"}, {"EB", "ESORDIENTI B"}, {"R", "RAGAZZI"},      {"J", "JUNIORES"}, {"C", "CADETTI"},
    {"S", "SENIORES"},      {"A", "ASSOLUTI"},      {"A20", "AMATORI 20"}, {"AL", "ALLIEVI"}, {"BY", "BABY"},
    {"ES", "ESORDIENTI"},   {"GI", "GIOVANISSIMI"}, {"OV", "OVER"},
};

class CategoryByYear : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetProcessWideValues();
        // Male bounds, contiguous: Seniores up to 1999, Cadetti 2000-2003 ... Esordienti B 2014-2015.
        annoCdaM = 2000;
        annoCaM = 2003;
        annoJdaM = 2004;
        annoJaM = 2006;
        annoRdaM = 2007;
        annoRaM = 2009;
        annoESAdaM = 2010;
        annoESAaM = 2013;
        annoESBdaM = 2014;
        annoESBaM = 2015;
        annoSdaM = 1999;
        // Female bounds one year younger, kept as texts the way the settings file can leave them.
        annoCdaF = "2001";
        annoCaF = "2004";
        annoJdaF = "2005";
        annoJaF = "2007";
        annoRdaF = "2008";
        annoRaF = "2010";
        annoESAdaF = "2011";
        annoESAaF = "2014";
        annoESBdaF = "2015";
        annoESBaF = "2016";
        // The first female Seniores year is set as a number while the other female bounds are
        // texts, so the year rules are exercised with both kinds of value.
        annoSdaF = 2000;
    }
    // Resetting again keeps these bounds from reaching later tests that expect the reset values.
    void TearDown() override { resetProcessWideValues(); }
};

} // namespace

TEST(Categories, EveryCodeDecodesToItsNameAndBack)
{
    for (const auto& p : kPairs) {
        const QString name = decodificaCategoria(QString::fromLatin1(p[0]));
        EXPECT_EQ(name, QString::fromLatin1(p[1])) << p[0];
        EXPECT_EQ(codificaCategoria(name), QString::fromLatin1(p[0])) << p[1];
    }
}

TEST(Categories, DecodingIsExactAndMarksUnknownCodes)
{
    const struct
    {
        QVariant code;
        const char* name;
    } cases[] = {
        {QStringLiteral("A20"), "AMATORI 20"},
        {QStringLiteral("ea"), "???"},
        {QStringLiteral(" EA"), "???"},
        {QStringLiteral("EA "), "???"},
        {QStringLiteral("PR"), "???"},
        {QStringLiteral(""), ""},
        {QString(), ""},
        {QVariant(), "???"}, // a NULL field
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodificaCategoria(c.code), QString::fromLatin1(c.name)) << c.code.toString().toStdString();
}

TEST(Categories, EncodingIgnoresLetterCaseButNotBlanks)
{
    const struct
    {
        QVariant name;
        const char* code;
    } cases[] = {
        {QStringLiteral("ESORDIENTI A"), "EA"},
        {QStringLiteral("Esordienti A"), "EA"},
        {QStringLiteral("esordienti a"), "EA"},
        {QStringLiteral("amatori 20"), "A20"},
        {QStringLiteral("PROPAGANDA"), "???"},
        {QStringLiteral("ESORDIENTI  A"), "???"},
        {QStringLiteral(" RAGAZZI"), "???"},
        {QStringLiteral(""), ""},
        {QVariant(), "???"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codificaCategoria(c.name), QString::fromLatin1(c.code)) << c.name.toString().toStdString();
}

TEST(Categories, BoundsAtZeroMakeEveryYearPropaganda)
{
    // There is no fixture here, so the reset is done by hand. With every bound at zero, any year
    // from 1 on lies past the last Esordienti B year and is Propaganda for both sexes.
    resetProcessWideValues();
    for (qint16 year : {1, 1950, 2010, 2030}) {
        EXPECT_EQ(categoriaDaAnno(year, QStringLiteral("M")), QStringLiteral("PROPAGANDA")) << year;
        EXPECT_EQ(categoriaDaAnno(year, QStringLiteral("F")), QStringLiteral("PROPAGANDA")) << year;
    }
}

TEST_F(CategoryByYear, YearsFallInTheirRangeFirstAndLastYearsIncluded)
{
    // Each pair of rows tests the last year of one range and the first year of the next. Because
    // the female ranges start one year later, the sexes part on those years: 2016 is past the male
    // Esordienti B end of 2015 but inside the female range 2015-2016.
    const struct
    {
        qint16 year;
        const char* male;
        const char* female;
    } cases[] = {
        {2017, "PROPAGANDA", "PROPAGANDA"},     {2016, "PROPAGANDA", "ESORDIENTI B"},
        {2015, "ESORDIENTI B", "ESORDIENTI B"}, {2014, "ESORDIENTI B", "ESORDIENTI A"},
        {2013, "ESORDIENTI A", "ESORDIENTI A"}, {2010, "ESORDIENTI A", "RAGAZZI"},
        {2009, "RAGAZZI", "RAGAZZI"},           {2007, "RAGAZZI", "JUNIORES"},
        {2006, "JUNIORES", "JUNIORES"},         {2004, "JUNIORES", "CADETTI"},
        {2003, "CADETTI", "CADETTI"},           {2000, "CADETTI", "SENIORES"},
        {1999, "SENIORES", "SENIORES"},         {1950, "SENIORES", "SENIORES"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(categoriaDaAnno(c.year, QStringLiteral("M")), QString::fromLatin1(c.male)) << c.year;
        EXPECT_EQ(categoriaDaAnno(c.year, QStringLiteral("F")), QString::fromLatin1(c.female)) << c.year;
    }
}

TEST_F(CategoryByYear, OnlyCapitalMSelectsTheMaleBounds)
{
    // 2016 is Esordienti B for girls and Propaganda for boys.
    EXPECT_EQ(categoriaDaAnno(2016, QStringLiteral("M")), QStringLiteral("PROPAGANDA"));
    // Any sex text other than exactly "M", including lowercase, a trailing blank or an empty
    // string, uses the female bounds.
    for (const char* sex : {"m", "F", "", "X", "M "})
        EXPECT_EQ(categoriaDaAnno(2016, QString::fromLatin1(sex)), QStringLiteral("ESORDIENTI B")) << sex;
}

TEST_F(CategoryByYear, OverlappingRangesGoToTheEarlierCategory)
{
    annoRdaM = 2005; // Ragazzi now overlaps Juniores 2005-2006
    // 2005 now lies in both Ragazzi (2005-2009) and Juniores (2004-2006), and it comes out
    // Ragazzi.
    EXPECT_EQ(categoriaDaAnno(2005, QStringLiteral("M")), QStringLiteral("RAGAZZI"));
    annoESAdaM = 2014; // Esordienti A overlaps Esordienti B on 2014
    EXPECT_EQ(categoriaDaAnno(2014, QStringLiteral("M")), QStringLiteral("ESORDIENTI B"));
}

TEST_F(CategoryByYear, AYearInAGapAfterTheSenioresYearHasNoCategory)
{
    annoJaM = 2005; // 2006 now lies in no range
    // A year in no range gives an empty string, not Propaganda.
    EXPECT_EQ(categoriaDaAnno(2006, QStringLiteral("M")), QString());
    annoSdaM = 1990; // 1995 lies between Seniores and Cadetti
    annoCdaM = 2000;
    // With Seniores ending at 1990 and Cadetti starting at 2000, 1995 falls between them.
    EXPECT_EQ(categoriaDaAnno(1995, QStringLiteral("M")), QString());
}

TEST_F(CategoryByYear, ABoundThatIsNoNumberCountsAsZero)
{
    annoESBaF = "abc"; // the last Esordienti B year reads 0: every year is Propaganda
    // Reading "abc" as 0 puts 2000 past the last Esordienti B year. Propaganda wins even though
    // 2000 is also the first female Seniores year, so the Propaganda check comes before the
    // Seniores one.
    EXPECT_EQ(categoriaDaAnno(2000, QStringLiteral("F")), QStringLiteral("PROPAGANDA"));
}
