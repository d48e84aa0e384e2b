/*
 * Builds the entry-side printouts of the open meet: typed lists on a Document (clubs, per-club
 * counts, technical-trial athletes), the SQL behind the grouped reports (entries per club, race
 * cards) and the banded layout of the entries-per-club report. Each Document printer opens its
 * query before typing anything, so a failed query leaves the document untouched and hands the
 * reason back through fail(). Athlete and club columns come from the FirstRowJoins helpers.
 * stampaProgressivi has to run before cartellini, which selects only entries whose
 * ProgressivoStampa is above zero. The technical-trial list is first written to tempRisultati in
 * one transaction, then read back and printed in the order a RandomOrder gives.
 */
#include "startlists/EntryPrints.h"

#include "platform/Columns.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "shell/FirstRowJoins.h"

#include <QSet>
#include <algorithm>

namespace {

using Columns::blanks;
using Columns::fixed;

// A fixed-width font, so the columns built with fixed() and blanks() line up on the page.
const QString kFont = QStringLiteral("Courier New");

// Null reads as an empty string, so the padding and the emptiness checks below treat null and
// empty alike.
QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The error pointer is optional: callers that do not want the reason pass nullptr and nothing is
// written.
void fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
}

// The athlete and the club of each entry, from the first row of each code: a code held twice never
// lists or counts an entry twice.
QString atleta()
{
    return FirstRowJoins::atleta(QStringLiteral("Iscrizioni"));
}

QString societa()
{
    return FirstRowJoins::societa(QStringLiteral("Iscrizioni"));
}

// Leaves bold switched on after the meet name, so each caller types its underlined heading in bold
// and then calls toggleBold to end it. Calling this twice without that toggle would flip bold off
// for the second title.
void meetTitle(Document& d, const QString& nome)
{
    d.setFontName(kFont);
    d.setFontSize(10);
    d.typeParagraph();
    d.typeParagraph();
    d.typeText(blanks(5));
    d.toggleBold();
    d.typeText(nome);
    d.typeParagraph();
    d.typeParagraph();
}

} // namespace

// Fills 0 .. n-1 and shuffles it with the member engine. For n = 3 the result is a permutation of
// {0, 1, 2}, and n = 0 gives an empty vector. Each call advances the engine, so with a fixed seed
// the sequence of orders repeats from run to run, but two calls in one run differ.
QVector<int> RandomOrder::order(int n)
{
    QVector<int> out(n);
    for (int i = 0; i < n; ++i)
        out[i] = i;
    std::shuffle(out.begin(), out.end(), m_engine);
    return out;
}

namespace EntryPrints {

// Null values and text that Numbers::readsAsNumber rejects print as nothing. Integer counts such
// as progressivo arrive here through the implicit QVariant conversion.
QString numero(const QVariant& v)
{
    if (v.isNull() || !Numbers::readsAsNumber(v.toString()))
        return QString();
    return Numbers::leadingBlankForm(v.toDouble());
}

QString eventItem(const Recordset& rs, int row)
{
    auto f = [&](const char* name) { return text(rs.valueAt(row, QString::fromLatin1(name))); };
    // Widths 5, 7, 1, 12, 4 and 15 plus the separators come to 56 characters when each field fits
    // its width, so the entry count starts at character 57 with no padding after it.
    return fixed(numero(rs.valueAt(row, QStringLiteral("ProgressivoGara"))), 5) + QStringLiteral(" - ") +
           fixed(f("Gara"), 7) + u' ' + fixed(f("SessoGara"), 1) + blanks(2) + fixed(f("CategoriaGara"), 12) + blanks(2) +
           fixed(f("AnnoGara"), 4) + u' ' + fixed(f("LivelloGara"), 15) + blanks(3) +
           numero(rs.valueAt(row, QStringLiteral("NumeroIscrizioni")));
}

QString groupItem(const AthleteGroup& g)
{
    // Two blanks, 13 for the category, three blanks, 1 for the sex and two blanks come to 21
    // characters before the year.
    return blanks(2) + fixed(g.categoria, 13) + blanks(3) + fixed(g.sesso, 1) + blanks(2) + numero(g.anno);
}

QStringList clubNames(Connection& c, bool* ok)
{
    Recordset rs(QString(), &c);
    QStringList out;
    // ok is set before any row is read, so on failure the caller gets an empty list and must check
    // ok to tell a database error from a meet with no clubs.
    const bool opened = rs.open(FirstRowJoins::clubNamesOfEntries());
    if (ok)
        *ok = opened;
    if (!opened)
        return out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, 0).toString();
    return out;
}

