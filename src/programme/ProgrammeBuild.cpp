#include "programme/ProgrammeBuild.h"

#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "platform/TextCase.h"
#include "shell/Categories.h"
#include "shell/Events.h"
#include "shell/ResultRule.h"

#include <QDate>
#include <algorithm>

namespace {

// One row per event key: every reader lists a row's entries by its key, so a second row of the
// same key would call its swimmers twice. The first row is kept (the rows come by date, so it
// holds the first day); the events that had rows on other days are named with their days.
void unaRigaPerGara(QVector<NewProgrammeRow>& rows, QStringList* piuGiorni)
{
    QVector<NewProgrammeRow> out;
    QVector<QStringList> days; // per row of `out`, the days its rows carried
    for (const NewProgrammeRow& row : rows) {
        const auto same = [&row](const NewProgrammeRow& o) {
            // As the event index compares keys.
            const auto eq = [](const QString& a, const QString& b) { return TextCase::compareAsIndex(a, b) == 0; };
            return eq(o.gara, row.gara) && eq(o.sesso, row.sesso) && eq(o.categoria, row.categoria) &&
                   eq(o.anno, row.anno) && eq(o.livello, row.livello);
        };
        const auto held = std::find_if(out.begin(), out.end(), same);
        if (held == out.end()) {
            out.append(row);
            days.append({row.data});
        } else if (!days[held - out.begin()].contains(row.data)) {
            days[held - out.begin()].append(row.data);
        }
    }
    if (piuGiorni) {
        piuGiorni->clear();
        for (int k = 0; k < out.size(); ++k)
            if (days[k].size() > 1)
                *piuGiorni << titoloGara(out[k].gara, out[k].sesso, out[k].categoria, out[k].anno).trimmed() +
                                  (out[k].livello.isEmpty() ? QString() : QStringLiteral(" - ") + out[k].livello) +
                                  QStringLiteral(": ") + days[k].join(QStringLiteral(", "));
    }
    rows = out;
}

} // namespace

