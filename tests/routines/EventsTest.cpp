/*
 * Tests event-code validation, the two-way mapping between two-digit event numbers and event codes
 * in normal and lifesaving mode, and the titles built for events. kTable gives each number's code
 * in both modes, selected by the process-wide flagSalvamento. The fixture resets process-wide
 * values around each test so that the flag set by one test does not carry over. Reading a code
 * back ignores the flag and several codes share a number, so number to code to number round-trips
 * while code to number to code need not.
 */
#include "shell/Globals.h"
#include "shell/Routines.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Number, code, code in lifesaving mode.
const char* const kTable[][3] = {
    {"00", "SL50", "OS50"},       {"01", "SL100", "OS100"},   {"02", "SL200", "OS200"},
    {"04", "SL400", "SL400"},     {"08", "SL800", "SL800"},   {"10", "TA50", "TA50"},
    {"11", "TP50", "TP50"},       {"12", "PI50", "PI50"},     {"15", "SL1500", "SL1500"},
    {"20", "DO50", "DO50"},       {"21", "DO100", "MX100"},   {"22", "DO200", "DO200"},
    {"30", "RA50", "TR50"},       {"31", "RA100", "PT100"},   {"32", "RA200", "RA200"},
    {"40", "FA50", "MP50"},       {"41", "FA100", "MP100"},   {"42", "FA200", "LS200"},
    {"50", "SL5000", "OS4X50"},   {"51", "MI100", "SM4X25"},  {"52", "MI200", "MX4X50"},
    {"54", "MI400", "LT25"},      {"55", "XL4X50", "XL4X50"}, {"60", "SL25", "SL25"},
    {"61", "DO25", "DO25"},       {"62", "RA25", "RA25"},     {"63", "FA25", "FA25"},
    {"65", "SL4X25", "SL4X25"},   {"80", "SL4X50", "SL4X50"}, {"81", "SL4X100", "SL4X100"},
    {"82", "SL4X200", "SL4X200"}, {"85", "RA4X50", "RA4X50"}, {"86", "DO4X50", "DO4X50"},
    {"87", "FA4X50", "FA4X50"},   {"90", "MI4X50", "MI4X50"}, {"91", "MI4X100", "MI4X100"},
    {"92", "DO4X25", "DO4X25"},   {"94", "MI4X25", "MI4X25"}, {"95", "PD1", "PD1"},
    {"96", "PD2", "PD2"},         {"97", "PD3", "PD3"},       {"98", "PD4", "PD4"},
    {"99", "PD5", "PD5"},
};

class EventNumbers : public ::testing::Test
{
protected:
    // Each test starts and ends with the reset values, so a mode flag set here never reaches
    // another test.
    void SetUp() override { resetProcessWideValues(); }
    void TearDown() override { resetProcessWideValues(); }
};

// A short form for building a QString from a Latin-1 literal in the tables.
QString q(const char* s)
{
    return QString::fromLatin1(s);
}

} // namespace

TEST(Events, ValidCodesHaveAKnownStrokeAndDistance)
{
    // A valid stroke and distance at the start of the code is enough. Trailing text is accepted,
    // and a single blank between the parts is tolerated, as in "SL 50" and "SL4X 50".
    for (const char* code : {"SL50", "SL1500", "SL5000", "SL3000", "PD1", "PD5", "PSmat", "PSpom", "MI4X100", "RA4X25",
                             "XL4X50", "LT25", "SL 50", "SL50 ", "SL50  xyz", "MI4X100abc", "SL4X 50"})
        EXPECT_TRUE(garaValida(q(code))) << code;
}

TEST(Events, InvalidCodesAreRefused)
{
    // Matching is case-sensitive and a tab does not count as the blank. TA50 is refused here
    // although it has an event number and a title.
    for (const char* code : {"TA50", "SL6X50", "SL4X400", "sl50", "SL60", "", "SL4x100", "SL4x25", "SL", "SL4X", "XX50",
                             "SLmat1", "SL\t50", "SL05"})
        EXPECT_FALSE(garaValida(q(code))) << code;
    EXPECT_FALSE(garaValida(QVariant()));
}

TEST_F(EventNumbers, NumbersGiveTheirCodeInEachMode)
{
    // The flag is set before each lookup because a number's code depends on it; rows such as 04
    // give the same code in both modes.
    for (const auto& row : kTable) {
        flagSalvamento = false;
        EXPECT_EQ(codiceGaraDaNumero(q(row[0])), q(row[1])) << row[0];
        flagSalvamento = true;
        EXPECT_EQ(codiceGaraDaNumero(q(row[0])), q(row[2])) << row[0];
    }
}

TEST_F(EventNumbers, EveryNumberRoundTripsInBothModes)
{
    for (bool lifesaving : {false, true}) {
        flagSalvamento = lifesaving;
        // Reading back works for the lifesaving codes too: 50 gives OS4X50 in lifesaving mode, and
        // OS4X50 reads back to 50.
        for (const auto& row : kTable)
            EXPECT_EQ(numeroDaCodiceGara(codiceGaraDaNumero(q(row[0]))), q(row[0])) << row[0] << " " << lifesaving;
    }
}

