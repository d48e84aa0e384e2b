/*
 * Reads an event's entries for the result lists, the points-per-placing table and the federation
 * order of the programme, and writes back what a list changed. eventRows builds one SQL query from
 * the split columns that exist, the event key conditions and the chosen order, then copies each
 * record into a ResultRow, keeping the raw placing, points, time, note and first seven splits
 * beside the working values. A list then edits the working values and passes the same rows to
 * writeChanges, which compares them with the kept ones and updates only the columns that differ.
 * Once an update succeeds, the kept values are refreshed.
 */
#include "resultprint/ResultRows.h"

#include "platform/Database.h"
#include "shell/FirstRowJoins.h"
#include "shell/ResultRule.h"

namespace {

// A null column reads as an empty string rather than failing later text comparisons.
QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A null column reads as 0, so a missing heat, lane or placing counts as 0.
int whole(const QVariant& v)
{
    return v.isNull() ? 0 : v.toInt();
}

// Only the thirtieth split is spelled in lower case: k = 7 gives "Passaggio7", k = 30 gives
// "passaggio30".
QString splitColumn(int k)
{
    return (k == 30 ? QStringLiteral("passaggio") : QStringLiteral("Passaggio")) + QString::number(k);
}

// One key column: an empty value matches an empty or missing one; any other compares without
// regard to letter case, which the event index carries.
void keyCondition(QString& sql, QVariantList& params, const char* column, const QString& value)
{
    const QString col = QStringLiteral("i.") + QLatin1String(column);
    if (value.isEmpty()) {
        sql += QStringLiteral(" AND COALESCE(") + col + QStringLiteral(", '') = ''");
    } else {
        sql += QStringLiteral(" AND ") + col + QStringLiteral(" = ? COLLATE NOCASE");
        // A value is bound only in this branch, so the caller must add conditions in the order
        // their placeholders appear in the SQL.
        params.append(value);
    }
}

// Each order ends at names or club; eventRows appends i.ID as the last key. A missing heat sorts
// as heat 0, ahead of heat 1.
QString orderClause(ResultOrder order)
{
    const QString time = QStringLiteral("TempoNorm");
    const QString names = QStringLiteral("Cognome COLLATE CASEFREE, Nome COLLATE CASEFREE");
    const QString heat = QStringLiteral("COALESCE(i.Batteria, 0)");
    switch (order) {
    case ResultOrder::Individual:
        return time + QStringLiteral(", NoteNorm, ") + names;
    case ResultOrder::IndividualFinal:
        return heat + QStringLiteral(", ") + time + QStringLiteral(", NoteNorm, ") + names;
    case ResultOrder::IndividualHeats:
        return heat + QStringLiteral(", ") + time + QStringLiteral(", ") + names;
    case ResultOrder::Relay:
        return time + QStringLiteral(", Societa COLLATE CASEFREE");
    case ResultOrder::RelayHeats:
        return heat + QStringLiteral(", ") + time + QStringLiteral(", Societa COLLATE CASEFREE");
    }
    // Reached only for a value outside the enum; it orders by time alone.
    return time;
}

} // namespace

// The date stays a QVariant so that a row without one remains null.
ResultEvent ResultEvent::fromRow(const Recordset& programme)
{
    ResultEvent e;
    e.key = EventKey::fromRow(programme);
    e.tipoGara = programme.text(QStringLiteral("TipoGara"));
    e.dataGara = programme.value(QStringLiteral("DataGara"));
    e.codGaraKTL = programme.text(QStringLiteral("CodGaraKTL"));
    return e;
}

