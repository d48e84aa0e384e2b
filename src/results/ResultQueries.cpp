/*
 * Reads and writes the Iscrizioni table for the result windows. It builds the event-key filter and
 * the list queries, whose athlete and club columns come from subselects on the lowest-ID matching
 * row. It maps grid columns to sort orders and event codes to split counts. Individual and relay
 * saves each run in one transaction. An individual save first adds a missing club and athlete,
 * finds or inserts the entry, checks the athlete's sex and writes every column against the row as
 * shown. Each failed step returns through failed(), which copies the connection's last error into
 * the outcome.
 */
#include "results/ResultQueries.h"

#include "entries/EntryKey.h"
#include "entries/EntryQueries.h"
#include "platform/Database.h"
#include "platform/ShownRow.h"
#include "registry/AthleteQueries.h"
#include "registry/ClubQueries.h"
#include "shell/SwimTimes.h"

namespace ResultQueries {

namespace {

// Stored in place of an empty result time or entry time, in both individual and relay saves.
const QString kNoTime = QStringLiteral("99.99.99");

// A save that failed, with the connection's reason.
SaveOutcome failed(Connection& c, SaveOutcome out)
{
    out.ok = false;
    out.error = c.lastError();
    if (out.error.isEmpty())
        out.error = QStringLiteral("errore sconosciuto");
    return out;
}

// A new empty entry row of the kind ('A' individual, 'S' relay); its ID, 0 when it failed.
qint64 insertEntry(Connection& c, const QString& flag)
{
    // last_insert_rowid() gives the ID of the row just inserted on this connection, so this query
    // must follow the INSERT on the same connection.
    if (c.execute(QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta) VALUES (?)"), {flag}) < 0)
        return 0;
    return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// Writes the columns into the entry against the row as the window showed it (`shown`; empty for a
// row added or found in this same transaction); false, with the outcome's word, when the
// database refuses, the entry is gone or a column to write was changed since it was shown.
bool updateEntry(Connection& c, qint64 id, const QStringList& columns, const QVariantList& values,
                 const QVariantMap& shown, bool relay, const QString& rowName, SaveOutcome& out)
{
    const ShownSave saved = ShownRow::save(c, QStringLiteral("Iscrizioni"), id, columns, values, shown,
                                           EntryQueries::derivedColumns(relay));
    // The refusal text names the row and is set as the connection's error, which failed() then
    // copies into the outcome.
    if (saved.refused()) {
        out.refused = true;
        c.setError(saved.refusal(rowName));
    }
    return saved.written();
}

} // namespace

// The event key filter and its values: an empty value matches an empty or missing column; letter
// case is ignored, as the programme counts its events. A value is compared in the form the
// event index holds, so the list reads only the event's rows.
QString eventFilter(const EventKey& k, QVariantList& params)
{
    // Parameters are appended in this column order, after any the caller already put in params, so
    // placeholders and values stay matched.
    const std::pair<const char*, const QString*> columns[] = {{"Gara", &k.gara},
                                                              {"SessoGara", &k.sesso},
                                                              {"CategoriaGara", &k.categoria},
                                                              {"AnnoGara", &k.anno},
                                                              {"LivelloGara", &k.livello}};
    QStringList parts;
    for (const auto& [column, value] : columns) {
        const QString c = QStringLiteral("Iscrizioni.") + QLatin1String(column);
        if (value->isEmpty()) {
            // For example, a key with gara "SL100" and every other field empty gives
            // "Iscrizioni.Gara = ? COLLATE NOCASE AND IFNULL(Iscrizioni.SessoGara, '') = '' AND
            // …", with params ["SL100"].
            parts.append(QStringLiteral("IFNULL(") + c + QStringLiteral(", '') = ''"));
        } else {
            parts.append(c + QStringLiteral(" = ? COLLATE NOCASE"));
            params.append(*value);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

// The text ends with "WHERE " so that callers append their own conditions.
QString individualEntriesSelect()
{
    // The athlete and club columns come from the first row with the code, so an athlete or a
    // club entered twice never lists an entry twice.
    return QStringLiteral(
        "SELECT Iscrizioni.*,"
        " (SELECT a.Cognome FROM Atleti a WHERE a.CodAtl = Iscrizioni.CodAtl ORDER BY a.ID LIMIT 1) AS Cognome,"
        " (SELECT a.Nome FROM Atleti a WHERE a.CodAtl = Iscrizioni.CodAtl ORDER BY a.ID LIMIT 1) AS nome,"
        " (SELECT a.Anno FROM Atleti a WHERE a.CodAtl = Iscrizioni.CodAtl ORDER BY a.ID LIMIT 1) AS anno,"
        " (SELECT a.Sesso FROM Atleti a WHERE a.CodAtl = Iscrizioni.CodAtl ORDER BY a.ID LIMIT 1) AS sesso,"
        " (SELECT s.Societa FROM Societa s WHERE s.CodSoc = Iscrizioni.CodSoc ORDER BY s.ID LIMIT 1) AS societa"
        " FROM Iscrizioni WHERE ");
}

bool openIndividualList(Recordset& rs, const EventKey& key, const QString& order)
{
    QVariantList params;
    // Iscrizioni.ID is added as the last sort key, so rows that tie on the chosen order still come
    // in a fixed order.
    const QString sql = individualEntriesSelect() + QStringLiteral("Iscrizioni.FlagStaffetta = 'A' AND ") +
                        eventFilter(key, params) + QStringLiteral(" ORDER BY ") + order +
                        QStringLiteral(", Iscrizioni.ID");
    return rs.open(sql, params);
}

// Only columns 0, 1, 5, 6 and 11 change the order. Any other column returns `current` unchanged.
QString orderForColumn(int column, const QString& current)
{
    switch (column) {
    case 0:
        return QStringLiteral("Iscrizioni.Codatl, Gara");
    case 1:
        return QStringLiteral("Cognome, Nome, Gara");
    case 5:
        return QStringLiteral("Societa, Cognome, Nome");
    case 6:
        return QStringLiteral("Gara, sessogara, categoriagara, livellogara, TempoConseguito, Cognome, Nome");
    case 11:
        return QStringLiteral("Gara, sessogara, categoriagara, livellogara, TempoConseguito, cognome, nome");
    default:
        return current;
    }
}

// Characters 3 to 5 of the event code select the count. For example, "SL100" gives "100" and 1
// split, and "SL1500" gives "150" and 29. "SL50" gives "50", which matches nothing and returns no
// count.
std::optional<int> splitCountForEvent(const QString& gara)
{
    const QString d = gara.mid(2, 3);
    if (d == QLatin1String("100"))
        return 1;
    if (d == QLatin1String("200"))
        return 3;
    if (d == QLatin1String("400"))
        return 7;
    if (d == QLatin1String("800"))
        return 15;
    if (d == QLatin1String("150"))
        return 29;
    return std::nullopt;
}

// Returns the lowest matching entry ID, 0 when there is none, or -1 when the query failed. The
// error is cleared first so that a null result is not misread as a failure left over from earlier.
qint64 entryOfAthlete(Connection& c, const EventKey& key, const QString& codAtl)
{
    // The athlete code goes first because "CodAtl = ?" comes before the filter's placeholders in
    // the query.
    QVariantList params{codAtl};
    const QString filter = eventFilter(key, params);
    c.setError(QString());
    const QVariant id =
        c.scalar(QStringLiteral("SELECT Iscrizioni.ID FROM Iscrizioni WHERE Iscrizioni.FlagStaffetta = 'A'"
                                " AND Iscrizioni.CodAtl = ? AND ") +
                     filter + QStringLiteral(" ORDER BY Iscrizioni.ID LIMIT 1"),
                 params);
    if (id.isNull())
        return c.lastError().isEmpty() ? 0 : -1;
    return id.toLongLong();
}

SaveOutcome saveIndividualResult(Connection& c, const ResultInput& in, qint64 rowId, const QVariantMap& shown)
{
    SaveOutcome out;
    const auto fail = [&out, &c]() { return failed(c, out); };
    // Every failure returns before commit, so a refused save never commits its partly done steps.
    Transaction t(c);
    if (!t.isActive())
        return fail();

    // A club is looked up only when a code was given. When ok is false the lookup itself failed,
    // which differs from the club not being found. A missing club is added under the typed name.
    if (!in.codSoc.isEmpty()) {
        bool ok = true;
        if (!ClubQueries::clubByCode(c, in.codSoc, &ok)) {
            if (!ok || ClubQueries::addClub(c, in.codSoc, in.societa) == 0)
                return fail();
            out.clubAdded = true;
        }
    }

    bool ok = true;
    // A missing athlete is added from the typed fields. A year that is not a number is stored as
    // null.
    if (!AthleteQueries::athleteByCode(c, in.codAtl, &ok)) {
        if (!ok)
            return fail();
        AthleteQueries::NewAthlete a;
        a.codAtl = in.codAtl;
        a.cognome = in.cognome;
        a.nome = in.nome;
        a.sesso = in.sesso;
        bool yearOk = false;
        const int year = in.anno.toInt(&yearOk);
        a.anno = yearOk ? QVariant(year) : QVariant();
        a.codSoc = in.codSoc;
        a.categoria = in.categoria;
        if (AthleteQueries::addAthlete(c, a) == 0)
            return fail();
        out.athleteAdded = true;
    }

    qint64 id = rowId;
    // A row found here is read in this transaction: nothing to compare it with.
    const QVariantMap against = id > 0 ? shown : QVariantMap();
    // With no row from the window, the athlete's existing entry in this event is searched for. If
    // the search finds none, id stays 0 and a new row is inserted further down.
    if (id <= 0) {
        id = entryOfAthlete(c, in.key, in.codAtl);
        if (id < 0)
            return fail();
    }
    // The key boxes are the list's filter, locked while a row is open: nothing of the key is the
    // operator's choice, so a stored entry keeps the key it is stored with.
    const std::optional<EventKey> key = EntryKey::keyToSave(c, id, in.key, {});
    // When no key can be determined, the save fails.
    if (!key)
        return fail();
    // The key does not move with an athlete put into a stored row: one of the other sex would be
    // ranked in this event (the row's own athlete, stored before, keeps his row).
    const bool sameAthlete =
        id > 0 && c.scalar(QStringLiteral("SELECT CodAtl FROM Iscrizioni WHERE ID = ?"), {id}).toString() == in.codAtl;
    if (const QString word = sameAthlete ? QString() : sexRefusal(in.cognome + QLatin1Char(' ') + in.nome, in.sesso, key->sesso);
        !word.isEmpty()) {
        c.setError(word);
        return fail();
    }
    // The row is inserted only after every check has passed, so a refused athlete leaves no empty
    // entry behind.
    if (id == 0) {
        id = insertEntry(c, QStringLiteral("A"));
        if (id == 0)
            return fail();
        out.entryAdded = true;
    }

    // These 17 columns pair with the values below by position. Any change must keep both lists in
    // the same order.
    const QStringList columns{QStringLiteral("CodAtl"),          QStringLiteral("Gara"),
                              QStringLiteral("TempoConseguito"), QStringLiteral("temposqual"),
                              QStringLiteral("TempoIscrizione"), QStringLiteral("Note"),
                              QStringLiteral("CodSoc"),          QStringLiteral("SessoGara"),
                              QStringLiteral("CategoriaGara"),   QStringLiteral("Categoria"),
                              QStringLiteral("AnnoGara"),        QStringLiteral("Batteria"),
                              QStringLiteral("Corsia"),          QStringLiteral("LivelloGara"),
                              QStringLiteral("BatteriaForm"),    QStringLiteral("CorsiaForm"),
                              QStringLiteral("FlagStaffetta")};
    QStringList sets = columns;
    QVariantList values{in.codAtl,
                        key->gara,
                        in.tempo.isEmpty() ? kNoTime : in.tempo,
                        in.tempoSqual,
                        in.tempoIscrizione.isEmpty() ? kNoTime : in.tempoIscrizione,
                        in.note,
                        in.codSoc,
                        key->sesso,
                        key->categoria,
                        in.categoria,
                        key->anno,
                        in.batteria,
                        in.corsia,
                        key->livello,
                        EntryQueries::printedHeatOrLane(in.batteria, false),
                        EntryQueries::printedHeatOrLane(in.corsia, false),
                        QStringLiteral("A")};
    // Passaggio1 to Passaggio29 take in.passaggi[0] to in.passaggi[28].
    for (int k = 0; k < 29; ++k) {
        sets.append(QStringLiteral("Passaggio%1").arg(k + 1));
        values.append(in.passaggi[size_t(k)]);
    }
    // The ID is set before the write, so a failed outcome still carries the row it was about.
    out.id = id;
    const QString chiRiga = QStringLiteral("l'iscrizione di ") + (in.cognome + u' ' + in.nome).trimmed();
    // A row inserted in this save is compared against an empty map, since the window never showed
    // it.
    if (!updateEntry(c, id, sets, values, out.entryAdded ? QVariantMap() : against, false, chiRiga, out))
        return fail();
    // A shared lane only produces a message. It does not stop the save.
    out.laneShared = laneSharedMessage(c, *key, in.batteria, in.corsia, id,
                                       rowName(QStringLiteral("A"), in.cognome, in.nome, QString(), QVariant()));
    if (!t.commit())
        return fail();
    out.ok = true;
    out.id = id;
    return out;
}

// A single update with no transaction of its own. The result tells only whether the statement ran.
bool writeResultTime(Connection& c, qint64 id, const QString& tempo)
{
    return c.execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = ? WHERE ID = ?"), {tempo, id}) >= 0;
}

// The first delete that fails stops the loop and the transaction is not committed. An empty list
// just commits.
bool deleteEntries(Connection& c, const QVector<qint64>& ids)
{
    Transaction t(c);
    if (!t.isActive())
        return false;
    for (qint64 id : ids)
        if (c.execute(QStringLiteral("DELETE FROM Iscrizioni WHERE ID = ?"), {id}) < 0)
            return false;
    return t.commit();
}

// Refuses only when the event's sex, trimmed and upper-cased, is M or F and the athlete's sex is
// set and different. For example, sesso " f" in an event "M" compares "F" with "M" and returns the
// message.
QString sexRefusal(const QString& nome, const QString& sesso, const QString& sessoGara)
{
    const QString evento = sessoGara.trimmed().toUpper();
    const QString atleta = sesso.trimmed().toUpper();
    if (evento != QLatin1String("M") && evento != QLatin1String("F"))
        return QString();
    if (atleta.isEmpty() || atleta == evento)
        return QString();
    return QStringLiteral("L'atleta ") + nome + QStringLiteral(" è di sesso ") + atleta +
           QStringLiteral(": non può stare in una gara di sesso ") + evento;
}

// Returns no athlete both when the code is unknown and when the sex check refuses. Only in the
// second case is `refusal` filled.
std::optional<AthleteQueries::Athlete> athleteForRow(Connection& c, const QString& codAtl, const QString& sessoGara,
                                                     QString* refusal, bool* ok)
{
    if (refusal)
        refusal->clear();
    auto a = AthleteQueries::athleteByCode(c, codAtl, ok);
    if (!a)
        return std::nullopt;
    const QString word = sexRefusal(a->cognome + QLatin1Char(' ') + a->nome, a->sesso, sessoGara);
    if (!word.isEmpty()) {
        if (refusal)
            *refusal = word;
        return std::nullopt;
    }
    return a;
}

// A relay row is named by its club plus its number, e.g. "Club A" and "2" give "Club A 2". An
// individual row is named by its trimmed name, or by the placeholder when the name is empty.
QString rowName(const QString& flagStaffetta, const QString& cognome, const QString& nome, const QString& societa,
                const QVariant& progrStaf)
{
    if (flagStaffetta == QLatin1String("S")) {
        const QString progr = progrStaf.toString().trimmed();
        return progr.isEmpty() ? societa : societa + QLatin1Char(' ') + progr;
    }
    const QString name = (cognome + QLatin1Char(' ') + nome).trimmed();
    return name.isEmpty() ? QStringLiteral("(senza atleta)") : name;
}

QString laneSharedMessage(Connection& c, const EventKey& key, int batteria, int corsia, qint64 id, const QString& nome)
{
    // A row without a heat or a lane cannot share one.
    if (batteria <= 0 || corsia <= 0)
        return QString();
    QVariantList params;
    const QString sql =
        QStringLiteral("SELECT Iscrizioni.FlagStaffetta,"
                       " (SELECT a.Cognome FROM Atleti a WHERE a.CodAtl = Iscrizioni.CodAtl ORDER BY a.ID LIMIT 1),"
                       " (SELECT a.Nome FROM Atleti a WHERE a.CodAtl = Iscrizioni.CodAtl ORDER BY a.ID LIMIT 1),"
                       " (SELECT s.Societa FROM Societa s WHERE s.CodSoc = Iscrizioni.CodSoc ORDER BY s.ID LIMIT 1),"
                       " Iscrizioni.ProgrStaf FROM Iscrizioni WHERE ") +
        eventFilter(key, params) +
        QStringLiteral(" AND Iscrizioni.Batteria = ? AND Iscrizioni.Corsia = ? AND Iscrizioni.ID <> ?"
                       " ORDER BY Iscrizioni.ID");
    // Heat, lane and ID follow the filter's parameters, matching the order of the placeholders.
    params << batteria << corsia << id;
    Recordset rs(QString(), &c);
    // A failed query counts as no shared lane, so the message is simply left out.
    if (!rs.open(sql, params) || rs.recordCount() == 0)
        return QString();
    QStringList others;
    for (int r = 0; r < rs.recordCount(); ++r)
        others.append(rowName(rs.valueAt(r, 0).toString(), rs.valueAt(r, 1).toString(), rs.valueAt(r, 2).toString(),
                              rs.valueAt(r, 3).toString(), rs.valueAt(r, 4)));
    return QStringLiteral("La corsia %1 della batteria %2 è ora tenuta da %3 e da %4: un caricamento dei tempi non "
                          "scrive la corsia finché una delle due righe non la lascia")
        .arg(QString::number(corsia), QString::number(batteria), nome, others.join(QStringLiteral(" e da ")));
}

// Event categories are compared in upper case. An empty category or ASSOLUTI accepts any athlete
// category.
QString categoryWarning(const QString& categoriaAtleta, const QString& categoriaGara)
{
    const QString gara = categoriaGara.toUpper();
    if (gara.isEmpty() || gara == QLatin1String("ASSOLUTI"))
        return QString();
    const QString atleta = categoriaAtleta.toUpper();
    if (atleta == gara)
        return QString();
    return QStringLiteral("Attenzione! E' stato inserito un risultato con categoria atleta ") + atleta +
           QStringLiteral(" diversa dalla categoria gara ") + gara;
}

// The athlete columns here come from CodAtl, which the relay save fills with the first leg's code.
bool openRelayList(Recordset& rs, const EventKey& key, const QString& order)
{
    QVariantList params;
    const QString sql =
        QStringLiteral(
            "SELECT Iscrizioni.*,"
            " (SELECT s.Societa FROM Societa s WHERE s.CodSoc = Iscrizioni.CodSoc ORDER BY s.ID LIMIT 1) AS societa,"
            " (SELECT a.Nome FROM Atleti a WHERE a.CodAtl = Iscrizioni.CodAtl ORDER BY a.ID LIMIT 1) AS nome,"
            " (SELECT a.Anno FROM Atleti a WHERE a.CodAtl = Iscrizioni.CodAtl ORDER BY a.ID LIMIT 1) AS Anno"
            " FROM Iscrizioni WHERE Iscrizioni.FlagStaffetta = 'S' AND ") +
        eventFilter(key, params) + QStringLiteral(" ORDER BY ") + order + QStringLiteral(", Iscrizioni.ID");
    return rs.open(sql, params);
}

// Columns 3 and 11 give the same order. Any column not listed keeps `current`.
QString relayOrderForColumn(int column, const QString& current)
{
    switch (column) {
    case 0:
        return QStringLiteral("Iscrizioni.CodSoc, Gara");
    case 1:
        return QStringLiteral("Sessogara, Societa, ProgrStaf, Gara");
    case 3:
    case 11:
        return QStringLiteral("Sessogara, Gara, CategoriaGara, Annogara, Livellogara, TempoConseguito, Societa");
    default:
        return current;
    }
}

// The split boxes are chosen by characters 5 and 6 of the event code. Any other pair gets three
// boxes, and an empty code gets none.
QVector<int> relaySplitBoxes(const QString& gara)
{
    if (gara.isEmpty())
        return {};
    const QString legs = gara.mid(4, 2);
    if (legs == QLatin1String("10"))
        return {1, 2, 5, 6, 9, 10, 13};
    if (legs == QLatin1String("20"))
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    return {1, 5, 9};
}

// A dot is kept only after some text that does not already end in a dot. Every other key is judged
// by soloCifre.
KeyVerdict tastoGriglia(int keyCode, const QString& cellText)
{
    if (keyCode == '.') {
        KeyVerdict v;
        v.keep = !cellText.isEmpty() && !cellText.endsWith(u'.');
        return v;
    }
    return soloCifre(keyCode);
}

// Unlike the individual save, this one adds no club or athlete and runs no sex check.
SaveOutcome saveRelayResult(Connection& c, const RelayInput& in, qint64 rowId, const QVariantMap& shown)
{
    SaveOutcome out;
    const auto fail = [&out, &c]() { return failed(c, out); };
    Transaction t(c);
    if (!t.isActive())
        return fail();
    qint64 id = rowId;
    // A name saved back as it is stored stays whole: only a name the window made is cut.
    std::array<QString, 4> stored;
    if (id > 0) {
        Recordset r(QString(), &c);
        if (!r.open(QStringLiteral("SELECT Staff1, Staff2, Staff3, Staff4 FROM Iscrizioni WHERE ID = ?"), {id})) {
            c.setError(r.lastError());
            return fail();
        }
        // If the row was not found, the stored names stay empty, so every typed name is shortened.
        if (r.recordCount() > 0) {
            r.moveFirst();
            for (int i = 0; i < 4; ++i)
                stored[size_t(i)] = r.text(QStringLiteral("Staff%1").arg(i + 1));
        }
    }
    if (id <= 0) {
        id = insertEntry(c, QStringLiteral("S"));
        if (id == 0)
            return fail();
        out.entryAdded = true;
    }
    const QString tempo = in.tempo.isEmpty() ? kNoTime : in.tempo;
    const QString iscrizione = in.tempoIscrizione.isEmpty() ? kNoTime : in.tempoIscrizione;
    QStringList sets{QStringLiteral("FlagStaffetta")};
    QVariantList values{QStringLiteral("S")};
    const auto set = [&sets, &values](const QString& column, const QVariant& value) {
        sets.append(column);
        values.append(value);
    };
    // The first leg's code goes into CodAtl, and the other three into CodAtl1 to CodAtl3.
    const char* legCodes[] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};
    // A leg name equal to the stored one is written whole. Any other name is cut to 45 characters,
    // so a new 50-character name keeps its first 45.
    for (int i = 0; i < 4; ++i) {
        set(QString::fromLatin1(legCodes[i]), in.codAtl[size_t(i)]);
        const QString& nome = in.nomi[size_t(i)];
        set(QStringLiteral("Staff%1").arg(i + 1), nome == stored[size_t(i)] ? nome : nome.left(45));
    }
    set(QStringLiteral("Gara"), in.key.gara);
    set(QStringLiteral("TempoConseguito"), tempo);
    set(QStringLiteral("temposqual"), in.tempoSqual);
    set(QStringLiteral("TempoIscrizione"), iscrizione);
    set(QStringLiteral("TempoIscrizioneForm"), iscrizione == kNoTime ? QStringLiteral("  ----  ") : iscrizione);
    set(QStringLiteral("Note"), in.note);
    // At most 29 splits are written. With fewer given, the remaining Passaggio columns are not
    // written.
    for (int k = 0; k < in.passaggi.size() && k < 29; ++k)
        set(QStringLiteral("Passaggio%1").arg(k + 1), in.passaggi[k]);
    set(QStringLiteral("CodSoc"), in.codSoc);
    set(QStringLiteral("SessoGara"), in.key.sesso);
    set(QStringLiteral("CategoriaGara"), in.key.categoria);
    set(QStringLiteral("AnnoGara"), in.key.anno);
    set(QStringLiteral("LivelloGara"), in.key.livello);
    set(QStringLiteral("ProgrStaf"), in.progrStaf);
    set(QStringLiteral("Batteria"), in.batteria);
    set(QStringLiteral("Corsia"), in.corsia);
    set(QStringLiteral("BatteriaForm"), EntryQueries::printedHeatOrLane(in.batteria, true));
    set(QStringLiteral("CorsiaForm"), EntryQueries::printedHeatOrLane(in.corsia, true));
    out.id = id;
    const QString chiRiga = QStringLiteral("la staffetta ") + (in.codSoc + u' ' + in.progrStaf).trimmed();
    if (!updateEntry(c, id, sets, values, out.entryAdded ? QVariantMap() : shown, true, chiRiga, out))
        return fail();
    // The club's name is used for the lane message, or its code when the club is not found.
    const auto club = ClubQueries::clubByCode(c, in.codSoc);
    out.laneShared = laneSharedMessage(
        c, in.key, in.batteria, in.corsia, id,
        rowName(QStringLiteral("S"), QString(), QString(), club ? club->societa : in.codSoc, in.progrStaf));
    if (!t.commit())
        return fail();
    out.ok = true;
    out.id = id;
    return out;
}

} // namespace ResultQueries
