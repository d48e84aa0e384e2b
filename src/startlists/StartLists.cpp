/*
 * Types programme events and their start lists into a Document. stampaGare walks the programme
 * recordset inside one Transaction, builds a ProgrammeEvent from each row and hands it to
 * stampaGara, which types the heading and the optional heats line, then picks a list printer from
 * tipoGara and whether the event is a relay. Every list printer reads its rows through listRows,
 * so missing entry times are stored before they are read. The heat printers group the sorted rows
 * by heat, place each heat's entries in lanes with layHeat, and type a caption and one line or
 * block per lane.
 */
#include "startlists/StartLists.h"

#include "platform/Columns.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "platform/PlainText.h"
#include "platform/TextCase.h"
#include "shell/Globals.h"
#include "shell/Routines.h"

namespace {

using Columns::blanks;

const QString kFont = QStringLiteral("Courier New");

// A number as the lists write it: a blank before a positive one, the sign before a negative.
QString signedForm(int n)
{
    // For example 5 gives " 5" and -3 gives "-3", so both take the same width.
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

// Keeps at most `cut` letters and brings the result to `width`; with 25 and 27 a long name is cut
// to 25 letters, so at least two blanks follow it.
QString cutPad(const QString& s, int cut, int width)
{
    // Letters as they show: a decomposed accent does not move the columns after it.
    return PlainText::padShown(PlainText::leftShown(s, cut), width);
}

// A null field reads as an empty string, so a missing value never prints as a converted null.
QString rowText(const Recordset& rs, int row, const char* field)
{
    const QVariant v = rs.valueAt(row, QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

// Reads the event's entries for a list, after storing "99.99.99" in those without a time.
std::optional<QVector<StartEntry>> listRows(Connection& c, const EventKey& key, bool withHeatOnly,
                                            const QString& orderBy, QString* error)
{
    // The fill runs first so the stored times match what prints; when it fails, no rows are read.
    if (!StartListQueries::fillMissingTimes(c, key, withHeatOnly, error))
        return std::nullopt;
    return StartListQueries::entries(c, key, withHeatOnly, orderBy, error);
}

// Where each entry of one heat goes: the lanes 1 to `lanes` with the entry that has that lane,
// relay teams without a lane filling the free positions in turn (a further block of lanes
// under the same caption when they outnumber them), and entries whose lane is outside the pool
// or taken by another after the heat's lanes.
struct HeatLayout
{
    // Each block holds lanes + 1 pointers so that position n sits at index n; a null pointer is a
    // free lane.
    QVector<QVector<const StartEntry*>> blocks; // each block: positions 1..lanes (index 0 unused)
    // Printed after all the heat's blocks, with no lane label.
    QVector<const StartEntry*> extras;
};

// With 4 lanes, a relay heat with one team in lane 2 and teams A, B, C, D without a lane: A, B and
// C take positions 1, 3 and 4, and D opens a second block at position 1. An individual entry with
// lane 0, or a second entry for a taken lane, goes to extras.
HeatLayout layHeat(const QVector<const StartEntry*>& heat, int lanes, bool relay)
{
    HeatLayout h;
    QVector<const StartEntry*> first(lanes + 1, nullptr);
    QVector<const StartEntry*> floating;
    for (const StartEntry* e : heat) {
        // Only relay teams float; an individual entry with lane 0 fails the range check below and
        // ends up in extras.
        if (relay && e->corsia == 0)
            floating.append(e);
        else if (e->corsia >= 1 && e->corsia <= lanes && !first[e->corsia])
            first[e->corsia] = e;
        else
            h.extras.append(e);
    }
    // The first block starts from the fixed lanes; each later block starts empty, because the
    // fixed lanes are already printed.
    QVector<const StartEntry*> block = first;
    int next = 0;
    // The loop always runs at least once, so a heat with no floating teams still gives one block,
    // which shows its empty lanes.
    for (;;) {
        for (int pos = 1; pos <= lanes && next < floating.size(); ++pos)
            if (!block[pos])
                block[pos] = floating[next++];
        h.blocks.append(block);
        if (next >= floating.size())
            break;
        block = QVector<const StartEntry*>(lanes + 1, nullptr);
    }
    return h;
}

// For an individual final only heats 1 and 2 get a caption, "Finale A" and "Finale B"; relay
// finals and all other events get numbered captions.
void typeHeatCaption(Document& d, int heat, const QString& livello, bool relay, const QString& tipo)
{
    QString caption;
    const bool finals = TextCase::compareAsIndex(livello, u"Finali") == 0;
    if (!relay && finals) {
        if (heat == 1)
            caption = QStringLiteral("Finale A");
        else if (heat == 2)
            caption = QStringLiteral("Finale B");
    } else {
        // For example heat 3 gives "3° batteria" for BATTERIE and "3° serie" for SERIE.
        caption = QString::number(heat) +
                  (tipo == QLatin1String("BATTERIE") ? QStringLiteral("° batteria") : QStringLiteral("° serie"));
    }
    d.typeParagraph();
    d.setFontSize(10);
    d.typeText(blanks(8));
    d.setUnderline(true);
    d.typeText(caption);
    d.setUnderline(false);
    d.typeParagraph();
    d.typeParagraph();
}

void typeEmptyLane(Document& d, const QString& label, int lane, bool relay)
{
    // For example "corsia  3  ---"; the size argument matches the entry lines of the same kind.
    d.typeText(relay ? 10 : 9, label + signedForm(lane) + QStringLiteral("  ---"));
    d.typeParagraph();
}

void typeIndividualLine(Document& d, const QString& label, const StartEntry& e)
{
    d.typeText(9, label + signedForm(e.corsia) + QStringLiteral("  "));
    d.typeText(9, cutPad(e.cognome + QLatin1Char(' ') + e.nome, 25, 27));
    // For example 2008 gives " 2008  ", 7 characters, the same width as the blanks typed when no
    // athlete was found.
    d.typeText(7, e.athleteFound ? signedForm(e.anno) + QStringLiteral("  ") : blanks(7));
    d.typeText(9, cutPad(e.societa, 25, 27));
    d.typeText(9, formattaTempo(e.tempoIscrizione));
    d.typeParagraph();
}

QString twoDigitYear(const LegSwimmer& s)
{
    // For example 2008 gives "08"; an athlete who was not found gives no text.
    return s.found ? QString::number(s.anno).mid(2, 2) : QString();
}

void typeRelayBlock(Document& d, Connection& c, const QString& label, const StartEntry& e)
{
    LegSwimmer legs[4];
    for (int i = 0; i < 4; ++i)
        legs[i] = StartListQueries::legSwimmer(c, e.codAtl[i]);
    d.typeText(10, label + signedForm(e.corsia) + QStringLiteral("  ") + cutPad(e.societa, 25, 27));
    d.typeText(7, e.codAtl[0] + QLatin1Char(' '));
    d.typeText(10, cutPad(legs[0].nome, 27, 27));
    d.typeText(7, twoDigitYear(legs[0]) + blanks(5));
    d.typeText(10, formattaTempo(e.tempoIscrizione));
    d.typeParagraph();
    // When the first leg is not found, the team takes a single line with no blank paragraph after
    // it.
    if (!legs[0].found)
        return;
    for (int i = 1; i < 4; ++i) {
        // 38 is the width of the label (7), a one-digit lane such as " 3" (2), the two blanks and
        // the club (27), so the codes of legs 2 to 4 line up under that of leg 1.
        d.typeText(10, blanks(38));
        d.typeText(7, legs[i].codAtl + QLatin1Char(' '));
        d.typeText(10, cutPad(legs[i].nome, 27, 27));
        d.typeText(7, twoDigitYear(legs[i]));
        d.typeParagraph();
    }
    d.typeParagraph();
}

bool stampaBatterie(Document& d, Connection& c, const ProgrammeEvent& e, const QString& tipo, bool relay,
                    QString* error)
{
    // Within a heat the rows run by lane, then by entry ID, so layHeat gives a taken lane to the
    // earliest entry.
    const QString order = tipo == QLatin1String("SERIE")
                              ? QStringLiteral(" ORDER BY batteria DESC, corsia, Iscrizioni.ID")
                              : QStringLiteral(" ORDER BY batteria, corsia, Iscrizioni.ID");
    // Individual entries without a heat are not seeded and stay out; relay teams print in
    // every heat, heat 0 included.
    const auto rows = listRows(c, e.key, !relay, order, error);
    if (!rows)
        return false;
    // A lane count of zero or less still gives one lane, so the blocks never lack position 1.
    const int lanes = qMax<int>(1, numeroCorsie);
    // The rows are sorted by heat, so each heat's rows are contiguous; the inner loop collects one
    // heat and moves i past it.
    for (int i = 0; i < rows->size();) {
        QVector<const StartEntry*> heat;
        const int number = (*rows)[i].batteria;
        while (i < rows->size() && (*rows)[i].batteria == number)
            heat.append(&(*rows)[i++]);
        const HeatLayout h = layHeat(heat, lanes, relay);
        // A heat with more floating teams than lanes repeats its caption over each block.
        for (const auto& block : h.blocks) {
            typeHeatCaption(d, number, heat.first()->livelloGara, relay, tipo);
            for (int pos = 1; pos <= lanes; ++pos) {
                // Only the first position carries "corsia "; the rest get seven blanks of the same
                // width.
                const QString label = pos == 1 ? QStringLiteral("corsia ") : blanks(7);
                if (!block[pos])
                    typeEmptyLane(d, label, pos, relay);
                else if (relay)
                    typeRelayBlock(d, c, label, *block[pos]);
                else
                    typeIndividualLine(d, label, *block[pos]);
            }
        }
        for (const StartEntry* x : h.extras) {
            if (relay)
                typeRelayBlock(d, c, blanks(7), *x);
            else
                typeIndividualLine(d, blanks(7), *x);
        }
    }
    return true;
}

} // namespace

// The key comes from keyAt; the other fields are read as text, and a null field becomes an empty
// string.
ProgrammeEvent ProgrammeEvent::fromRow(const Recordset& rs, int row)
{
    ProgrammeEvent e;
    e.key = StartListQueries::keyAt(rs, row);
    e.oraGara = rowText(rs, row, "OraGara");
    e.tipoGara = rowText(rs, row, "TipoGara");
    e.numeroBatterie = rowText(rs, row, "NumeroBatterie");
    return e;
}

namespace StartLists {

QString descrizioneGara(const ProgrammeEvent& e)
{
    // The key's year goes into the title along with the code, sex and category.
    QString t = titoloGara(e.key.gara, e.key.sesso, e.key.categoria, e.key.anno);
    if (!e.key.livello.isEmpty())
        t += QStringLiteral(" - ") + e.key.livello;
    return t;
}

void typeMeetHeading(Document& d, const QString& nomeManifestazione)
{
    d.setFontName(kFont);
    d.setFontSize(10);
    d.typeText(blanks(5));
    d.toggleBold();
    d.typeText(nomeManifestazione);
    d.toggleBold();
    d.typeParagraph();
    d.typeParagraph();
    d.typeParagraph();
}

// For example a start time of "09:30:00" is cut to "09:30" and gives "ore 09:30 - ", 4 + 5 + 3 =
// 12 characters; with no time, or the option off, twelve blanks take its place.
bool stampaGara(Document& d, Connection& c, const ProgrammeEvent& e, const StartListOptions& o, QString* error)
{
    // The time prefix is twelve characters wide; a longer start time is cut so titles line up.
    const QString ora = e.oraGara.left(5);
    const QString prefix = (o.oraGara && !ora.isEmpty())
                               ? QStringLiteral("ore ") + ora.leftJustified(5, QLatin1Char(' ')) + QStringLiteral(" - ")
                               : blanks(12);
    d.setFontName(kFont);
    d.setFontSize(10);
    d.typeText(blanks(5) + prefix);
    d.toggleBold();
    d.setUnderline(true);
    d.typeText(descrizioneGara(e));
    d.setUnderline(false);
    d.toggleBold();
    d.typeParagraph();
    if (o.numeroSerie) {
        // Heats and series count as the seeding wrote them (a swum heat kept, one added after it),
        // not as the expected swimmers would need.
        QString count = e.numeroBatterie.trimmed();
        // Only "S " and "B " events ask for the seeded count; the E types, and a seeded count of
        // 0, keep the stored number.
        if (e.tipoGara == QLatin1String("S ") || e.tipoGara == QLatin1String("B ")) {
            const std::optional<int> seeded = StartListQueries::heatsSeeded(c, e.key, error);
            if (!seeded)
                return false;
            if (*seeded > 0)
                count = QString::number(*seeded);
        }
        // For example "n. 3 batterie"; any type not starting with 'B', the E types included, reads
        // "serie".
        d.typeText(blanks(17) + QStringLiteral("n. ") + count +
                   (e.tipoGara.startsWith(QLatin1Char('B')) ? QStringLiteral(" batterie") : QStringLiteral(" serie")));
        d.typeParagraph();
    }
    if (!o.stampaElenco) {
        const bool relay = e.key.isRelay();
        bool ok = true;
        // A type other than the four listed prints no list and still succeeds, leaving only the
        // blank lines.
        if (e.tipoGara == QLatin1String("E1") || e.tipoGara == QLatin1String("E2"))
            ok = relay ? stampaListaStaffette(d, c, e, error) : stampaListaIndividuale(d, c, e, error);
        else if (e.tipoGara == QLatin1String("S "))
            ok = relay ? stampaBatterieStaffette(d, c, e, QStringLiteral("SERIE"), error)
                       : stampaBatterieIndividuale(d, c, e, QStringLiteral("SERIE"), error);
        else if (e.tipoGara == QLatin1String("B "))
            ok = relay ? stampaBatterieStaffette(d, c, e, QStringLiteral("BATTERIE"), error)
                       : stampaBatterieIndividuale(d, c, e, QStringLiteral("BATTERIE"), error);
        if (!ok)
            return false;
        d.typeParagraph();
        d.typeParagraph();
    }
    d.typeParagraph();
    return true;
}

// When only one row is printed, the loop stops before moveNext, so the recordset stays on that
// row.
bool stampaGare(Document& d, Connection& c, Recordset& programme, bool stampaProgramma, const StartListOptions& o,
                QString* error, QStringList* timesNotText)
{
    // The entry times the print stores are kept only when the whole print succeeds; one
    // commit for the job also spares a disk flush per event.
    Transaction t(c);
    while (programme.hasCurrent()) {
        const ProgrammeEvent event = ProgrammeEvent::fromRow(programme, programme.position());
        if (!stampaGara(d, c, event, o, error))
            return false;
        // A print of headings only lists no entries, so it collects no names.
        if (timesNotText && !o.stampaElenco) {
            const auto named = StartListQueries::timesNotText(c, event.key, error);
            if (!named)
                return false;
            *timesNotText << *named;
        }
        if (!stampaProgramma)
            break;
        programme.moveNext();
    }
    // A failed commit reports the connection's last error.
    if (!t.commit()) {
        if (error)
            *error = c.lastError();
        return false;
    }
    return true;
}

bool stampaListaIndividuale(Document& d, Connection& c, const ProgrammeEvent& e, QString* error)
{
    d.typeParagraph();
    const bool e1 = e.tipoGara == QLatin1String("E1");
    // Every entry is read, with or without a heat; "E1" sorts entry times upward and the other
    // type downward, and both keep Progr first.
    const auto rows = listRows(c, e.key, false,
                               e1 ? QStringLiteral(" ORDER BY progr, tempoiscrizione, cognome, nome")
                                  : QStringLiteral(" ORDER BY progr, tempoiscrizione DESC, cognome, nome"),
                               error);
    if (!rows)
        return false;
    // "E1" counts up from 1; otherwise the count runs down, so the last printed is number 1.
    int number = e1 ? 1 : int(rows->size());
    for (const StartEntry& r : *rows) {
        // For example number 3 gives "   3.  ".
        d.typeText(9, signedForm(number).rightJustified(4, QLatin1Char(' ')) + QStringLiteral(".  "));
        d.typeText(10, cutPad(r.cognome + QLatin1Char(' ') + r.nome, 25, 27));
        d.typeText(7, r.athleteFound ? signedForm(r.anno) + QStringLiteral("  ") : blanks(7));
        d.typeText(10, cutPad(r.societa, 25, 27));
        d.typeText(10, formattaTempo(r.tempoIscrizione));
        d.typeParagraph();
        number += e1 ? 1 : -1;
    }
    return true;
}

bool stampaListaStaffette(Document& d, Connection& c, const ProgrammeEvent& e, QString* error)
{
    d.typeParagraph();
    const bool e1 = e.tipoGara == QLatin1String("E1");
    const auto rows = listRows(c, e.key, false,
                               e1 ? QStringLiteral(" ORDER BY tempoiscrizione, societa")
                                  : QStringLiteral(" ORDER BY tempoiscrizione DESC, societa"),
                               error);
    if (!rows)
        return false;
    // A leg's year column: the year, then blanks so a four-digit year fills 18 characters.
    auto yearPiece = [](const LegSwimmer& s) {
        const QString y = QString::number(s.found ? s.anno : 0);
        return y + blanks(14) + blanks(2 - int(y.mid(2, 2).size()));
    };
    // Teams count up from 1 whatever the type.
    int number = 1;
    for (const StartEntry& r : *rows) {
        LegSwimmer legs[4];
        for (int i = 0; i < 4; ++i)
            legs[i] = StartListQueries::legSwimmer(c, r.codAtl[i]);
        d.typeText(9,
             signedForm(number).rightJustified(3, QLatin1Char(' ')) + QStringLiteral(".  ") +
                 cutPad(r.societa, 25, 27));
        d.typeText(9, cutPad(legs[0].nome, 27, 27));
        d.typeText(7, yearPiece(legs[0]));
        d.typeText(9, formattaTempo(r.tempoIscrizione));
        d.typeParagraph();
        // Legs 2 to 4 follow only when leg 1 has a name; each is indented 33 characters, the width
        // of "  1.  " (6) and the club (27), so they fall under leg 1's name.
        if (!legs[0].nome.isEmpty()) {
            for (int i = 1; i < 4; ++i) {
                d.typeText(9, blanks(33));
                d.typeText(9, cutPad(legs[i].nome, 27, 27));
                // These legs show the full year, or 0 when the leg was not found.
                d.typeText(7, QString::number(legs[i].found ? legs[i].anno : 0));
                d.typeParagraph();
            }
            d.typeParagraph();
        }
        ++number;
    }
    return true;
}

bool stampaBatterieIndividuale(Document& d, Connection& c, const ProgrammeEvent& e, const QString& tipo, QString* error)
{
    return stampaBatterie(d, c, e, tipo, false, error);
}

bool stampaBatterieStaffette(Document& d, Connection& c, const ProgrammeEvent& e, const QString& tipo, QString* error)
{
    return stampaBatterie(d, c, e, tipo, true, error);
}

} // namespace StartLists