namespace ResultRows {

std::optional<QVector<ResultRow>> eventRows(Connection& c, const EventKey& key, ResultOrder order, QString* error)
{
    // A meet file made before the thirtieth split existed has no such column: it reads as missing.
    const bool has30 = c.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Iscrizioni') "
                                               "WHERE name = ? COLLATE NOCASE"),
                                {splitColumn(ResultRow::kSplits)})
                           .toInt() > 0;
    // Every one of the 30 split names is always selected, so the field lookups below find each
    // column even in an older file.
    QString splits;
    for (int k = 1; k <= ResultRow::kSplits; ++k) {
        if (k == ResultRow::kSplits && !has30)
            splits += QStringLiteral(", NULL AS ") + splitColumn(k);
        else
            splits += QStringLiteral(", i.") + splitColumn(k);
    }
    // The athlete and club are the first rows with the entry's codes, so a code held twice
    // never lists an entry twice.
    QString sql =
        QStringLiteral(
            "SELECT i.ID, i.TempoConseguito, i.Note, i.Gara, i.temposqual, i.Batteria, i.Corsia, i.Piazzamento, "
            "i.Punteggio, i.CodAtl, i.CodAtl1, i.CodAtl2, i.CodAtl3") +
        splits + QStringLiteral(", ") +
        ResultRule::sqlRankedTime(QStringLiteral("i.TempoConseguito"), QStringLiteral("i.Note")) +
        QStringLiteral(
            " AS TempoNorm, "
            "COALESCE(i.Note, '') AS NoteNorm, COALESCE(a.Cognome, '') AS Cognome, COALESCE(a.Nome, '') AS Nome, "
            "a.Anno AS Anno, COALESCE(s.Societa, '') AS Societa "
            "FROM Iscrizioni i") +
        FirstRowJoins::atleta(QStringLiteral("i"), QStringLiteral("a")) +
        FirstRowJoins::societa(QStringLiteral("i"), QStringLiteral("s")) + QStringLiteral(" WHERE (NOT ") +
        ResultRule::sqlIsNoResult(QStringLiteral("i.TempoConseguito")) +
        QStringLiteral(" OR COALESCE(i.Note, '') <> '')");
    // The five conditions add their placeholders in this order, which the parameter list must
    // follow.
    QVariantList params;
    keyCondition(sql, params, "Gara", key.gara);
    keyCondition(sql, params, "SessoGara", key.sesso);
    keyCondition(sql, params, "CategoriaGara", key.categoria);
    keyCondition(sql, params, "AnnoGara", key.anno);
    keyCondition(sql, params, "LivelloGara", key.livello);
    // Ending on i.ID keeps rows that tie on every other key in a fixed order from one print to the
    // next.
    sql += QStringLiteral(" ORDER BY ") + orderClause(order) + QStringLiteral(", i.ID");

    Recordset rs(QString(), &c);
    if (!rs.open(sql, params)) {
        if (error)
            *error = rs.lastError();
        return std::nullopt;
    }
    const int idCol = rs.fieldIndex(QStringLiteral("ID"));
    auto col = [&](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
    const int cTempo = col("TempoConseguito"), cTempoNorm = col("TempoNorm"), cNote = col("Note"),
              cCognome = col("Cognome"), cNome = col("Nome"), cAnno = col("Anno"), cSocieta = col("Societa"),
              cGara = col("Gara"), cSqual = col("temposqual"), cBatteria = col("Batteria"), cCorsia = col("Corsia"),
              cPiazz = col("Piazzamento"), cPunti = col("Punteggio"), cCodAtl = col("CodAtl"),
              cCodAtl1 = col("CodAtl1"), cCodAtl2 = col("CodAtl2"), cCodAtl3 = col("CodAtl3");
    // A split whose column cannot be found gets a negative index and is read as null below.
    int cSplit[ResultRow::kSplits];
    for (int k = 0; k < ResultRow::kSplits; ++k)
        cSplit[k] = rs.fieldIndex(splitColumn(k + 1));

    QVector<ResultRow> rows;
    rows.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        ResultRow row;
        row.id = rs.valueAt(r, idCol).toLongLong();
        row.storedTempo = rs.valueAt(r, cTempo);
        // tempo takes the normalised ranking value from SQL, while storedTempo keeps the raw
        // column. writeChanges compares the two and writes the normalised value where they differ.
        row.tempo = rs.valueAt(r, cTempoNorm).toString();
        row.storedNote = rs.valueAt(r, cNote);
        row.note = text(row.storedNote);
        row.cognome = text(rs.valueAt(r, cCognome));
        row.nome = text(rs.valueAt(r, cNome));
        row.anno = rs.valueAt(r, cAnno);
        row.societa = text(rs.valueAt(r, cSocieta));
        row.gara = text(rs.valueAt(r, cGara));
        row.temposqual = rs.valueAt(r, cSqual);
        row.batteria = whole(rs.valueAt(r, cBatteria));
        row.corsia = whole(rs.valueAt(r, cCorsia));
        row.storedPiazzamento = rs.valueAt(r, cPiazz);
        // The placing is 0 when null, but the raw value is kept so that writing back 0 over a null
        // still counts as a change.
        row.piazzamento = whole(row.storedPiazzamento);
        row.storedPunteggio = rs.valueAt(r, cPunti);
        row.punteggio = row.storedPunteggio.isNull() ? 0 : row.storedPunteggio.toDouble();
        row.codAtl = {text(rs.valueAt(r, cCodAtl)), text(rs.valueAt(r, cCodAtl1)), text(rs.valueAt(r, cCodAtl2)),
                      text(rs.valueAt(r, cCodAtl3))};
        for (int k = 0; k < ResultRow::kSplits; ++k)
            row.passaggio[k] = cSplit[k] >= 0 ? rs.valueAt(r, cSplit[k]) : QVariant();
        // Only the seven splits a relay list may write are remembered for comparison; the rest are
        // never written.
        for (int k = 0; k < ResultRow::kWritableSplits; ++k)
            row.storedPassaggio[k] = row.passaggio[k];
        rows.append(std::move(row));
    }
    return rows;
}

