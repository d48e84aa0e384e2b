/*
 * Builds the SQL text for the entries table and runs its queries. A write first turns an entry
 * struct into matching lists of columns and values through columnsOf. A new row then goes through
 * insertRow, and a shown row goes through ShownRow::save with derivedColumns. Readers open a
 * Recordset or Connection::query and report failure through an ok flag or a -1. Helpers also build
 * the SQL fragments and report text for entry times stored as something other than text.
 */
#include "entries/EntryQueries.h"

#include "platform/Database.h"
#include "shell/FirstRowJoins.h"
#include "shell/ResultRule.h"

#include <type_traits>

namespace EntryQueries {

// The table name is passed so that the join conditions refer to Iscrizioni's columns.
QString entryList()
{
    // Joined on the first row of each code, so that a code held twice never shows an entry twice.
    const QString entries = QStringLiteral("Iscrizioni");
    return QStringLiteral("SELECT Iscrizioni.*, Atleti.Cognome, Atleti.Nome, Atleti.Anno, Atleti.Sesso, "
                          "Societa.Societa FROM Iscrizioni") +
           FirstRowJoins::atleta(entries) + FirstRowJoins::societa(entries);
}

QString relayList()
{
    return QStringLiteral("SELECT Iscrizioni.*, Societa.Societa FROM Iscrizioni") +
           FirstRowJoins::societa(QStringLiteral("Iscrizioni"));
}

namespace {
// Takes field 0 by its name, so any single-column SELECT works whatever the column is called; each
// value comes back as text, in row order.
QStringList column(Connection& c, const QString& sql, bool* ok)
{
    Recordset r(QString(), &c);
    const bool opened = r.open(sql);
    if (ok)
        *ok = opened;
    QStringList out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out.append(r.value(r.fieldName(0)).toString());
    return out;
}
} // namespace

QStringList clubNamesOfEntries(Connection& c, bool* ok)
{
    return column(c, FirstRowJoins::clubNamesOfEntries(), ok);
}

QStringList surnamesOfAthletes(Connection& c, bool* ok)
{
    // Grouped by the letter rule, so a surname written in two cases is listed once.
    return column(c,
                  QStringLiteral("SELECT Cognome FROM Atleti WHERE Cognome <> '' GROUP BY Cognome COLLATE CASEFREE "
                                 "ORDER BY Cognome COLLATE CASEFREE"),
                  ok);
}

// Callers tell the three outcomes apart: -1 for a failed open, 0 for no match, otherwise the found
// ID.
qint64 firstSameEntry(Connection& c, const QString& codAtl, const QString& gara, const QString& categoriaGara,
                      const QString& livelloGara, const QString& annoGara)
{
    // An empty value matches an empty or missing one; letter case never counts ("ESORDIENTI A", as
    // the regrouping writes it, is the category typed "Esordienti A").
    Recordset r(QString(), &c);
    if (!r.open(QStringLiteral("SELECT ID FROM Iscrizioni WHERE ifnull(CodAtl, '') = ? COLLATE NOCASE AND "
                               "ifnull(Gara, '') = ? COLLATE NOCASE AND ifnull(CategoriaGara, '') = ? COLLATE NOCASE "
                               "AND ifnull(LivelloGara, '') = ? COLLATE NOCASE AND "
                               "ifnull(AnnoGara, '') = ? COLLATE NOCASE ORDER BY ID LIMIT 1"),
                {codAtl, gara, categoriaGara, livelloGara, annoGara}))
        return -1;
    if (r.recordCount() == 0)
        return 0;
    r.moveFirst();
    return r.value(QStringLiteral("ID")).toLongLong();
}

int individualEntries(Connection& c, const QString& codAtl)
{
    // count(*) always yields one value, so a null here is taken as a failure and turned into -1.
    // Unlike firstSameEntry, the code is compared as stored, without ifnull or NOCASE.
    const QVariant n = c.scalar(
        QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE CodAtl = ? AND FlagStaffetta = 'A'"), {codAtl});
    return n.isNull() ? -1 : n.toInt();
}

namespace {
// The columns and values of an individual entry, in the order the entry window writes them.
void columnsOf(const IndividualEntry& e, QStringList& cols, QVariantList& vals)
{
    // Appending both in one step keeps cols[i] and vals[i] describing the same column.
    auto add = [&](const char* col, const QVariant& v) {
        cols.append(QString::fromUtf8(col));
        vals.append(v);
    };
    add("CodAtl", e.codAtl);
    add("Gara", e.gara);
    add("CodGaraKTL", e.codGaraKtl);
    add("TempoIscrizione", e.tempoIscrizione);
    add("TempoIscrizioneForm", e.tempoIscrizioneForm);
    // An unset codSoc or categoria is left out of the list entirely, so an insert never names the
    // column and an update never writes it.
    if (e.codSoc)
        add("CodSoc", *e.codSoc);
    add("SessoGara", e.sessoGara);
    add("Concentramento", e.concentramento);
    add("CategoriaGara", e.categoriaGara);
    if (e.categoria)
        add("Categoria", *e.categoria);
    add("AnnoGara", e.annoGara);
    add("Batteria", e.batteria);
    add("BatteriaForm", e.batteriaForm);
    add("Corsia", e.corsia);
    add("CorsiaForm", e.corsiaForm);
    add("LivelloGara", e.livelloGara);
    // The row kind is fixed here: "A" marks an individual row, the value countOfKind and
    // individualEntries select on.
    add("FlagStaffetta", QStringLiteral("A"));
}

void columnsOf(const RelayEntry& e, QStringList& cols, QVariantList& vals)
{
    auto add = [&](const QString& col, const QVariant& v) {
        cols.append(col);
        vals.append(v);
    };
    // The athlete code columns are named irregularly (CodAtl, then CodAtl1 to CodAtl3), so they
    // are spelled out; Staff and fraz are numbered 1 to 4.
    const char* codes[] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};
    for (int i = 0; i < 4; ++i)
        add(QString::fromUtf8(codes[i]), e.codAtl[i]);
    for (int i = 0; i < 4; ++i)
        add(QStringLiteral("Staff") + QString::number(i + 1), e.staff[i]);
    add(QStringLiteral("Gara"), e.gara);
    add(QStringLiteral("CodGaraKTL"), e.codGaraKtl);
    add(QStringLiteral("TempoIscrizione"), e.tempoIscrizione);
    add(QStringLiteral("TempoIscrizioneForm"), e.tempoIscrizioneForm);
    add(QStringLiteral("CodSoc"), e.codSoc);
    add(QStringLiteral("SessoGara"), e.sessoGara);
    add(QStringLiteral("CategoriaGara"), e.categoriaGara);
    add(QStringLiteral("ProgrStaf"), e.progrStaf);
    add(QStringLiteral("Concentramento"), e.concentramento);
    add(QStringLiteral("AnnoGara"), e.annoGara);
    add(QStringLiteral("LivelloGara"), e.livelloGara);
    add(QStringLiteral("Batteria"), e.batteria);
    add(QStringLiteral("BatteriaForm"), e.batteriaForm);
    add(QStringLiteral("Corsia"), e.corsia);
    add(QStringLiteral("CorsiaForm"), e.corsiaForm);
    for (int i = 0; i < 4; ++i)
        add(QStringLiteral("fraz") + QString::number(i + 1), e.fraz[i]);
    // "S" marks a relay row.
    add(QStringLiteral("FlagStaffetta"), QStringLiteral("S"));
}

// Writes one placeholder per column. With three columns a, b and c, this gives "INSERT INTO
// Iscrizioni (a, b, c) VALUES (?, ?, ?)". Anything other than exactly one affected row returns 0.
qint64 insertRow(Connection& c, const QStringList& cols, const QVariantList& vals)
{
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks.append(QStringLiteral("?"));
    if (c.execute(QStringLiteral("INSERT INTO Iscrizioni (") + cols.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                  vals) != 1)
        return 0;
    // last_insert_rowid is read on the same connection right after the insert, so it names the row
    // just added.
    return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// The columnsOf overload is picked by the entry type, so one template serves both kinds.
template <class Entry> qint64 addEntry(Connection& c, const Entry& e)
{
    QStringList cols;
    QVariantList vals;
    columnsOf(e, cols, vals);
    return insertRow(c, cols, vals);
}

// std::is_same_v chooses the relay set of derived columns at compile time and the individual set
// otherwise.
template <class Entry> ShownSave updateEntry(Connection& c, qint64 id, const Entry& e, const QVariantMap& shown)
{
    QStringList cols;
    QVariantList vals;
    columnsOf(e, cols, vals);
    return ShownRow::save(c, QStringLiteral("Iscrizioni"), id, cols, vals, shown,
                          derivedColumns(std::is_same_v<Entry, RelayEntry>));
}
} // namespace

qint64 addRelay(Connection& c, const RelayEntry& e)
{
    return addEntry(c, e);
}

ShownSave updateRelay(Connection& c, qint64 id, const RelayEntry& e, const QVariantMap& shown)
{
    return updateEntry(c, id, e, shown);
}

qint64 addIndividual(Connection& c, const IndividualEntry& e)
{
    return addEntry(c, e);
}

ShownSave updateIndividual(Connection& c, qint64 id, const IndividualEntry& e, const QVariantMap& shown)
{
    return updateEntry(c, id, e, shown);
}

// Both maps are function-local statics, built on the first call, so the returned reference stays
// valid for the whole program. The individual map is the team map's four pairs plus CodSoc and
// Categoria, both taken from CodAtl, for six in all.
const QHash<QString, QString>& derivedColumns(bool relay)
{
    static const QHash<QString, QString> team{
        {QStringLiteral("TempoIscrizioneForm"), QStringLiteral("TempoIscrizione")},
        {QStringLiteral("BatteriaForm"), QStringLiteral("Batteria")},
        {QStringLiteral("CorsiaForm"), QStringLiteral("Corsia")},
        {QStringLiteral("CodGaraKTL"), QStringLiteral("Gara")},
    };
    static const QHash<QString, QString> individual = [] {
        QHash<QString, QString> h = team;
        h.insert(QStringLiteral("CodSoc"), QStringLiteral("CodAtl"));
        h.insert(QStringLiteral("Categoria"), QStringLiteral("CodAtl"));
        return h;
    }();
    return relay ? team : individual;
}

bool deleteEntry(Connection& c, qint64 id)
{
    // Any non-negative count counts as success, so an ID with no row (0 deleted) still returns
    // true.
    return c.execute(QStringLiteral("DELETE FROM Iscrizioni WHERE ID = ?"), {id}) >= 0;
}

int countOfKind(Connection& c, const QString& flagStaffetta)
{
    const QVariant n =
        c.scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE FlagStaffetta = ?"), {flagStaffetta});
    // As in individualEntries, a null count becomes -1.
    return n.isNull() ? -1 : n.toInt();
}

QVector<qint64> entriesWithoutResult(Connection& c, bool* ok)
{
    Recordset r(QString(), &c);
    // The Note condition treats NULL, empty and blank-only notes alike, so only rows with no
    // result and nothing written in Note are picked.
    const bool opened = r.open(QStringLiteral("SELECT ID FROM Iscrizioni WHERE ") +
                               ResultRule::sqlIsNoResult(QStringLiteral("TempoConseguito")) +
                               QStringLiteral(" AND trim(ifnull(Note, '')) = '' ORDER BY ID"));
    if (ok)
        *ok = opened;
    QVector<qint64> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out.append(r.value(QStringLiteral("ID")).toLongLong());
    return out;
}

int deleteEntries(Connection& c, const QVector<qint64>& ids)
{
    // All deletes share one transaction. A failing delete returns -1 before commit is reached. An
    // ID with no row affects 0 rows, yet it is still counted in n. An empty list commits nothing
    // and returns 0.
    Transaction t(c);
    int n = 0;
    for (qint64 id : ids) {
        if (c.execute(QStringLiteral("DELETE FROM Iscrizioni WHERE ID = ?"), {id}) < 0)
            return -1;
        ++n;
    }
    return t.commit() ? n : -1;
}

QString printedHeatOrLane(int value, bool relay)
{
    // For example, 3 gives " 3" and 12 gives " 12". A value of 0 or less gives "  " on an
    // individual row and "    " on a relay row.
    return value > 0 ? u' ' + QString::number(value) : QString(relay ? 4 : 2, u' ');
}

// Puts a backslash before each %, _ and \, then adds %. For example, "50_%" becomes "50\_\%%". An
// empty text gives "%", which matches everything. The pattern only holds with ESCAPE '\'.
QString beginsWithPattern(const QString& text)
{
    QString out;
    for (QChar ch : text) {
        if (ch == u'%' || ch == u'_' || ch == u'\\')
            out.append(u'\\');
        out.append(ch);
    }
    return out + u'%';
}

QString storedEntryTime(const QString& table)
{
    const QString column = table + QStringLiteral(".TempoIscrizione");
    // The CASE has no ELSE branch, so every non-text value yields NULL. For table "I" it reads
    // "(CASE WHEN typeof(I.TempoIscrizione) = 'text' THEN I.TempoIscrizione END)".
    return QStringLiteral("(CASE WHEN typeof(") + column + QStringLiteral(") = 'text' THEN ") + column +
           QStringLiteral(" END)");
}

QString entryTimeNotText(const QString& table)
{
    // NULL is excluded, so entries with no time at all are not reported.
    return QStringLiteral("(typeof(") + table + QStringLiteral(".TempoIscrizione) NOT IN ('text', 'null'))");
}

QStringList entriesWithTimeNotText(Connection& c, const QString& condition, const QVariantList& params, bool* ok)
{
    const QString entries = QStringLiteral("Iscrizioni");
    // The caller's condition is wrapped in parentheses, so an OR inside it cannot escape the AND
    // with the type test. The column indexes used below follow this SELECT's order.
    const QString sql =
        QStringLiteral("SELECT Iscrizioni.FlagStaffetta, Atleti.Cognome, Atleti.Nome, Iscrizioni.CodAtl, "
                       "Societa.Societa, Iscrizioni.CodSoc, Iscrizioni.ProgrStaf, Iscrizioni.Gara, "
                       "Iscrizioni.SessoGara, Iscrizioni.CategoriaGara, Iscrizioni.LivelloGara FROM Iscrizioni") +
        FirstRowJoins::atleta(entries) + FirstRowJoins::societa(entries) + QStringLiteral(" WHERE ") +
        entryTimeNotText() + (condition.isEmpty() ? QString() : QStringLiteral(" AND (") + condition + u')') +
        QStringLiteral(" ORDER BY Iscrizioni.Gara, Iscrizioni.SessoGara, Iscrizioni.CategoriaGara, Iscrizioni.ID");
    QStringList out;
    const bool done = c.query(sql, params, [&out](const QueryRow& row) {
        auto text = [&row](int col) { return row.isNull(col) ? QString() : row.value(col).toString().trimmed(); };
        QString who;
        // A relay row (flag "S" in any case) is named by club name, or by club code when the name
        // is missing, followed by ProgrStaf when set. Any other row is named "Cognome Nome
        // (CodAtl)", or by the code alone when both names are empty.
        if (text(0).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
            who = text(4).isEmpty() ? text(5) : text(4);
            if (!text(6).isEmpty())
                who += u' ' + text(6);
        } else {
            who = (text(1) + u' ' + text(2)).trimmed();
            who = who.isEmpty() ? text(3) : who + QStringLiteral(" (") + text(3) + u')';
        }
        // Gara, SessoGara, CategoriaGara and LivelloGara are joined with one space, and empty
        // parts are dropped.
        QStringList event;
        for (int col : {7, 8, 9, 10})
            if (!text(col).isEmpty())
                event << text(col);
        out << who + QStringLiteral(", ") + event.join(u' ');
        return true;
    });
    if (ok)
        *ok = done;
    // A failed query returns an empty list, never the rows gathered before the failure.
    return done ? out : QStringList();
}

QString timeNotTextWord(const QStringList& named)
{
    if (named.isEmpty())
        return QString();
    // At most 20 entries are listed. For example, 23 entries give the count 23, twenty lines, then
    // "... e altre 3".
    const qsizetype shown = 20;
    QString text = QStringLiteral("N. ") + QString::number(named.size()) +
                   QStringLiteral(" iscrizioni hanno il tempo di iscrizione scritto come numero e non come tempo: "
                                  "sono trattate come iscrizioni senza tempo.\nCorreggere il tempo nelle iscrizioni:\n") +
                   named.mid(0, shown).join(u'\n');
    if (named.size() > shown)
        text += QStringLiteral("\n... e altre ") + QString::number(named.size() - shown);
    return text;
}

} // namespace EntryQueries
