#pragma once

#include "startlists/StartListQueries.h"

#include <QString>
#include <QStringList>

class Connection;
class Document;
class Recordset;

// What the "Stampe" frame's check boxes ask of a programme print.
struct StartListOptions
{
    bool oraGara = false;      // the start time before the title
    bool numeroSerie = false;  // the number of heats under the title
    bool stampaElenco = false; // headings only, no start lists
};

// The values of one programme row that its print reads.
struct ProgrammeEvent
{
    EventKey key;
    QString oraGara;
    QString tipoGara;
    QString numeroBatterie;

    static ProgrammeEvent fromRow(const Recordset& rs, int row);
};

// The programme and its start lists typed into a document: the event heading, then the list
// the event type asks for ("E1"/"E2" by entry time, "S "/"B " heat by heat, lane by lane).
// Entries printed without an entry time get "99.99.99" stored. Each routine returns false
// with the reason when the database fails.
namespace StartLists {

// The printed title: the event's title with its year, then " - " and the level when it has one.
QString descrizioneGara(const ProgrammeEvent& e);

// The heading of a whole-programme print: five blanks and the meet name in bold, three
// paragraph marks.
void typeMeetHeading(Document& d, const QString& nomeManifestazione);

// From the programme's current row: that row only, or every row to the end when
// `stampaProgramma`; the recordset is left on the row after the last one printed.
// `timesNotText`, when given, gets the entries of the events listed whose entry time is stored as
// no text: each is listed as an entry with no time, and the caller names them after the print.
bool stampaGare(Document& d, Connection& c, Recordset& programme, bool stampaProgramma, const StartListOptions& o,
                QString* error = nullptr, QStringList* timesNotText = nullptr);
// One event: heading, optional heats line, its list, blank lines.
bool stampaGara(Document& d, Connection& c, const ProgrammeEvent& e, const StartListOptions& o,
                QString* error = nullptr);

bool stampaListaIndividuale(Document& d, Connection& c, const ProgrammeEvent& e, QString* error = nullptr);
bool stampaListaStaffette(Document& d, Connection& c, const ProgrammeEvent& e, QString* error = nullptr);
// `tipo` is "SERIE" (highest heat first) or "BATTERIE" (heat 1 first).
bool stampaBatterieIndividuale(Document& d, Connection& c, const ProgrammeEvent& e, const QString& tipo,
                               QString* error = nullptr);
bool stampaBatterieStaffette(Document& d, Connection& c, const ProgrammeEvent& e, const QString& tipo,
                             QString* error = nullptr);

} // namespace StartLists
