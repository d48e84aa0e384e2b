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
        // An exponent in the number: read as the console's number while the lane fits an int,
        // line noise past it either way.
        {"002 01e794 00003702      ", Kind::Other, "", "", 0, 0},
        {"002 9e99  00003702       ", Kind::Other, "", "", 0, 0},
        {"002 -9e99 00003702       ", Kind::Other, "", "", 0, 0},
        {"002 8e11  00003702       ", Kind::Other, "", "", 0, 0},
        {"002 -8e11 00003702       ", Kind::Other, "", "", 0, 0},
        {"002 5e11  00003702       ", Kind::Time, "", "00.37.02", 1953125000, 0},
        {"002 -5e11 00003702       ", Kind::Time, "", "00.37.02", -1953125000, 0},
        {"002 1e-99 00003702       ", Kind::Time, "", "00.37.02", 0, 0},
        {"002 2e3   00003702       ", Kind::Time, "", "00.37.02", 7, 208},
        {"002 -0001 00003702       ", Kind::Time, "", "00.37.02", -1, 255},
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

TEST(MasterProtocol, AMessageStartsWhereItsOwnFormBegins)
{
    const QString start = QString::fromLatin1(startMessage("091530").left(25));
    const QString time = QString::fromLatin1(timeMessage(3, 5, "012345").left(25));
    const QString reset = QString::fromLatin1(resetMessage().left(25));
    struct Case
    {
        QString line;
        qsizetype expected;
    } cases[] = {
        {start, 0},
        {"~~~" + start, 3},
        {"~~~" + time, 3},
        {"~" + reset, 1},
        {QString(40, u'~') + "12" + start, 42},
        {"xx013" + time, 5},                 // a code needs its blank
        {start + "~~~", 0},                  // noise at its end is still within a message's length
        {start + "~~~~~~~~", -1},            // longer than any message of the console
        {"~~~" + start.left(24), -1},        // too short from its form
        {"~~~105 00000 091530         ", -1}, // an unknown code
    };
    for (const Case& c : cases)
        EXPECT_EQ(formStart(c.line), c.expected) << c.line.toStdString();
}
