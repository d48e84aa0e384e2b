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
// not six digits is Other.
Message parse(const QString& body);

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
