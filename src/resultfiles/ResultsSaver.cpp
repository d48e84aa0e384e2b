#include "resultfiles/ResultsSaver.h"

#include "entryfiles/RelayLegs.h"
#include "entryfiles/WorkTable.h"
#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"

#include <QSet>

namespace {

QVariant text(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// A team number that reads as 0 is no team number.
bool hasTeam(const QString& progrStaf)
{
    return !progrStaf.isEmpty() && Numbers::readSettings(progrStaf) != 0;
}

// The key that ties a split or leg row to its result row: athlete and event; club, team and event.
QString linkKey(const WorkRow& r)
{
    if (r.flagStaffetta == QLatin1String("A"))
        return QStringLiteral("A|") + r.codAtl + u'|' + r.gara.toUpper();
    return QStringLiteral("S|") + r.gara.toUpper() + u'|' + r.sessoGara.toUpper() + u'|' + r.categoriaGara.toUpper() +
           u'|' + r.codSoc + u'|' + (hasTeam(r.progrStaf) ? r.progrStaf : QString());
}

// The entry a row belongs to: the lowest ID among the matches, 0 when none; -1 on a database error.
qint64 findEntry(Connection& db, const WorkRow& r)
{
    QString sql;
    QVariantList params;
    if (r.flagStaffetta == QLatin1String("A")) {
        sql = QStringLiteral("SELECT min(ID) FROM Iscrizioni WHERE CodAtl = ?1 AND Gara = ?2 COLLATE NOCASE");
        params = {text(r.codAtl), text(r.gara)};
    } else {
        sql = QStringLiteral("SELECT min(ID) FROM Iscrizioni WHERE Gara = ?1 COLLATE NOCASE AND "
                             "SessoGara = ?2 COLLATE NOCASE AND CodSoc = ?3");
        params = {text(r.gara), text(r.sessoGara), text(r.codSoc)};
        if (!r.categoriaGara.isEmpty()) {
            params << r.categoriaGara;
            sql += QStringLiteral(" AND CategoriaGara = ?%1 COLLATE NOCASE").arg(params.size());
        }
        if (hasTeam(r.progrStaf)) {
            params << r.progrStaf;
            sql += QStringLiteral(" AND ProgrStaf = ?%1").arg(params.size());
        }
    }
    // scalar() gives no value both for "none found" and for an error: the error text tells them apart.
    db.setError(QString());
    const QVariant id = db.scalar(sql, params);
    if (id.isNull())
        return db.lastError().isEmpty() ? 0 : -1;
    return id.toLongLong();
}

// yyyymmdd as the meet keeps event dates: dd/mm/yyyy.
QString eventDate(const QString& d)
{
    return d.mid(6, 2) + u'/' + d.mid(4, 2) + u'/' + d.left(4);
}

bool addResult(Connection& db, const WorkRow& r, bool clearSplits)
{
    const QString time = r.tempoConseguito.value_or(QString());
    const bool timed = time > QLatin1String("00.00.00");
    QString tempo = timed ? time : QStringLiteral("99.99.99");
    QString form = timed ? time : QStringLiteral("  ----  ");
    QVariant note;
    QVariant squal = QStringLiteral("");
    if (r.tipoAtl == QLatin1String("N") || r.tipoAtl == QLatin1String("A")) {
        note = QStringLiteral("Non part.");
    } else if (r.tipoAtl == QLatin1String("S")) {
        // The file's no-time "999999" is no time swum, as an empty field is: nothing to print.
        const bool swum = r.tempoConseguito && *r.tempoConseguito != QLatin1String("99.99.99");
        squal = swum ? QVariant(*r.tempoConseguito) : QVariant();
        tempo = QStringLiteral("99.99.99");
        form = QStringLiteral("  ----  ");
        note = r.sessoAtl.isEmpty() ? QStringLiteral("Squal.") : QStringLiteral("Squal. ") + r.sessoAtl;
    }
    const bool relay = r.flagStaffetta != QLatin1String("A");
    QStringList columns{QStringLiteral("Gara"),
                        QStringLiteral("CodGaraKTL"),
                        QStringLiteral("SessoGara"),
                        QStringLiteral("CategoriaGara"),
                        QStringLiteral("CodSoc"),
                        QStringLiteral("Categoria"),
                        QStringLiteral("AnnoGara"),
                        QStringLiteral("LivelloGara"),
                        QStringLiteral("DataGara"),
                        QStringLiteral("numerocartellino"),
                        QStringLiteral("TempoConseguito"),
                        QStringLiteral("TempoConseguitoForm"),
                        QStringLiteral("TempoIscrizione"),
                        QStringLiteral("temposqual"),
                        QStringLiteral("Note"),
                        QStringLiteral("FlagStaffetta")};
    QVariantList values{text(r.gara),
                        text(r.codGaraKTL),
                        text(r.sessoGara),
                        text(r.categoriaGara),
                        text(r.codSoc),
                        text(r.categoriaAtl),
                        QStringLiteral(""),
                        QStringLiteral(""),
                        eventDate(r.dataGara),
                        r.numerocartellino ? QVariant(*r.numerocartellino) : QVariant(),
                        tempo,
                        form,
                        QStringLiteral("99.99.99"),
                        squal,
                        note,
                        relay ? QStringLiteral("S") : QStringLiteral("A")};
    if (clearSplits) {
        // A new entry starts with no splits and no swimmers.
        for (int k = 1; k <= 29; ++k) {
            columns << QStringLiteral("Passaggio%1").arg(k);
            values << QStringLiteral("");
        }
        for (const char* c : {"CodAtl1", "CodAtl2", "CodAtl3"}) {
            columns << QString::fromLatin1(c);
            values << QStringLiteral("");
        }
        if (relay) {
            columns << QStringLiteral("CodAtl");
            values << QStringLiteral("");
        }
    }
    if (relay) {
        columns << QStringLiteral("ProgrStaf");
        values << (hasTeam(r.progrStaf) ? r.progrStaf : QStringLiteral(""));
    } else {
        columns << QStringLiteral("CodAtl");
        values << text(r.codAtl);
    }
    QString marks;
    for (int i = 1; i <= columns.size(); ++i)
        marks += (i > 1 ? QStringLiteral(", ?") : QStringLiteral("?")) + QString::number(i);
    return db.execute(QStringLiteral("INSERT INTO Iscrizioni (") + columns.join(QStringLiteral(", ")) +
                          QStringLiteral(") VALUES (") + marks + u')',
                      values) == 1;
}

// The split column (1 to 29) and the relay leg (1 to 4, 0 for none) of a split distance.
void splitPlace(const QString& gara, const QString& distance, int* column, int* leg)
{
    *column = 0;
    *leg = 0;
    bool ok = false;
    const int metres = distance.toInt(&ok);
    if (!ok || distance != QString::number(metres))
        return;
    // 4x25 relays: their splits at 25 to 100 m are the four legs, as the export writes them.
    if (gara.mid(2, 4).compare(QLatin1String("4X25"), Qt::CaseInsensitive) == 0 && metres >= 25 && metres <= 100 &&
        metres % 25 == 0) {
        *column = metres / 25;
        *leg = *column;
        return;
    }
    if (metres < 50 || metres > 1450 || metres % 50 != 0)
        return;
    const int k = metres / 50;
    *column = k;
    const QString legs = gara.mid(2, 3).toUpper();
    const bool l50 = legs == QLatin1String("4X5");
    const bool l100 = legs == QLatin1String("4X1");
    const bool l200 = legs == QLatin1String("4X2");
    if (k == 1)
        *leg = 1;
    else if (k == 2)
        *leg = l50 ? 2 : 1;
    else if (k <= 4)
        *leg = l50 ? k : l100 ? 2 : l200 ? 1 : 0;
    else if (k <= 8)
        *leg = l100 ? (k <= 6 ? 3 : 4) : l200 ? 2 : 0;
    else if (k <= 12)
        *leg = 3;
    else if (k <= 16)
        *leg = 4;
}

bool storeSplit(Connection& db, const WorkRow& r, qint64 id)
{
    const QVariant entry = db.scalar(QStringLiteral("SELECT FlagStaffetta FROM Iscrizioni WHERE ID = ?1"), {id});
    int column = 0, leg = 0;
    splitPlace(r.gara, r.passaggio.value_or(QString()), &column, &leg);
    if (column == 0)
        return true;
    QString sql = QStringLiteral("UPDATE Iscrizioni SET Passaggio%1 = ?1").arg(column);
    QVariantList values{r.tempoConseguito ? QVariant(*r.tempoConseguito) : QVariant()};
    if (entry.toString() == QLatin1String("S") && leg > 0) {
        static const char* const codes[4] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};
        sql += QStringLiteral(", %1 = ?2, Staff%2 = ?3").arg(QString::fromLatin1(codes[leg - 1])).arg(leg);
        values << text(r.codAtl) << (r.cognome + u' ' + r.nome).left(49);
    }
    values << id;
    return db.execute(sql + QStringLiteral(" WHERE ID = ?%1").arg(values.size()), values) == 1;
}

QString logLine(int n, const WorkRow& r, const QString& code)
{
    const QString name =
        r.flagStaffetta == QLatin1String("A") ? PlainText::padShown(r.cognome + u' ' + r.nome, 30) : r.societa;
    const QString tail = code == QLatin1String("OK I")   ? QStringLiteral("   inserita")
                         : code == QLatin1String("OK A") ? QStringLiteral("   inserita doppia")
                                                         : QStringLiteral("   inserito passaggio");
    return Numbers::leadingBlankForm(n).rightJustified(6, u' ') + u' ' + name + QStringLiteral("  ") + r.gara + tail;
}

// A relay team of the meet as it was before the save: its entry, its result and its swimmers.
struct StoredTeam
{
    qint64 id = 0;
    QString tempo;
    RelayLegs legs;
};

// The key that makes two numbered relay teams one team: event, sex, category, club and number.
QString teamKey(const QString& gara, const QString& sesso, const QString& categoria, const QString& codSoc,
                const QString& progrStaf)
{
    return gara.toUpper() + u'|' + sesso.toUpper() + u'|' + categoria.toUpper() + u'|' + codSoc + u'|' + progrStaf;
}

const QString kTeamColumns = QStringLiteral("ID, Gara, SessoGara, CategoriaGara, CodSoc, ProgrStaf, TempoConseguito");

// Every numbered relay team the meet holds before the save, by key. A number typed twice gives a
// key of two teams. False on a database error.
bool teamsBefore(Connection& db, QHash<QString, QVector<StoredTeam>>* teams)
{
    Recordset rs(QString(), &db);
    if (!rs.open(QStringLiteral("SELECT ") + kTeamColumns +
                 QStringLiteral(", CodAtl, CodAtl1, CodAtl2, CodAtl3, Staff1, Staff2, Staff3, Staff4 FROM Iscrizioni "
                                "WHERE FlagStaffetta = 'S' ORDER BY ID"))) {
        db.setError(rs.lastError());
        return false;
    }
    for (int row = 0; row < rs.recordCount(); ++row) {
        const QString number = rs.valueAt(row, 5).toString();
        if (!hasTeam(number))
            continue;
        StoredTeam t;
        t.id = rs.valueAt(row, 0).toLongLong();
        t.tempo = rs.valueAt(row, 6).toString();
        for (int l = 0; l < 4; ++l) {
            t.legs.code[l] = rs.valueAt(row, 7 + l).toString();
            t.legs.name[l] = rs.valueAt(row, 11 + l).toString();
        }
        (*teams)[teamKey(rs.valueAt(row, 1).toString(), rs.valueAt(row, 2).toString(), rs.valueAt(row, 3).toString(),
                         rs.valueAt(row, 4).toString(), number)]
            .append(t);
    }
    return true;
}

// The one team of the meet before the save that a team added by the save is: the team of its key
// when the meet held one and the file gives that key once; otherwise (a number typed twice, in the
// meet or in the file) the only team of the key whose stored result is the time the file gives.
// None when the time tells none apart, or when that team has gone to another row of this save
// already: two teams never take one team's swimmers.
const StoredTeam* sameTeam(const QVector<StoredTeam>& candidates, int rowsOfKey, const QString& tempo,
                           const QSet<qint64>& taken)
{
    const StoredTeam* found = nullptr;
    if (candidates.size() == 1 && rowsOfKey == 1) {
        found = &candidates.front();
    } else {
        for (const StoredTeam& t : candidates) {
            if (t.tempo != tempo)
                continue;
            if (found)
                return nullptr;
            found = &t;
        }
    }
    return found && !taken.contains(found->id) ? found : nullptr;
}

// The results file carries a leg's swimmer only on a split row of that leg: a team timed by hand,
// or stopped before its last change, comes without some. A leg the file leaves without a swimmer
// keeps the swimmer of the same team as the meet held it before the save; a leg that still has
// none is named in `ko`, so no swimmer is lost without a word. False on a database error.
bool completeLegs(Connection& db, qint64 id, const QHash<QString, QVector<StoredTeam>>& before,
                  const QHash<QString, int>& rowsOfKey, QSet<qint64>* taken, const QString& named, QStringList* ko)
{
    Recordset rs(QString(), &db);
    if (!rs.open(QStringLiteral("SELECT ") + kTeamColumns + QStringLiteral(" FROM Iscrizioni WHERE ID = ?1"), {id}) ||
        rs.recordCount() != 1) {
        db.setError(rs.lastError());
        return false;
    }
    const QString number = rs.valueAt(0, 5).toString();
    const QString key = teamKey(rs.valueAt(0, 1).toString(), rs.valueAt(0, 2).toString(), rs.valueAt(0, 3).toString(),
                                rs.valueAt(0, 4).toString(), number);
    const auto stored = hasTeam(number) ? before.constFind(key) : before.constEnd();
    const StoredTeam* same = stored != before.constEnd()
                                 ? sameTeam(*stored, rowsOfKey.value(key), rs.valueAt(0, 6).toString(), *taken)
                                 : nullptr;
    if (same)
        taken->insert(same->id);
    QList<int> kept, missing;
    if (!RelayLegs::keepUnnamed(db, id, same ? same->legs : RelayLegs(), &kept, &missing))
        return false;
    if (!missing.isEmpty())
        ko->append(named + QStringLiteral("KO senza atleta in frazione ") + RelayLegs::listed(missing));
    return true;
}

} // namespace

