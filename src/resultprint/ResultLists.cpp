/*
 * Types result lists into a Document and writes back to the database what the lists changed in
 * their rows. stampaRisultatiGara walks the programme recordset, taking one event or all of them.
 * Each event gets a heading, then one of four lists: individual or relay, by event or by heat,
 * each inside its own transaction. An individual list by event first places and scores its rows,
 * then types each athlete. The distance columns come from a table of functions keyed by distance,
 * and relay lists go to two replaceable RelayList functions. setDistancePart and setRelayLists
 * change that shared state; restoreInstalled brings back the SplitLines versions.
 */
#include "resultprint/ResultLists.h"

#include "platform/Columns.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "platform/Numbers.h"
#include "resultprint/Placings.h"
#include "resultprint/SplitLines.h"
#include "shell/Globals.h"
#include "shell/ResultRule.h"
#include "shell/Routines.h"

#include <QHash>
#include <optional>

namespace {

using Columns::blanks;
using Columns::fixed;

const QString kFont = QStringLiteral("Courier New");
// The "previous time field" each list or heat starts from, so the first timed row gets its number.
const QString kNoPrevious = QStringLiteral("77.77.77");

// Built from SplitLines on first use; later changes go through setDistancePart and
// restoreInstalled.
QHash<QString, DistancePart>& distanceParts()
{
    static QHash<QString, DistancePart> parts = SplitLines::distanceParts();
    return parts;
}

RelayList& relayPerEvent()
{
    static RelayList f = SplitLines::relayPerEvent();
    return f;
}

RelayList& relayPerHeat()
{
    static RelayList f = SplitLines::relayPerHeat();
    return f;
}

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// The distances whose part types the club, the points and the disqualified time itself.
bool lungaDistanza(const QString& gara)
{
    const QString d = gara.mid(2, 3);
    return d == QLatin1String("400") || d == QLatin1String("200") || d == QLatin1String("800") ||
           d == QLatin1String("150");
}

// The heading of the split columns, by the distance key of the list's event.
void typeSplitHeading(Document& d, const QString& key)
{
    auto labels = [](int lead, const QString& first, int gap, const QStringList& rest) {
        QString s = blanks(lead) + first;
        for (const QString& l : rest)
            s += blanks(gap) + l;
        return s;
    };
    const QStringList to400{QStringLiteral("100m"), QStringLiteral("150m"), QStringLiteral("200m"),
                            QStringLiteral("250m"), QStringLiteral("300m"), QStringLiteral("350m"),
                            QStringLiteral("400m")};
    const QStringList to800{QStringLiteral("500m"), QStringLiteral("550m"), QStringLiteral("600m"),
                            QStringLiteral("650m"), QStringLiteral("700m"), QStringLiteral("750m"),
                            QStringLiteral("800m")};
    d.setFontSize(7);
    if (key == QLatin1String("20")) {
        d.typeParagraph();
        d.typeText(blanks(43) + QStringLiteral(" 50m") + blanks(5) + QStringLiteral("100m") + blanks(5) +
                   QStringLiteral("150m") + blanks(6) + QStringLiteral("200m"));
    } else if (key == QLatin1String("40")) {
        d.typeParagraph();
        d.typeText(labels(46, QStringLiteral(" 50m"), 5, to400));
    } else if (key == QLatin1String("80") || key == QLatin1String("15")) {
        d.typeParagraph();
        d.typeText(labels(43, QStringLiteral(" 50m"), 5, to400));
        d.typeParagraph();
        d.typeText(labels(43, QStringLiteral("450m"), 5, to800));
        d.typeParagraph();
        if (key == QLatin1String("15")) {
            d.typeText(blanks(43) + QStringLiteral("850m") + blanks(5) + QStringLiteral("900m") + blanks(5) +
                       QStringLiteral("950m") +
                       labels(0, QString(), 4,
                              {QStringLiteral("1000m"), QStringLiteral("1050m"), QStringLiteral("1100m"),
                               QStringLiteral("1150m"), QStringLiteral("1200m")}));
            d.typeParagraph();
            d.typeText(labels(42, QStringLiteral("1250m"), 4,
                              {QStringLiteral("1300m"), QStringLiteral("1350m"), QStringLiteral("1400m"),
                               QStringLiteral("1450m"), QStringLiteral("1500m")}));
            d.typeParagraph();
        }
    } else if (key == QLatin1String("10")) {
        d.typeText(blanks(78) + QStringLiteral("50m") + blanks(7) + QStringLiteral("100m"));
    }
}

// Points, new line and the disqualified swimmer's time, after every athlete's distance part.
void typeRowEnd(Document& d, const ResultRow& row, const ResultPrintOptions& o)
{
    // The long distances type their points and disqualified time on their own lines.
    const bool lunga = lungaDistanza(row.gara);
    if (!lunga)
        ResultLists::typePunti(d, row, o);
    d.typeParagraph();
    if (!lunga && ResultLists::stampaTempoSqual(row)) {
        d.typeText(7, blanks(114) + QLatin1Char('(') + row.temposqual.toString() + QLatin1Char(')'));
        d.typeParagraph();
    }
}

// The five-character placing of a list by event, from 100 on as wide as the number needs.
QString testoPiazzamento(int n)
{
    if (n < 10)
        return QStringLiteral("  ") + QString::number(n) + QStringLiteral(". ");
    if (n < 100)
        return QLatin1Char(' ') + QString::number(n) + QStringLiteral(". ");
    return QString::number(n) + QStringLiteral(". ");
}

// A missing or empty year gives width blanks; otherwise the year, after a blank when asked for.
QString yearText(const QVariant& anno, int width, bool leadingBlank)
{
    if (anno.isNull() || anno.toString().isEmpty())
        return blanks(width);
    return (leadingBlank ? QStringLiteral(" ") : QString()) + anno.toString();
}

// Stores what a list changed in its rows.
bool store(Connection& c, QVector<ResultRow>& rows, QString* error)
{
    QString reason;
    if (!ResultRows::writeChanges(c, rows, &reason))
        return fail(error, reason);
    return true;
}

// Reads the event's rows for a list by event, placed and scored as the boxes ask.
std::optional<QVector<ResultRow>> placedRows(Connection& c, const ResultEvent& e, ResultOrder order, bool relay,
                                             const ResultPrintOptions& o, QString* error)
{
    auto rows = ResultRows::eventRows(c, e.key, order, error);
    if (!rows)
        return std::nullopt;
    if (o.aggPunteggi && !rows->isEmpty()) {
        // The table is read once per list.
        const auto table = ResultRows::pointsTable(c, error);
        if (!table)
            return std::nullopt;
        Placings::calcolaPiazzamenti(*rows, *table, relay, o.salvamento, o.cronometraggioManuale);
    }
    if (o.azzeraPunteggi)
        Placings::azzeraPunteggi(*rows);
    return rows;
}

// The split slot of a list per heat: the column as stored, when it holds anything.
QString rawSlot(const QVariant& split)
{
    const QString s = split.isNull() ? QString() : split.toString();
    return s.isEmpty() ? blanks(8) : fixed(s, 8);
}

// The slots take every second split (indexes 1, 3, 5, …), except at key "50", which takes the
// first. "80" and "15" put the time first and the slots below it, four to a line; for "15" that
// makes 14 slots on lines of 4, 4, 4 and 2. The other keys type three slots then the time; "10"
// and "20" fill only the first slot.
void typeHeatDistancePart(Document& d, const ResultRow& row, const QString& campo, bool passaggi)
{
    const QString key = ResultLists::distanceKey(row.gara);
    std::array<QString, 14> slot;
    slot.fill(blanks(8));
    int filled = 0; // slots 1..filled from every second split
    if (key == QLatin1String("50")) {
        slot[0] = rawSlot(row.passaggio[0]);
    } else if (key == QLatin1String("10") || key == QLatin1String("20")) {
        filled = 1;
    } else if (key == QLatin1String("40")) {
        filled = 3;
    } else if (key == QLatin1String("80")) {
        filled = 7;
    } else if (key == QLatin1String("15")) {
        filled = 14;
    }
    for (int k = 0; k < filled; ++k)
        slot[k] = rawSlot(row.passaggio[2 * k + 1]);

    const bool columns = key == QLatin1String("50") || key == QLatin1String("10") || key == QLatin1String("20") ||
                         key == QLatin1String("40");
    const bool lines = key == QLatin1String("80") || key == QLatin1String("15");
    if (lines) {
        d.typeText(9, blanks(passaggi ? 26 : 8) + campo);
        if (!passaggi)
            return;
        d.typeParagraph();
        for (int from = 0; from < filled; from += 4) {
            d.typeText(9, blanks(62));
            QString s = slot[from];
            for (int k = from + 1; k < qMin(from + 4, filled); ++k)
                s += QLatin1Char(' ') + slot[k];
            d.typeText(7, s);
            d.typeParagraph();
        }
        return;
    }
    if (columns && passaggi)
        d.typeText(7,
             slot[0] + QLatin1Char(' ') + slot[1] + QLatin1Char(' ') + slot[2] +
                 blanks(key == QLatin1String("50") ? 3 : 4));
    else
        d.typeText(7, blanks(8));
    d.typeText(9, campo);
}

} // namespace

