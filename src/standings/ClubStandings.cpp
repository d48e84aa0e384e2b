/*
 * Computes club standings from a meet's entries (Iscrizioni joined with the first athlete and club
 * row of their codes) or from the aggregated table PunteggiAgg of a standings database, filtered
 * by category and sex through Filtri. Totals are rounded with arrotonda, then ordered by total,
 * name and code, and written either as fixed-width lines into a Document or as cells into a
 * Spreadsheet. Per-club detail is read as grouped results and printed by the banded report from
 * rapporto. aggiornaAggregata replaces a meet's rows in PunteggiAgg with its scored entries inside
 * one transaction. Failures return nullopt or false and, when given a pointer, the error text.
 */
#include "standings/ClubStandings.h"

#include "platform/Columns.h"
#include "platform/Document.h"
#include "platform/Numbers.h"
#include "platform/Progress.h"
#include "platform/Spreadsheet.h"
#include "platform/TextCase.h"
#include "shell/FirstRowJoins.h"
#include "shell/ResultRule.h"

#include <cmath>

namespace ClubStandings {

namespace {

// The error pointer may be null; such callers learn of failure only from the return value.
void fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
}

// The category and sex conditions on an event's columns (table prefix included), values bound.
QString condizioni(const Filtri& f, const QString& tabella, QVariantList& params)
{
    // Empty when neither filter is set. Each condition appends one placeholder and its value, in
    // the same order, so params lines up with the SQL.
    QString sql;
    if (f.perCategoria()) {
        sql += QStringLiteral(" AND ") + tabella + QStringLiteral("CategoriaGara = ? COLLATE NOCASE");
        params << f.categoria;
    }
    if (f.perSesso()) {
        sql += QStringLiteral(" AND ") + tabella + QStringLiteral("SessoGara = ? COLLATE NOCASE");
        // Binds only the first letter of the sex filter.
        params << f.sessoGara();
    }
    return sql;
}

std::optional<QStringList> nomi(Connection& c, const QString& sql, QString* error)
{
    Recordset rs(QString(), &c);
    if (!rs.open(sql)) {
        fail(error, rs.lastError());
        return std::nullopt;
    }
    QStringList out;
    // The first column of each row, as text.
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, 0).toString();
    return out;
}

// Totals rounded before they are ordered, so sums that differ only in the last bit tie; ties
// by name in dictionary order (the letter rule), then code.
std::optional<QVector<Totale>> totali(Connection& c, const QString& sql, const QVariantList& params, bool conCodice,
                                      QString* error)
{
    Recordset rs(QString(), &c);
    if (!rs.open(sql, params)) {
        fail(error, rs.lastError());
        return std::nullopt;
    }
    QVector<Totale> out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        Totale t;
        // Only queries that select CodSoc fill the code; totals by name leave it empty.
        if (conCodice)
            t.codice = rs.valueAt(r, QStringLiteral("CodSoc")).toString();
        t.societa = rs.valueAt(r, QStringLiteral("Societa")).toString();
        t.totale = arrotonda(rs.valueAt(r, QStringLiteral("Totale")).toDouble());
        out << t;
    }
    // Stable sort, higher totals first; equal totals order by TextCase::compare on the name, then
    // by code as plain strings.
    std::stable_sort(out.begin(), out.end(), [](const Totale& a, const Totale& b) {
        if (a.totale != b.totale)
            return a.totale > b.totale;
        if (const int n = TextCase::compare(a.societa, b.societa); n != 0)
            return n < 0;
        return a.codice < b.codice;
    });
    return out;
}

// Every query of the standings reads an entry with the first athlete and club row of its codes.
QString daIscrizioni()
{
    return QStringLiteral(" FROM Iscrizioni") + FirstRowJoins::atleta(QStringLiteral("Iscrizioni")) +
           FirstRowJoins::societa(QStringLiteral("Iscrizioni"));
}

// A list of club names: each name once by the letter rule, in dictionary order.
QString perNome(const QString& colonna = QStringLiteral("Societa.Societa"))
{
    // Yields " GROUP BY Societa.Societa COLLATE CASEFREE ORDER BY Societa.Societa COLLATE
    // CASEFREE", so names the collation finds equal collapse into one entry.
    return QStringLiteral(" GROUP BY ") + colonna + QStringLiteral(" COLLATE CASEFREE ORDER BY ") + colonna +
           QStringLiteral(" COLLATE CASEFREE");
}

