/*
 * Checks the console protocol helpers on their own, with no window or port. The composers must
 * give the console's bytes exactly; parse must read a message body by fixed positions into its
 * kind, start stamp, time, corsia and vasca; readLine must cut a received line into noise,
 * message, short and unreadable pieces, in order. Each test walks a table of cases and tags every
 * failing check with the case's body or name.
 */
#include "timing/MasterProtocol.h"

#include <gtest/gtest.h>

using namespace MasterProtocol;

// Every console message is 25 characters and CR LF; only poll and command are short. By the parse
// cases, the five-digit field of a time holds corsia times 256 plus vasca: 3 and 5 give 773, and 4
// and 6 give 1030.
TEST(MasterProtocol, ComposesTheConsolesMessagesToTheByte)
{
    EXPECT_EQ(startMessage("091530"), QByteArray("104 00000 091530         \r\n"));
    EXPECT_EQ(timeMessage(3, 5, "012345"), QByteArray("002 00773 00012345       \r\n"));
    EXPECT_EQ(resetMessage(), QByteArray("013                      \r\n"));
    EXPECT_EQ(poll(), QByteArray("+d\r\n"));
    EXPECT_EQ(command("+C"), QByteArray("+C\r\n"));
}

// parse goes by position alone: the code in the first three characters, the number from position
// 4, the start's stamp from position 10, and a time's last six digits from position 12, so
// "99002317" still gives 00.23.17. Characters after the last read position are ignored; one
// position missing makes the message Other.
TEST(MasterProtocol, ReadsEachKindOfMessageByPosition)
{
    // A field that a kind does not set is expected empty or 0, so a Start must leave tempo empty
    // and an Other must leave every field blank.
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
        {"001       00002317       ", Kind::Time, "", "00.23.17", 0, 0},   // no digit reads 0
        {"002 99999 00003702       ", Kind::Time, "", "00.37.02", 390, 159},
        {"002 00773 00012345", Kind::Time, "", "01.23.45", 3, 5},         // the read positions alone
        {"002 00773 00012345%&/()=?^", Kind::Time, "", "01.23.45", 3, 5}, // what follows is not read
        {"104 00000 091530", Kind::Start, "09:15.30", "", 0, 0},
        {"001 00773 000123x5       ", Kind::Other, "", "", 0, 0}, // time not six digits
        {"002 00773 00O12345       ", Kind::Other, "", "", 0, 0},
        {"002 00773 O0012345       ", Kind::Time, "", "01.23.45", 3, 5}, // position 11 is not read
        {"002 00773 0001234", Kind::Other, "", "", 0, 0},                // a position missing
        // A number's position that is not a digit nor a blank is a damaged digit: reading the
        // number up to it would give the touch to another lane.
        {"002 0O773 00012345       ", Kind::Other, "", "", 0, 0},
        {"001 ab    00002317       ", Kind::Other, "", "", 0, 0},
        {"002 01e79 00003702       ", Kind::Other, "", "", 0, 0},
        {"002 2e3   00003702       ", Kind::Other, "", "", 0, 0},
        {"002 -0001 00003702       ", Kind::Other, "", "", 0, 0},
        {"002 1.5   00003702       ", Kind::Other, "", "", 0, 0},
        {"104 00000 09 530         ", Kind::Other, "", "", 0, 0},
        {"104 00000 0915", Kind::Other, "", "", 0, 0},
        {"105 00000 091530         ", Kind::Other, "", "", 0, 0},
    };
    // parse takes a QString, so each Latin-1 body is converted first; the body goes into every
    // failure so the failing row shows.
    for (const Case& c : cases) {
        const Message m = parse(QString::fromLatin1(c.body));
        EXPECT_EQ(m.kind, c.kind) << c.body;
        EXPECT_EQ(m.timeStamp, QString::fromLatin1(c.timeStamp)) << c.body;
        EXPECT_EQ(m.tempo, QString::fromLatin1(c.tempo)) << c.body;
        EXPECT_EQ(m.corsia, c.corsia) << c.body;
        EXPECT_EQ(m.vasca, c.vasca) << c.body;
    }
}

