#pragma once

// What an entry row's result is, read the one way every reader and writer of results reads it:
// a time, a status, or no result.
//  - A status is a note whose first two letters in capitals are "SQ" (a disqualification, as every
//    output has always read it) or the list item "Non part." (letter case aside), both in the one
//    text form, so an invisible character stored before the note cannot hide it.
//  - Any other note is a remark (free text, a heat sheet's arrival position "- 1 -") and leaves the
//    time as it is.
//  - "99.99.99", the empty text and no value at all are the one "no result".
// A row that holds both a status and a time is read as its status: the time is kept in the row and
// counts again once the status is cleared, but it is never ranked.

#include <QString>
#include <QVariant>

namespace ResultRule {

enum class Kind { None, Time, Status };

// Whether the note is a status ("SQ…" or "Non part."), in the one text form.
bool isStatus(const QString& note);
bool isStatus(const QVariant& note);
// Whether the note is a disqualification ("SQ…").
bool isDisqualification(const QString& note);
bool isDisqualification(const QVariant& note);

// Whether the stored time is no result: no value, the empty text (blanks aside) or "99.99.99".
bool isNoResult(const QVariant& tempo);

// The row's result from its stored time and note.
Kind of(const QVariant& tempo, const QVariant& note);
// Whether the row ranks as timed: a time and no status.
bool isTimed(const QVariant& tempo, const QVariant& note);
// Whether the row holds a result at all: a time or a status (a remark alone is none).
bool hasResult(const QVariant& tempo, const QVariant& note);

// The status as the operator reads it (the note in the one text form, blanks round it dropped).
QString statusText(const QVariant& note);
// The word a time refused on a status row says: it names the status and where it is cleared.
QString timeOnStatusMessage(const QVariant& note);
// The result read for ranking: the stored time when the row is timed, else "99.99.99".
QString rankedTime(const QVariant& tempo, const QVariant& note);

// Whether the meet's timing type is manual ("M"): its lists print tenths.
bool isManualTiming(const QString& tipoCronometraggio);
// The time every ranking compares, the one a list prints: under manual timing a result cut to its
// tenths (the hundredths digit "0"), so two times printed alike are one tie; under automatic timing
// the hundredths as stored (a time kept without its leading zero takes it, as it prints); no result
// as it is. Every tie test, placing and arrival position goes through it.
QString comparedTime(const QString& tempo, bool manualTiming);

// The same rules as SQL conditions over the given columns (fixed names of the program's own, never
// outside text), for the statements that select rows by their result. They use PlainForm(), the
// text rule every connection registers.
QString sqlIsStatus(const QString& noteColumn);
QString sqlIsDisqualification(const QString& noteColumn);
QString sqlIsNoResult(const QString& timeColumn);
QString sqlIsTimed(const QString& timeColumn, const QString& noteColumn);
QString sqlHasResult(const QString& timeColumn, const QString& noteColumn);
// The result read for ranking and ordering: the time when timed, else '99.99.99'.
QString sqlRankedTime(const QString& timeColumn, const QString& noteColumn);

} // namespace ResultRule
