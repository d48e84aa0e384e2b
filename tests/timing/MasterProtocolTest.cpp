#include "timing/MasterProtocol.h"

#include <gtest/gtest.h>

using namespace MasterProtocol;

TEST(MasterProtocol, ComposesTheConsolesMessagesToTheByte)
{
    EXPECT_EQ(startMessage("091530"), QByteArray("104 00000 091530         \r\n"));
    EXPECT_EQ(timeMessage(3, 5, "012345"), QByteArray("002 00773 00012345       \r\n"));
    EXPECT_EQ(resetMessage(), QByteArray("013                      \r\n"));
    EXPECT_EQ(poll(), QByteArray("+d\r\n"));
    EXPECT_EQ(command("+C"), QByteArray("+C\r\n"));
}

TEST(MasterProtocol, ReadsEachKindOfMessageByPosition)
{
    struct Case
    {
        const char* body;
        Kind kind;
        const char* timeStamp;
        const char* tempo;
        int corsia;
        int vasca;
    } cases[] = {
        {"104 00000 091530         ", Kind::Start, "09:15.30", "", 0, 0},
        {"013                      ", Kind::Reset, "", "", 0, 0},
        {"002 00773 00012345       ", Kind::Time, "", "01.23.45", 3, 5},
        {"001 01030 99002317       ", Kind::Time, "", "00.23.17", 4, 6},
        {"001  1 30 00002317       ", Kind::Time, "", "00.23.17", 0, 130}, // blanks skipped
        {"001 00006 00002317       ", Kind::Time, "", "00.23.17", 0, 6},   // lane 0
        {"001 ab    00002317       ", Kind::Time, "", "00.23.17", 0, 0},   // no number
        {"001 00773 000123x5       ", Kind::Other, "", "", 0, 0},          // time not six digits
        {"104 00000 09 530         ", Kind::Other, "", "", 0, 0},
        {"104 00000 0915", Kind::Other, "", "", 0, 0},
        {"105 00000 091530         ", Kind::Other, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        const Message m = parse(QString::fromLatin1(c.body));
        EXPECT_EQ(m.kind, c.kind) << c.body;
        EXPECT_EQ(m.timeStamp, QString::fromLatin1(c.timeStamp)) << c.body;
        EXPECT_EQ(m.tempo, QString::fromLatin1(c.tempo)) << c.body;
        EXPECT_EQ(m.corsia, c.corsia) << c.body;
        EXPECT_EQ(m.vasca, c.vasca) << c.body;
    }
}
