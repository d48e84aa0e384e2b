#pragma once

// Result lists typed into a document: the event heading, the individual list of a whole event
// with its placings and points, the individual list heat by heat, and the hand-over of relay
// events to their lists.

#include "resultprint/ResultRows.h"

#include <QString>
#include <array>
#include <functional>

class Connection;
class Document;
class Recordset;

// What the print frame's check boxes and the open meet ask of a result print.
struct ResultPrintOptions
{
    bool passaggi = true;        // "Passaggi gare ind."
    bool passaggiStaf = true;    // "Passaggi Stafffette"
    bool stampaPunteggi = false; // "Stampa punteggi"
    bool aggPunteggi = false;    // "Aggiorna punteggi"
    bool azzeraPunteggi = false; // "Azzera punteggi"
    bool ordinamentoKTL = false; // "Ordinamento KTL"
    bool salvamento = false;     // lifesaving points
    bool cronometraggioManuale = false;
    QString dataManifestazione; // dd/mm/yy

    // The meet's timing and date from the open meet's values; the boxes as given.
    void fromOpenMeet();
};

// One athlete's line of the individual list, as the part that depends on the distance finds it:
// the placing, name, year and (for most distances) club are typed; the part types the splits and
// the time (or whatever its distance asks) and leaves the row end to the list.
struct IndividualLine
{
    const ResultRow& row;
    const ResultPrintOptions& options;
    QString campoTempo;                           // the printed time, or two blanks and the note
    QString campoSocieta;                         // the club, 28 characters
    std::array<QString, ResultRow::kSplits> slot; // 8 blanks each
};

// Types the distance part of one line.
using DistancePart = std::function<void(Document&, IndividualLine&)>;

// Types a relay list over its rows (placed and scored already for a whole event, in heat order
// for a list per heat). It may change the rows' result time, note and first seven splits,
// which are stored afterwards. False with the reason on failure.
using RelayList = std::function<bool(Document&, Connection&, const ResultEvent&, QVector<ResultRow>& rows,
                                     const ResultPrintOptions&, const QString& heatWord, QString* error)>;

namespace ResultLists {

// The two characters of an event code from its third: "50" for SL50 and SL5000, "1" for PD1.
QString distanceKey(const QString& gara);

// The part of the individual list for a distance key; a key without one types no split part
// and no time. The split lines are installed here.
void setDistancePart(const QString& key, DistancePart part);
// Back to the parts and relay lists the program starts with.
void restoreInstalled();
// The part installed for a key (empty when none).
DistancePart distancePart(const QString& key);
// The relay lists per event and per heat; until installed a relay event types nothing.
void setRelayLists(RelayList perEvent, RelayList perHeat);

// The time field a list prints and its tie test compares: the time (under manual timing cut to
// tenths, as ResultRule::comparedTime gives it) formatted, or two blanks and the note for a row
// without one.
QString campoTempo(const ResultRow& row, const ResultPrintOptions& o);

// Printed points: rounded to hundredths, halves to even, after a blank and the number's own
// leading blank ("  9", "  5.75", "  .33").
QString testoPunti(double punteggio);
// The points after a swimmer's time: a 7-point piece of testoPunti when "Stampa punteggi" is
// ticked and the swimmer has points above 0; nothing otherwise.
void typePunti(Document& d, const ResultRow& row, const ResultPrintOptions& o);
// Whether a swimmer's disqualified time is printed: a note beginning "SQ" in any letter case
// and a `temposqual` that is not missing.
bool stampaTempoSqual(const ResultRow& row);

// The printed title: the event's title, then " - " and the level when it has one.
QString descrizioneGara(const ResultEvent& e);

// The event heading: title in bold and underlined, and with "Ordinamento KTL" the date.
void typeEventHeading(Document& d, const ResultEvent& e, const ResultPrintOptions& o);

// From the programme's current row: that row only, or every row to the end when
// `stampaCompleta` (the recordset then moves on). Each event's writes are one transaction.
// `descrizione` receives the last title printed. False with the reason on a database error.
bool stampaRisultatiGara(Document& d, Connection& c, Recordset& programme, bool stampaCompleta, bool stampaPerBatterie,
                         const ResultPrintOptions& o, QString* descrizione = nullptr, QString* error = nullptr);

// One event's list after its heading. Each reads the event's rows, stores what it changed and
// returns false with the reason on a database error.
bool stampaOrdineArrivo(Document& d, Connection& c, const ResultEvent& e, const ResultPrintOptions& o,
                        QString* error = nullptr);
bool stampaOrdineArrivoStaf(Document& d, Connection& c, const ResultEvent& e, const ResultPrintOptions& o,
                            QString* error = nullptr);
// `heatWord` is "SERIE" or "BATTERIE".
bool stampaOrdineArrivoBatterie(Document& d, Connection& c, const ResultEvent& e, const QString& heatWord,
                                const ResultPrintOptions& o, QString* error = nullptr);
bool stampaOrdineArrivoBatterieStaf(Document& d, Connection& c, const ResultEvent& e, const QString& heatWord,
                                    const ResultPrintOptions& o, QString* error = nullptr);

} // namespace ResultLists
