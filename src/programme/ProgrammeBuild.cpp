#include "programme/ProgrammeBuild.h"

#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "platform/TextCase.h"
#include "shell/Categories.h"
#include "shell/Events.h"

#include <QDate>

QVector<NewProgrammeRow> programmaDaIscrizioni(Connection& c, const QString& dataSenzaData, QString* error)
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
    int progr = 10;
    for (int i = 0; i < r.recordCount(); ++i, progr += 10) {
        NewProgrammeRow row;
        row.progressivo = progr;
        row.gara = r.valueAt(i, 0).toString();
        row.codGaraKTL = numeroDaCodiceGara(row.gara);
        row.sesso = r.valueAt(i, 2).toString();
        row.categoria = TextCase::properCaseAsIndex(r.valueAt(i, 3).toString().left(12));
        row.anno = r.valueAt(i, 4).toString();
        row.livello = r.valueAt(i, 5).toString();
        row.data = r.valueAt(i, 6).toString();
        out.append(row);
    }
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

QVector<NewProgrammeRow> programmaDaFilePortale(const QStringList& lines, QString* refusal)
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