// A club name chosen from such a list selects every club of that name, as the list and the
// standings' lines by name group them.
QString stessoNome(const QString& colonna)
{
    return colonna + QStringLiteral(" = ? COLLATE CASEFREE");
}

// The totals read only the entry and its club.
// Points of a row with a status are none: it was not ranked, whatever an earlier list gave it.
QString senzaStato()
{
    return QStringLiteral(" AND NOT ") + ResultRule::sqlIsStatus(QStringLiteral("Iscrizioni.Note"));
}

QString daIscrizioniConSocieta()
{
    // Joins only the club, not the athlete.
    return QStringLiteral(" FROM Iscrizioni") + FirstRowJoins::societa(QStringLiteral("Iscrizioni"));
}

QString punti(const QVariant& v)
{
    // A null value prints as an empty cell; any other is rounded as the standings round it.
    return v.isNull() ? QString() : Numbers::plainText(arrotonda(v.toDouble()));
}

BandedReport rapporto(const QString& intestazioneRapporto, const QString& titolo)
{
    BandedReport r;
    r.caption = QStringLiteral("Dettaglio classifica per società");
    r.fontFamily = QStringLiteral("Arial");
    r.reportHeader.height = 18;
    r.reportHeader.items << ReportItem::label(QStringLiteral("lblIntestazione"), intestazioneRapporto, {0, 0, 190, 8},
                                              13, true)
                         << ReportItem::label(QStringLiteral("lblTitolo"), titolo, {0, 9, 190, 7}, 11, true);
    r.groupHeader.height = 9;
    r.groupHeader.items << ReportItem::field({QStringLiteral("societa")}, {0, 1, 190, 6}, 10, true)
                        << ReportItem::rule({0, 8, 190, 0});
    r.detail.height = 5;
    // Each detail column: its field, its width in report units and whether it aligns right.
    struct Col
    {
        const char* field;
        qreal width;
        bool right;
    };
    const Col cols[] = {{"Gara", 18, false},       {"SessoGara", 7, false},    {"CategoriaGara", 24, false},
                        {"AnnoGara", 12, false},   {"LivelloGara", 22, false}, {"Cognome", 30, false},
                        {"nome", 24, false},       {"sesso", 7, false},        {"Anno", 11, false},
                        {"Piazzamento", 14, true}, {"Punteggio", 19, true}};
    // x ends at the sum of the widths, 188, just inside the 190-wide rules.
    qreal x = 0;
    for (const Col& c : cols) {
        // One unit narrower than its column, leaving a gap before the next.
        ReportItem it = ReportItem::field({QString::fromLatin1(c.field)}, {x, 0, c.width - 1, 5}, 8);
        if (c.right)
            it.alignment = Qt::AlignRight | Qt::AlignVCenter;
        // A place shared three ways holds a third of the points: printed as the standings round them.
        if (qstrcmp(c.field, "Punteggio") == 0)
            it.format = punti;
        r.detail.items << it;
        x += c.width;
    }
    r.groupFooter.height = 9;
    // Starts at 188 - 40 = 148 and runs 39 units to 187, under the place and points columns.
    ReportItem somma = ReportItem::field({QStringLiteral("Punteggio")}, {x - 40, 0, 39, 6}, 9, true);
    somma.sum = true;
    somma.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The sum as the standings round it, so it reads as the club's total there.
    somma.format = punti;
    r.groupFooter.items << somma << ReportItem::rule({0, 7, 190, 0});
    r.pageFooter.height = 8;
    ReportItem pagina = ReportItem::label(QStringLiteral("lblPagina"), QStringLiteral("%p"), {150, 2, 40, 5}, 8);
    pagina.alignment = Qt::AlignRight | Qt::AlignVCenter;
    r.pageFooter.items << pagina;
    return r;
}

