/*
 * Writes, reads back and fingerprints the tempIscrizioni work table. insert binds a WorkRow in
 * kColumns order. rows selects ID plus the same columns, so each column's index is one past its
 * insert position. stamp takes the row count, the lowest and highest ID and the table's
 * AUTOINCREMENT sequence, and checkLoaded compares that fingerprint with the one kept by a read.
 * This lets a save tell whether the rows it is about to read are still those the operator loaded.
 */
#include "entryfiles/WorkTable.h"

#include "platform/Database.h"

namespace WorkTable {

namespace {

// insert and rows both depend on this order. Adding a column means changing kColumnCount, the bind
// order in insert and the indexes in rows together.
const QString kColumns = QStringLiteral(
    "NumRiga, TipoAtl, SessoAtl, CategoriaAtl, Gara, CodGaraKTL, CodAtl, Cognome, Nome, DataNascitaAtl, Anno, "
    "CodSoc, Societa, TempoIscrizione, numerocartellino, SessoGara, CategoriaGara, AnnoGara, LivelloGara, CodParte, "
    "DataGara, FlagStaffetta, ProgrStaf, CodAtl1, CodAtl2, CodAtl3, CodAtl4, Cognome1, Cognome2, Cognome3, "
    "Cognome4, Nome1, Nome2, Nome3, Nome4, SessoAtl1, SessoAtl2, SessoAtl3, SessoAtl4, DataNascita1, DataNascita2, "
    "DataNascita3, DataNascita4, CategoriaAtl1, CategoriaAtl2, CategoriaAtl3, CategoriaAtl4, TempoConseguito, "
    "TipoRisultato, Passaggio");
// Must equal the names in kColumns; insert asserts it binds exactly this many values.
constexpr int kColumnCount = 50;

QString insertSql()
{
    QString marks;
    // One mark per column: "?,?,...,?" with 50 marks and no trailing comma.
    for (int i = 0; i < kColumnCount; ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    return QStringLiteral("INSERT INTO tempIscrizioni (") + kColumns + QStringLiteral(") VALUES (") + marks +
           QStringLiteral(")");
}

} // namespace

bool empty(Connection& db)
{
    return db.execute(QStringLiteral("DELETE FROM tempIscrizioni")) >= 0;
}

bool insert(Connection& db, const WorkRow& r)
{
    // Built once on first use and reused for every row of a read.
    static const QString sql = insertSql();
    // Lent, not copied: the row outlives the statement, and a read adds thousands of rows.
    BorrowedValues values;
    // A text is never stored as NULL (a null one is bound empty); an optional one is when absent.
    auto optional = [&values](const std::optional<QString>& s) {
        if (s)
            values.addText(*s);
        else
            values.addNull();
    };
    const bool relay = r.relay();
    // Team and swimmer columns have no value on an individual row.
    auto relayText = [&values, relay](const QString& s) {
        if (relay)
            values.addText(s);
        else
            values.addNull();
    };
    values.addInteger(r.numRiga);
    for (const QString* s : {&r.tipoAtl, &r.sessoAtl, &r.categoriaAtl, &r.gara, &r.codGaraKTL, &r.codAtl, &r.cognome,
                             &r.nome, &r.dataNascitaAtl, &r.anno, &r.codSoc, &r.societa})
        values.addText(*s);
    optional(r.tempoIscrizione);
    optional(r.numerocartellino);
    for (const QString* s :
         {&r.sessoGara, &r.categoriaGara, &r.annoGara, &r.livelloGara, &r.codParte, &r.dataGara, &r.flagStaffetta})
        values.addText(*s);
    relayText(r.progrStaf);
    // Member columns are grouped by field, not by swimmer: all four codes, then all four surnames,
    // and so on, as CodAtl1-CodAtl4 and Cognome1-Cognome4 lie in kColumns.
    for (QString WorkRow::Member::*field :
         {&WorkRow::Member::codAtl, &WorkRow::Member::cognome, &WorkRow::Member::nome, &WorkRow::Member::sesso,
          &WorkRow::Member::dataNascita, &WorkRow::Member::categoria})
        for (const auto& m : r.members)
            relayText(m.*field);
    optional(r.tempoConseguito);
    values.addText(r.tipoRisultato);
    optional(r.passaggio);
    // Counts 1 + 12 texts + 2 + 7 texts + 1 + 24 member values + 3 = 50.
    Q_ASSERT(values.size() == kColumnCount);
    return db.executeBorrowed(sql, values) >= 0;
}

QVector<WorkRow> rows(Connection& db, bool* ok)
{
    QVector<WorkRow> out;
    static const QString sql =
        QStringLiteral("SELECT ID, ") + kColumns + QStringLiteral(" FROM tempIscrizioni ORDER BY NumRiga, ID");
    const QVariant count = db.scalar(QStringLiteral("SELECT count(*) FROM tempIscrizioni"));
    // The count only sizes the reservation; a failed count converts to 0 and the rows are still
    // read.
    out.reserve(count.toInt());
    const bool read = db.query(sql, {}, [&out](const QueryRow& row) {
        // Column 0 is ID, so NumRiga is 1, the members start at 24 and Passaggio is 50, each one
        // beyond its insert position.
        auto s = [&row](int col) { return row.text(col); };
        auto opt = [&row](int col) -> std::optional<QString> {
            if (row.isNull(col))
                return std::nullopt;
            return row.text(col);
        };
        WorkRow& r = out.emplace_back();
        r.id = row.integer(0);
        r.numRiga = int(row.integer(1));
        r.tipoAtl = s(2);
        r.sessoAtl = s(3);
        r.categoriaAtl = s(4);
        r.gara = s(5);
        r.codGaraKTL = s(6);
        r.codAtl = s(7);
        r.cognome = s(8);
        r.nome = s(9);
        r.dataNascitaAtl = s(10);
        r.anno = s(11);
        r.codSoc = s(12);
        r.societa = s(13);
        r.tempoIscrizione = opt(14);
        r.numerocartellino = opt(15);
        r.sessoGara = s(16);
        r.categoriaGara = s(17);
        r.annoGara = s(18);
        r.livelloGara = s(19);
        r.codParte = s(20);
        r.dataGara = s(21);
        r.flagStaffetta = s(22);
        r.progrStaf = s(23);
        // Member k's fields lie at a stride of four: the second member's surname (k = 1) is column
        // 28 + 1 = 29.
        for (int k = 0; k < 4; ++k) {
            r.members[k].codAtl = s(24 + k);
            r.members[k].cognome = s(28 + k);
            r.members[k].nome = s(32 + k);
            r.members[k].sesso = s(36 + k);
            r.members[k].dataNascita = s(40 + k);
            r.members[k].categoria = s(44 + k);
        }
        r.tempoConseguito = opt(48);
        r.tipoRisultato = s(49);
        r.passaggio = opt(50);
        return true;
    });
    if (ok)
        *ok = read;
    return out;
}

Stamp stamp(Connection& db)
{
    Stamp st;
    // A closed connection returns the default Stamp, whose count of -1 makes it invalid.
    if (!db.isOpen())
        return st;
    // A table that cannot be read gives no stamp (not valid): the data layer has told why.
    Stamp read;
    read.database = db.dataSource();
    // SQLite keeps an AUTOINCREMENT table's sequence after its rows are deleted. An emptied table
    // after a read therefore differs from one before it, even at count 0.
    db.query(QStringLiteral("SELECT count(*), coalesce(min(ID), 0), coalesce(max(ID), 0), "
                            "coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'tempIscrizioni'), 0) "
                            "FROM tempIscrizioni"),
             {}, [&st, &read](const QueryRow& row) {
                 read.count = row.integer(0);
                 read.firstId = row.integer(1);
                 read.lastId = row.integer(2);
                 read.sequence = row.integer(3);
                 // st is assigned only inside the callback, so a failed query or one with no row
                 // leaves it invalid.
                 st = read;
                 return false;
             });
    return st;
}

Check checkLoaded(Connection& db, const std::optional<Stamp>& loaded, QString* error)
{
    // With no stamp to compare, the caller proceeds as if unchanged. error must be non-null
    // whenever loaded is given, since both failing paths write it.
    if (!loaded)
        return Check::Same;
    const Stamp now = stamp(db);
    if (!now.valid()) {
        *error = db.lastError();
        return Check::Unreadable;
    }
    // Any differing field counts, the database name included, so a table of another meet is
    // Changed.
    if (!(now == *loaded)) {
        *error = QStringLiteral("I dati caricati sono cambiati: ripetere il caricamento");
        return Check::Changed;
    }
    return Check::Same;
}

} // namespace WorkTable
