/*
 * Unit checks of the relay rules in ResultQueries, fed straight from case tables: the split boxes
 * a relay event opens, which keys a grid cell accepts, and the ORDER BY text a relay list heading
 * gives.
 */
#include "ResultsFixture.h"

#include "results/ResultQueries.h"

using namespace ResultQueries;

// The relays with 100 m legs open boxes 1, 2, 5, 6, 9, 10 and 13, the 4X200 opens all fifteen, and
// the 4X25 and 6X50 open only 1, 5 and 9. An empty event code opens none.
TEST(RelayRules, SplitBoxesFollowTheLegLength)
{
    const struct
    {
        const char* gara;
        QVector<int> boxes;
    } cases[] = {
        {"SL4X100", {1, 2, 5, 6, 9, 10, 13}},
        {"MI4X100", {1, 2, 5, 6, 9, 10, 13}},
        {"SL4X200", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"SL4X25", {1, 5, 9}},
        {"SL6X50", {1, 5, 9}},
        {"", {}},
    };
    // Streaming the event code into the failure message names the case that broke, since the table
    // holds several rows with equal expected vectors.
    for (const auto& c : cases)
        EXPECT_EQ(relaySplitBoxes(QString::fromLatin1(c.gara)), c.boxes) << c.gara;
}

// A digit is always kept. A dot is kept only after a digit, so it is refused in an empty cell and
// after "12.". A letter or a minus is refused with a beep, and Backspace passes.
TEST(RelayRules, GridKeysTakeDigitsAndADotAfterADigitOnly)
{
    const struct
    {
        int key;
        const char* cell;
        bool keep, beep;
    } cases[] = {
        {'7', "", true, false},   {'.', "", false, false}, {'.', "12.", false, false}, {'.', "12", true, false},
        {'a', "12", false, true}, {'-', "", false, true},  {KeyBackspace, "1", true, false},
    };
    // Each case checks both flags, because a refused key can come with or without a beep (the dot
    // is refused silently).
    for (const auto& c : cases) {
        const KeyVerdict v = tastoGriglia(c.key, QString::fromLatin1(c.cell));
        EXPECT_EQ(v.keep, c.keep) << char(c.key) << " in " << c.cell;
        EXPECT_EQ(v.beep, c.beep) << char(c.key) << " in " << c.cell;
    }
}

// Column 1 puts Sessogara first, and columns 3 and 11 give the same order.
TEST(RelayRules, HeaderOrders)
{
    const QString now = QStringLiteral("Societa, SessoGara, gara");
    EXPECT_EQ(relayOrderForColumn(0, now), QStringLiteral("Iscrizioni.CodSoc, Gara"));
    EXPECT_EQ(relayOrderForColumn(1, now), QStringLiteral("Sessogara, Societa, ProgrStaf, Gara"));
    EXPECT_EQ(relayOrderForColumn(3, now), relayOrderForColumn(11, now));
    EXPECT_EQ(relayOrderForColumn(11, now),
              QStringLiteral("Sessogara, Gara, CategoriaGara, Annogara, Livellogara, TempoConseguito, Societa"));
    // A column with no order of its own, 14 here, hands back the current order untouched.
    EXPECT_EQ(relayOrderForColumn(14, now), now);
}
