#include "programme/Seeding.h"

#include "entries/EntryQueries.h"
#include "platform/Database.h"
#include "platform/TextCase.h"
#include "shell/Events.h"
#include "shell/FirstRowJoins.h"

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
    Place place;
    int progr = 0;
};

// Ties by name follow the program's letter rule, as every list of names does.
int compareText(const QString& a, const QString& b)
{
    return TextCase::compare(a, b);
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
                          "Iscrizioni.OraGara, Atleti.Cognome, Atleti.Nome, Societa.Societa FROM Iscrizioni") +
           FirstRowJoins::atleta(QStringLiteral("Iscrizioni")) + FirstRowJoins::societa(QStringLiteral("Iscrizioni")) +
           QStringLiteral(" WHERE Iscrizioni.Gara = ? COLLATE NOCASE AND Iscrizioni.SessoGara = ? COLLATE NOCASE "
                          "AND Iscrizioni.CategoriaGara = ? COLLATE NOCASE AND Iscrizioni.AnnoGara = ? COLLATE NOCASE "
                          "AND Iscrizioni.LivelloGara = ? COLLATE NOCASE");
}

SeedingOutcome calcolaBatterie(Connection& c, const SeedingEvent& event, const SeedingOptions& options)
{
    SeedingOutcome out;
    if (event.heats <= 0)
        return out;
    QChar method = event.tipo.isEmpty() ? QChar() : event.tipo.at(0);
    if (method != u'E' && method != u'S' && method != u'B')
        return out;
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
    if (!list) {
        const QVector<Place> places =
            method == u'S' ? piazzaSerie(n, options.lanes, finals) : piazzaBatterie(n, options.lanes, options.rotation);
        for (int i = 0; i < n; ++i)
            entries[i].place = places[i];
        // Running order: series from the last (slowest) one, heats from the first; by lane within.
        QVector<int> order(n);
        for (int i = 0; i < n; ++i)
            order[i] = i;
        const bool seriesDown = method == u'S';
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const Place& x = entries[a].place;
            const Place& y = entries[b].place;
            if (x.heat != y.heat)
                return seriesDown ? x.heat > y.heat : x.heat < y.heat;
            return x.lane < y.lane;
        });
        for (int i = 0; i < n; ++i)
            entries[order[i]].progr = i + 1;
    } else {
        for (int i = 0; i < n; ++i)
            entries[i].progr = i + 1;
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
    for (const Entry& e : entries) {
        QString ora = event.ora.isEmpty() ? e.ora : event.ora;
        if (ora.size() == 4)
            ora.prepend(u'0');
        QVariantList params{e.place.heat,
                            e.place.lane,
                            list ? listForm : EntryQueries::printedHeatOrLane(e.place.heat, relay),
                            list ? listForm : EntryQueries::printedHeatOrLane(e.place.lane, relay),
                            e.progr,
                            data,
                            ora.isNull() ? QVariant() : QVariant(ora),
                            numeroDaCodiceGara(e.gara)};
        if (list)
            params.append(TextCase::properCaseAsIndex(e.categoria));
        params.append(e.id);
        if (c.execute(sql, params) < 0) {
            out.error = c.lastError();
            return out;
        }
    }
    out.seeded = true;
    return out;
}