// Rows come in ID order, and callers look placings up in this table as returned.
std::optional<QVector<PointsRow>> pointsTable(Connection& c, QString* error)
{
    Recordset rs(QString(), &c);
    if (!rs.open(QStringLiteral("SELECT Piazzamento, PuntiGaraIndividuale, PuntiGaraStaffetta FROM Punteggi "
                                "ORDER BY ID"))) {
        if (error)
            *error = rs.lastError();
        return std::nullopt;
    }
    QVector<PointsRow> table;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVariant placing = rs.valueAt(r, 0);
        PointsRow p;
        // A row without a placing matches no placing.
        p.piazzamento = placing.isNull() ? -1 : placing.toInt();
        // A null amount of points reads as 0.
        p.individuale = rs.valueAt(r, 1).toDouble();
        p.staffetta = rs.valueAt(r, 2).toDouble();
        table.append(p);
    }
    return table;
}

// Each row gets at most one UPDATE. The loop stops at the first failure, leaving earlier rows
// updated within the caller's transaction.
bool writeChanges(Connection& c, QVector<ResultRow>& rows, QString* error)
{
    for (ResultRow& row : rows) {
        QString set;
        QVariantList params;
        auto change = [&](const QString& column, const QVariant& stored, const QVariant& now) {
            // A value is unchanged only when it is equal and of the same nullness.
            if (stored.isNull() == now.isNull() && (now.isNull() || stored == now))
                return;
            if (!set.isEmpty())
                set += QStringLiteral(", ");
            set += column + QStringLiteral(" = ?");
            params.append(now);
        };
        // A row read as its status keeps the time it holds: it counts again once the status is cleared.
        const bool keepsTime = ResultRule::isStatus(row.note) && !ResultRule::isNoResult(row.storedTempo);
        if (!keepsTime)
            change(QStringLiteral("TempoConseguito"), row.storedTempo, row.tempo);
        change(QStringLiteral("Note"), row.storedNote, row.note);
        // Placing and points are compared only once a pass has set them, so a list that did not
        // rank the event leaves the stored values alone.
        if (row.placingSet)
            change(QStringLiteral("Piazzamento"), row.storedPiazzamento, row.piazzamento);
        if (row.pointsSet)
            change(QStringLiteral("Punteggio"), row.storedPunteggio, row.punteggio);
        for (int k = 0; k < ResultRow::kWritableSplits; ++k)
            change(splitColumn(k + 1), row.storedPassaggio[k], row.passaggio[k]);
        // A row with nothing changed issues no statement at all.
        if (set.isEmpty())
            continue;
        // The ID is bound last, matching the placeholder of the WHERE clause after the SET list.
        params.append(row.id);
        // A negative result from execute is the failure case.
        if (c.execute(QStringLiteral("UPDATE Iscrizioni SET ") + set + QStringLiteral(" WHERE ID = ?"), params) < 0) {
            if (error)
                *error = c.lastError();
            return false;
        }
        // The kept values are refreshed only after a successful update, so calling again on the
        // same rows writes nothing new.
        if (!keepsTime)
            row.storedTempo = row.tempo;
        row.storedNote = row.note;
        if (row.placingSet)
            row.storedPiazzamento = row.piazzamento;
        if (row.pointsSet)
            row.storedPunteggio = row.punteggio;
        for (int k = 0; k < ResultRow::kWritableSplits; ++k)
            row.storedPassaggio[k] = row.passaggio[k];
    }
    return true;
}

QString programmeKtlOrder()
{
    return QStringLiteral("SELECT * FROM Programma ORDER BY "
                          "CASE WHEN COALESCE(CodGaraKTL, '') = '' THEN 2 WHEN CodGaraKTL = '?\?\?' THEN 1 ELSE 0 END, "
                          "CASE WHEN TRIM(CodGaraKTL) <> '' AND TRIM(CodGaraKTL) NOT GLOB '*[^0-9]*' "
                          "THEN CAST(TRIM(CodGaraKTL) AS INTEGER) END, CodGaraKTL, ProgressivoGara");
}

} // namespace ResultRows
