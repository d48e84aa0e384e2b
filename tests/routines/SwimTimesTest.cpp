/*
 * Tests the routines that move swim times between typed text, a stored mm.ss.hh text, printed text
 * and seconds: "01.02.03" is one minute, two seconds and three hundredths, 62.03 seconds.
 * normalizzaTempo completes loosely and may rewrite a non-const argument, and normalizzaTempoCampo
 * rewrites in place. formattaTempo prints, tempoInSecondi and secondiInTempo convert, and
 * differenzaTempo gives a lap. tempoOperatore and isSwimTime are the strict checks for what an
 * operator may store, and round-trip loops tie conversion and completion together over every
 * hundredth of the first minutes.
 */
#include "shell/SwimTimes.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Test literals are plain ASCII, read as Latin-1.
QString q(const char* s)
{
    return QString::fromLatin1(s);
}

} // namespace

// The table shows how a short entry is placed. A lone number up to 17 is minutes and from 18 is
// seconds ("17" gives "17.00.00", "18" gives "00.18.00"). A single hundredths digit counts as
// tenths ("25.3" gives "00.25.30"), while a single seconds digit is padded in front ("12.3" gives
// "12.03.00"). The variable column is what the argument holds afterwards, and it can differ from
// the result: digit-only "12345" returns "01.03.50" but leaves "01203450", commas stay in the
// argument, and an overlong text returns empty with the argument untouched.
TEST(SwimTimes, NormalizzaTempoCompletesAndLeavesTheCompletedText)
{
    const struct
    {
        const char* typed;
        const char* result;
        const char* variable;
    } cases[] = {
        {"5", "05.00.00", "05.00.00"},
        {"17", "17.00.00", "17.00.00"},
        {"18", "00.18.00", "00.18.00"},
        {"25", "00.25.00", "00.25.00"},
        {"1.2", "01.02.00", "01.02.00"},
        {"17.9", "17.09.00", "17.09.00"},
        {"12.3", "12.03.00", "12.03.00"},
        {"25.3", "00.25.30", "00.25.30"},
        {"1.23", "01.23.00", "01.23.00"},
        {"17.59", "17.59.00", "17.59.00"},
        {"12.34", "12.34.00", "12.34.00"},
        {"18.50", "00.18.50", "00.18.50"},
        {"25.34", "00.25.34", "00.25.34"},
        {"1.2.3", "01.02.30", "01.02.30"},
        {"12345", "01.03.50", "01203450"},
        {"1.23.4", "01.23.40", "01.23.40"},
        {"1.2.34", "01.02.34", "01.02.34"},
        {"12.3.4", "12.03.40", "12.03.40"},
        {"12.34.5", "12.34.50", "12.34.50"},
        {"12.3.45", "12.03.45", "12.03.45"},
        {"1.23.45", "01.23.45", "01.23.45"},
        {"123456", "12.04.60", "12304560"}, // by positions, as if typed 12.3.4
        {"12.34.56", "12.34.56", "12.34.56"},
        {"12:34:56", "12.34.56", "12.34.56"},
        {"1:02.34", "01.02.34", "01.02.34"},
        {"12,34,56", "12.34.56", "12,34,56"},
        {".5", "05.00.00", "05.00.00"},
        {"5.", "05.00.00", "05.00.00"},
        {"12.34.56.", "12.34.56", "12.34.56"},
        {"99.99.99", "99.99.99", "99.99.99"},
        {"", "", ""},
        {".", "", ""},
        {"12.34.567", "", "12.34.567"},
    };
    // The non-const argument lets normalizzaTempo rewrite t, so both the return and t are checked.
    for (const auto& c : cases) {
        QString t = q(c.typed);
        EXPECT_EQ(normalizzaTempo(t), q(c.result)) << c.typed;
        EXPECT_EQ(t, q(c.variable)) << c.typed;
    }
}

// Bound to a const QString, the call returns the completed text and the argument keeps what was
// typed.
TEST(SwimTimes, NormalizzaTempoOnAConstTextOnlyGivesTheResult)
{
    const QString typed = QStringLiteral("25.3");
    EXPECT_EQ(normalizzaTempo(typed), QStringLiteral("00.25.30"));
    EXPECT_EQ(typed, QStringLiteral("25.3"));
}

