#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The Digitech MASTER console's serial protocol. The console sends lines of ASCII text ended by
// CR (normally followed by LF); fields sit at fixed positions counted from 1:
//   1-3   code: "104" start, "013" reset, "001" / "002" time, anything else for the monitor only
//   11-16 start: hhmmss of the start         -> TimeStamp "hh:mm.ss"
//   5-9   time: N = lane * 256 + length
//   13-18 time: mmsscc of the touch           -> Tempo "mm.ss.cc"
// The PC sends two-character commands, each followed by CR LF.
namespace MasterProtocol {

// The console's messages are 25 characters (blanks after the read positions). Fewer from where a
// message's form begins is a message with a byte missing.
constexpr int kMinimumLength = 25;

enum class Kind { Start, Reset, Time, Other };

struct Message
{
    Kind kind = Kind::Other;
    QString timeStamp; // Start
    QString tempo;     // Time
    int corsia = 0;    // Time
    int vasca = 0;     // Time
};

// Reads one message from its read positions; what stands after them is not read. A start or a
// time is Other when a read position is not a digit (the number's positions 5-9 may also hold
// blanks, which are skipped; no digit at all reads 0) or lies past the text's end.
Message parse(const QString& body);

// Whether the code at `at` opens a message's form: a start, reset or time code followed by a
// blank; at the line's first character a code without its blank does when the message reads, as
// only positions 1-3 are read.
bool formAt(const QString& line, qsizetype at);

// One piece of a line, in the line's order.
struct Piece
{
    enum class What {
        Noise,      // before the first message's form: shown in the monitor only
        Message,    // a whole message (kMinimumLength characters or more): a start, reset or time as
                    // read, or a line of another code (Other)
        Short,      // a reset, or a line of another code, of fewer characters: shown only
        Unreadable, // a start's or a time's form that is short or does not read: told, nothing stored
    };
    What what = What::Noise;
    QString text;
    Message message; // what a Message reads as; for an Unreadable piece, the kind its code names
};

// Cuts a line given without its CR into its pieces. A message runs from where its form begins to
// where the next one's begins after its read positions (or to the line's end): two messages run
// together are two, and characters after the read positions belong to the message before them. A
// start or time that is short or does not read is Unreadable up to the next form that reads. A
// line without any form is one piece of another code.
QVector<Piece> readLine(const QString& line);

// The PC's commands, with their line end.
inline QByteArray command(const char* twoChars)
{
    return QByteArray(twoChars) + "\r\n";
}
inline QByteArray poll()
{
    return command("+d");
}

// What the console sends (the simulator and the tests speak as the console): 25 characters
// and CR LF. hhmmss and mmsscc are six digits.
QByteArray startMessage(const QString& hhmmss);
QByteArray timeMessage(int lane, int length, const QString& mmsscc, const char* code = "002");
QByteArray resetMessage();

} // namespace MasterProtocol