// The sheet's header at row `riga` ("Codice", "Società", "Punti" in yellow), one row per club
// below it, the totals' format, the selected cell and the sheet's name.
void scriviTotali(Spreadsheet& s, const Filtri& f, int riga, const QVector<Totale>& totali)
{
    const QString r = QString::number(riga);
    // The column letter joins the row number: row 1 gives "A1".
    s.setText(u'A' + r, QStringLiteral("Codice"));
    s.setText(u'B' + r, QStringLiteral("Società"));
    s.setText(u'C' + r, QStringLiteral("Punti"));
    // A range such as "A1:C1" covers the three header cells.
    s.setFill(u'A' + r + QStringLiteral(":C") + r, 0xFFFF00);
    for (const Totale& t : totali) {
        // Pre-increment puts the first club on the row below the header.
        const QString n = QString::number(++riga);
        s.setText(u'A' + n, t.codice);
        s.setText(u'B' + n, t.societa);
        s.setNumber(u'C' + n, t.totale);
    }
    s.setColumnNumberFormat(QStringLiteral("C"), QStringLiteral("#,##0.00"));
    // The selection goes to D1, outside the written columns.
    s.select(QStringLiteral("D1"));
    s.setSheetName(nomeFoglio(f));
}

} // namespace

bool Filtri::perCategoria() const
{
    // "Tutte" means no category filter, as "Tutti" means no sex filter below.
    return categoria != QLatin1String("Tutte");
}

bool Filtri::perSesso() const
{
    return sesso != QLatin1String("Tutti");
}

QString Filtri::sessoGara() const
{
    return sesso.left(1);
}

double arrotonda(double value)
{
    // Snapping to a millionth of a hundredth first keeps 3.335 (stored as 3.33499999...) a half.
    const double centesimi = std::round(value * 100 * 1e6) / 1e6;
    return Numbers::roundHalfEven(centesimi) / 100;
}

QString campoTotale(double totale)
{
    const double t = arrotonda(totale);
    // Digits of the integer part: 123.45 gives "123", three digits, so one blank pads it to four.
    const int cifre = int(QString::number(std::floor(std::fabs(t)), 'f', 0).size());
    return Columns::blanks(4 - cifre) + Numbers::leadingBlankForm(t);
}

QString rigaClassifica(int riga, const QString& societa, double totale, double totalePrecedente)
{
    // The rank shows only for a positive total that differs from the previous one, so tied clubs
    // show it only on the first line. Traced: "3. " has three characters and gets two blanks, five
    // in all; "123. " has five and gets one blank.
    QString rango(5, u' ');
    if (totale > 0 && totale != totalePrecedente) {
        const QString n = QString::number(riga) + QStringLiteral(". ");
        rango = QString(qMax(1, 5 - int(n.size())), u' ') + n;
    }
    // 29 letters as they show and a blank: never half of a character.
    return rango + Columns::fixed(societa, 29) + u' ' + campoTotale(totale);
}

QString intestazione(const Filtri& f)
{
    QString s = QStringLiteral("Classifica per società");
    if (f.perCategoria())
        s += QStringLiteral(" - ") + f.categoria;
    if (f.perSesso())
        s += QStringLiteral(" - ") + f.sesso;
    return s;
}

QString nomeFoglio(const Filtri& f)
{
    // Built from the filters' values, such as "Tutte-Tutti" when neither is set.
    return Spreadsheet::validSheetName(f.categoria + u'-' + f.sesso);
}

std::optional<QStringList> societaConPunti(Connection& meet, QString* error)
{
    // Clubs with at least one positive score on a row without a status, each name once.
    return nomi(meet,
                QStringLiteral("SELECT Societa.Societa") + daIscrizioni() +
                    QStringLiteral(" WHERE Societa.ID IS NOT NULL AND Iscrizioni.Punteggio > 0") + senzaStato() +
                    perNome(),
                error);
}

std::optional<QStringList> societaAggregate(Connection& classifiche, QString* error)
{
    return nomi(classifiche, QStringLiteral("SELECT Societa FROM PunteggiAgg") + perNome(QStringLiteral("Societa")),
                error);
}

std::optional<QVector<Totale>> totaliPerNome(Connection& meet, const Filtri& f, QString* error)
{
    QVariantList params;
    // Grouped by name only, so clubs sharing a name under different codes add up into one line
    // with no code.
    const QString sql = QStringLiteral("SELECT Societa.Societa AS Societa, SUM(Iscrizioni.Punteggio) AS Totale") +
                        daIscrizioniConSocieta() + QStringLiteral(" WHERE Societa.ID IS NOT NULL") + senzaStato() +
                        condizioni(f, QStringLiteral("Iscrizioni."), params) +
                        QStringLiteral(" GROUP BY Societa.Societa COLLATE CASEFREE");
    return totali(meet, sql, params, false, error);
}