QString ResultsSaver::salvaRigaRisultato(Connection& db, const WorkRow& r, Links& links)
{
    const QString key = linkKey(r);
    const bool result = r.tipoRisultato == QLatin1String("R");
    // The file puts every split and leg row after its own result row: the lookup serves only split
    // rows that have none before them.
    const auto linked = links.constFind(key);
    const qint64 id = !result && linked != links.constEnd() ? *linked : findEntry(db, r);
    if (id < 0)
        return QString();
    if (result) {
        if (!addResult(db, r, id == 0))
            return QString();
        const QVariant added = db.scalar(QStringLiteral("SELECT last_insert_rowid()"));
        if (added.isNull())
            return QString();
        links.insert(key, added.toLongLong());
        return id == 0 ? QStringLiteral("OK I") : QStringLiteral("OK A");
    }
    if (id == 0)
        return QStringLiteral("KO iscrizione non trovata");
    return storeSplit(db, r, id) ? QStringLiteral("OK P") : QString();
}

QVector<WorkRow> ResultsSaver::rowsToApply(QVector<WorkRow> rows)
{
    rows.removeIf([](const WorkRow& r) { return r.tipoAtl == QLatin1String("R"); });
    return rows;
}

ResultsSaver::Outcome ResultsSaver::save(Connection& db, bool replaceExisting,
                                         const std::optional<WorkTable::Stamp>& loaded)
{
    Outcome out;
    // The table is checked and read in the save's own transaction: another program's load
    // between the operator's answers and the write cannot slip its rows under his.
    Transaction tx(db);
    if (!tx.isActive()) {
        out.error = db.lastError();
        return out;
    }
    if (const auto check = WorkTable::checkLoaded(db, loaded, &out.error); check != WorkTable::Check::Same) {
        out.stale = check == WorkTable::Check::Changed;
        return out;
    }
    bool ok = false;
    QVector<WorkRow> rows = WorkTable::rows(db, &ok);
    if (!ok) {
        out.error = db.lastError();
        return out;
    }
    out = save(db, rowsToApply(std::move(rows)), replaceExisting);
    if (out.ok && !tx.commit()) {
        const QString error = db.lastError();
        out = Outcome();
        out.error = error;
    }
    return out;
}

