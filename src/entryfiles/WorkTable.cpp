#include "entryfiles/WorkTable.h"

#include "platform/Database.h"

#include <QVariantList>
#include <sqlite3.h>

namespace WorkTable {

namespace {

const QString kColumns = QStringLiteral(
    "NumRiga, TipoAtl, SessoAtl, CategoriaAtl, Gara, CodGaraKTL, CodAtl, Cognome, Nome, DataNascitaAtl, Anno, "
    "CodSoc, Societa, TempoIscrizione, numerocartellino, SessoGara, CategoriaGara, AnnoGara, LivelloGara, CodParte, "
    "DataGara, FlagStaffetta, ProgrStaf, CodAtl1, CodAtl2, CodAtl3, CodAtl4, Cognome1, Cognome2, Cognome3, "
    "Cognome4, Nome1, Nome2, Nome3, Nome4, SessoAtl1, SessoAtl2, SessoAtl3, SessoAtl4, DataNascita1, DataNascita2, "
    "DataNascita3, DataNascita4, CategoriaAtl1, CategoriaAtl2, CategoriaAtl3, CategoriaAtl4");
constexpr int kColumnCount = 47;

// A text as stored: an empty text stays the empty text, never a missing value.
QVariant text(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

QVariant optionalText(const std::optional<QString>& s)
{
    return s ? text(*s) : QVariant();
}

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
    QVariantList v;
    v.reserve(kColumnCount);
    v << r.numRiga << text(r.tipoAtl) << text(r.sessoAtl) << text(r.categoriaAtl) << text(r.gara) << text(r.codGaraKTL)
      << text(r.codAtl) << text(r.cognome) << text(r.nome) << text(r.dataNascitaAtl) << text(r.anno) << text(r.codSoc)
      << text(r.societa) << optionalText(r.tempoIscrizione) << optionalText(r.numerocartellino) << text(r.sessoGara)
      << text(r.categoriaGara) << text(r.annoGara) << text(r.livelloGara) << text(r.codParte) << text(r.dataGara)
      << text(r.flagStaffetta);
    const bool relay = r.relay();
    auto relayText = [relay](const QString& s) { return relay ? text(s) : QVariant(); };
    v << relayText(r.progrStaf);
    for (const auto& m : r.members)
        v << relayText(m.codAtl);
    for (const auto& m : r.members)
        v << relayText(m.cognome);
    for (const auto& m : r.members)
        v << relayText(m.nome);
    for (const auto& m : r.members)
        v << relayText(m.sesso);
    for (const auto& m : r.members)
        v << relayText(m.dataNascita);
    for (const auto& m : r.members)
        v << relayText(m.categoria);
    return db.execute(sql, v) == 1;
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
        WorkRow r;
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
        out.append(std::move(r));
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
