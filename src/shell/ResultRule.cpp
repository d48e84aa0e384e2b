/*
 * Implements the result rules twice: as C++ tests on stored values and as SQL condition text built
 * from column names. The SQL functions nest the same way the C++ ones do, with status tested
 * before time. Both forms read notes in the plain text form, PlainText::form in C++ and
 * PlainForm() in SQL.
 */
#include "shell/ResultRule.h"

#include "platform/PlainText.h"

namespace ResultRule {

namespace {

const QString kNoTime = QStringLiteral("99.99.99");
const QString kAbsent = QStringLiteral("Non part.");

QString noteText(const QVariant& note)
{
    // A null note becomes empty text, which no status test matches.
    return note.isNull() ? QString() : note.toString();
}

} // namespace

bool isDisqualification(const QString& note)
{
    // A note shorter than two characters can never give "SQ"; "sq falsa" gives "SQ".
    return PlainText::form(note).left(2).toUpper() == QLatin1String("SQ");
}

bool isDisqualification(const QVariant& note)
{
    return isDisqualification(noteText(note));
}

bool isStatus(const QString& note)
{
    const QString n = PlainText::form(note);
    // "Non part." must be the whole note apart from case: "Non part. x" is a remark.
    return n.left(2).toUpper() == QLatin1String("SQ") || n.compare(kAbsent, Qt::CaseInsensitive) == 0;
}

bool isStatus(const QVariant& note)
{
    return isStatus(noteText(note));
}

bool isNoResult(const QVariant& tempo)
{
    if (tempo.isNull())
        return true;
    const QString t = tempo.toString().trimmed();
    // Blanks are trimmed first, so " 99.99.99 " counts as no result, as trim() does in
    // sqlIsNoResult.
    return t.isEmpty() || t == kNoTime;
}

Kind of(const QVariant& tempo, const QVariant& note)
{
    // Status is tested first, so a row holding both a status and a time is Status.
    if (isStatus(note))
        return Kind::Status;
    return isNoResult(tempo) ? Kind::None : Kind::Time;
}

bool isTimed(const QVariant& tempo, const QVariant& note)
{
    return of(tempo, note) == Kind::Time;
}

bool hasResult(const QVariant& tempo, const QVariant& note)
{
    return of(tempo, note) != Kind::None;
}

QString statusText(const QVariant& note)
{
    return PlainText::form(noteText(note)).trimmed();
}

QString timeOnStatusMessage(const QVariant& note)
{
    return QStringLiteral("Tempo non accettato: la riga è segnata \"") + statusText(note) +
           QStringLiteral("\". Togliere la nota nella finestra dei risultati prima di scrivere un tempo");
}

QString rankedTime(const QVariant& tempo, const QVariant& note)
{
    return isTimed(tempo, note) ? tempo.toString() : kNoTime;
}

bool isManualTiming(const QString& tipoCronometraggio)
{
    return tipoCronometraggio == QLatin1String("M");
}

QString comparedTime(const QString& tempo, bool manualTiming)
{
    // A no-result value is returned unchanged, without padding or cutting.
    if (isNoResult(tempo))
        return tempo;
    // A time kept without its leading zero prints as the same time with it.
    const QString t = tempo.size() == 7 ? QLatin1Char('0') + tempo : tempo;
    // "1.05.37" becomes "01.05.37"; under manual timing left(7) gives "01.05.3" and then
    // "01.05.30".
    return manualTiming ? t.left(7) + QLatin1Char('0') : t;
}

QString sqlIsDisqualification(const QString& noteColumn)
{
    // coalesce turns a NULL note into empty text, as noteText does.
    return QStringLiteral("(upper(substr(PlainForm(coalesce(%1, '')), 1, 2)) = 'SQ')").arg(noteColumn);
}

QString sqlIsStatus(const QString& noteColumn)
{
    // arg fills both %1 places with the same column.
    return QStringLiteral("(upper(substr(PlainForm(coalesce(%1, '')), 1, 2)) = 'SQ' OR lower(PlainForm(coalesce(%1, "
                          "''))) = 'non part.')")
        .arg(noteColumn);
}

QString sqlIsNoResult(const QString& timeColumn)
{
    return QStringLiteral("(%1 IS NULL OR trim(%1) = '' OR trim(%1) = '99.99.99')").arg(timeColumn);
}

QString sqlIsTimed(const QString& timeColumn, const QString& noteColumn)
{
    // The SQL form of isTimed: a time present and no status.
    return QStringLiteral("(NOT %1 AND NOT %2)").arg(sqlIsNoResult(timeColumn), sqlIsStatus(noteColumn));
}

QString sqlHasResult(const QString& timeColumn, const QString& noteColumn)
{
    // The SQL form of hasResult: a time present or a status.
    return QStringLiteral("(NOT %1 OR %2)").arg(sqlIsNoResult(timeColumn), sqlIsStatus(noteColumn));
}

QString sqlRankedTime(const QString& timeColumn, const QString& noteColumn)
{
    // A timed row yields its own column value; any other row yields the fixed no-time text, which
    // sorts after real times.
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE '99.99.99' END)")
        .arg(sqlIsTimed(timeColumn, noteColumn), timeColumn);
}

} // namespace ResultRule
