#pragma once

// The rows the result lists walk: an event's entries that have a result or a note, each with
// its athlete and club, in the order of one list; the points-per-placing table; and the writing
// back of what a list changed.

#include "programme/EventCounts.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <optional>

class Connection;
class Recordset;

// The programme row a result list is printed for.
struct ResultEvent
{
    EventKey key;
    QString tipoGara;
    QVariant dataGara; // null when the row has none
    QString codGaraKTL;

    static ResultEvent fromRow(const Recordset& programme);
    bool isFinal() const { return key.livello == QLatin1String("Finali"); }
};

// The text a result time reads as when it is empty or missing, and "no time".
inline const QString kNoTime = QStringLiteral("99.99.99");

// One listed entry. Text columns read "" when missing; the year stays null when the athlete is
// missing or has none. `tempo` and `note` hold the normalised values the list stores.
struct ResultRow
{
    // Passaggio1 to Passaggio29 and passaggio30.
    static constexpr int kSplits = 30;
    // The splits a relay list may write back (Passaggio1 to Passaggio7).
    static constexpr int kWritableSplits = 7;

    qint64 id = 0;
    QString cognome, nome, societa;
    QVariant anno;
    QString gara;
    QString tempo; // "99.99.99" when empty or missing
    QString note;
    QVariant temposqual;
    int batteria = 0;
    int corsia = 0;
    int piazzamento = 0;
    double punteggio = 0;
    std::array<QString, 4> codAtl; // a relay's legs 1 to 4 (the athlete of an individual entry first)
    std::array<QVariant, kSplits> passaggio;

    // Set by the placings pass (both) and the zeroing (points): only then are they written.
    bool placingSet = false;
    bool pointsSet = false;

    bool hasTime() const { return tempo != kNoTime; }

    // As read, so that only what changed is written back.
    QVariant storedTempo, storedNote, storedPiazzamento, storedPunteggio;
    std::array<QVariant, kWritableSplits> storedPassaggio;
};

// The orders of the walks.
enum class ResultOrder {
    Individual,      // result time, note, surname, first name
    IndividualFinal, // heat first, then as Individual
    IndividualHeats, // heat, result time, surname, first name
    Relay,           // result time, club
    RelayHeats,      // heat, result time, club
};

// One row of the points table.
struct PointsRow
{
    int piazzamento = 0;
    double individuale = 0;
    double staffetta = 0;
};

namespace ResultRows {

// The event's entries (individual and relay alike) whose result time is neither "99.99.99" nor
// empty, or whose note is not empty, in the order asked; an empty or missing result time reads
// "99.99.99" before ordering. Nothing (and the reason) on a database error.
std::optional<QVector<ResultRow>> eventRows(Connection& c, const EventKey& key, ResultOrder order,
                                            QString* error = nullptr);

// Every row of the points table in its order (by ID); nothing (and the reason) on an error.
std::optional<QVector<PointsRow>> pointsTable(Connection& c, QString* error = nullptr);

// Writes the placing, points, result time, note and the first seven splits of every row whose
// value differs from the one read, by ID. No transaction of its own: the caller holds one.
bool writeChanges(Connection& c, QVector<ResultRow>& rows, QString* error = nullptr);

// Every programme row in federation event order: numbered events by number, then "???", then
// those without a number, each group in running order.
QString programmeKtlOrder();

} // namespace ResultRows
