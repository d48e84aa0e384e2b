#pragma once

// The queries of the results window's individual tab, one per purpose, values always bound:
// the event's entries with their athletes and clubs, the save of one result with the club and
// athlete it may need, the deletions, and the small rules the window applies to its boxes.

#include "programme/EventCounts.h"
#include "registry/AthleteQueries.h"
#include "shell/KeyFilters.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <QtGlobal>
#include <array>
#include <optional>

class Connection;
class Recordset;

namespace ResultQueries {

// The filter of an event's entries, its values appended to `params`: an empty value matches an
// empty or missing column; letter case is ignored, as the programme counts its events.
QString eventFilter(const EventKey& k, QVariantList& params);
// "SELECT ... FROM Iscrizioni WHERE " with the athlete's Cognome, nome, anno, sesso and the club's
// societa, each from the first row with the code; conditions follow.
QString individualEntriesSelect();

// The individual entries of one event with the athlete's Cognome, nome, anno, sesso and the
// club's societa; an empty key value matches an empty or missing column. The rows are ordered by
// `order` (a fixed list of the window's own), then by entry ID so equal keys keep one order.
bool openIndividualList(Recordset& rs, const EventKey& key, const QString& order);

// The order a click on the heading of grid column `column` gives; `current` for the others.
QString orderForColumn(int column, const QString& current);

// The number of split boxes an event code asks for (characters 3-5: 100 -> 1, 200 -> 3,
// 400 -> 7, 800 -> 15, 150 -> 29); nothing for any other code, which keeps the count shown.
std::optional<int> splitCountForEvent(const QString& gara);

// What the fields hold when a result is saved.
struct ResultInput
{
    EventKey key;
    QString codAtl;
    QString tempo;           // result, already completed
    QString tempoSqual;      // as typed
    QString tempoIscrizione; // as typed ("" becomes "99.99.99")
    QString note;
    int batteria = 0;
    int corsia = 0;
    std::array<QString, 29> passaggi;
    // The athlete as the lookup showed him.
    QString cognome, nome, sesso, anno, codSoc, societa, categoria;
};

struct SaveOutcome
{
    bool ok = false;
    QString error; // the database's message when not ok
    qint64 id = 0; // the entry row written
    bool entryAdded = false;
    bool clubAdded = false;
    bool athleteAdded = false;
    // The word when another row of the heat holds the lane saved (see laneSharedMessage).
    QString laneShared;
    // The entry was changed or deleted by another writer since it was shown: nothing written,
    // `error` names the row, the columns and the values typed.
    bool refused = false;
};

// Saves one result in one transaction: adds the athlete's club (never one with an empty code)
// and the athlete when the meet lacks them, then writes the entry row `rowId`, or, with 0, the
// athlete's own row in the event (found by his code), adding one when he has none. A stored row
// is written against `shown`, the row as the window showed it (or its lookup read it): only the
// columns whose value differs are written, and none when one of them changed since (ShownRow).
SaveOutcome saveIndividualResult(Connection& c, const ResultInput& in, qint64 rowId, const QVariantMap& shown = {});

// The athlete's row in the event, by his code; 0 when he has none, -1 on a database error.
qint64 entryOfAthlete(Connection& c, const EventKey& key, const QString& codAtl);

// Writes the result column of one entry.
bool writeResultTime(Connection& c, qint64 id, const QString& tempo);

// Deletes the entries by ID in one transaction; false (nothing deleted) on an error.
bool deleteEntries(Connection& c, const QVector<qint64>& ids);

// The word refusing an athlete of sex `sesso` in an event of sex `sessoGara`; "" when he may stand
// in it: an "M" or "F" event takes its own sex, an "X" event (or one without a sex) either, and an
// athlete whose sex the meet does not hold is taken.
QString sexRefusal(const QString& nome, const QString& sesso, const QString& sessoGara);

// The athlete a row takes for a code typed into a grid cell or a window's code box: the one
// lookup the results window's save writes from, so his club (CodSoc) and category come with him.
// Nothing when the meet does not hold him; `refusal` holds the word when his sex is not the row's
// event sex (then nothing as well).
std::optional<AthleteQueries::Athlete> athleteForRow(Connection& c, const QString& codAtl, const QString& sessoGara,
                                                     QString* refusal, bool* ok = nullptr);

// The word when another row of the event's heat holds the lane the row `id` (named `nome`) takes:
// it names both rows; "" when no other row holds it (or no heat or lane is given). A lane is taken
// all the same, so two swimmers can swap lanes one after the other.
QString laneSharedMessage(Connection& c, const EventKey& key, int batteria, int corsia, qint64 id, const QString& nome);

// The name a row goes by in a message: "COGNOME Nome" of its athlete, or its club for a relay team.
QString rowName(const QString& flagStaffetta, const QString& cognome, const QString& nome, const QString& societa,
                const QVariant& progrStaf);

// The warning after a save when the athlete's category is not the event's; "" when none is due
// (no event category, an "Assoluti" event, or the same category ignoring letter case).
QString categoryWarning(const QString& categoriaAtleta, const QString& categoriaGara);

// ---- relay teams

// The relay teams of one event with their club's societa (and the first leg's nome and Anno);
// the key is matched as the individual list matches it. Ordered by `order`, then by ID.
bool openRelayList(Recordset& rs, const EventKey& key, const QString& order);

// The order a click on the heading of relay grid column `column` gives; `current` for the others.
QString relayOrderForColumn(int column, const QString& current);

// The split boxes (1 to 15) a relay event shows, in the order of the columns Passaggio1,
// Passaggio2, ... they hold; chosen by characters 5-6 of the code ("10": 4x100, "20": 4x200,
// any other: one split per leg for legs 1-3); none for an empty code.
QVector<int> relaySplitBoxes(const QString& gara);

// What the relay fields hold when a team is saved.
struct RelayInput
{
    EventKey key;
    QString codSoc;
    QString progrStaf;
    std::array<QString, 4> codAtl;
    std::array<QString, 4> nomi; // cut to 45 characters when written
    QString tempo;               // already completed ("" becomes "99.99.99")
    QString tempoSqual;          // as typed
    QString tempoIscrizione;     // already completed ("" becomes "99.99.99")
    QString note;
    int batteria = 0;
    int corsia = 0;
    // Passaggio1, 2, ... in the order of relaySplitBoxes; the other split columns are untouched.
    QStringList passaggi;
};

// The relay grid's key rule for a key typed into a cell holding `cellText`: "." only after a
// digit, digits and Backspace; anything else refused with a beep.
KeyVerdict tastoGriglia(int keyCode, const QString& cellText);

// Saves one relay team in one transaction: the row `rowId` against `shown` as the individual save
// does, or a new row with 0.
SaveOutcome saveRelayResult(Connection& c, const RelayInput& in, qint64 rowId, const QVariantMap& shown = {});

} // namespace ResultQueries
