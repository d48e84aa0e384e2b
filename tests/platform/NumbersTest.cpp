/*
 * Checks the Numbers readers and writers and the TextOrNumber holder against fixed inputs and the
 * values each must give. Each reader takes a different set of forms, so the cases mark where each
 * one stops. The whole-field test and the typed reader must agree on every text, even past the
 * range of a double.
 */
#include "platform/Numbers.h"
#include "platform/TextOrNumber.h"

#include <gtest/gtest.h>

TEST(Numbers, SettingsReaderTakesTheLongestLeadingNumber)
{
    // Worked cases: "1,5" gives 1 because a comma ends the number, "12e" gives 12 because an
    // exponent with no digits is left off, and "abc", "", "-" and "." give 0.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {" 2005", 2005},  {" 1.5", 1.5},   {" .5", 0.5},     {"-1", -1},        {"1,5", 1},
        {"  1 9 9 7", 1997}, {"\t12\n", 12}, {"1e3", 1000},  {"2.5E-1x", 0.25}, {"abc", 0},
        {"", 0},          {"-", 0},        {"12e", 12},      {"+7", 7},         {".", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Numbers::readSettings(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The time reader takes no sign and no exponent: "-5" gives 0, and "1e3" stops at the "e" to give
// 1.
TEST(Numbers, TimeTextValueStopsAtTheSecondDot)
{
    EXPECT_DOUBLE_EQ(Numbers::timeTextValue(QStringLiteral("12.34.56")), 12.34);
    EXPECT_DOUBLE_EQ(Numbers::timeTextValue(QStringLiteral(" 5")), 5);
    EXPECT_DOUBLE_EQ(Numbers::timeTextValue(QStringLiteral("-5")), 0);
    EXPECT_DOUBLE_EQ(Numbers::timeTextValue(QStringLiteral("1e3")), 1);
    EXPECT_DOUBLE_EQ(Numbers::timeTextValue(QStringLiteral("x1")), 0);
}

TEST(Numbers, ReadsAsNumberAcceptsOnlyWholeNumericFields)
{
    for (const char* yes : {"12", " 12 ", "-3", "+3.5", "0.5", ".5", "007"})
        EXPECT_TRUE(Numbers::readsAsNumber(QString::fromUtf8(yes))) << yes;
    // "1e3", "1,5" and "1 2" are refused here even though the settings reader reads a number from
    // each.
    for (const char* no : {"", " ", "1.2.3", "12a", "1e3", "1,5", "-", ".", "1 2"})
        EXPECT_FALSE(Numbers::readsAsNumber(QString::fromUtf8(no))) << no;
}

// Numbers at or above zero take a blank where a minus would stand, and a zero before the dot is
// dropped, so 0.5 gives " .5" and -0.5 gives "-.5".
TEST(Numbers, LeadingBlankFormAndRounding)
{
    EXPECT_EQ(Numbers::leadingBlankForm(2005), QStringLiteral(" 2005"));
    EXPECT_EQ(Numbers::leadingBlankForm(1.5), QStringLiteral(" 1.5"));
    EXPECT_EQ(Numbers::leadingBlankForm(0.5), QStringLiteral(" .5"));
    EXPECT_EQ(Numbers::leadingBlankForm(-0.5), QStringLiteral("-.5"));
    EXPECT_EQ(Numbers::leadingBlankForm(-1), QStringLiteral("-1"));
    EXPECT_EQ(Numbers::leadingBlankForm(0), QStringLiteral(" 0"));
    EXPECT_EQ(Numbers::leadingBlankForm(3), QStringLiteral(" 3"));
    EXPECT_EQ(Numbers::roundHalfEven(1997.5), 1998);
    EXPECT_EQ(Numbers::roundHalfEven(1996.5), 1996);
    EXPECT_EQ(Numbers::roundHalfEven(-2.5), -2);
    EXPECT_EQ(Numbers::toInt16(40000), 32767);
    EXPECT_EQ(Numbers::toInt16(-40000), -32768);
}

TEST(Numbers, TypedNumbersTakeCommaOrDot)
{
    // The settings reader stops at the comma and gives 1, but the typed reader takes the comma as
    // the decimal separator.
    EXPECT_EQ(Numbers::readTyped(QStringLiteral("1,5")).value(), 1.5);
    EXPECT_EQ(Numbers::readTyped(QStringLiteral("2.5")).value(), 2.5);
    EXPECT_EQ(Numbers::readTyped(QStringLiteral(" 2012 ")).value(), 2012);
    EXPECT_FALSE(Numbers::readTyped(QString()).has_value());
    EXPECT_FALSE(Numbers::readTyped(QStringLiteral("abc")).has_value());
}

TEST(Numbers, FieldAndTypedReadersAgreeOnNumbersPastTheDoubleRange)
{
    // One followed by 400 zeros is 10^400, past the largest double (about 1.8e308); tiny is
    // 10^-401, which comes to zero, while 10^300 still fits.
    const QString huge = QStringLiteral("1") + QString(400, u'0');
    const QString tiny = QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1");
    for (const QString& t : {huge, QStringLiteral("-") + huge, huge + QStringLiteral(".5")}) {
        EXPECT_FALSE(Numbers::readsAsNumber(t));
        EXPECT_FALSE(Numbers::readTyped(t).has_value());
        EXPECT_FALSE(TextOrNumber(t).isNumeric());
    }
    // Too small to hold: zero, for both.
    EXPECT_TRUE(Numbers::readsAsNumber(tiny));
    EXPECT_EQ(Numbers::readTyped(tiny).value_or(-1), 0);
    EXPECT_EQ(Numbers::readTyped(QStringLiteral("1") + QString(300, u'0')).value_or(0), 1e300);
    // Whatever one accepts the other accepts.
    for (const char* t : {"12", " 12 ", "-3", "+3.5", ".5", "1.2.3", "12a", "1e3", "-", "1 2", "- 5"})
        EXPECT_EQ(Numbers::readsAsNumber(QString::fromUtf8(t)), Numbers::readTyped(QString::fromUtf8(t)).has_value())
            << t;
}

TEST(TextOrNumber, UnsetReadsAsEmptyTextAndZero)
{
    TextOrNumber v;
    EXPECT_TRUE(v.isUnset());
    EXPECT_EQ(v.toText(), QString());
    EXPECT_EQ(v.toNumber(), 0);
    v = TextOrNumber(QStringLiteral("2012"));
    EXPECT_TRUE(v.isText());
    EXPECT_EQ(v.toNumber(), 2012);
    v = TextOrNumber(8);
    EXPECT_EQ(v.toText(), QStringLiteral("8"));
    v = TextOrNumber(1.5);
    EXPECT_EQ(v.toText(), QStringLiteral("1.5"));
    v = TextOrNumber(QStringLiteral(""));
    EXPECT_FALSE(v.isNumeric());
    EXPECT_EQ(v.toNumber(), 0);
}
