#pragma once

#include "platform/BandedReport.h"
#include "programme/EventCounts.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <random>

class Connection;
class Document;
class Recordset;

// The order of the technical-trial athletes: shuffled by a random source that tests may seed.
class RandomOrder
{
public:
    RandomOrder() : m_engine(std::random_device{}()) {}
    explicit RandomOrder(unsigned seed) : m_engine(seed) {}
    virtual ~RandomOrder() = default;
    // A new random order of 0 .. n-1.
    virtual QVector<int> order(int n);

private:
    std::mt19937 m_engine;
};

// One athlete group of the technical trial: a category, a sex and a birth year.
struct AthleteGroup
{
    QString categoria, sesso;
    QVariant anno;
};

// The entry-side prints of the open meet: their lists, queries and texts. Database failures
// come back as false (or nothing) with the reason in `error`.
namespace EntryPrints {

// A number as the lists print it: a blank before a number that is not negative.
QString numero(const QVariant& v);

// The event item of a programme row: running number, code, sex, category, year, level and
// expected swimmers at fixed places.
QString eventItem(const Recordset& rs, int row);
// The group item: category, sex and year at fixed places.
QString groupItem(const AthleteGroup& g);

// Club names of the entries, by name ("" and null names left out); `ok` turns false on a
// database error.
QStringList clubNames(Connection& c, bool* ok = nullptr);
// Category, sex and year of the athletes with an individual entry, by category, sex, year.
std::optional<QVector<AthleteGroup>> athleteGroups(Connection& c, QString* error = nullptr);

// The numbered list of the clubs with entries.
bool stampaElencoSocieta(Document& d, Connection& c, const QString& nomeManifestazione, QString* error = nullptr);
// Individual entries, relay teams and both for each club, then the totals.
bool stampaSintesiIscrizioni(Document& d, Connection& c, const QString& nomeManifestazione, QString* error = nullptr);
// The athletes of the chosen (sex, year) pairs with an individual entry, gathered in
// tempRisultati, listed in random order and again on a scoring sheet in the same order.
bool stampaElencoAtleti(Document& d, Connection& c, const QVector<QPair<QString, int>>& gruppi,
                        const QString& nomeManifestazione, RandomOrder& random, QString* error = nullptr);

// The entries per club, grouped by club code and name; only the club named when not empty.
GroupedResult iscrizioniPerSocieta(Connection& c, const QString& societa);
BandedReport rptIscrizioniPerSocieta(const QString& nomeManifestazione);

// Clears every card stamp and stamps the entries of each programme row (by ID, in order) with
// its running number, all in one transaction. A row that is gone stamps nothing.
bool stampaProgressivi(Connection& c, const QVector<qint64>& programmeIds, QString* error = nullptr);
// The stamped entries with athlete and club, in card order; only the club named when not empty.
GroupedResult cartellini(Connection& c, const QString& societa, QString* error = nullptr);

struct MeetHeading
{
    QString codice, nome, data, luogo, vasca;
};
BandedReport rptCartelliniGara(const MeetHeading& h);
BandedReport rptCartelliniGaraStaf(const MeetHeading& h);

} // namespace EntryPrints
