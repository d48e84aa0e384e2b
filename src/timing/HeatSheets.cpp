/*
 * Builds the "Cartellini batteria" print. sheetData reads an event's entries grouped by heat,
 * report lays out one banded sheet per heat, and print runs the two in turn. For a single finished
 * heat the entries come in result order, and arrivalNotes writes each timed entry's arrival
 * position into the Note column. Before that, storePrintedResults saves every entry's printed
 * result to the table in one transaction. Both the stored copy and the sheet take the printed
 * result from printedResult, so they follow the same timing-type rule.
 */
#include "timing/HeatSheets.h"

#include "platform/Database.h"
#include "platform/TextCase.h"
#include "results/ResultQueries.h"
#include "shell/ResultRule.h"
#include "timing/HeatQueries.h"

namespace HeatSheets {

namespace {

// Draws a box with its caption, then a field of the given columns inside it, inset one unit on
// each side.
void addBoxedField(ReportBand& band, const QString& caption, const QStringList& fields, const QRectF& rect,
                   qreal pointSize = 9, bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    band.items.append(ReportItem::box(caption, rect));
    // A captioned box keeps its caption's line free.
    ReportItem f = ReportItem::field(
        fields, (caption.isEmpty() ? rect : rect.adjusted(0, 3, 0, 0)).adjusted(1, 0, -1, 0), pointSize, bold);
    f.alignment = align;
    band.items.append(f);
}

// The label starts with no text. It is named so that report's setCaption calls can fill it after
// the data is set, and it sits 3 units below the box top, under the caption.
void addBoxedLabel(ReportBand& band, const QString& caption, const QString& name, const QRectF& rect)
{
    band.items.append(ReportItem::box(caption, rect));
    band.items.append(ReportItem::label(name, QString(), rect.adjusted(1, 3, -1, 0), 9, true));
}

} // namespace

// Under manual timing, as ResultRule::isManualTiming judges the timing type, the result is printed
// in the compared form ResultRule gives. Any other timing type prints the stored result unchanged.
QString printedResult(const QString& tempo, const QString& crono)
{
    return ResultRule::isManualTiming(crono) ? ResultRule::comparedTime(tempo, true) : tempo;
}

QStringList arrivalNotes(const QStringList& results, const QStringList& notes, bool manualTiming)
{
    QStringList out;
    QString previous;
    // Counts every timed entry, so a tie still uses up its position.
    int position = 0;
    for (int i = 0; i < results.size(); ++i) {
        const QString note = notes.value(i);
        // A swimmer without a result did not finish, nor is one with a status ranked: the signed
        // sheet ranks him nowhere.
        if (!ResultRule::isTimed(results[i], note)) {
            out.append(note);
            continue;
        }
        // A timed entry with a note still takes a place: the note replaces the position text, but
        // the count moves on.
        ++position;
        // Results 01.02.30, 01.02.30 and 01.05.00 with no notes give "-  1 -", "-    -" and "-  3
        // -". The tie prints the mark, and the third entry is still third.
        if (!note.isEmpty())
            out.append(note);
        else if (ResultRule::comparedTime(results[i], manualTiming) != previous)
            out.append(QStringLiteral("- ") + QLatin1Char(' ') + QString::number(position) + QStringLiteral(" -"));
        else
            out.append(QStringLiteral("-    -"));
        // Only timed entries set the compared time, so an untimed entry between two equal times
        // does not break the tie.
        previous = ResultRule::comparedTime(results[i], manualTiming);
    }
    return out;
}

bool storePrintedResults(Connection& c, const EventKey& key, const QString& batteria, const QString& crono,
                         QString* error)
{
    Recordset rs(QString(), &c);
    // Opens the heat in result order, the same order its single-heat sheet lists. A failure to
    // open reports the recordset's error.
    if (!HeatQueries::openHeatEntries(rs, key, batteria, true)) {
        if (error)
            *error = rs.lastError();
        return false;
    }
    // All updates of the heat are committed together. An early return leaves before the commit.
    Transaction t(c);
    for (int row = 0; row < rs.recordCount(); ++row) {
        // Every row, so that a row without a result keeps no earlier printed time.
        const QString printed = printedResult(rs.valueAt(row, QStringLiteral("TempoConseguito")).toString(), crono);
        // The condition skips rows whose stored copy already equals the printed result, and it
        // reads NULL as an empty string, so an empty printed result does not rewrite a NULL. A
        // negative count from execute is a failure.
        if (c.execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguitoForm = ? WHERE ID = ?"
                                     " AND IFNULL(TempoConseguitoForm, '') <> ?"),
                      {printed, rs.valueAt(row, QStringLiteral("ID")), printed}) < 0) {
            if (error)
                *error = c.lastError();
            return false;
        }
    }
    if (!t.commit()) {
        if (error)
            *error = c.lastError();
        return false;
    }
    return true;
}