// In place the routine differs from normalizzaTempo's rewritten argument: "1:02.34" keeps its
// colon as "01:02.34" and digit-only "12345" becomes the completed "01.03.50", while "123456" and
// the overlong "12.34.567" keep normalizzaTempo's left-over forms.
TEST(SwimTimes, NormalizzaTempoCampoCompletesInPlace)
{
    const struct
    {
        const char* typed;
        const char* variable;
    } cases[] = {
        {"25.3", "00.25.30"},
        {"5", "05.00.00"},
        {"1:02.34", "01:02.34"},
        {"12:34:56", "12.34.56"},
        {"", ""},
        {"1.2.3", "01.02.30"},
        {"12345", "01.03.50"},
        {"5.30.00.", "05.30.00"},
        {"123456", "12304560"},
        {"12.34.567", "12.34.567"},
        {"1:2", "01:02.00"},
        {"12,34,56", "12.34.56"},
    };
    for (const auto& c : cases) {
        QString t = q(c.typed);
        normalizzaTempoCampo(t);
        EXPECT_EQ(t, q(c.variable)) << c.typed;
    }
}

// Printing blanks the leading zeros of the minutes, with three blanks when they are zero
// ("00.45.67" prints "   45.67"). The no-time prints as "   ---  ", and shorter or longer texts
// pass through. A one-digit-minute argument like "1.23.45" is padded to "01.23.45" in the
// variable, but " 0.45.67" with its leading blank is left as given.
TEST(SwimTimes, FormattaTempoPrintsAndPadsTheShortForm)
{
    const struct
    {
        const char* time;
        const char* printed;
        const char* variable;
    } cases[] = {
        {"12.34.56", "12.34.56", "12.34.56"}, {"05.12.34", " 5.12.34", "05.12.34"},
        {"00.45.67", "   45.67", "00.45.67"}, {"1.23.45", " 1.23.45", "01.23.45"},
        {"0.45.67", "   45.67", "00.45.67"},  {" 0.45.67", "   45.67", " 0.45.67"},
        {"99.99.99", "   ---  ", "99.99.99"}, {"", "", ""},
        {"12.34", "12.34", "12.34"},          {"123.45.67", "123.45.67", "123.45.67"},
    };
    for (const auto& c : cases) {
        QString t = q(c.time);
        EXPECT_EQ(formattaTempo(t), q(c.printed)) << c.time;
        EXPECT_EQ(t, q(c.variable)) << c.time;
    }
}

// Minutes times 60 plus seconds plus hundredths, with no range check: "99.99.99" is 99*60 + 99 +
// 0.99 = 6039.99; an empty text is 0.
TEST(SwimTimes, TempoInSecondi)
{
    EXPECT_FLOAT_EQ(tempoInSecondi(QStringLiteral("01.02.03")), 62.03f);
    EXPECT_FLOAT_EQ(tempoInSecondi(QStringLiteral("00.30.15")), 30.15f);
    EXPECT_FLOAT_EQ(tempoInSecondi(QStringLiteral("10.00.00")), 600.0f);
    EXPECT_FLOAT_EQ(tempoInSecondi(QStringLiteral("99.99.99")), 6039.99f);
    EXPECT_FLOAT_EQ(tempoInSecondi(QString()), 0.0f);
}

