#pragma once

// The swim time text mm.ss.cc ("01.02.34"; "99.99.99" = no time) and the routines on it.
// The routines that take a QString& change the caller's variable as noted; callers rely on it.

#include <QString>

#include <optional>

// Completes a typed time ("5" -> 05.00.00, "25.3" -> 00.25.30, "12:34:56" -> 12.34.56) and
// leaves the completed text in `tempo`. Returns the eight-character time, or "" (no result)
// when the completed text is not eight characters long.
QString normalizzaTempo(QString& tempo);
// Same, for a value the caller does not need back (a literal, a const field copy).
QString normalizzaTempo(const QString& tempo);

// A time field of the federation's files, six digits mmsscc: whether it names a time a clock
// shows (seconds up to 59) or is "999999", the no-time. "006500" cut into pairs would be stored as
// 00.65.00, a time that sorts before a minute.
bool isSixDigitTime(const QString& field);

// A stored swim time: two ASCII digits, ".", two digits of seconds from 00 to 59, ".", two digits;
// or "99.99.99", the no-time. Only such texts sort as the times they stand for.
bool isSwimTime(const QString& tempo);

// What the operator typed or pasted into a time box, as it is to be stored: the blanks at either
// end dropped (a time copied off a printed list); a text of digits alone taken as the same digits
// typed key by key through tastoTempo ("003012" is 00.30.12, "3012" 00.30.12, "1234" 12.34.00);
// the rest completed as normalizzaTempoCampo does, and a completion of eight characters given its
// dots at 3 and 6 where it holds separators (never over a digit: "12345.67" is no time). The empty
// text stays empty (the box decides what no time is); a text that does not complete to isSwimTime
// gives no result ("75" completes to 00.75.00, no time a clock shows). normalizzaTempo keeps its
// looser result for the readers of files.
std::optional<QString> tempoOperatore(const QString& typed);

// Completes a typed time in place, without turning ":" into "."; an eight-character result is
// rebuilt with dots at positions 3 and 6; any other length stays as the completion left it.
void normalizzaTempoCampo(QString& tempo);

// Printed form: 05.12.34 -> " 5.12.34", 00.45.67 -> "   45.67", "99.99.99" -> "   ---  ".
// A seven-character short form gets its leading "0" in `tempo` as well.
QString formattaTempo(QString& tempo);
QString formattaTempo(const QString& tempo);

// Seconds of a time text (01.02.03 -> 62.03); "" -> 0; "99.99.99" is not treated apart.
float tempoInSecondi(const QString& tempo);

// Time text of a number of seconds, minutes without leading zeros: 62.03 -> "1.02.03",
// 725.5 -> "12.05.50". Hundredths are rounded once, half to even, so never three digits.
// No number, or one too large to count in hundredths, gives "" (no result).
QString secondiInTempo(double secondi);

// Lap between an earlier and a later time, as printed beside split times: "  (32.19)" or
// "(1.02.34)"; nine blanks when the later time is less than the earlier. Both arguments are
// replaced by their normalizzaTempo result ("" for no result).
QString differenzaTempo(QString& primo, QString& secondo);