QVector<NewProgrammeRow> programmaDaIscrizioni(Connection& c, const QString& dataSenzaData, QString* error,
                                               QStringList* piuGiorni)
{
    QVector<NewProgrammeRow> out;
    Recordset r(QString(), &c);
    // `datate`: per event key, the one date its dated entries share (n = 1) or not. Each entry
    // then counts with its own date, that shared date, or the date given for none.
    // The bare columns of a MIN() group are those of the group's lowest ID.
    const QString sql = QStringLiteral(
        "WITH datate AS (SELECT IFNULL(Gara, '') AS g, IFNULL(SessoGara, '') AS s, IFNULL(CategoriaGara, '') AS k, "
        "IFNULL(AnnoGara, '') AS a, IFNULL(LivelloGara, '') AS l, MIN(DataGara) AS d, COUNT(DISTINCT DataGara) AS n "
        "FROM Iscrizioni WHERE IFNULL(DataGara, '') <> '' "
        "GROUP BY g COLLATE NOCASE, s COLLATE NOCASE, k COLLATE NOCASE, a COLLATE NOCASE, l COLLATE NOCASE), "
        "voci AS (SELECT i.ID, i.Gara, i.CodGaraKTL, i.SessoGara, i.CategoriaGara, i.AnnoGara, i.LivelloGara, "
        "CASE WHEN IFNULL(i.DataGara, '') <> '' THEN i.DataGara WHEN datate.n = 1 THEN datate.d ELSE ? END AS DataGara "
        "FROM Iscrizioni i LEFT JOIN datate ON datate.g = IFNULL(i.Gara, '') COLLATE NOCASE "
        "AND datate.s = IFNULL(i.SessoGara, '') COLLATE NOCASE "
        "AND datate.k = IFNULL(i.CategoriaGara, '') COLLATE NOCASE "
        "AND datate.a = IFNULL(i.AnnoGara, '') COLLATE NOCASE AND datate.l = IFNULL(i.LivelloGara, '') COLLATE NOCASE) "
        "SELECT Gara, CodGaraKTL, SessoGara, CategoriaGara, AnnoGara, LivelloGara, DataGara, MIN(ID) FROM voci "
        "GROUP BY Gara COLLATE NOCASE, CodGaraKTL COLLATE NOCASE, SessoGara COLLATE NOCASE, "
        "CategoriaGara COLLATE NOCASE, AnnoGara COLLATE NOCASE, LivelloGara COLLATE NOCASE, DataGara COLLATE NOCASE "
        "ORDER BY substr(DataGara, 7, 4), substr(DataGara, 4, 2), substr(DataGara, 1, 2), DataGara COLLATE NOCASE, "
        "CodGaraKTL COLLATE NOCASE, Gara COLLATE NOCASE, SessoGara COLLATE NOCASE, CategoriaGara COLLATE NOCASE, "
        "AnnoGara COLLATE NOCASE, LivelloGara COLLATE NOCASE");
    if (!r.open(sql, {dataSenzaData})) {
        if (error)
            *error = r.lastError();
        return out;
    }
    for (int i = 0; i < r.recordCount(); ++i) {
        NewProgrammeRow row;
        row.progressivo = 10 * (i + 1);
        row.gara = r.valueAt(i, 0).toString();
        row.codGaraKTL = numeroDaCodiceGara(row.gara);
        row.sesso = r.valueAt(i, 2).toString();
        row.categoria = TextCase::properCaseAsIndex(r.valueAt(i, 3).toString().left(12));
        row.anno = r.valueAt(i, 4).toString();
        row.livello = r.valueAt(i, 5).toString();
        row.data = r.valueAt(i, 6).toString();
        out.append(row);
    }
    unaRigaPerGara(out, piuGiorni);
    for (int k = 0; k < out.size(); ++k)
        out[k].progressivo = 10 * (k + 1);
    return out;
}

namespace {

bool isPortalDate(const QString& s)
{
    return Numbers::isDigits(s, 8) && QDate(s.left(4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt()).isValid();
}

bool isPortalTime(const QString& s)
{
    return Numbers::isDigits(s, 4) && s.left(2).toInt() < 24 && s.mid(2, 2).toInt() < 60;
}

} // namespace

QVector<NewProgrammeRow> programmaDaFilePortale(const QStringList& lines, QString* refusal, QStringList* piuGiorni)
{
    QVector<NewProgrammeRow> out;
    refusal->clear();
    // Another file (an entries file, columns in another order) shows in its dates and times; the
    // programme is replaced only by a file whose every line reads.
    const QString stop = QStringLiteral("Caricamento interrotto.\r\n\r\n");
    for (int i = 1; i < lines.size(); ++i) {
        QStringList f = lines[i].split(u';');
        // Each field is a text by the program's one rule, once the line is cut.
        for (QString& field : f)
            field = PlainText::form(field);
        if (f.size() < 12)
            continue;
        const QString riga = QStringLiteral(" alla riga ") + Numbers::leadingBlankForm(i);
        if (!isPortalDate(f[8]))
            *refusal =
                stop + QStringLiteral("Campo 9 - Data gara [ ") + f[8] + QStringLiteral(" ]  non corretta") + riga;
        else if (!isPortalTime(f[9]))
            *refusal =
                stop + QStringLiteral("Campo 10 - Ora gara [ ") + f[9] + QStringLiteral(" ]  non corretta") + riga;
        if (!refusal->isEmpty())
            return {};
        NewProgrammeRow row;
        row.progressivo = i;
        row.codGaraKTL = f[0];
        row.gara = codiceGaraDaNumero(f[0]);
        row.sesso = f[1];
        row.categoria = TextCase::properCaseAsIndex(decodificaCategoria(f[2]));
        row.anno = Numbers::readsAsNumber(f[3]) ? f[3] : QString();
        row.data = f[8].mid(6, 2) + u'/' + f[8].mid(4, 2) + u'/' + f[8].left(4);
        row.ora = f[9].left(2) + u':' + f[9].mid(2, 2);
        out.append(row);
    }
    // An empty file never means an empty programme.
    if (out.isEmpty())
        *refusal = stop + QStringLiteral("Il file non contiene righe di programma");
    unaRigaPerGara(out, piuGiorni);
    return out;
}

QString sostituisciProgramma(Connection& c, const QVector<NewProgrammeRow>& rows)
{
    Transaction t(c);
    if (c.execute(QStringLiteral("DELETE FROM Programma")) < 0)
        return c.lastError();
    const auto text = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
    for (const NewProgrammeRow& r : rows) {
        if (c.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, OraGara, Gara, CodGaraKTL, SessoGara, "
                                     "CategoriaGara, AnnoGara, DataGara, DurataGara, TipoGara, LivelloGara) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 'E1', ?)"),
                      {r.progressivo, text(r.ora), text(r.gara), text(r.codGaraKTL), text(r.sesso), text(r.categoria),
                       text(r.anno), text(r.data), text(r.livello)}) < 0)
            return c.lastError();
    }
    if (!t.commit())
        return c.lastError();
    return QString();
}

