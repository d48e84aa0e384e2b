/*
 * Runs the per-event queries behind the start lists. Every query takes an EventKey and restricts
 * entries through eventCondition, whose placeholders keyParams binds in a fixed order.
 * fillMissingTimes stores a placeholder time for entries without one, and entries() reads the
 * printed columns in the caller's order. The other functions report the entries with a time stored
 * as no text, the last entrant's time and the number of seeded heats, and look up one relay
 * swimmer. programmeList hands back the query of the programme list as it is shown.
 */
#include "startlists/StartListQueries.h"

#include "entries/EntryQueries.h"
#include "platform/Database.h"
#include "programme/Seeding.h"
#include "shell/FirstRowJoins.h"
#include "shell/deOrvex.h"

#include <optional>

namespace {

QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

namespace StartListQueries {

namespace {

// Selects the entries the seeding takes for the event (bind keyParams()).
QString eventCondition()
{
    // Reduces the seeding query to its entry IDs. Its placeholders are the ones keyParams binds,
    // so the list passed with this condition must be exactly keyParams(key).
    return QStringLiteral("Iscrizioni.ID IN (SELECT ID FROM (") + queryIscrizioniGara() + QStringLiteral("))");
}

// The athlete and club of each entry, from the first row of each code: an entry is listed once.
QString firstRows()
{
    return FirstRowJoins::atleta(QStringLiteral("Iscrizioni")) + FirstRowJoins::societa(QStringLiteral("Iscrizioni"));
}

QVariantList keyParams(const EventKey& k)
{
    // The order must match the placeholders of queryIscrizioniGara: event, sex, category, year,
    // level.
    return {k.gara, k.sesso, k.categoria, k.anno, k.livello};
}

} // namespace

EventKey keyAt(const Recordset& rs, int row)
{
    auto text = [&](const char* f) { return textOf(rs.valueAt(row, QString::fromLatin1(f))); };
    return {text("Gara"), text("SessoGara"), text("CategoriaGara"), text("AnnoGara"), text("LivelloGara")};
}

bool fillMissingTimes(Connection& c, const EventKey& key, bool withHeatOnly, QString* error)
{
    // A meet that can only be read is printed all the same: entries() shows "99.99.99" for a
    // missing time, as stored here on any other meet.
    if (c.isReadOnly())
        return true;
    Transaction t(c);
    // Only entries whose time is null or empty are overwritten. With withHeatOnly set, only
    // entries already placed in a heat (Batteria > 0) are touched.
    const QString sql = QStringLiteral("UPDATE Iscrizioni SET TempoIscrizione = '99.99.99' WHERE ") + eventCondition() +
                        QStringLiteral(" AND IFNULL(TempoIscrizione, '') = ''") +
                        (withHeatOnly ? QStringLiteral(" AND Batteria > 0") : QString());
    // A failed commit is reported in the same way as a failed UPDATE.
    if (c.execute(sql, keyParams(key)) < 0 || !t.commit()) {
        if (error)
            *error = c.lastError();
        return false;
    }
    return true;
}

std::optional<QVector<StartEntry>> entries(Connection& c, const EventKey& key, bool withHeatOnly,
                                           const QString& orderBy, QString* error)
{
    // Only the columns the lists print: a whole programme reads thousands of rows. A missing
    // entry time reads (and so sorts) as the "99.99.99" that fillMissingTimes stores for it; so does
    // one stored as no text, which is no time (EntryQueries::storedEntryTime) and is left as stored.
    const QString sql =
        QStringLiteral("SELECT Iscrizioni.ID, Atleti.ID, Atleti.Cognome, Atleti.Nome, Atleti.Anno, Societa.Societa,"
                       " CASE WHEN IFNULL(") + EntryQueries::storedEntryTime() + QStringLiteral(", '') = '' THEN '99.99.99'"
                       " ELSE Iscrizioni.TempoIscrizione END AS TempoIscrizione,"
                       " Iscrizioni.Batteria, Iscrizioni.Corsia, Iscrizioni.Progr,"
                       " Iscrizioni.LivelloGara, Iscrizioni.CodAtl, Iscrizioni.CodAtl1, Iscrizioni.CodAtl2,"
                       " Iscrizioni.CodAtl3"
                       " FROM Iscrizioni") +
        firstRows() + QStringLiteral(" WHERE ") + eventCondition() +
        (withHeatOnly ? QStringLiteral(" AND Iscrizioni.Batteria > 0 ") : QString()) + orderBy;
    QVector<StartEntry> out;
    // Columns are read by position, so their order here must follow the SELECT list. A null
    // Atleti.ID means the athlete join found no row. Returning true keeps the rows coming.
    const bool ok = c.query(sql, keyParams(key), [&out](const QueryRow& row) {
        auto text = [&row](int col) { return textOf(row.value(col)); };
        StartEntry e;
        e.id = row.integer(0);
        e.athleteFound = !row.isNull(1);
        e.cognome = text(2);
        e.nome = text(3);
        e.anno = int(row.integer(4));
        e.societa = text(5);
        e.tempoIscrizione = text(6);
        e.batteria = int(row.integer(7));
        e.corsia = int(row.integer(8));
        e.progr = int(row.integer(9));
        e.livelloGara = text(10);
        for (int i = 0; i < 4; ++i)
            e.codAtl[i] = text(11 + i);
        out.append(e);
        return true;
    });
    if (!ok) {
        if (error)
            *error = c.lastError();
        return std::nullopt;
    }
    return out;
}

std::optional<QStringList> timesNotText(Connection& c, const EventKey& key, QString* error)
{
    bool ok = true;
    QStringList named = EntryQueries::entriesWithTimeNotText(c, eventCondition(), keyParams(key), &ok);
    if (!ok) {
        if (error)
            *error = c.lastError();
        return std::nullopt;
    }
    return named;
}

std::optional<QString> lastEntryTime(Connection& c, const EventKey& key, QString* error)
{
    // The running order reversed, so the last entrant is the first row.
    QString out;
    const bool ok = c.query(
        QStringLiteral("SELECT ") + EntryQueries::storedEntryTime() + QStringLiteral(" AS TempoIscrizione FROM Iscrizioni") +
            firstRows() + QStringLiteral(" WHERE ") + eventCondition() +
            QStringLiteral(" ORDER BY Iscrizioni.Progr DESC, TempoIscrizione DESC, Atleti.Cognome DESC, "
                           "Atleti.Nome DESC LIMIT 1"),
        keyParams(key), [&out](const QueryRow& row) {
            out = textOf(row.value(0));
            // Returning false stops after the first row. No matching entry leaves the result
            // empty, the same as an empty stored time.
            return false;
        });
    if (!ok) {
        if (error)
            *error = c.lastError();
        return std::nullopt;
    }
    return out;
}

std::optional<int> heatsSeeded(Connection& c, const EventKey& key, QString* error)
{
    const QVariant n = c.scalar(QStringLiteral("SELECT COUNT(DISTINCT Batteria) FROM Iscrizioni WHERE ") +
                                    eventCondition() + QStringLiteral(" AND Batteria > 0"),
                                keyParams(key));
    // A null result is taken as a failure. An event with no entry placed in a heat counts 0.
    if (n.isNull()) {
        if (error)
            *error = c.lastError();
        return std::nullopt;
    }
    return n.toInt();
}

LegSwimmer legSwimmer(Connection& c, const QString& codAtl)
{
    LegSwimmer s;
    // Takes the row with the lowest ID for the code. When no row matches, or the query fails,
    // `found` stays false, with no error returned.
    c.query(QStringLiteral("SELECT CodAtl, Cognome, Nome, Anno FROM Atleti WHERE CodAtl = ? ORDER BY ID LIMIT 1"),
            {codAtl}, [&s](const QueryRow& row) {
                s.found = true;
                s.codAtl = textOf(row.value(0));
                s.nome = textOf(row.value(1)) + QLatin1Char(' ') + textOf(row.value(2));
                s.anno = row.value(3).toInt();
                return false;
            });
    return s;
}

void programmeList(QString* sql, QVariantList* params)
{
    const Recordset& shown = deOrvex::rs(QStringLiteral("rsProgrammaGare"));
    *sql = shown.source();
    *params = shown.sourceParams();
    // When the shown list has no source of its own, the stored ProgrammaGare command is used. The
    // parameters are cleared because they belonged to the shown source.
    if (sql->isEmpty()) {
        *sql = deOrvex::command(QStringLiteral("ProgrammaGare")).text;
        params->clear();
    }
}

} // namespace StartListQueries
