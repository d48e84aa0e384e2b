/*
 * Implements the reads and writes of the `Crono` timing table on a given `Connection`. Each write
 * returns true on success. On failure it goes through `fail`, which fills `*error` when a pointer
 * is given and returns false, so `x || fail(...)` means "succeed or report". `recordStart` and
 * `deleteAll` issue their statements inside a `Transaction` and commit only after every statement
 * succeeded; an early failure returns without committing. The selections only open the caller's
 * `Recordset` with bound values.
 */
#include "timing/TimingRecords.h"

#include "platform/Database.h"

#include <QDate>
#include <QRegularExpression>

namespace TimingRecords {

namespace {

// Reports the connection's last error, or a fixed message when no connection is open. It always
// returns false, so callers can write `return fail(...)`.
bool fail(Connection& c, QString* error)
{
    if (error)
        *error = c.isOpen() ? c.lastError() : QStringLiteral("Nessuna manifestazione aperta");
    return false;
}

// Succeeds only when exactly one row was inserted; the bound values follow the column order Tempo,
// Corsia, Vasca after the TimeStamp.
bool insertTouch(Connection& c, const QString& timeStamp, const Touch& t)
{
    return c.execute(
               QStringLiteral("INSERT INTO Crono (Tipo, TimeStamp, Tempo, Corsia, Vasca) VALUES ('Tempo', ?, ?, ?, ?)"),
               {timeStamp, t.tempo, t.corsia, t.vasca}) == 1;
}

} // namespace

bool recordStart(Connection& c, const QString& timeStamp, const QVector<Touch>& touches, QString* error)
{
    Transaction tr(c);
    if (!tr.isActive())
        return fail(c, error);
    // The delete may affect any number of rows, including zero for a new stamp; only a negative
    // count is an error. The "Start" insert must affect exactly one row.
    if (c.execute(QStringLiteral("DELETE FROM Crono WHERE TimeStamp = ?"), {timeStamp}) < 0 ||
        c.execute(QStringLiteral("INSERT INTO Crono (Tipo, TimeStamp) VALUES ('Start', ?)"), {timeStamp}) != 1)
        return fail(c, error);
    for (const Touch& t : touches)
        if (!insertTouch(c, timeStamp, t))
            return fail(c, error);
    return tr.commit() || fail(c, error);
}

bool unusedTimeStamp(Connection& c, const QString& stamp, QString* result, QString* error)
{
    // The loop ends only when a free candidate is found or a read fails. For example, if `stamp`
    // and `stamp + " #2"` are both held, then n = 3 returns `stamp + " #3"`.
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? stamp : stamp + QStringLiteral(" #") + QString::number(n);
        const QVariant held =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM Crono WHERE TimeStamp = ?"), {candidate});
        // A COUNT query always yields a number, so a null value here means the read itself failed.
        if (held.isNull())
            return fail(c, error);
        if (held.toLongLong() == 0) {
            *result = candidate;
            return true;
        }
    }
}

bool addTime(Connection& c, const QString& timeStamp, const Touch& touch, QString* error)
{
    return insertTouch(c, timeStamp, touch) || fail(c, error);
}

bool addReset(Connection& c, const QString& timeStamp, QString* error)
{
    return c.execute(QStringLiteral("INSERT INTO Crono (Tipo, TimeStamp) VALUES ('Reset', ?)"), {timeStamp}) == 1 ||
           fail(c, error);
}

bool deleteAll(Connection& c, QString* error)
{
    Transaction tr(c);
    // Emptying an already empty table still succeeds, because only a negative count fails.
    if (!tr.isActive() || c.execute(QStringLiteral("DELETE FROM Crono")) < 0)
        return fail(c, error);
    return tr.commit() || fail(c, error);
}

bool markLoaded(Connection& c, qint64 id, QString* error)
{
    // An ID that matches no row still counts as success (zero rows updated).
    return c.execute(QStringLiteral("UPDATE Crono SET Caricato = 'OK' WHERE ID = ?"), {id}) >= 0 || fail(c, error);
}