// Reads the open meet's timing type and date from the program's globals; it has to run before a
// list uses these options.
void ResultPrintOptions::fromOpenMeet()
{
    cronometraggioManuale = ResultRule::isManualTiming(tipoCronometraggio.toText());
    dataManifestazione = ::dataManifestazione.toText();
}

namespace ResultLists {

QString distanceKey(const QString& gara)
{
    return gara.mid(2, 2);
}

// An empty function removes the key, so rows of that distance get no distance part.
void setDistancePart(const QString& key, DistancePart part)
{
    if (part)
        distanceParts().insert(key, std::move(part));
    else
        distanceParts().remove(key);
}

void restoreInstalled()
{
    distanceParts() = SplitLines::distanceParts();
    relayPerEvent() = SplitLines::relayPerEvent();
    relayPerHeat() = SplitLines::relayPerHeat();
}

DistancePart distancePart(const QString& key)
{
    return distanceParts().value(key);
}

void setRelayLists(RelayList perEvent, RelayList perHeat)
{
    relayPerEvent() = std::move(perEvent);
    relayPerHeat() = std::move(perHeat);
}

// A timed row shows its compared time, formatted; any other row shows two blanks and its note.
QString campoTempo(const ResultRow& row, const ResultPrintOptions& o)
{
    return row.hasTime() ? formattaTempo(ResultRule::comparedTime(row.tempo, o.cronometraggioManuale))
                         : QStringLiteral("  ") + row.note;
}

// Rounds to hundredths, half to even: 3.125 becomes 312.5, then 312, then 3.12.
QString testoPunti(double punteggio)
{
    return QLatin1Char(' ') + Numbers::leadingBlankForm(Numbers::roundHalfEven(punteggio * 100) / 100);
}

// Zero or negative points are never printed.
void typePunti(Document& d, const ResultRow& row, const ResultPrintOptions& o)
{
    if (o.stampaPunteggi && row.punteggio > 0)
        d.typeText(7, testoPunti(row.punteggio));
}

bool stampaTempoSqual(const ResultRow& row)
{
    return ResultRule::isDisqualification(row.note) && !row.temposqual.isNull();
}

QString descrizioneGara(const ResultEvent& e)
{
    QString t = titoloGara(e.key.gara, e.key.sesso, e.key.categoria, e.key.anno);
    if (!e.key.livello.isEmpty())
        t += QStringLiteral(" - ") + e.key.livello;
    return t;
}

void typeEventHeading(Document& d, const ResultEvent& e, const ResultPrintOptions& o)
{
    const QString title = descrizioneGara(e);
    d.setFontName(kFont);
    d.setFontSize(9);
    d.typeText(blanks(14));
    d.toggleBold();
    d.setUnderline(true);
    d.typeText(title);
    d.setUnderline(false);
    d.toggleBold();
    if (o.ordinamentoKTL) {
        QString date;
        if (!e.dataGara.isNull())
            date = e.dataGara.toString();
        else
            date = o.dataManifestazione.left(6) + QStringLiteral("20") + o.dataManifestazione.mid(6, 2);
        // A title longer than the column gets the date right after it.
        d.typeText(blanks(65 - int(title.size())));
        d.typeText(7, QLatin1Char('(') + date + QLatin1Char(')'));
        d.setFontSize(9);
    }
    d.typeParagraph();
}

// On failure, descrizione holds the event that was being typed.
bool stampaRisultatiGara(Document& d, Connection& c, Recordset& programme, bool stampaCompleta, bool stampaPerBatterie,
                         const ResultPrintOptions& o, QString* descrizione, QString* error)
{
    // A whole programme is written in one go, each event standing or falling on its own
    // within it: one commit to the disk instead of one per event.
    std::optional<Transaction> whole;
    if (stampaCompleta)
        whole.emplace(c);
    // Commits the whole-programme transaction when there is one. A commit failure is reported only
    // when the events went well, so an event's own error is not overwritten.
    auto finish = [&](bool ok) {
        if (whole && !whole->commit() && ok)
            return fail(error, c.lastError());
        return ok;
    };
    bool first = true;
    while (programme.hasCurrent()) {
        const ResultEvent e = ResultEvent::fromRow(programme);
        if (descrizione)
            *descrizione = descrizioneGara(e);
        if (o.ordinamentoKTL && !first)
            d.insertPageBreak();
        first = false;
        typeEventHeading(d, e, o);

        // The event's writes stand or fall together; the typing inside never yields.
        Transaction t(c);
        const bool relay = e.key.isRelay();
        bool ok;
        if (stampaPerBatterie) {
            const QString word =
                e.tipoGara == QLatin1String("S ") ? QStringLiteral("SERIE") : QStringLiteral("BATTERIE");
            ok = relay ? stampaOrdineArrivoBatterieStaf(d, c, e, word, o, error)
                       : stampaOrdineArrivoBatterie(d, c, e, word, o, error);
        } else {
            ok = relay ? stampaOrdineArrivoStaf(d, c, e, o, error) : stampaOrdineArrivo(d, c, e, o, error);
        }
        if (!ok) {
            t.rollback();
            // Events already committed stay written: finish still commits the outer transaction.
            return finish(false);
        }
        if (!t.commit()) {
            // The message is taken before the rollback and the outer commit, which may replace it.
            const QString reason = c.lastError();
            t.rollback();
            finish(false);
            return fail(error, reason);
        }
        d.typeParagraph();
        d.typeParagraph();
        d.typeParagraph();
        // A single event ends here; the recordset is left on that event.
        if (!stampaCompleta)
            break;
        programme.moveNext();
    }
    return finish(true);
}

bool stampaOrdineArrivo(Document& d, Connection& c, const ResultEvent& e, const ResultPrintOptions& o, QString* error)
{
    // A final reads its rows in a different order from other events.
    auto rows = placedRows(c, e, e.isFinal() ? ResultOrder::IndividualFinal : ResultOrder::Individual, false, o, error);
    if (!rows)
        return false;

    if (!rows->isEmpty() && o.passaggi)
        typeSplitHeading(d, distanceKey(rows->first().gara));
    d.typeParagraph();

    int n = 1;
    QString previous = kNoPrevious;
    for (const ResultRow& row : *rows) {
        IndividualLine line{row, o, campoTempo(row, o), fixed(row.societa, 28), {}};
        const QString placing = line.campoTempo != previous && row.hasTime() ? testoPiazzamento(n) : blanks(5);
        previous = line.campoTempo;

        d.typeText(9, placing);
        d.typeText(fixed(row.cognome + QLatin1Char(' ') + row.nome, 23) + QLatin1Char(' '));
        d.typeText(7, yearText(row.anno, 4, false));
        // Long distances leave the club to their distance part.
        if (!lungaDistanza(row.gara))
            d.typeText(8, QLatin1Char(' ') + line.campoSocieta);
        line.slot.fill(blanks(8));
        const auto part = distanceParts().constFind(distanceKey(row.gara));
        // A distance with no part function prints nothing between the year and the row end.
        if (part != distanceParts().constEnd())
            (*part)(d, line);
        typeRowEnd(d, row, o);
        ++n;
    }
    return store(c, *rows, error);
}

bool stampaOrdineArrivoStaf(Document& d, Connection& c, const ResultEvent& e, const ResultPrintOptions& o,
                            QString* error)
{
    auto rows = placedRows(c, e, ResultOrder::Relay, true, o, error);
    if (!rows)
        return false;
    // With no relay function installed nothing is typed, but the rows are still stored.
    if (relayPerEvent() && !relayPerEvent()(d, c, e, *rows, o, QString(), error))
        return false;
    return store(c, *rows, error);
}

// These rows are neither placed nor scored here: they are typed and stored as read.
bool stampaOrdineArrivoBatterie(Document& d, Connection& c, const ResultEvent& e, const QString& heatWord,
                                const ResultPrintOptions& o, QString* error)
{
    d.typeParagraph();
    auto rows = ResultRows::eventRows(c, e.key, ResultOrder::IndividualHeats, error);
    if (!rows)
        return false;

    int n = 1;
    QString previous = kNoPrevious;
    // Starts from a value no earlier row set, so the first row opens a heading unless its heat
    // number equals it.
    int heat = 999;
    for (const ResultRow& row : *rows) {
        const QString campo = campoTempo(row, o);
        const bool firstOfHeat = row.batteria != heat;
        if (firstOfHeat) {
            if (row.batteria > 1)
                d.typeParagraph();
            d.typeText(9, blanks(14));
            d.setUnderline(true);
            // In a final, heat 1 is "Finale A" and heat 2 "Finale B"; any other heat gets an
            // underlined heading with no text.
            if (e.isFinal()) {
                if (row.batteria == 1)
                    d.typeText(QStringLiteral("Finale A"));
                else if (row.batteria == 2)
                    d.typeText(QStringLiteral("Finale B"));
            } else {
                d.typeText(QString::number(row.batteria) + (heatWord == QLatin1String("SERIE")
                                                                ? QStringLiteral("° serie")
                                                                : QStringLiteral("° batteria")));
            }
            d.setUnderline(false);
            d.typeParagraph();
            d.typeParagraph();
            n = 1;
            previous = kNoPrevious;
        }
        // From 100 on the position takes a sixth character.
        const QString position =
            row.hasTime() && campo != previous
                ? (n < 10 ? QStringLiteral("  ") : QStringLiteral(" ")) + QString::number(n) + QStringLiteral(". ")
                : blanks(5);
        d.typeText(9, position);
        previous = campo;
        d.typeText(7, (firstOfHeat ? QStringLiteral("corsia") : blanks(6)) + Numbers::leadingBlankForm(row.corsia) +
                          QLatin1Char(' '));
        heat = row.batteria;
        d.typeText(9, fixed(row.cognome + QLatin1Char(' ') + row.nome, 23) + QLatin1Char(' '));
        d.typeText(7, yearText(row.anno, 5, true) + blanks(2));
        d.typeText(9, fixed(row.societa, 23) + QLatin1Char(' '));
        typeHeatDistancePart(d, row, campo, o.passaggi);
        d.typeParagraph();
        ++n;
    }
    return store(c, *rows, error);
}

bool stampaOrdineArrivoBatterieStaf(Document& d, Connection& c, const ResultEvent& e, const QString& heatWord,
                                    const ResultPrintOptions& o, QString* error)
{
    auto rows = ResultRows::eventRows(c, e.key, ResultOrder::RelayHeats, error);
    if (!rows)
        return false;
    if (relayPerHeat() && !relayPerHeat()(d, c, e, *rows, o, heatWord, error))
        return false;
    return store(c, *rows, error);
}

} // namespace ResultLists