GroupedResult sheetData(Connection& c, const Request& r)
{
    QVariantList params;
    // The select has already put the event key's values into params, so the heat number is
    // appended after them, matching the order of its placeholder.
    QString sql = HeatQueries::eventEntriesSelect(r.key, params);
    if (r.oneHeat) {
        sql += QStringLiteral(" AND Iscrizioni.Batteria = ? ORDER BY ") + HeatQueries::resultOrder();
        // A blank or non-numeric heat text reads as heat 0.
        params.append(r.batteria.trimmed().toInt());
    } else {
        // All heats: by heat, then lane, with ID ordering the rows that share a lane.
        sql += QStringLiteral(" ORDER BY Iscrizioni.Batteria, Iscrizioni.Corsia, Iscrizioni.ID");
    }
    // Rows are grouped by the event fields and the heat, so each heat becomes one group and one
    // sheet.
    GroupedResult g =
        runGrouped(c, sql,
                   {QStringLiteral("Gara"), QStringLiteral("SessoGara"), QStringLiteral("CategoriaGara"),
                    QStringLiteral("AnnoGara"), QStringLiteral("LivelloGara"), QStringLiteral("Batteria")},
                   params);
    if (!g.ok)
        return g;
    const int note = int(g.fields.indexOf(QStringLiteral("Note")));
    const int tempo = int(g.fields.indexOf(QStringLiteral("TempoConseguito")));
    const int form = int(g.fields.indexOf(QStringLiteral("TempoConseguitoForm")));
    // If any of the three columns is missing, the result comes back without printed results or
    // positions.
    if (note < 0 || tempo < 0 || form < 0)
        return g;
    // Both sheets print the result stored now, whatever copy an earlier print or load left.
    for (QVector<QVariant>& row : g.detail)
        row[form] = printedResult(row[tempo].toString(), r.crono);
    if (!r.oneHeat)
        return g;
    // The positions live only in the printed rows.
    for (const GroupedResult::Group& group : g.groups) {
        QStringList results, notes;
        for (int row : group.rows) {
            results.append(g.detail[row][tempo].toString());
            notes.append(g.detail[row][note].toString());
        }
        const QStringList printed = arrivalNotes(results, notes, ResultRule::isManualTiming(r.crono));
        // The computed notes replace the Note values in the returned rows only; the table is not
        // written here.
        for (int i = 0; i < group.rows.size(); ++i)
            g.detail[group.rows[i]][note] = printed[i];
    }
    return g;
}