StartSource sourceOf(const QString& timeStamp)
{
    // The patterns are compiled once per process. "09:15.30" matches `console`. "09:41:07" matches
    // neither pattern and so falls through to Ares. A PC stamp with its " #2" suffix still matches
    // `pc`.
    static const QRegularExpression console(QStringLiteral("^[0-9]{2}:[0-9]{2}\\.[0-9]{2}$"));
    static const QRegularExpression pc(
        QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}( #[0-9]+)?$"));
    if (console.match(timeStamp).hasMatch())
        return StartSource::Console;
    if (pc.match(timeStamp).hasMatch())
        return StartSource::PcModule;
    return StartSource::Ares;
}

QString sourceName(StartSource source)
{
    // Ares breaks out of the switch rather than returning, so the final return also covers any
    // value outside the enumerators.
    switch (source) {
    case StartSource::Console:
        return QStringLiteral("console");
    case StartSource::PcModule:
        return QStringLiteral("PC");
    case StartSource::Ares:
        break;
    }
    return QStringLiteral("ARES");
}

qint64 newestStart(const QVector<StartRow>& starts, StartSource chosen, qint64 current)
{
    const StartRow* own = nullptr;
    const StartRow* any = nullptr;
    const StartRow* standing = nullptr;
    // In one pass the loop keeps three rows: the highest ID overall, the highest ID of the chosen
    // source, and the row whose ID equals `current` (0 means there is none).
    for (const StartRow& s : starts) {
        if (!any || s.id > any->id)
            any = &s;
        if (sourceOf(s.timeStamp) == chosen && (!own || s.id > own->id))
            own = &s;
        if (current != 0 && s.id == current)
            standing = &s;
    }
    // Example: chosen is Console, the starts are ID 5 (console, loaded) and ID 7 (PC), and
    // `current` is 7. Then `standing` is 7, `own` is 5 and loaded, and 7 > 5, so the result is 7.
    // If 5 were not loaded, the result would be 5.
    if (standing && chosen != StartSource::PcModule && sourceOf(standing->timeStamp) == StartSource::PcModule &&
        (!own || (own->loaded && standing->id > own->id)))
        return standing->id;
    if (own)
        return own->id;
    return any ? any->id : 0;
}

bool openStarts(Recordset& rs)
{
    // The PC module's starts carry their date ("2026-12-14 12:36:28"), the console's and the ARES
    // files' the time only ("09:15.30", "09:41:07"): a start without a date counts as today's, and
    // the times compare as hh:mm:ss whatever their separators.
    static const QString dated = QStringLiteral("TimeStamp GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] *'");
    // Drops the 11-character date prefix of dated stamps, trims, and turns '.' into ':'. For
    // example, "09:15.30" becomes "09:15:30".
    static const QString time = QStringLiteral("REPLACE(TRIM(CASE WHEN ") + dated +
                                QStringLiteral(" THEN SUBSTR(TimeStamp, 12) ELSE TimeStamp END), '.', ':')");
    // Sort keys: the date, or today's date bound for undated stamps; then the time, with a '0'
    // prefixed when the first ':' is at position 2, so "9:41:07" sorts as "09:41:07"; then ID.
    return rs.open(QStringLiteral("SELECT * FROM Crono WHERE Tipo = 'Start' ORDER BY CASE WHEN ") + dated +
                       QStringLiteral(" THEN SUBSTR(TimeStamp, 1, 10) ELSE ? END, CASE WHEN INSTR(") + time +
                       QStringLiteral(", ':') = 2 THEN '0' || ") + time + QStringLiteral(" ELSE ") + time +
                       QStringLiteral(" END, ID"),
                   {QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
}

bool openRecordsOfStart(Recordset& rs, const QString& timeStamp)
{
    return rs.open(QStringLiteral("SELECT * FROM Crono WHERE TimeStamp = ? ORDER BY Tempo, ID"), {timeStamp});
}

bool openTouchesByLength(Recordset& rs, const QString& timeStamp)
{
    return rs.open(QStringLiteral("SELECT * FROM Crono WHERE TimeStamp = ? AND Vasca > 0 ORDER BY Vasca, ID"),
                   {timeStamp});
}

bool openTouches(Recordset& rs, const QString& timeStamp)
{
    return rs.open(QStringLiteral("SELECT * FROM Crono WHERE TimeStamp = ? AND Vasca > 0 ORDER BY ID"), {timeStamp});
}

} // namespace TimingRecords