QStringList gareSenzaProgramma(Connection& c, QString* error)
{
    QStringList out;
    // An entry is listed under a row whose five key fields equal its own (letter case aside), as
    // the counts, the seeding and the lists select them.
    Recordset r(QString(), &c);
    if (!r.open(QStringLiteral(
            "SELECT Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, COUNT(*) FROM Iscrizioni i WHERE NOT EXISTS "
            "(SELECT 1 FROM Programma p WHERE i.Gara = IFNULL(p.Gara, '') COLLATE NOCASE AND i.SessoGara = "
            "IFNULL(p.SessoGara, '') COLLATE NOCASE AND i.CategoriaGara = IFNULL(p.CategoriaGara, '') COLLATE NOCASE "
            "AND i.AnnoGara = IFNULL(p.AnnoGara, '') COLLATE NOCASE AND i.LivelloGara = IFNULL(p.LivelloGara, '') "
            "COLLATE NOCASE) GROUP BY Gara COLLATE NOCASE, SessoGara COLLATE NOCASE, CategoriaGara COLLATE NOCASE, "
            "AnnoGara COLLATE NOCASE, LivelloGara COLLATE NOCASE ORDER BY MIN(ID)"))) {
        if (error)
            *error = r.lastError();
        return out;
    }
    for (int i = 0; i < r.recordCount(); ++i) {
        const QString livello = r.valueAt(i, 4).toString();
        const int n = r.valueAt(i, 5).toInt();
        out << titoloGara(r.valueAt(i, 0), r.valueAt(i, 1), r.valueAt(i, 2), r.valueAt(i, 3).toString()).trimmed() +
                   (livello.isEmpty() ? QString() : QStringLiteral(" - ") + livello) + QStringLiteral(": ") +
                   (n == 1 ? QStringLiteral("1 iscrizione") : QStringLiteral("%1 iscrizioni").arg(n));
    }
    return out;
}

int risultatiManifestazione(Connection& c)
{
    const QVariant n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE ") +
                                ResultRule::sqlHasResult(QStringLiteral("TempoConseguito"), QStringLiteral("Note")));
    return n.isNull() ? -1 : n.toInt();
}

QString risultatiPrimaDelCaricamento(int results)
{
    if (results <= 0)
        return QString();
    return (results == 1 ? QStringLiteral("1 atleta ha già un risultato")
                         : QStringLiteral("%1 atleti hanno già un risultato").arg(results)) +
           QStringLiteral(": le gare del nuovo programma sono elenchi \"E1\" e ogni ricalcolo lascia chi ha un "
                          "risultato nella batteria, corsia e numero d'ordine nuotati.");
}