// Output is minutes without padding, then two-digit seconds and hundredths, rounded to the
// hundredth: 59.994 gives "0.59.99" and 119.999 carries up to "2.00.00". Minutes are never split
// into hours, so 3600 is "60.00.00" and 6039.99 is "100.39.99".
TEST(SwimTimes, SecondiInTempo)
{
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {
        {62.03, "1.02.03"},   {45.5, "0.45.50"},   {0, "0.00.00"},         {725.5, "12.05.50"},
        {3600, "60.00.00"},   {59.994, "0.59.99"}, {0.125, "0.00.12"},     {0.135, "0.00.14"},
        {119.999, "2.00.00"}, {9.05, "0.09.05"},   {6039.99, "100.39.99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(secondiInTempo(c.seconds), q(c.text)) << c.seconds;
}

TEST(SwimTimes, SecondiInTempoNeverWritesThreeDigitsOfHundredths)
{
    // Single-precision split sums can land a hair below a whole second.
    const float sum = tempoInSecondi(QStringLiteral("00.29.99")) + tempoInSecondi(QStringLiteral("00.30.01"));
    // 29.99 + 30.01 in float may fall just under 60; the rounding must carry into the minute
    // instead of writing 100 hundredths.
    EXPECT_EQ(secondiInTempo(sum), QStringLiteral("1.00.00"));
    EXPECT_EQ(secondiInTempo(std::nextafter(60.0f, 0.0f)), QStringLiteral("1.00.00"));
    EXPECT_EQ(secondiInTempo(std::nextafter(62.0f, 0.0f)), QStringLiteral("1.02.00"));
    // 31.17 + 30.94 + 31.46 + 29.43 = 123.00 seconds, which must still read two minutes and three
    // seconds after the float additions.
    float legs = 0;
    for (const char* leg : {"00.31.17", "00.30.94", "00.31.46", "00.29.43"})
        legs += tempoInSecondi(q(leg));
    EXPECT_EQ(secondiInTempo(legs), QStringLiteral("2.03.00"));
}

// Infinity, NaN and the magnitudes listed, from 1e17 up, give an empty text; 1e15 seconds, still
// counted, is 16666666666666 minutes and 40 seconds.
TEST(SwimTimes, SecondiInTempoOfAValuePastCountingGivesNoResult)
{
    for (double v : {1e17, -1e17, 1e300, std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(secondiInTempo(v), QString()) << v;
    // The largest values still counted are written whole.
    EXPECT_EQ(secondiInTempo(1e15), QStringLiteral("16666666666666.40.00"));
    // Negative values keep their sign on the minutes: -86400 seconds is -1440 minutes.
    EXPECT_EQ(secondiInTempo(-86400), QStringLiteral("-1440.00.00"));
}

TEST(SwimTimes, SplitSumsRoundTripThroughTheTimeText)
{
    // Every hundredth of the first two minutes comes back as the same text.
    for (int h = 0; h < 12000; ++h) {
        // h counts hundredths: h / 6000 gives the minutes and the rest splits into seconds and
        // hundredths, so h = 6203 builds "01.02.03".
        const QString text = QStringLiteral("%1.%2.%3")
                                 .arg(h / 6000, 2, 10, QLatin1Char('0'))
                                 .arg((h % 6000) / 100, 2, 10, QLatin1Char('0'))
                                 .arg(h % 100, 2, 10, QLatin1Char('0'));
        // secondiInTempo writes unpadded minutes such as "1.02.03", so normalizzaTempo pads them
        // back before the compare.
        QString back = secondiInTempo(tempoInSecondi(text));
        ASSERT_EQ(normalizzaTempo(back), text) << h;
    }
}

// The lap is later minus earlier, and both arguments are completed in place ("30.15" becomes
// "00.30.15"). Under a minute it prints as two blanks then (ss.hh), and from a minute as (m.ss.hh)
// with no padding, so ten minutes and over run wider. An empty earlier time counts as zero, and an
// earlier text that does not complete is emptied and counts as zero. A negative lap, such as an
// empty later time after a real earlier one, prints nine blanks.
TEST(SwimTimes, DifferenzaTempo)
{
    const struct
    {
        const char* earlier;
        const char* later;
        const char* lap;
        const char* earlierAfter;
        const char* laterAfter;
    } cases[] = {
        {"00.30.15", "01.02.34", "  (32.19)", "00.30.15", "01.02.34"},
        {"30.15", "1.02.34", "  (32.19)", "00.30.15", "01.02.34"},
        {"00.12.34", "10.00.00", "(9.47.66)", "00.12.34", "10.00.00"},
        {"00.30.15", "11.02.34", "(10.32.19)", "00.30.15", "11.02.34"},
        {"", "01.02.34", "(1.02.34)", "", "01.02.34"},
        {"01.05.00", "01.02.34", "         ", "01.05.00", "01.02.34"},
        {"00.30.15", "", "         ", "00.30.15", ""},
        {"00.30.15", "00.30.15", "  (00.00)", "00.30.15", "00.30.15"},
        {"", "", "  (00.00)", "", ""},
        {"12.34.567", "00.30.15", "  (30.15)", "", "00.30.15"},
        {"00.00.01", "00.00.09", "  (00.08)", "00.00.01", "00.00.09"},
    };
    for (const auto& c : cases) {
        QString a = q(c.earlier);
        QString b = q(c.later);
        EXPECT_EQ(differenzaTempo(a, b), q(c.lap)) << c.earlier << " " << c.later;
        EXPECT_EQ(a, q(c.earlierAfter)) << c.earlier;
        EXPECT_EQ(b, q(c.laterAfter)) << c.later;
    }
}

TEST(SwimTimes, EveryLapOfOneMinuteIsExactToTheHundredth)
{
    // A split at every hundredth of the first minute, the final time a fixed 01.02.34.
    for (int h = 0; h <= 6234; ++h) {
        // Splits come from secondiInTempo itself, unpadded; lap = 6234 - h hundredths, so h = 0
        // expects "(1.02.34)" and h = 6234 expects "  (00.00)".
        QString a = secondiInTempo(h / 100.0);
        QString b = QStringLiteral("01.02.34");
        const int lap = 6234 - h;
        const QString expected = lap >= 6000 ? QStringLiteral("(1.%1.%2)")
                                                   .arg((lap - 6000) / 100, 2, 10, QLatin1Char('0'))
                                                   .arg(lap % 100, 2, 10, QLatin1Char('0'))
                                             : QStringLiteral("  (%1.%2)")
                                                   .arg(lap / 100, 2, 10, QLatin1Char('0'))
                                                   .arg(lap % 100, 2, 10, QLatin1Char('0'));
        ASSERT_EQ(differenzaTempo(a, b), expected) << h;
    }
}

// What the operator types or pastes: completed by the table, dots at 3 and 6 of the completed
// text, blanks at the ends dropped; what does not complete to a time a clock shows is refused.
TEST(SwimTimes, TempoOperatoreStoresOnlyTimes)
{
    // The optional separates a refused entry from an empty one, which stores "". A digit-only
    // entry is traced as keys through the time filter, so "3012" becomes "30.12." and then
    // "00.30.12".
    const struct
    {
        const char* typed;
        const char* stored; // nullptr: not a time
    } cases[] = {
        {"", ""},    // the box decides what no time is
        {"   ", ""}, // blanks alone are no text
        {"5", "05.00.00"},
        {"17", "17.00.00"},
        {"25", "00.25.00"},
        {"59.87.", "00.59.87"}, // an older meet's disqualification time, as the filter left it
        {"12.34.56", "12.34.56"},
        {"01.02.03", "01.02.03"},
        {"99.99.99", "99.99.99"}, // the no-time itself
        {"12.345.", nullptr},     // 1 2 3 4 Backspace 5: the completion would put a dot over the 4
        {"123.", nullptr},        // 1 2 Backspace 3: and here over the 2
        {"1.2.3", "01.02.30"},
        {" 1.23.45", "01.23.45"}, // the printed form of 01.23.45
        {"1.23.45 ", "01.23.45"},
        {"\t12.34.56\n", "12.34.56"},
        {"75", nullptr}, // 00.75.00: seconds a clock never shows
        {"00.60.00", nullptr},
        {"12.34.567", nullptr},
        {"ab", nullptr},
        {"12..3", nullptr},
        {"1.23.456", nullptr},
        {"1:02.3", nullptr},
        {"12:34:56", "12.34.56"}, // eight characters get their dots wherever the separators were
        {"12 34 56", "12.34.56"},
        {"-1.02.03", nullptr},
        {"1.2.3.4", nullptr},
        // Digits alone are the time the same digits give typed key by key.
        {"003012", "00.30.12"}, // the results file's own six digits
        {"3012", "00.30.12"},   // 30.12.
        {"1234", "12.34.00"},   // 12.34.
        {"012345", "01.23.45"},
        {"123456", "12.34.56"},
        {"5987", "00.59.87"},
        {"123", "12.03.00"}, // 12.3
        {"12345", "12.34.50"},
        {"12", "12.00.00"},
        {"1234567", nullptr}, // 12.34.567
        {"12345678", nullptr},
        {"007500", nullptr}, // 00.75.00
        // A completion never puts a dot where a digit stood.
        {"12345.67", nullptr},
        {"123.4", nullptr},
        {"1.234", nullptr},
        {"12a34b56", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QString> got = tempoOperatore(QString::fromUtf8(c.typed));
        if (c.stored) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, QString::fromUtf8(c.stored));
        } else {
            EXPECT_FALSE(got.has_value()) << got.value_or(QString()).toStdString();
        }
    }
    // Digits of other scripts are no digits of a time.
    EXPECT_FALSE(tempoOperatore(QStringLiteral(u"１２")).has_value());
    EXPECT_FALSE(tempoOperatore(QStringLiteral(u"١٢.٣٤.٥٦")).has_value());
}

// The stored form is exactly eight characters, two ASCII digits in each part with dots between.
// Seconds above 59 are refused ("00.60.00"), but the minutes may reach 99, and "99.99.99" is
// accepted as the no-time.
TEST(SwimTimes, IsSwimTimeIsTheStoredForm)
{
    for (const char* t : {"00.00.00", "01.02.03", "59.59.99", "99.59.99", "99.99.99"})
        EXPECT_TRUE(isSwimTime(QString::fromUtf8(t))) << t;
    for (const char* t : {"", "1.02.03", " 1.02.03", "00.60.00", "00.75.00", "12..3.00", "1:.02.30", "ab.00.00",
                          "12.03450", "01203.00", "12.34.567", "12:34:56", "99.99.9"})
        EXPECT_FALSE(isSwimTime(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(isSwimTime(QStringLiteral(u"１２.00.00")));
}

// The readers' routine keeps its result: a stored time prints and reads as before.
TEST(SwimTimes, NormalizzaTempoKeepsItsLooserResultForTheReaders)
{
    // These three inputs are refused or changed by tempoOperatore but keep normalizzaTempo's
    // answers: colons become dots, 75 seconds is kept, and a leading blank stays.
    EXPECT_EQ(normalizzaTempo(QStringLiteral("12:34:56")), QStringLiteral("12.34.56"));
    EXPECT_EQ(normalizzaTempo(QStringLiteral("75")), QStringLiteral("00.75.00"));
    EXPECT_EQ(normalizzaTempo(QStringLiteral(" 1.23.45")), QStringLiteral(" 1.23.45"));
}