std::optional<QVector<Totale>> totaliPerCodice(Connection& meet, const Filtri& f, QString* error)
{
    QVariantList params;
    // Grouped by code and name, so the same name under two codes gives two lines.
    const QString sql =
        QStringLiteral("SELECT Iscrizioni.CodSoc AS CodSoc, Societa.Societa AS Societa, SUM(Iscrizioni.Punteggio) "
                       "AS Totale") +
        daIscrizioniConSocieta() + QStringLiteral(" WHERE Societa.ID IS NOT NULL") + senzaStato() +
        condizioni(f, QStringLiteral("Iscrizioni."), params) +
        QStringLiteral(" GROUP BY Iscrizioni.CodSoc, Societa.Societa COLLATE CASEFREE");
    return totali(meet, sql, params, true, error);
}

std::optional<QVector<Totale>> totaliAggregati(Connection& classifiche, const Filtri& f, QString* error)
{
    QVariantList params;
    // "WHERE 1 = 1" lets condizioni append its " AND ..." terms unchanged; the empty prefix fits
    // the single table.
    const QString sql = QStringLiteral("SELECT CodSoc, Societa, SUM(Punteggio) AS Totale FROM PunteggiAgg "
                                       "WHERE 1 = 1") +
                        condizioni(f, QString(), params) + QStringLiteral(" GROUP BY CodSoc, Societa COLLATE CASEFREE");
    return totali(classifiche, sql, params, true, error);
}

std::optional<QVector<Manifestazione>> manifestazioniAggregate(Connection& classifiche, QString* error)
{
    Recordset rs(QString(), &classifiche);
    // Each distinct code and name pair: a code stored under two names appears twice.
    if (!rs.open(QStringLiteral("SELECT CodMan, NomeMan FROM PunteggiAgg GROUP BY CodMan, NomeMan "
                                "ORDER BY CodMan, NomeMan"))) {
        fail(error, rs.lastError());
        return std::nullopt;
    }
    QVector<Manifestazione> out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << Manifestazione{rs.valueAt(r, 0).toString(), rs.valueAt(r, 1).toString()};
    return out;
}

void scriviIntestazione(Document& d, const Filtri& f, int rientro)
{
    // rientro blanks go before the bold, underlined heading; the two paragraphs leave one empty
    // line under it.
    d.typeText(Columns::blanks(rientro));
    d.toggleBold();
    d.setUnderline(true);
    d.typeText(intestazione(f));
    d.setUnderline(false);
    d.toggleBold();
    d.typeParagraph();
    d.typeParagraph();
}

void scriviClassifica(Document& d, const QVector<Totale>& totali)
{
    // Starting at 0 gives the first club a rank when its total is positive; a first total of 0
    // gets none.
    double precedente = 0;
    bool separati = false;
    for (int i = 0; i < totali.size(); ++i) {
        const Totale& t = totali[i];
        // The clubs without points stand apart, after one empty line.
        if (t.totale == 0 && !separati) {
            separati = true;
            d.typeParagraph();
        }
        // The position i + 1 is the rank, so ranks skip after ties: totals 10, 10, 8 rank "1.",
        // blank, "3.".
        d.typeText(rigaClassifica(i + 1, t.societa, t.totale, precedente));
        d.typeParagraph();
        precedente = t.totale;
    }
}

void scriviClassificaManifestazione(Document& d, const Filtri& f, const QVector<Totale>& totali)
{
    // A fixed-width font keeps the columns of rigaClassifica aligned.
    d.setFontName(QStringLiteral("Courier New"));
    d.setFontSize(9);
    scriviIntestazione(d, f, 5);
    scriviClassifica(d, totali);
}

