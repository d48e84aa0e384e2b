#include "entryfiles/WorkTable.h"

#include "platform/Database.h"

#include <sqlite3.h>

namespace WorkTable {

namespace {

const QString kColumns = QStringLiteral(
    "NumRiga, TipoAtl, SessoAtl, CategoriaAtl, Gara, CodGaraKTL, CodAtl, Cognome, Nome, DataNascitaAtl, Anno, "
    "CodSoc, Societa, TempoIscrizione, numerocartellino, SessoGara, CategoriaGara, AnnoGara, LivelloGara, CodParte, "
    "DataGara, FlagStaffetta, ProgrStaf, CodAtl1, CodAtl2, CodAtl3, CodAtl4, Cognome1, Cognome2, Cognome3, "
    "Cognome4, Nome1, Nome2, Nome3, Nome4, SessoAtl1, SessoAtl2, SessoAtl3, SessoAtl4, DataNascita1, DataNascita2, "
    "DataNascita3, DataNascita4, CategoriaAtl1, CategoriaAtl2, CategoriaAtl3, CategoriaAtl4, TempoConseguito, "
    "TipoRisultato, Passaggio");
constexpr int kColumnCount = 50;

QString insertSql()
{
    QString marks;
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
    static const QString sql = insertSql();
    sqlite3_stmt* stmt = db.prepare(sql);
    if (!stmt)
        return false;
    // Bound in place: the row outlives the statement's step, and a read adds thousands of rows.
    int n = 1;
    auto bindText = [stmt, &n](const QString& s) {
        static const char16_t empty[] = u"";
        sqlite3_bind_text16(stmt, n++,
                            s.isNull() ? static_cast<const void*>(empty) : static_cast<const void*>(s.utf16()),
                            int(s.size() * 2), SQLITE_STATIC);
    };
    auto bindOptional = [stmt, &n, &bindText](const std::optional<QString>& s) {
        if (s)
            bindText(*s);
        else
            sqlite3_bind_null(stmt, n++);
    };
    const bool relay = r.relay();
    // Team and swimmer columns have no value on an individual row.
    auto bindRelay = [stmt, &n, &bindText, relay](const QString& s) {
        if (relay)
            bindText(s);
        else
            sqlite3_bind_null(stmt, n++);
    };
    sqlite3_bind_int(stmt, n++, r.numRiga);
    for (const QString* s : {&r.tipoAtl, &r.sessoAtl, &r.categoriaAtl, &r.gara, &r.codGaraKTL, &r.codAtl, &r.cognome,
                             &r.nome, &r.dataNascitaAtl, &r.anno, &r.codSoc, &r.societa})
        bindText(*s);
    bindOptional(r.tempoIscrizione);
    bindOptional(r.numerocartellino);
    for (const QString* s :
         {&r.sessoGara, &r.categoriaGara, &r.annoGara, &r.livelloGara, &r.codParte, &r.dataGara, &r.flagStaffetta})
        bindText(*s);
    bindRelay(r.progrStaf);
    for (QString WorkRow::Member::*field :
         {&WorkRow::Member::codAtl, &WorkRow::Member::cognome, &WorkRow::Member::nome, &WorkRow::Member::sesso,
          &WorkRow::Member::dataNascita, &WorkRow::Member::categoria})
        for (const auto& m : r.members)
            bindRelay(m.*field);
    bindOptional(r.tempoConseguito);
    bindText(r.tipoRisultato);
    bindOptional(r.passaggio);
    Q_ASSERT(n == kColumnCount + 1);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        db.setError(QString::fromUtf8(sqlite3_errmsg(db.handle())));
    sqlite3_reset(stmt);
    // Nothing may point into the row once this returns.
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

QVector<WorkRow> rows(Connection& db, bool* ok)
{
    QVector<WorkRow> out;
    static const QString sql =
        QStringLiteral("SELECT ID, ") + kColumns + QStringLiteral(" FROM tempIscrizioni ORDER BY NumRiga, ID");
    sqlite3_stmt* stmt = db.prepare(sql);
    if (ok)
        *ok = stmt != nullptr;
    if (!stmt)
        return out;
    // Texts straight from the statement: a large table is read back at every save.
    auto s = [stmt](int col) {
        const void* p = sqlite3_column_text16(stmt, col);
        return p ? QString(static_cast<const QChar*>(p), sqlite3_column_bytes16(stmt, col) / 2) : QString();
    };
    auto opt = [stmt, &s](int col) -> std::optional<QString> {
        if (sqlite3_column_type(stmt, col) == SQLITE_NULL)
            return std::nullopt;
        return s(col);
    };
    const QVariant count = db.scalar(QStringLiteral("SELECT count(*) FROM tempIscrizioni"));
    out.reserve(count.toInt());
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        WorkRow& r = out.emplace_back();
        r.id = sqlite3_column_int64(stmt, 0);
        r.numRiga = sqlite3_column_int(stmt, 1);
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
    }
    if (rc != SQLITE_DONE) {
        db.setError(QString::fromUtf8(sqlite3_errmsg(db.handle())));
        if (ok)
            *ok = false;
    }
    sqlite3_reset(stmt);
    return out;
}

Stamp stamp(Connection& db)
{
    Stamp st;
    if (!db.isOpen())
        return st;
    st.database = db.dataSource();
    sqlite3_stmt* stmt = db.prepare(QStringLiteral(
        "SELECT count(*), coalesce(min(ID), 0), coalesce(max(ID), 0), "
        "coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'tempIscrizioni'), 0) FROM tempIscrizioni"));
    if (!stmt)
        return st;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        st.count = sqlite3_column_int64(stmt, 0);
        st.firstId = sqlite3_column_int64(stmt, 1);
        st.lastId = sqlite3_column_int64(stmt, 2);
        st.sequence = sqlite3_column_int64(stmt, 3);
    }
    sqlite3_reset(stmt);
    return st;
}

} // namespace WorkTable
