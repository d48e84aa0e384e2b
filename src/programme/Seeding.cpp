#include "programme/Seeding.h"

#include "entries/EntryQueries.h"
#include "platform/Database.h"
#include "platform/TextCase.h"
#include "shell/Events.h"
#include "shell/FirstRowJoins.h"
#include "shell/ResultRule.h"

#include <QSet>

#include <algorithm>

namespace {

const QString kNoTime = QStringLiteral("99.99.99");

struct Entry
{
    qint64 id = 0;
    QString time; // the order's time: an empty entry time counts as none
    QString gara;
    QString categoria;
    QString ora;
    QString cognome, nome, societa;
    QString codAtl;
    Place place;
    int progr = 0;
    Place stored;      // heat and lane as they stand
    int storedProgr = 0;
    bool result = false; // holds a time or a status
    bool kept = false;   // keeps its heat, lane and running number
};

// Ties by name follow the program's letter rule, as every list of names does.
int compareText(const QString& a, const QString& b)
{
    return TextCase::compare(a, b);
}

// Running order of the given entries by their places: series from the last (slowest) one, heats
// from the first; by lane within.
void sortByRunningOrder(QVector<int>& order, const QVector<Entry>& entries, QChar method)
{
    const bool seriesDown = method == u'S';
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Place& x = entries[a].place;
        const Place& y = entries[b].place;
        if (x.heat != y.heat)
            return seriesDown ? x.heat > y.heat : x.heat < y.heat;
        return x.lane < y.lane;
    });
}

} // namespace

QString dataGaraDaManifestazione(const QString& meetDate)
{
    return meetDate.left(6) + QStringLiteral("20") + meetDate.mid(6);
}

int corsiaPerPosizione(int lanes, int position)
{
    static const int five[] = {3, 4, 2, 5, 1};
    static const int six[] = {3, 4, 2, 5, 1, 6};
    static const int eight[] = {4, 5, 3, 6, 2, 7, 1, 8};
    static const int ten[] = {5, 6, 4, 7, 3, 8, 2, 9, 1, 10};
    const int i = position - 1;
    if (lanes == 5 && i < 5)
        return five[i];
    if (lanes == 6 && i < 6)
        return six[i];
    if (lanes == 8 && i < 8)
        return eight[i];
    if (i >= 0 && i < 10)
        return ten[i];
    return position;
}

QVector<Place> piazzaSerie(int n, int lanes, bool finale)
{
    QVector<Place> out(n);
    int s = 1, k = 1;
    for (int i = 0; i < n; ++i) {
        out[i] = {s, corsiaPerPosizione(lanes, k)};
        if (++k > lanes) {
            k = 1;
            ++s;
        }
    }
    // A last series of one or two swimmers takes the slowest of the series before it, so no
    // series swims with fewer than three; a final keeps its series as they are.
    if (!finale && (k == 2 || k == 3) && n > lanes) {
        for (int j = 0; j < 3; ++j)
            out[n - 3 + j] = {s, corsiaPerPosizione(lanes, j + 1)};
    }
    return out;
}

QVector<Place> piazzaBatterie(int n, int lanes, int rotation)
{
    QVector<Place> out(n);
    if (n == 0 || lanes <= 0)
        return out;
    const int heats = (n + lanes - 1) / lanes;
    const int c = std::max(1, rotation);
    const int k = std::min(heats, c);
    const qint64 rotating = qint64(c) * lanes;
    for (int r = 0; r < n; ++r) {
        if (r < rotating) {
            out[r] = {heats - r % k, corsiaPerPosizione(lanes, r / k + 1)};
        } else {
            const int rest = int(r - rotating);
            out[r] = {heats - k - rest / lanes, corsiaPerPosizione(lanes, rest % lanes + 1)};
        }
    }
    return out;
}