void scriviClassificaAggregata(Document& d, const QVector<Manifestazione>& manifestazioni, const Filtri& f,
                               const QVector<Totale>& totali)
{
    d.setFontName(QStringLiteral("Courier New"));
    d.setFontSize(9);
    d.typeParagraph();
    d.typeText(QStringLiteral("  "));
    d.toggleBold();
    d.setUnderline(true);
    d.typeText(QStringLiteral("Manifestazioni:"));
    d.typeParagraph();
    d.setUnderline(false);
    d.toggleBold();
    for (const Manifestazione& m : manifestazioni) {
        d.typeText(QStringLiteral("  ") + m.codice + QStringLiteral(" - ") + m.nome);
        d.typeParagraph();
    }
    d.typeParagraph();
    // Font set again before the heading and the standings.
    d.setFontName(QStringLiteral("Courier New"));
    d.setFontSize(9);
    scriviIntestazione(d, f, 2);
    scriviClassifica(d, totali);
}

void riempiFoglio(Spreadsheet& s, const Filtri& f, const QVector<Totale>& totali)
{
    scriviTotali(s, f, 1, totali);
}

void riempiFoglioAggregato(Spreadsheet& s, const Filtri& f, const QVector<Manifestazione>& manifestazioni,
                           const QVector<Totale>& totali)
{
    // Meets fill rows from 2; with two meets riga ends at 4, which stays empty, and the header
    // goes on row 5.
    s.setText(QStringLiteral("A1"), QStringLiteral("Classifica:"));
    int riga = 2;
    for (const Manifestazione& m : manifestazioni) {
        s.setText(QStringLiteral("A") + QString::number(riga), m.codice);
        s.setText(QStringLiteral("B") + QString::number(riga), m.nome);
        ++riga;
    }
    // One empty row before the header.
    scriviTotali(s, f, riga + 1, totali);
}

GroupedResult dettaglioPunteggi(Connection& meet, const Filtri& f, const QString& societa)
{
    QVariantList params;
    QString sql = QStringLiteral("SELECT Iscrizioni.*, Atleti.Cognome, Atleti.Nome AS nome, Atleti.Anno, "
                                 "Atleti.Sesso AS sesso, Societa.Societa AS societa") +
                  daIscrizioni() + QStringLiteral(" WHERE Iscrizioni.Punteggio > 0") + senzaStato();
    // Empty or "Tutte" means every club.
    if (!societa.isEmpty() && societa != QLatin1String("Tutte")) {
        sql += QStringLiteral(" AND ") + stessoNome(QStringLiteral("Societa.Societa"));
        params << societa;
    }
    sql += condizioni(f, QStringLiteral("Iscrizioni."), params);
    // Ordered by name and then code, so rows of one club arrive together for grouping.
    sql += QStringLiteral(" ORDER BY Societa.Societa COLLATE CASEFREE, Iscrizioni.CodSoc, Iscrizioni.Gara, "
                          "Atleti.Sesso");
    // Groups on the lowercase "societa" alias and on CodSoc.
    return runGrouped(meet, sql, {QStringLiteral("societa"), QStringLiteral("CodSoc")}, params);
}

GroupedResult dettaglioPunteggiAgg(Connection& classifiche, const Filtri& f, const QString& societa)
{
    QVariantList params;
    QString sql = QStringLiteral("SELECT * FROM PunteggiAgg WHERE Punteggio > 0");
    if (!societa.isEmpty() && societa != QLatin1String("Tutte")) {
        sql += QStringLiteral(" AND ") + stessoNome(QStringLiteral("Societa"));
        params << societa;
    }
    sql += condizioni(f, QString(), params);
    sql += QStringLiteral(" ORDER BY Societa COLLATE CASEFREE, CodSoc, Gara, Sesso");
    // The aggregated table is grouped on its own column names.
    return runGrouped(classifiche, sql, {QStringLiteral("Societa"), QStringLiteral("CodSoc")}, params);
}

BandedReport rptClassificaSocieta(const QString& titolo)
{
    return rapporto(QStringLiteral("DETTAGLIO PUNTEGGI PER SOCIETA'"), titolo);
}

BandedReport rptClassificaSocietaAgg(const QString& titolo)
{
    return rapporto(QStringLiteral("DETTAGLIO PUNTEGGI CLASSIFICA AGGREGATA"), titolo);
}