namespace {

// A line's pieces as "what:text", what being N(oise), M(essage), S(hort) or U(nreadable).
QStringList pieces(const QString& line)
{
    QStringList out;
    for (const Piece& p : readLine(line)) {
        // Unreadable, and any value other than the first three, prints as U.
        const char* what = p.what == Piece::What::Noise     ? "N"
                           : p.what == Piece::What::Message ? "M"
                           : p.what == Piece::What::Short   ? "S"
                                                            : "U";
        out << QString::fromLatin1(what) + u':' + p.text;
    }
    return out;
}

} // namespace

// Every start's or time's form in a line is read whole or told; noise in front is only noise, and
// what follows a message's read positions is the message's.
TEST(MasterProtocol, ALineIsCutWhereEachMessagesFormBegins)
{
    // Each message is cut to its 25 characters, since the lines handed to readLine here carry no
    // CR LF.
    const QString start = QString::fromLatin1(startMessage("091530").left(25));
    const QString time = QString::fromLatin1(timeMessage(3, 5, "012345").left(25));
    // The fourth argument sets the code, so time2 begins with 001 where the other times use 002.
    const QString time2 = QString::fromLatin1(timeMessage(4, 1, "002317", "001").left(25));
    const QString reset = QString::fromLatin1(resetMessage().left(25));
    // Lane 0, length 1: "001 " stands inside the number, within the message's read positions.
    const QString lane0 = QString::fromLatin1(timeMessage(0, 1, "003000").left(25));
    // The last time digit is a letter O: a time's form is there but does not read, so readLine
    // must call it Unreadable rather than noise.
    const QString damaged = QStringLiteral("002 00773 0001234O       ");
    // Message means a message's form, even when parse gives Other, as code 105 shows; Short is a
    // whole line too short for any form, the empty one included; what follows a message's read
    // positions stays inside its Message piece.
    struct Case
    {
        const char* name;
        QString line;
        QStringList expected;
    } cases[] = {
        {"a start", start, {"M:" + start}},
        {"a reset", reset, {"M:" + reset}},
        {"noise in front", "~~~" + start, {"N:~~~", "M:" + start}},
        {"noise in front of a reset", "~" + reset, {"N:~", "M:" + reset}},
        {"a code without its blank in the noise", "xx013" + time, {"N:xx013", "M:" + time}},
        {"a message of the console's length after noise",
         QString(40, u'~') + "12" + start,
         {"N:" + QString(40, u'~') + "12", "M:" + start}},
        {"noise after the read positions", time + "%&/()=?^", {"M:" + time + "%&/()=?^"}},
        {"a long tail", start + QString(30, u'~'), {"M:" + start + QString(30, u'~')}},
        {"two run together", time + time2, {"M:" + time, "M:" + time2}},
        {"a start and a time run together", start + time, {"M:" + start, "M:" + time}},
        {"three run together", start + time + reset, {"M:" + start, "M:" + time, "M:" + reset}},
        {"lane 0's number holds a code", lane0, {"M:" + lane0}},
        {"a damaged digit", damaged, {"U:" + damaged}},
        {"a byte missing", time.left(12) + time.mid(13), {"U:" + time.left(12) + time.mid(13)}},
        {"a byte missing among the blanks", time.left(24), {"U:" + time.left(24)}},
        {"a damaged one before a whole one", damaged + time2, {"U:" + damaged, "M:" + time2}},
        {"a whole one before a damaged one", time2 + damaged, {"M:" + time2, "U:" + damaged}},
        {"a cut one before a whole one", time.left(16) + time2, {"U:" + time.left(16), "M:" + time2}},
        {"a short start after noise", "~~~" + start.left(24), {"N:~~~", "U:" + start.left(24)}},
        {"a damaged start", "104 00000 09 530         ", {"U:104 00000 09 530         "}},
        {"another code", "105 00000 091530         ", {"M:105 00000 091530         "}},
        {"another code, short", "105 00000", {"S:105 00000"}},
        {"a short reset", "013", {"S:013"}},
        {"a short line of no form", "~~~~", {"S:~~~~"}},
        {"a code without its blank that reads", "104x00000 091530         ", {"M:104x00000 091530         "}},
        {"a code without its blank that does not read", "0" + reset, {"N:0", "M:" + reset}},
        {"an empty line", "", {"S:"}},
    };
    // The whole ordered list is compared, so an extra or merged piece fails as well as a wrong
    // text.
    for (const Case& c : cases)
        EXPECT_EQ(pieces(c.line), c.expected) << c.name;
}