QString queryIscrizioniGara()
{
    // The first athlete and club row of each code: a code held twice never counts an entry twice.
    // The entry time by its column's rule: one stored as a number seeds as an entry with no time.
    return QStringLiteral("SELECT Iscrizioni.ID, ") + EntryQueries::storedEntryTime() +
           QStringLiteral(" AS TempoIscrizione, Iscrizioni.Gara, Iscrizioni.CategoriaGara, "
                          "Iscrizioni.OraGara, Atleti.Cognome, Atleti.Nome, Societa.Societa, Iscrizioni.Batteria, "
                          "Iscrizioni.Corsia, Iscrizioni.Progr, Iscrizioni.TempoConseguito, Iscrizioni.Note, "
                          "Iscrizioni.CodAtl FROM Iscrizioni") +
           FirstRowJoins::atleta(QStringLiteral("Iscrizioni")) + FirstRowJoins::societa(QStringLiteral("Iscrizioni")) +
           QStringLiteral(" WHERE Iscrizioni.Gara = ? COLLATE NOCASE AND Iscrizioni.SessoGara = ? COLLATE NOCASE "
                          "AND Iscrizioni.CategoriaGara = ? COLLATE NOCASE AND Iscrizioni.AnnoGara = ? COLLATE NOCASE "
                          "AND Iscrizioni.LivelloGara = ? COLLATE NOCASE");
}

QString nomeEventoSeeding(const EventKey& key)
{
    QStringList parts;
    for (const QString& p : {key.gara, key.sesso, key.categoria, key.anno, key.livello})
        if (!p.trimmed().isEmpty())
            parts.append(p.trimmed());
    return parts.join(u' ');
}

bool seedsEvent(const SeedingEvent& event)
{
    const QChar method = event.tipo.isEmpty() ? QChar() : event.tipo.at(0);
    return event.heats > 0 && (method == u'E' || method == u'S' || method == u'B');
}

QString keptResultsLine(const EventKey& key, int results)
{
    return nomeEventoSeeding(key) +
           (results == 1 ? QStringLiteral(": 1 atleta ha già un risultato e resta nella batteria e corsia nuotate; "
                                          "le altre iscrizioni sono ricalcolate")
                         : QStringLiteral(": %1 atleti hanno già un risultato e restano nella batteria e corsia "
                                          "nuotate; le altre iscrizioni sono ricalcolate")
                               .arg(results));
}

QString unplacedLine(const EventKey& key, const QStringList& names)
{
    return nomeEventoSeeding(key) + QStringLiteral(": nessuna serie ancora da nuotare ha una corsia libera per ") +
           names.join(QStringLiteral(", ")) + QStringLiteral(" (batteria 0)");
}

namespace {

// Places the entries not kept (`others`, fastest first) over the heats not yet swum, around the
// kept heats; the ones no free lane takes are left at heat 0 and named.
void seedAroundKeptHeats(QVector<Entry>& entries, const QVector<int>& others, QChar method, bool finals,
                         const SeedingOptions& options, bool relay, SeedingOutcome& out)
{
    QSet<int> keptHeats;
    int topKept = 0, topStored = 0;
    for (const Entry& e : entries) {
        topStored = std::max(topStored, e.stored.heat);
        if (e.kept && e.stored.heat > 0) {
            keptHeats.insert(e.stored.heat);
            topKept = std::max(topKept, e.stored.heat);
        }
    }
    const int lanes = std::max(1, options.lanes);
    const int m = int(others.size());
    // Heats free to seed, in number order: those not swum up to the highest that stands; "B " adds
    // heats above the last, which swim after every swum one; "S " adds none, its series swimming
    // from the highest number down.
    // With no heat swum yet (results stored at heat 0 only) any heat swims after the swum ones.
    QVector<int> free;
    const int top = std::max(topKept, topStored);
    for (int h = 1; h <= top; ++h)
        if (!keptHeats.contains(h))
            free.append(h);
    if (method == u'B' || keptHeats.isEmpty())
        for (int h = top + 1; qint64(free.size()) * lanes < m; ++h)
            free.append(h);

    // More entries than free lanes (series only): an entry without a heat yet stays out before one
    // already called in a heat still to swim, the slowest first.
    QVector<int> placed = others;
    const int capacity = int(std::min<qint64>(qint64(free.size()) * lanes, m));
    if (capacity < m) {
        QVector<int> outOrder;
        for (int i = m - 1; i >= 0; --i)
            if (entries[others[i]].stored.heat <= 0)
                outOrder.append(others[i]);
        for (int i = m - 1; i >= 0; --i)
            if (entries[others[i]].stored.heat > 0)
                outOrder.append(others[i]);
        const QSet<int> left(outOrder.begin(), outOrder.begin() + (m - capacity));
        placed.clear();
        for (int i : others) {
            if (left.contains(i)) {
                entries[i].place = {0, 0};
                entries[i].progr = 0;
            } else {
                placed.append(i);
            }
        }
        for (int i : others)
            if (left.contains(i)) {
                const Entry& e = entries[i];
                // An entry whose athlete is not in the registry is named by its code.
                const QString name = relay ? e.societa.trimmed() : (e.cognome + u' ' + e.nome).trimmed();
                out.unplaced.append(name.isEmpty() ? e.codAtl : name);
            }
    }

    const int n = int(placed.size());
    const QVector<Place> places =
        method == u'S' ? piazzaSerie(n, lanes, finals) : piazzaBatterie(n, lanes, options.rotation);
    for (int i = 0; i < n; ++i) {
        const Place& p = places[i];
        entries[placed[i]].place = {p.heat > 0 && p.heat <= free.size() ? free[p.heat - 1] : 0, p.lane};
    }

    // Running order among the seeded entries as the type gives it; they take, in that order, the
    // running numbers no kept entry holds.
    QVector<int> order = placed;
    sortByRunningOrder(order, entries, method);
    QSet<int> held;
    for (const Entry& e : entries)
        if (e.kept)
            held.insert(e.storedProgr);
    int next = 1;
    for (int i : order) {
        while (held.contains(next))
            ++next;
        entries[i].progr = next++;
    }
}

} // namespace