// nullopt means the query failed; an empty vector means there is no individual entry.
std::optional<QVector<AthleteGroup>> athleteGroups(Connection& c, QString* error)
{
    Recordset rs(QString(), &c);
    // Atleti.ID IS NOT NULL drops entries whose athlete code matched no row, and DISTINCT gives
    // each (sex, year, category) group once.
    if (!rs.open(QStringLiteral("SELECT DISTINCT Atleti.Sesso, Atleti.Anno, Atleti.Categoria FROM Iscrizioni") +
                 atleta() +
                 QStringLiteral(" WHERE Atleti.ID IS NOT NULL AND Iscrizioni.FlagStaffetta = 'A' "
                                "ORDER BY Atleti.Categoria, Atleti.Sesso, Atleti.Anno"))) {
        fail(error, rs.lastError());
        return std::nullopt;
    }
    QVector<AthleteGroup> out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out.append(AthleteGroup{text(rs.valueAt(r, QStringLiteral("Categoria"))),
                                text(rs.valueAt(r, QStringLiteral("Sesso"))), rs.valueAt(r, QStringLiteral("Anno"))});
    return out;
}

bool stampaElencoSocieta(Document& d, Connection& c, const QString& nomeManifestazione, QString* error)
{
    Recordset rs(QString(), &c);
    if (!rs.open(FirstRowJoins::clubNamesOfEntries())) {
        fail(error, rs.lastError());
        return false;
    }
    meetTitle(d, nomeManifestazione);
    d.typeText(blanks(5));
    d.setUnderline(true);
    d.typeText(QStringLiteral("Elenco Società partecipanti"));
    d.setUnderline(false);
    // Ends the bold that meetTitle left on, so the club lines print in plain weight.
    d.toggleBold();
    d.typeParagraph();
    d.typeParagraph();
    // The number counts printed lines only: with rows A, null, B the list shows 1 A and 2 B, with
    // no gap.
    int progressivo = 1;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVariant nome = rs.valueAt(r, 0);
        if (nome.isNull())
            continue;
        d.typeText(blanks(5) + fixed(numero(progressivo), 4) + u' ' + nome.toString());
        d.typeParagraph();
        ++progressivo;
    }
    return true;
}

bool stampaSintesiIscrizioni(Document& d, Connection& c, const QString& nomeManifestazione, QString* error)
{
    // Conditional counts stand for the crosstab's "A" and "S" columns; a missing column counts 0.
    Recordset rs(QString(), &c);
    // Grouping on both the code and the name keeps two clubs that share a name on separate lines,
    // with the code as the tie-break in the order.
    if (!rs.open(QStringLiteral("SELECT Iscrizioni.CodSoc, Societa.Societa, "
                                "SUM(CASE WHEN Iscrizioni.FlagStaffetta = 'A' THEN 1 ELSE 0 END) AS A, "
                                "SUM(CASE WHEN Iscrizioni.FlagStaffetta = 'S' THEN 1 ELSE 0 END) AS S "
                                "FROM Iscrizioni") +
                 societa() +
                 QStringLiteral(" GROUP BY Iscrizioni.CodSoc, Societa.Societa ORDER BY Societa.Societa COLLATE "
                                "CASEFREE, Iscrizioni.CodSoc"))) {
        fail(error, rs.lastError());
        return false;
    }
    // This print does not use meetTitle: the meet name is typed in plain weight, and bold is
    // switched on only for the heading and off again after it.
    d.setFontName(kFont);
    d.setFontSize(10);
    d.typeText(blanks(5) + nomeManifestazione);
    d.typeParagraph();
    d.typeParagraph();
    d.typeText(blanks(5));
    d.toggleBold();
    d.setUnderline(true);
    d.typeText(QStringLiteral("Numero Iscrizioni per Società"));
    d.setUnderline(false);
    d.toggleBold();
    for (int i = 0; i < 4; ++i)
        d.typeParagraph();
    d.typeText(blanks(5) + QStringLiteral("Codice    Societa                Atleti   Staffette  Totale"));
    d.typeParagraph();
    d.typeText(blanks(5) + QStringLiteral("--------- --------------------   ------   ---------  ------"));
    d.typeParagraph();
    qint64 totA = 0;
    qint64 totS = 0;
    for (int r = 0; r < rs.recordCount(); ++r) {
        // A null count reads as 0, and max() keeps any negative value out of the totals. For a = 3
        // and s = 1 the line shows 3, 1 and 4.
        const qint64 a = std::max<qint64>(0, rs.valueAt(r, QStringLiteral("A")).toLongLong());
        const qint64 s = std::max<qint64>(0, rs.valueAt(r, QStringLiteral("S")).toLongLong());
        totA += a;
        totS += s;
        d.typeText(blanks(5) + text(rs.valueAt(r, QStringLiteral("CodSoc"))) + u' ' +
                   fixed(text(rs.valueAt(r, QStringLiteral("Societa"))), 20) + blanks(5) + fixed(numero(a), 10) +
                   fixed(numero(s), 10) + fixed(numero(a + s), 10));
        d.typeParagraph();
        // Two paragraphs per club leave a blank line between clubs.
        d.typeParagraph();
    }
    d.typeParagraph();
    d.typeText(blanks(5) + blanks(33) + QStringLiteral("------   ---------  ------"));
    d.typeParagraph();
    // The grand totals are typed at fixed offsets under the dashed line, with no closing
    // paragraph.
    d.typeText(blanks(40) + numero(totA) + blanks(7) + numero(totS) + blanks(8) + numero(totA + totS));
    return true;
}