std::optional<QStringList> altreManifestazioni(Connection& classifiche, const Origine& origine, QString* error)
{
    QStringList out;
    // Names and dates stored under the same code that differ from the given meet's; IFNULL makes a
    // missing name or date compare as empty. Each comes out as "name (date)".
    const bool ok = classifiche.query(
        QStringLiteral("SELECT DISTINCT IFNULL(NomeMan, ''), IFNULL(DataMan, '') FROM PunteggiAgg WHERE CodMan = ? "
                       "AND (IFNULL(NomeMan, '') <> ? OR IFNULL(DataMan, '') <> ?) ORDER BY 1, 2"),
        {origine.codice, origine.nome, origine.data}, [&out](const QueryRow& row) {
            out << row.text(0) + QStringLiteral(" (") + row.text(1) + u')';
            return true;
        });
    if (!ok) {
        fail(error, classifiche.lastError());
        return std::nullopt;
    }
    return out;
}

std::optional<int> aggiornaAggregata(Connection& meet, Connection& classifiche, const Origine& origine, const Filtri& f,
                                     Progress& progress, QString* error)
{
    QVariantList params;
    // The aliases keep athlete and club columns apart from the Iscrizioni columns the star
    // selects; rows go in ID order.
    const QString sql = QStringLiteral("SELECT Iscrizioni.*, Atleti.Cognome AS CognomeAtleta, Atleti.Nome AS "
                                       "NomeAtleta, Atleti.Anno AS AnnoAtleta, Atleti.Sesso AS SessoAtleta, "
                                       "Societa.Societa AS NomeSocieta") +
                        daIscrizioni() + QStringLiteral(" WHERE Iscrizioni.Punteggio > 0") + senzaStato() +
                        condizioni(f, QStringLiteral("Iscrizioni."), params) +
                        QStringLiteral(" ORDER BY Iscrizioni.ID");
    Recordset rs(QString(), &meet);
    if (!rs.open(sql, params)) {
        fail(error, rs.lastError());
        return std::nullopt;
    }

    // The meet's old rows go and its new ones come in one step: a failure leaves the stored
    // standings as they were.
    Transaction t(classifiche);
    // Every stored row with this code is deleted, also those stored under another name or date.
    if (!t.isActive() || classifiche.execute(QStringLiteral("DELETE FROM PunteggiAgg WHERE CodMan = ?"), {origine.codice}) < 0) {
        fail(error, classifiche.lastError());
        return std::nullopt;
    }
    const QString insert = QStringLiteral(
        "INSERT INTO PunteggiAgg (CodMan, DataMan, NomeMan, CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, Societa, "
        "Gara, SessoGara, CategoriaGara, Categoria, AnnoGara, LivelloGara, TempoConseguito, Piazzamento, "
        "Punteggio) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const int n = rs.recordCount();
    int contatore = 0;
    for (int r = 0; r < n; ++r) {
        // Reads the named field of the current row.
        auto v = [&](const char* field) { return rs.valueAt(r, QString::fromLatin1(field)); };
        // Each insert must add exactly one row, or the copy fails.
        if (classifiche.execute(insert,
                                {origine.codice, origine.data, origine.nome, v("CodAtl"), v("CognomeAtleta"),
                                 v("NomeAtleta"), v("SessoAtleta"), v("AnnoAtleta"), v("CodSoc"), v("NomeSocieta"),
                                 v("Gara"), v("SessoGara"), v("CategoriaGara"), v("Categoria"), v("AnnoGara"),
                                 v("LivelloGara"), v("TempoConseguito"), v("Piazzamento"), v("Punteggio")}) != 1) {
            fail(error, classifiche.lastError());
            return std::nullopt;
        }
        ++contatore;
        // Percent of rows done: the third of eight rows gives int(300 / 8) = 37. With no rows the
        // loop never runs, so n is never a divisor.
        progress.setValue(int((r + 1) * 100.0 / n));
    }
    if (!t.commit()) {
        fail(error, classifiche.lastError());
        return std::nullopt;
    }
    // The count of rows copied; 0 when no entry scored, after the meet's earlier rows were
    // deleted.
    return contatore;
}

bool cancellaAggregata(Connection& classifiche, QString* error)
{
    // Deletes the rows of every meet, not of one code.
    if (classifiche.execute(QStringLiteral("DELETE FROM PunteggiAgg")) < 0) {
        fail(error, classifiche.lastError());
        return false;
    }
    return true;
}

} // namespace ClubStandings