SeedingOutcome calcolaBatterie(Connection& c, const SeedingEvent& event, const SeedingOptions& options)
{
    SeedingOutcome out;
    if (!seedsEvent(event))
        return out;
    QChar method = event.tipo.at(0);
    // An individual final's heat 1 is "Finale A", whose swimmers are placed before heat 2's: its
    // fastest swimmers swim there, the next in heat 2, whatever type the row was given; heats in
    // rotation would put the fastest in the last heat and publish him below slower swimmers.
    const bool finals = TextCase::compareAsIndex(event.key.livello, u"Finali") == 0;
    if (method == u'B' && finals && !event.key.isRelay())
        method = u'S';

    Recordset rows(QString(), &c);
    const EventKey& key = event.key;
    if (!rows.open(queryIscrizioniGara(), {key.gara, key.sesso, key.categoria, key.anno, key.livello})) {
        out.error = rows.lastError();
        return out;
    }
    QVector<Entry> entries;
    entries.reserve(rows.recordCount());
    for (int i = 0; i < rows.recordCount(); ++i) {
        Entry e;
        e.id = rows.valueAt(i, 0).toLongLong();
        e.time = rows.valueAt(i, 1).toString();
        if (e.time.isEmpty())
            e.time = kNoTime;
        e.gara = rows.valueAt(i, 2).toString();
        e.categoria = rows.valueAt(i, 3).toString();
        e.ora = rows.valueAt(i, 4).toString();
        e.cognome = rows.valueAt(i, 5).toString();
        e.nome = rows.valueAt(i, 6).toString();
        e.societa = rows.valueAt(i, 7).toString();
        e.stored = {rows.valueAt(i, 8).toInt(), rows.valueAt(i, 9).toInt()};
        e.storedProgr = rows.valueAt(i, 10).toInt();
        e.result = ResultRule::hasResult(rows.valueAt(i, 11), rows.valueAt(i, 12));
        e.codAtl = rows.valueAt(i, 13).toString();
        entries.append(e);
    }
    if (entries.isEmpty())
        return out;

    // Entry time (slowest first only for "E2"), then the names, then the order of entry.
    const bool descending = event.tipo == QLatin1String("E2");
    const bool relay = key.isRelay();
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (const int t = a.time.compare(b.time); t != 0)
            return descending ? t > 0 : t < 0;
        if (relay) {
            if (const int s = compareText(a.societa, b.societa); s != 0)
                return s < 0;
        } else {
            if (const int s = compareText(a.cognome, b.cognome); s != 0)
                return s < 0;
            if (const int s = compareText(a.nome, b.nome); s != 0)
                return s < 0;
        }
        return a.id < b.id;
    });

    const int n = int(entries.size());
    const bool list = method == u'E';
    // A swum heat stands as it was swum, its entries without a result too (a missed pad waits for
    // its typed time there); a list has no heats, so only the entries with a result stay.
    QSet<int> swumHeats;
    for (const Entry& e : entries)
        if (e.result && e.stored.heat > 0)
            swumHeats.insert(e.stored.heat);
    QVector<int> others;
    for (int i = 0; i < n; ++i) {
        Entry& e = entries[i];
        e.kept = e.result || (!list && e.stored.heat > 0 && swumHeats.contains(e.stored.heat));
        if (e.kept) {
            e.place = e.stored;
            e.progr = e.storedProgr;
            if (e.result)
                ++out.results;
        } else {
            others.append(i);
        }
    }
    const bool anyKept = others.size() < n;

    if (list) {
        int first = 1;
        for (const Entry& e : entries)
            if (e.kept)
                first = std::max(first, e.storedProgr + 1);
        for (int i = 0; i < int(others.size()); ++i)
            entries[others[i]].progr = first + i;
    } else if (anyKept) {
        seedAroundKeptHeats(entries, others, method, finals, options, relay, out);
    } else {
        const QVector<Place> places =
            method == u'S' ? piazzaSerie(n, options.lanes, finals) : piazzaBatterie(n, options.lanes, options.rotation);
        for (int i = 0; i < n; ++i)
            entries[i].place = places[i];
        // Running order: series from the last (slowest) one, heats from the first; by lane within.
        QVector<int> order(n);
        for (int i = 0; i < n; ++i)
            order[i] = i;
        sortByRunningOrder(order, entries, method);
        for (int i = 0; i < n; ++i)
            entries[order[i]].progr = i + 1;
    }

    QString data = event.data;
    if (data.isEmpty()) {
        data = dataGaraDaManifestazione(options.meetDate);
        out.dataDefault = data;
    }
    const QString listForm = QStringLiteral("  ");
    const QString sql = list ? QStringLiteral("UPDATE Iscrizioni SET Batteria = ?, Corsia = ?, BatteriaForm = ?, "
                                              "CorsiaForm = ?, Progr = ?, DataGara = ?, OraGara = ?, CodGaraKTL = ?, "
                                              "CategoriaGara = ? WHERE ID = ?")
                             : QStringLiteral("UPDATE Iscrizioni SET Batteria = ?, Corsia = ?, BatteriaForm = ?, "
                                              "CorsiaForm = ?, Progr = ?, DataGara = ?, OraGara = ?, CodGaraKTL = ? "
                                              "WHERE ID = ?");
    // A kept entry is given the event's date, time and number like every other, never a place.
    const QString keptSql = list ? QStringLiteral("UPDATE Iscrizioni SET DataGara = ?, OraGara = ?, CodGaraKTL = ?, "
                                                  "CategoriaGara = ? WHERE ID = ?")
                                 : QStringLiteral("UPDATE Iscrizioni SET DataGara = ?, OraGara = ?, CodGaraKTL = ? "
                                                  "WHERE ID = ?");
    for (const Entry& e : entries) {
        QString ora = event.ora.isEmpty() ? e.ora : event.ora;
        if (ora.size() == 4)
            ora.prepend(u'0');
        QVariantList params;
        if (!e.kept)
            params = {e.place.heat,
                      e.place.lane,
                      list ? listForm : EntryQueries::printedHeatOrLane(e.place.heat, relay),
                      list ? listForm : EntryQueries::printedHeatOrLane(e.place.lane, relay),
                      e.progr};
        params << data << (ora.isNull() ? QVariant() : QVariant(ora)) << numeroDaCodiceGara(e.gara);
        if (list)
            params.append(TextCase::properCaseAsIndex(e.categoria));
        params.append(e.id);
        if (c.execute(e.kept ? keptSql : sql, params) < 0) {
            out.error = c.lastError();
            return out;
        }
    }
    out.seeded = true;
    return out;
}
