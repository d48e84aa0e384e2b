/*
 * Reads the heats and the entries of one event, loads a timing start's touches into one heat's
 * Iscrizioni rows, and writes the operator's text for the load and for the raw timing records.
 * heatsOfEvent and openHeatEntries list what a heat box offers and the rows of the chosen heat.
 * loadStart takes that heat as EntryLane rows, plus a start's time stamp. Inside one transaction
 * it decides which rows to leave alone, clears the rest, writes results and splits, and fills a
 * LoadReport. loadWord turns that report into a message, and recordLines prints timing records as
 * fixed-width lines.
 */
#include "timing/HeatQueries.h"

#include "platform/Database.h"
#include "results/ResultQueries.h"
#include "shell/ResultRule.h"
#include "timing/HeatSheets.h"
#include "timing/TimingRecords.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace HeatQueries {

namespace {

// A heat nobody is in: what an empty heat box asks for.
constexpr int kNoHeat = 9999;

// For example, k = 3 gives "Passaggio3".
QString splitColumn(int k)
{
    return QStringLiteral("Passaggio") + QString::number(k);
}

// SET fragment emptying the result, its printed copy and splits 1..lastSplit (fixed column names
// only): a sheet must never print a result the heat no longer holds.
QString clearing(int lastSplit)
{
    // clearing(2) gives "TempoConseguito = '', TempoConseguitoForm = '', Passaggio1 = '',
    // Passaggio2 = ''"; clearing(0) clears only the result and its copy.
    QString set = QStringLiteral("TempoConseguito = '', TempoConseguitoForm = ''");
    for (int k = 1; k <= lastSplit; ++k)
        set += QStringLiteral(", ") + splitColumn(k) + QStringLiteral(" = ''");
    return set;
}

// Copies the connection's last error when asked and returns false, so a caller can just write
// return fail(c, error).
bool fail(Connection& c, QString* error)
{
    if (error)
        *error = c.lastError();
    return false;
}

// The number field of a record line: " n" filled to 3, or 3 blanks.
QString numberField(const QVariant& v)
{
    // For example 7 gives " 7 " and 12 gives " 12"; 0, a negative number or a non-number gives
    // three blanks. 123 gives four characters, because leftJustified does not cut.
    const int n = v.toInt();
    return n > 0 ? (QLatin1Char(' ') + QString::number(n)).leftJustified(3) : QStringLiteral("   ");
}

} // namespace

// Lists the distinct heat numbers above 0 as text in ascending order. On a failed query it returns
// an empty list and sets ok to false.
QStringList heatsOfEvent(Connection& c, const EventKey& key, bool* ok)
{
    QStringList out;
    Recordset rs(QString(), &c);
    QVariantList params;
    const bool opened =
        rs.open(QStringLiteral("SELECT DISTINCT Batteria FROM Iscrizioni WHERE ") +
                    ResultQueries::eventFilter(key, params) + QStringLiteral(" AND Batteria > 0 ORDER BY Batteria"),
                params);
    if (ok)
        *ok = opened;
    if (!opened)
        return out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.append(QString::number(rs.value(QStringLiteral("Batteria")).toLongLong()));
    return out;
}

// The event filter appends its own parameters to params, so any later "?" must be appended after
// them.
QString eventEntriesSelect(const EventKey& key, QVariantList& params)
{
    return ResultQueries::individualEntriesSelect() + ResultQueries::eventFilter(key, params);
}

QString resultOrder()
{
    // A row with a status is no time: it lists after every time, whatever time it keeps.
    return ResultRule::sqlRankedTime(QStringLiteral("Iscrizioni.TempoConseguito"), QStringLiteral("Iscrizioni.Note")) +
           QStringLiteral(", Cognome, nome, Iscrizioni.ID");
}