ResultsSaver::Outcome ResultsSaver::save(Connection& db, const QVector<WorkRow>& rows, bool replaceExisting)
{
    Outcome out;
    auto failed = [&db, &out]() {
        out = Outcome();
        out.error = db.lastError();
        return out;
    };
    Transaction tx(db);
    if (!tx.isActive())
        return failed();
    QHash<QString, QVector<StoredTeam>> before;
    if (!teamsBefore(db, &before))
        return failed();
    if (replaceExisting && db.execute(QStringLiteral("DELETE FROM Iscrizioni")) < 0)
        return failed();
    int n = 1;
    Links links;
    // The relay teams this save adds, with the start of their log lines, checked once all their rows are in.
    QVector<std::pair<qint64, QString>> teams;
    QHash<QString, int> rowsOfKey; // how many of those teams the file gives each numbered team's key
    const auto koStart = [&n](const QString& who) {
        return Numbers::leadingBlankForm(n).rightJustified(5, u' ') + QStringLiteral("   ") + who +
               QStringLiteral("    ");
    };
    for (const WorkRow& r : rows) {
        const QString code = salvaRigaRisultato(db, r, links);
        if (code.isEmpty())
            return failed();
        if (code.startsWith(QLatin1String("OK"))) {
            ++out.saved;
            out.logLines << logLine(n, r, code);
            if (r.flagStaffetta != QLatin1String("A") && r.tipoRisultato == QLatin1String("R")) {
                if (hasTeam(r.progrStaf))
                    ++rowsOfKey[teamKey(r.gara, r.sessoGara, r.categoriaGara, r.codSoc, r.progrStaf)];
                teams.append(
                    {links.value(linkKey(r)),
                     koStart(r.societa + u' ' + r.gara +
                             (hasTeam(r.progrStaf) ? QStringLiteral(" staffetta ") + r.progrStaf : QString()))});
            }
        } else {
            out.koLines << koStart(r.codAtl) + code;
        }
        ++n;
    }
    QSet<qint64> taken;
    for (const auto& [id, named] : teams)
        if (!completeLegs(db, id, before, rowsOfKey, &taken, named, &out.koLines))
            return failed();
    if (!tx.commit())
        return failed();
    out.ok = true;
    return out;
}