TEST_F(EventNumbers, UnknownNumbersAndCodes)
{
    for (bool lifesaving : {false, true}) {
        flagSalvamento = lifesaving;
        // Numbers must match the table text exactly: "5" is not padded to 05, and blanks are not
        // trimmed.
        for (const char* n : {"03", "5", "100", " 30", "30 ", "ab"})
            EXPECT_EQ(codiceGaraDaNumero(q(n)), QStringLiteral("???")) << n;
        EXPECT_EQ(codiceGaraDaNumero(QStringLiteral("")), QString());
        EXPECT_EQ(codiceGaraDaNumero(QVariant()), QStringLiteral("???"));
    }
    // PSmat, PSpom and RA4X25 pass garaValida but have no event number.
    for (const char* c : {"PSmat", "PSpom", "RA4X25", "FA4X25", "SL6X50", "sl50", "ra50", "SL50 "})
        EXPECT_EQ(numeroDaCodiceGara(q(c)), QStringLiteral("???")) << c;
    EXPECT_EQ(numeroDaCodiceGara(QStringLiteral("")), QString());
    EXPECT_EQ(numeroDaCodiceGara(QVariant()), QStringLiteral("???"));
}

TEST_F(EventNumbers, SeveralCodesReadBackToOneNumber)
{
    // Reading back is many-to-one, so a code does not always survive code to number to code.
    // SL3000 reads as 30, yet 30 gives RA50.
    for (const char* c : {"SL3000", "TR25", "TR50", "RA50"})
        EXPECT_EQ(numeroDaCodiceGara(q(c)), QStringLiteral("30")) << c;
    EXPECT_EQ(numeroDaCodiceGara(QStringLiteral("MI400")), QStringLiteral("54"));
    EXPECT_EQ(numeroDaCodiceGara(QStringLiteral("LT25")), QStringLiteral("54"));
    EXPECT_EQ(numeroDaCodiceGara(QStringLiteral("OS4X50")), QStringLiteral("50"));
    EXPECT_EQ(numeroDaCodiceGara(QStringLiteral("SL400")), QStringLiteral("04"));
    // The flag plays no part in reading a code back.
    flagSalvamento = true;
    EXPECT_EQ(numeroDaCodiceGara(QStringLiteral("RA50")), QStringLiteral("30"));
}

TEST_F(EventNumbers, ANumberFieldHoldingANumberIsReadAsItsText)
{
    // The variant is turned into its text: 30 becomes "30" and finds RA50, while 4 becomes "4" and
    // matches no entry.
    EXPECT_EQ(codiceGaraDaNumero(QVariant(30)), QStringLiteral("RA50"));
    EXPECT_EQ(codiceGaraDaNumero(QVariant(4)), QStringLiteral("???")); // "4", not "04"
}

TEST(Events, TitlesOfEvents)
{
    // Ordinary titles join distance, stroke, sex word, category and extra with single blanks, so
    // empty parts leave trailing blanks. Only F, M and X give a sex word, and PS titles drop
    // category and extra. An unknown code such as XX50 still gives its distance, with no stroke
    // name.
    const struct
    {
        const char* code;
        const char* sex;
        const char* category;
        const char* extra;
        const char* title;
    } cases[] = {
        {"SL50", "F", "Ragazzi", "2008", "50 m Stile libero Femmine Ragazzi 2008"},
        {"SL1500", "M", "", "", "1500 m Stile libero Maschi  "},
        {"SL5000", "X", "Assoluti", "", "5000 m Stile libero Maschi/Femmine Assoluti "},
        {"SL3000", "M", "", "", "3000 m Stile libero Maschi  "},
        {"MI400", "F", "", "", "400 m Misti Femmine  "},
        {"SL4X100", "M", "Ragazzi", "", "Staffetta 4 x 100 m Stile libero Maschi Ragazzi "},
        {"MX4X50", "X", "", "", "Staffetta 4 x 50 m Mista Maschi/Femmine  "},
        {"MX100", "F", "", "", "100 m Percorso misto Femmine  "},
        {"TA50", "M", "", "", "50 m Trasp. man. int Maschi  "},
        {"TP50", "M", "", "", "50 m Trasp. man. pin. int Maschi  "},
        {"PT100", "F", "", "", "100 m Man. pinne e torpedo Femmine  "},
        {"LT25", "F", "", "", "25 m Line throw Femmine  "},
        {"XL4X50", "X", "", "", "Staffetta 4 x 50 m Mixed lifesaver Maschi/Femmine  "},
        {"PSmat", "M", "Ragazzi", "2008", "Prova Speciale Mattina Maschi"},
        {"PSpom", "", "", "", "Prova Speciale Pomeriggio "},
        {"PD3", "F", "Esordienti A", "2013", "Prova Didattica 3 Femmine Esordienti A 2013"},
        {"XX50", "M", "", "", "50 m  Maschi  "},
        {"SL50", "Z", "", "", "50 m Stile libero   "},
        {"SL50", "f", "", "", "50 m Stile libero   "},
        {"", "", "", "", " m    "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titoloGara(q(c.code), q(c.sex), q(c.category), q(c.extra)), q(c.title)) << c.code;
}

TEST(Events, TitleReadsMissingFieldsAsEmpty)
{
    // NULL fields give the same title as empty text, matching the row above with an unknown sex.
    EXPECT_EQ(titoloGara(QStringLiteral("SL50"), QVariant(), QVariant(), QString()),
              QStringLiteral("50 m Stile libero   "));
}