// A heat box that is not a number, such as an empty one, asks for heat 9999 and gets no rows; " 3
// " asks for heat 3. The heat parameter follows the filter's parameters, in the order the
// placeholders appear.
bool openHeatEntries(Recordset& rs, const EventKey& key, const QString& batteria, bool byTime)
{
    bool numeric = false;
    const int heat = batteria.trimmed().toInt(&numeric);
    QVariantList params;
    const QString select = eventEntriesSelect(key, params);
    params.append(numeric ? heat : kNoHeat);
    const QString sql = select + QStringLiteral(" AND Iscrizioni.Batteria = ? ORDER BY ") +
                        (byTime ? resultOrder() : QStringLiteral("Iscrizioni.Corsia, Iscrizioni.ID"));
    return rs.open(sql, params);
}

bool loadStart(Connection& c, const QVector<EntryLane>& heat, const QString& timeStamp, qint64 startRowId,
               const QString& splitInterval, LoadKind kind, const QString& tipoCronometraggio, QString* error,
               LoadReport* report)
{
    // The rows a load leaves as they are: a status is the operator's word on the swim, which a touch
    // must not turn into a ranked time; a lane two rows hold gives no row its touch.
    QSet<qint64> kept;
    QStringList said;
    // A row with a status is recorded in said, so the report says it was left unchanged.
    for (const EntryLane& e : heat)
        if (ResultRule::isStatus(e.note)) {
            kept.insert(e.id);
            said.append(
                QStringLiteral("%1: risultato lasciato com'è (%2)").arg(e.nome, ResultRule::statusText(e.note)));
        }
    QSet<int> sharedLanes;
    // Each pair of rows is compared; sharedLanes makes a lane listed once. For rows A, B and C all
    // in lane 4, this gives one line, "Corsia 4 tenuta da A e B e C", and keeps all three rows.
    // Lane 0 never counts as shared.
    for (int i = 0; i < heat.size(); ++i)
        for (int j = i + 1; j < heat.size(); ++j)
            if (heat[i].corsia > 0 && heat[i].corsia == heat[j].corsia && !sharedLanes.contains(heat[i].corsia)) {
                sharedLanes.insert(heat[i].corsia);
                QStringList names;
                for (const EntryLane& e : heat)
                    if (e.corsia == heat[i].corsia) {
                        names.append(e.nome);
                        kept.insert(e.id);
                    }
                said.append(QStringLiteral("Corsia %1 tenuta da %2: tempo non caricato, risultati lasciati come sono")
                                .arg(QString::number(heat[i].corsia), names.join(QStringLiteral(" e "))));
            }

    Transaction t(c);
    Recordset touches(QString(), &c);
    // A full load reads every touch by length, so splits can be written; the other kinds read only
    // the touches openTouches gives.
    const bool opened = kind == LoadKind::Full ? TimingRecords::openTouchesByLength(touches, timeStamp)
                                               : TimingRecords::openTouches(touches, timeStamp);
    if (!opened) {
        if (error)
            *error = touches.lastError();
        return false;
    }
    // The results the load may take away, as stored now (not as a list read earlier shows them).
    QHash<qint64, QString> stored;
    // Only rows the load may change are read. A row no longer in the table has no entry, and it
    // counts as holding no result.
    for (const EntryLane& e : heat) {
        if (kept.contains(e.id))
            continue;
        Recordset row(QString(), &c);
        if (!row.open(QStringLiteral("SELECT TempoConseguito FROM Iscrizioni WHERE ID = ?"), {e.id})) {
            if (error)
                *error = row.lastError();
            return false;
        }
        if (row.recordCount() > 0)
            stored.insert(e.id, row.valueAt(0, QStringLiteral("TempoConseguito")).toString().trimmed());
    }
    // Empty text and kNoTime both mean no result.
    const auto holdsResult = [](const QString& r) { return !r.isEmpty() && r != kNoTime; };
    // A start without a touch (a false start recalled, records deleted since the list was read)
    // would only empty the heat: it is not loaded over results.
    if (touches.recordCount() == 0 && std::any_of(stored.cbegin(), stored.cend(), holdsResult)) {
        if (report) {
            *report = LoadReport{};
            report->refused = true;
        }
        // A refusal is no error: nothing has been written, and the caller learns of it only
        // through report->refused.
        return true;
    }

    // Clearing, and the list of emptied rows, happen only for a heat of 1 to 10 rows; a larger
    // heat keeps its old values wherever no touch lands.
    const bool clears = heat.size() >= 1 && heat.size() <= 10;
    if (clears) {
        // A full load clears all 29 split columns, and other loads clear 14.
        const QString sql = QStringLiteral("UPDATE Iscrizioni SET ") + clearing(kind == LoadKind::Full ? 29 : 14) +
                            QStringLiteral(" WHERE ID = ?");
        for (const EntryLane& e : heat)
            if (!kept.contains(e.id) && c.execute(sql, {e.id}) < 0)
                return fail(c, error);
    }

    int finish = 0;
    if (touches.recordCount() > 0) {
        touches.moveLast();
        // The Vasca of the last touch read is taken as the finishing length.
        finish = touches.value(QStringLiteral("Vasca")).toInt();
    }
    QSet<int> touchedLanes;
    QSet<qint64> resulted;
    for (touches.moveFirst(); !touches.eof() && !heat.isEmpty(); touches.moveNext()) {
        const int lane = touches.value(QStringLiteral("Corsia")).toInt();
        // Lane 0 is no lane: an entry without a lane (read as 0) must not take such a touch.
        if (lane < 1)
            continue;
        touchedLanes.insert(lane);
        const EntryLane* entry = nullptr;
        // The first row in that lane takes the touch; a lane held by two rows is already in kept
        // and is skipped below.
        for (const EntryLane& e : heat)
            if (e.corsia == lane) {
                entry = &e;
                break;
            }
        if (!entry || kept.contains(entry->id))
            continue;
        const QString tempo = touches.text(QStringLiteral("Tempo"));
        const int k = touches.value(QStringLiteral("Vasca")).toInt();
        QString column;
        // For example, with finish 8: a touch at length 8 goes to TempoConseguito. With
        // splitInterval "100", length 3 goes to Passaggio6; otherwise it goes to Passaggio3. A
        // length past 14 (for "100") or past 29 is dropped.
        if (kind == LoadKind::FinalOnly || k == finish)
            column = QStringLiteral("TempoConseguito");
        else if (splitInterval == QLatin1String("100"))
            column = k >= 1 && k <= 14 ? splitColumn(2 * k) : QString();
        else
            column = k >= 1 && k <= 29 ? splitColumn(k) : QString();
        if (column.isEmpty())
            continue;
        QVariantList values{tempo};
        // The result's printed copy goes with it.
        if (column == QLatin1String("TempoConseguito")) {
            // The result and its printed copy go in the same UPDATE; values become tempo, printed
            // copy, ID, matching the three placeholders.
            column += QStringLiteral(" = ?, TempoConseguitoForm");
            values.append(HeatSheets::printedResult(tempo, tipoCronometraggio));
            resulted.insert(entry->id);
        }
        values.append(entry->id);
        // Each touch is its own UPDATE, so when two touches of a lane map to the same column, the
        // later one stays.
        if (c.execute(QStringLiteral("UPDATE Iscrizioni SET ") + column + QStringLiteral(" = ? WHERE ID = ?"), values) <
            0)
            return fail(c, error);
    }

    // Every row the clearing left without a result is told: a typed result must never go unsaid.
    QStringList emptied;
    for (const EntryLane& e : heat) {
        // A row that held a result before the clearing is always listed. A row in a touched lane
        // is listed even without an earlier result. A row in an untouched lane that never held a
        // result is not listed.
        if (!clears || kept.contains(e.id) || resulted.contains(e.id))
            continue;
        const QString lane = QString::number(e.corsia);
        const bool touched = e.corsia > 0 && touchedLanes.contains(e.corsia);
        const QString why =
            touched
                ? QStringLiteral("la corsia %1 non ha il tocco d'arrivo (vasca %2)").arg(lane, QString::number(finish))
            : e.corsia > 0 ? QStringLiteral("nessun tocco della corsia %1").arg(lane)
                           : QStringLiteral("nessuna corsia");
        const QString was = stored.value(e.id);
        if (holdsResult(was))
            emptied.append(QStringLiteral("%1: %2 tolto, %3").arg(e.nome, was, why));
        else if (touched)
            emptied.append(QStringLiteral("%1: nessun risultato, %2").arg(e.nome, why));
    }

    // The start is marked as loaded inside the same transaction, so the results and the mark are
    // committed together.
    if (!TimingRecords::markLoaded(c, startRowId, error))
        return false;
    if (!t.commit())
        return fail(c, error);
    // The report is filled only after the commit, so its lists describe what was stored.
    if (report) {
        *report = LoadReport{};
        report->left = said;
        report->emptied = emptied;
    }
    return true;
}

