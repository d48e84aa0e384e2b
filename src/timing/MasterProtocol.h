#pragma once

#include <QByteArray>
#include <QString>

// The Digitech MASTER console's serial protocol. The console sends lines of ASCII text ended by
// CR (normally followed by LF); fields sit at fixed positions counted from 1:
//   1-3   code: "104" start, "013" reset, "001" / "002" time, anything else for the monitor only
//   11-16 start: hhmmss of the start         -> TimeStamp "hh:mm.ss"
//   5-9   time: N = lane * 256 + length
//   13-18 time: mmsscc of the touch           -> Tempo "mm.ss.cc"
// The PC sends two-character commands, each followed by CR LF.
namespace MasterProtocol {

// Messages shorter than this (before their CR) are line noise and are ignored.
constexpr int kMinimumLength = 25;
// The console's messages are 25 characters; a line longer than this from where a message's form
// begins is no message of the console and is dropped whole.
constexpr int kMaximumLength = 32;

enum class Kind { Start, Reset, Time, Other };

struct Message
{
    Kind kind = Kind::Other;
    QString timeStamp; // Start
    QString tempo;     // Time
    int corsia = 0;    // Time
    int vasca = 0;     // Time
};

// Reads one message given without its CR and LF. A start or a time whose time positions are
// not six digits is Other, and so is a time whose number gives a lane beyond an int.
Message parse(const QString& body);

// Where a start, reset or time message begins in a line given without its CR: the first place
// from which kMinimumLength to kMaximumLength characters up to the line's end read as one, its
// code followed by a blank; -1 when there is none. What stands before it is line noise glued
// onto the message.
qsizetype formStart(const QString& line);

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