BandedReport report(const GroupedResult& data, const Request& r)
{
    BandedReport rep;
    rep.caption = QStringLiteral("Cartellini batteria");
    rep.fontFamily = QStringLiteral("Arial");
    // One sheet per heat, its heading again on any further page of it.
    rep.groupStartsPage = true;
    rep.repeatGroupHeader = true;

    ReportBand& ph = rep.pageHeader;
    ph.height = 28;
    addBoxedLabel(ph, QStringLiteral("Codice Manifestazione"), QStringLiteral("lblCodiceManifestazione"),
                  {0, 0, 45, 11});
    addBoxedLabel(ph, QStringLiteral("Manifestazione"), QStringLiteral("lblManifestazione"), {45, 0, 145, 11});
    addBoxedLabel(ph, QStringLiteral("Data"), QStringLiteral("lblData"), {0, 13, 45, 11});
    addBoxedLabel(ph, QStringLiteral("Località"), QStringLiteral("lblLocalita"), {45, 13, 75, 11});
    addBoxedLabel(ph, QStringLiteral("Crono"), QStringLiteral("lblCrono"), {120, 13, 35, 11});
    addBoxedLabel(ph, QStringLiteral("Vasca"), QStringLiteral("lblVasca"), {155, 13, 35, 11});

    ReportBand& gh = rep.groupHeader;
    gh.height = 21;
    addBoxedField(gh, QStringLiteral("Gara"),
                  {QStringLiteral("Gara"), QStringLiteral("SessoGara"), QStringLiteral("CategoriaGara"),
                   QStringLiteral("LivelloGara"), QStringLiteral("AnnoGara")},
                  {0, 0, 135, 12}, 11, true);
    addBoxedField(gh, QStringLiteral("Serie / Batteria"), {QStringLiteral("Batteria")}, {140, 0, 50, 12}, 11, true,
                  Qt::AlignCenter);
    // Column headings printed under the group header's boxes.
    gh.items.append(ReportItem::label(QString(), QStringLiteral("Corsia"), {0, 15, 14, 5}, 7));
    gh.items.append(ReportItem::label(QString(), QStringLiteral("Ordine di arrivo                        Tempo"),
                                      {138, 15, 52, 5}, 7));

    ReportBand& d = rep.detail;
    d.height = 11;
    addBoxedField(d, QString(), {QStringLiteral("Corsia")}, {0, 0, 12, 10}, 11, true, Qt::AlignCenter);
    // A relay is recognised from the first row of the first group: the fourth character of its
    // Gara text is X, in either case. With no groups, the individual layout is used. The whole
    // report uses one layout.
    const bool relay = !data.groups.isEmpty() && data.value(data.groups.first().rows.value(0), QStringLiteral("Gara"))
                                                         .toString()
                                                         .mid(3, 1)
                                                         .compare(QLatin1String("X"), Qt::CaseInsensitive) == 0;
    if (relay) {
        // Relay row: the club and the entry time on two half-height lines, with the four Staff
        // fields in two columns beside them.
        d.items.append(ReportItem::field({QStringLiteral("societa")}, {14, 0, 62, 5}, 9, true));
        d.items.append(ReportItem::field({QStringLiteral("TempoIscrizione")}, {14, 5, 62, 5}, 8));
        d.items.append(ReportItem::field({QStringLiteral("Staff1")}, {77, 0, 31, 5}, 8));
        d.items.append(ReportItem::field({QStringLiteral("Staff2")}, {77, 5, 31, 5}, 8));
        d.items.append(ReportItem::field({QStringLiteral("Staff3")}, {108, 0, 31, 5}, 8));
        d.items.append(ReportItem::field({QStringLiteral("Staff4")}, {108, 5, 31, 5}, 8));
    } else {
        // Individual row: the athlete's code, the surname over the first name, and the club.
        d.items.append(ReportItem::field({QStringLiteral("CodAtl")}, {14, 0, 20, 10}, 8));
        d.items.append(ReportItem::field({QStringLiteral("Cognome")}, {35, 0, 50, 5}, 9, true));
        d.items.append(ReportItem::field({QStringLiteral("nome")}, {35, 5, 50, 5}, 9));
        d.items.append(ReportItem::field({QStringLiteral("societa")}, {86, 0, 53, 10}, 8));
    }
    addBoxedField(d, QString(), {QStringLiteral("Note")}, {140, 0, 24, 10}, 10, false, Qt::AlignCenter);
    // TempoConseguitoForm holds the printed result that sheetData has just recomputed, not the
    // table's earlier copy.
    addBoxedField(d, QString(), {QStringLiteral("TempoConseguitoForm")}, {166, 0, 24, 10}, 10, true, Qt::AlignCenter);

    ReportBand& gf = rep.groupFooter;
    gf.height = 32;
    gf.items.append(ReportItem::box(QStringLiteral("Annotazioni"), {0, 2, 190, 28}));
    gf.items.append(ReportItem::box(QStringLiteral("Firma Giudice Arbitro"), {128, 8, 58, 18}));

    // The captions are set after the data, using the label names the page header gave them.
    rep.setData(data);
    rep.setCaption(QStringLiteral("lblCodiceManifestazione"), r.codice);
    rep.setCaption(QStringLiteral("lblManifestazione"), TextCase::capitals(r.nome));
    rep.setCaption(QStringLiteral("lblData"), r.data);
    rep.setCaption(QStringLiteral("lblLocalita"), r.luogo);
    rep.setCaption(QStringLiteral("lblCrono"), r.crono);
    rep.setCaption(QStringLiteral("lblVasca"), r.vasca);
    return rep;
}

bool print(Connection& c, const Request& r)
{
    // Only a single heat's printed results are stored. The error text is not collected, so a
    // failed store simply ends the print with false.
    if (r.oneHeat && !storePrintedResults(c, r.key, r.batteria, r.crono))
        return false;
    const GroupedResult data = sheetData(c, r);
    // No groups means there is no entry to print, and this also returns false.
    if (!data.ok || data.groups.isEmpty())
        return false;
    report(data, r).show();
    return true;
}

} // namespace HeatSheets