bool stampaElencoAtleti(Document& d, Connection& c, const QVector<QPair<QString, int>>& gruppi,
                        const QString& nomeManifestazione, RandomOrder& random, QString* error)
{
    // The athletes of the chosen pairs, one row per athlete and entry club.
    QVector<QVector<QVariant>> athletes;
    // The key joins sex and year, so a pair chosen twice, such as ("M", 2010) twice, is queried
    // once and its athletes are not listed twice.
    QSet<QString> seen;
    for (const auto& g : gruppi) {
        const QString key = g.first + u'|' + QString::number(g.second);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        Recordset rs(QString(), &c);
        // The two placeholders bind sex and then year, in the order of the pair.
        if (!rs.open(QStringLiteral("SELECT DISTINCT Iscrizioni.CodAtl, Atleti.Cognome, Atleti.Nome, Atleti.Anno, "
                                    "Atleti.Sesso, Atleti.CodSoc, Atleti.Categoria, Societa.Societa FROM Iscrizioni") +
                         atleta() + societa() +
                         QStringLiteral(" WHERE Atleti.ID IS NOT NULL AND Iscrizioni.FlagStaffetta = 'A' AND "
                                        "Atleti.Sesso = ? AND Atleti.Anno = ?"),
                     {g.first, g.second})) {
            fail(error, rs.lastError());
            return false;
        }
        for (int r = 0; r < rs.recordCount(); ++r) {
            // Rows with an empty surname are left out of both pages.
            if (text(rs.valueAt(r, QStringLiteral("Cognome"))).isEmpty())
                continue;
            QVector<QVariant> row;
            // This column order must match the column list of the INSERT below, which binds the
            // values by position.
            for (const char* f : {"CodAtl", "CodSoc", "Cognome", "Nome", "Sesso", "Anno", "Categoria", "Societa"})
                row << rs.valueAt(r, QString::fromLatin1(f));
            athletes << row;
        }
    }
    {
        // The DELETE and every INSERT commit together. Any failure returns before commit() is
        // reached.
        Transaction t(c);
        // A negative result from execute marks a failure.
        if (c.execute(QStringLiteral("DELETE FROM tempRisultati")) < 0) {
            fail(error, c.lastError());
            return false;
        }
        for (const auto& row : athletes)
            if (c.execute(QStringLiteral("INSERT INTO tempRisultati (CodAtl, CodSoc, Cognome, Nome, Sesso, Anno, "
                                         "Categoria, Societa) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          QVariantList(row.begin(), row.end())) < 0) {
                fail(error, c.lastError());
                return false;
            }
        if (!t.commit()) {
            fail(error, c.lastError());
            return false;
        }
    }
    Recordset rs(QString(), &c);
    // ORDER BY ID reads the rows back in insert order, giving a stable row numbering that the
    // shuffled order indexes.
    if (!rs.open(QStringLiteral("SELECT * FROM tempRisultati ORDER BY ID"))) {
        fail(error, rs.lastError());
        return false;
    }
    // One order serves both pages, so line k of the list and line k of the scoring sheet are the
    // same athlete.
    const QVector<int> order = random.order(rs.recordCount());
    // Surname and first name are cut to `cut` shown characters by PlainText::leftShown and then
    // padded to 30. The list uses 29 and the sheet 24, where the boxes take up room.
    auto nameOf = [&](int r, int cut) {
        return fixed(PlainText::leftShown(text(rs.valueAt(r, QStringLiteral("Cognome"))) + u' ' +
                                              text(rs.valueAt(r, QStringLiteral("Nome"))),
                                          cut),
                     30);
    };
    auto tail = [&](int r) {
        return fixed(text(rs.valueAt(r, QStringLiteral("Sesso"))), 1) + u' ' +
               fixed(numero(rs.valueAt(r, QStringLiteral("Anno"))), 5) + u' ' +
               fixed(text(rs.valueAt(r, QStringLiteral("Societa"))), 30);
    };

    meetTitle(d, nomeManifestazione);
    d.typeText(blanks(7));
    d.setUnderline(true);
    d.typeText(QStringLiteral("Prova Tecnica"));
    d.setUnderline(false);
    // Ends the bold that meetTitle left on before the athletes are listed.
    d.toggleBold();
    d.typeParagraph();
    d.typeParagraph();
    int progressivo = 1;
    for (int r : order) {
        d.typeText(blanks(2) + fixed(numero(progressivo), 4) + u' ' + nameOf(r, 29) + u' ' + tail(r));
        d.typeParagraph();
        ++progressivo;
    }
    // The scoring sheet starts on a new page and repeats the athletes in the same order.
    d.insertPageBreak();
    for (int i = 0; i < 3; ++i)
        d.typeParagraph();
    d.toggleBold();
    d.typeText(blanks(22));
    d.setUnderline(true);
    d.typeText(QStringLiteral("Prova Tecnica"));
    d.setUnderline(false);
    d.toggleBold();
    d.typeParagraph();
    d.typeParagraph();
    // The column captions are typed at size 8 and the size goes back to 10 for the rows.
    d.setFontSize(8);
    d.typeText(QStringLiteral("batt  corsia   np    no OK"));
    d.setFontSize(10);
    d.typeParagraph();
    for (int r : order) {
        // Four bracketed boxes sit under the four captions of the header line, ahead of each
        // athlete.
        d.typeText(QStringLiteral("[  ] [  ]  [  ]  [  ]") + u' ' + nameOf(r, 24) + u' ' + tail(r));
        d.typeParagraph();
    }
    return true;
}

namespace {

// Every entry with its athlete's names, year and sex and its club's name.
QString entriesWithNames()
{
    return QStringLiteral(
               "SELECT Iscrizioni.*, Atleti.Cognome, Atleti.Nome, Atleti.Anno, Atleti.Sesso, Societa.Societa "
               "FROM Iscrizioni") +
           atleta() + societa();
}

// The club filter: the chosen name selects every club of that name by the letter rule.
const QString kClubNamed = QStringLiteral("Societa.Societa = ? COLLATE CASEFREE");

} // namespace

// A name made only of spaces applies no filter, because the trimmed text must be non-empty; when
// the filter applies, the name is bound untrimmed.
GroupedResult iscrizioniPerSocieta(Connection& c, const QString& societa)
{
    QString sql = entriesWithNames();
    QVariantList params;
    if (societa.trimmed() > QString()) {
        sql += QStringLiteral(" WHERE ") + kClubNamed;
        params << societa;
    }
    // Sorting by club name and then code keeps each club's rows together for the grouping on
    // CodSoc and Societa. Within a club, rows sort by relay flag and then by athlete name.
    sql += QStringLiteral(" ORDER BY Societa.Societa COLLATE CASEFREE, Iscrizioni.CodSoc, Iscrizioni.FlagStaffetta, "
                          "Atleti.Cognome, "
                          "Atleti.Nome");
    return runGrouped(c, sql, {QStringLiteral("CodSoc"), QStringLiteral("Societa")}, params);
}

// The nine detail columns are 169 wide in total. They start at 0, 18, 50, 76, 83, 94, 112, 119 and
// 149, within the 190-wide rule. Each field is drawn one unit narrower than its column to leave a
// gap.
BandedReport rptIscrizioniPerSocieta(const QString& nomeManifestazione)
{
    BandedReport r;
    r.caption = QStringLiteral("Iscrizioni per Societa");
    r.reportHeader.height = 14;
    r.reportHeader.items << ReportItem::label(QStringLiteral("lblTitolo"), nomeManifestazione, {0, 0, 190, 9}, 14, true)
                         << ReportItem::rule({0, 11, 190, 0});
    r.groupHeader.height = 9;
    r.groupHeader.items << ReportItem::field({QStringLiteral("CodSoc")}, {0, 1, 20, 6}, 10, true)
                        << ReportItem::field({QStringLiteral("societa")}, {22, 1, 120, 6}, 10, true)
                        << ReportItem::rule({0, 8, 190, 0});
    r.detail.height = 5;
    const QVector<QPair<const char*, qreal>> cols = {{"CodAtl", 18},   {"Cognome", 32},       {"Nome", 26},
                                                     {"Sesso", 7},     {"Anno", 11},          {"Gara", 18},
                                                     {"SessoGara", 7}, {"CategoriaGara", 30}, {"TempoIscrizione", 20}};
    qreal x = 0;
    for (const auto& [name, width] : cols) {
        r.detail.items << ReportItem::field({QString::fromLatin1(name)}, {x, 0, width - 1, 5}, 8);
        x += width;
    }
    r.pageFooter.height = 8;
    ReportItem pag =
        ReportItem::label(QStringLiteral("lblPagina"), QStringLiteral("pag .  %p  di   %P"), {140, 2, 50, 5}, 8);
    // Right alignment keeps the page text flush with the right end of the 190-wide rule (140 +
    // 50).
    pag.alignment = Qt::AlignRight | Qt::AlignVCenter;
    r.pageFooter.items << pag;
    return r;
}

bool stampaProgressivi(Connection& c, const QVector<qint64>& programmeIds, QString* error)
{
    Transaction t(c);
    // Every entry is reset to 0 first, so entries of events left out of programmeIds drop out of
    // cartellini, which keeps only stamps above 0.
    if (c.execute(QStringLiteral("UPDATE Iscrizioni SET ProgressivoStampa = 0")) < 0) {
        fail(error, c.lastError());
        return false;
    }
    for (qint64 id : programmeIds) {
        Recordset rs(QString(), &c);
        if (!rs.open(QStringLiteral("SELECT ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara "
                                    "FROM Programma WHERE ID = ?"),
                     {id})) {
            fail(error, rs.lastError());
            return false;
        }
        // An ID with no programme row is skipped, and the transaction goes on.
        if (rs.recordCount() == 0)
            continue;
        const EventKey k = EventKey::fromRow(rs);
        // The stamp is the programme row's own ProgressivoGara, not its place in programmeIds. The
        // five event fields match without regard to letter case, and an ID listed twice stamps the
        // same entries with the same number again.
        if (c.execute(QStringLiteral("UPDATE Iscrizioni SET ProgressivoStampa = ? WHERE Gara = ? COLLATE NOCASE "
                                     "AND SessoGara = ? COLLATE NOCASE AND CategoriaGara = ? COLLATE NOCASE "
                                     "AND AnnoGara = ? COLLATE NOCASE AND LivelloGara = ? COLLATE NOCASE"),
                      {rs.valueAt(0, QStringLiteral("ProgressivoGara")), k.gara, k.sesso, k.categoria, k.anno,
                       k.livello}) < 0) {
            fail(error, c.lastError());
            return false;
        }
    }
    // All the stamps become visible together. Any failure before this point returns without
    // committing.
    if (!t.commit()) {
        fail(error, c.lastError());
        return false;
    }
    return true;
}

GroupedResult cartellini(Connection& c, const QString& societa, QString* error)
{
    // The condition on the stamp is always present, so the optional club filter joins it with AND.
    QString sql = entriesWithNames() + QStringLiteral(" WHERE Iscrizioni.ProgressivoStampa > 0");
    QVariantList params;
    // Unlike iscrizioniPerSocieta, only an empty name skips the filter; a name of spaces is still
    // bound and matched.
    if (!societa.isEmpty()) {
        sql += QStringLiteral(" AND ") + kClubNamed;
        params << societa;
    }
    sql += QStringLiteral(" ORDER BY Iscrizioni.ProgressivoStampa, Iscrizioni.Gara, Iscrizioni.SessoGara, "
                          "Iscrizioni.AnnoGara, Iscrizioni.CategoriaGara, Iscrizioni.LivelloGara, Iscrizioni.Progr, "
                          "Iscrizioni.Batteria, Iscrizioni.Corsia, Iscrizioni.TempoIscrizione, Atleti.Cognome, "
                          "Atleti.Nome, Societa.Societa");
    // No grouping columns are passed, so the cards come out as flat rows in the stamp order.
    GroupedResult g = runGrouped(c, sql, {}, params);
    if (!g.ok)
        fail(error, g.error);
    return g;
}

} // namespace EntryPrints