QString loadWord(const LoadReport& report, const QString& timeStamp, TimingRecords::StartSource chosen)
{
    // Whatever the report holds, a refused load returns the refusal text, with nothing else added.
    const TimingRecords::StartSource source = TimingRecords::sourceOf(timeStamp);
    if (report.refused)
        return QStringLiteral("La partenza %1 non ha nessun tocco: la batteria ha dei risultati, lasciati come sono, "
                              "e la partenza non è caricata")
            .arg(timeStamp);
    // A start from a source other than the chosen one is always reported, naming its source; a
    // load from the chosen source with nothing left or emptied gives an empty string.
    const bool foreign = source != chosen;
    if (!foreign && report.left.isEmpty() && report.emptied.isEmpty())
        return {};
    QString word =
        foreign
            ? QStringLiteral("Tempi caricati dalla partenza %1 (%2)").arg(timeStamp, TimingRecords::sourceName(source))
            : QStringLiteral("Tempi caricati");
    if (!report.left.isEmpty())
        word += QStringLiteral(". Righe lasciate come sono:\n") + report.left.join(QLatin1Char('\n'));
    if (!report.emptied.isEmpty())
        word += (report.left.isEmpty() ? QStringLiteral(".\n") : QStringLiteral("\n")) +
                report.emptied.join(QLatin1Char('\n'));
    return word;
}

QString recordLines(const Recordset& records)
{
    // A "Start" row writes its time stamp and the column header between 45-dash rules. A "Reset"
    // row writes a rule and RESET. Any other row is a touch. Lines end in CRLF.
    const QString rule = QString(45, QLatin1Char('-'));
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    for (int row = 0; row < records.recordCount(); ++row) {
        const QString tipo = records.valueAt(row, QStringLiteral("Tipo")).toString();
        if (tipo == QLatin1String("Start")) {
            out += QStringLiteral("START                   ") +
                   records.valueAt(row, QStringLiteral("TimeStamp")).toString() + crlf;
            out += rule + crlf + QStringLiteral("Corsia   Vasca         Tempo") + crlf + rule + crlf;
        } else if (tipo == QLatin1String("Reset")) {
            out += rule + crlf + QStringLiteral("RESET    ") + crlf;
        } else {
            // For example, lane 3, length 2 and time "00:31.45" give two blanks, " 3 ", nine
            // blanks, " 2 ", fourteen blanks, then the time padded to 8 characters.
            out += QStringLiteral("  ") + numberField(records.valueAt(row, QStringLiteral("Corsia"))) +
                   QString(9, QLatin1Char(' ')) + numberField(records.valueAt(row, QStringLiteral("Vasca"))) +
                   QString(14, QLatin1Char(' ')) +
                   records.valueAt(row, QStringLiteral("Tempo")).toString().leftJustified(8) + crlf;
        }
    }
    return out;
}

} // namespace HeatQueries
