#pragma once

#include "platform/BandedReport.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class Connection;
class Document;
class Progress;
class Spreadsheet;

// The club standings of the open meet and across the meets kept in the standings database:
// the totals, the lines and sheets they make, the detail reports and the store. Nothing here
// shows a window; database failures come back as nothing (or false) with the reason in `error`.
namespace ClubStandings {

// The window's filters as the operator chose them: "Tutte" / "Tutti" mean no condition.
struct Filtri
{
    QString categoria = QStringLiteral("Tutte");
    QString sesso = QStringLiteral("Tutti");

    bool perCategoria() const;
    bool perSesso() const;
    // "Maschi" -> "M", "Femmine" -> "F": the event sex the filter selects.
    QString sessoGara() const;
};

struct Totale
{
    QString codice; // empty where the totals go by club name alone
    QString societa;
    double totale = 0; // rounded to 2 decimals
};

// Rounds to 2 decimals, an exact half to the even digit; noise of summed fractions in the far
// decimals does not tip a half either way.
double arrotonda(double value);

// The standings line of a club: rank field (only when the total is above 0 and differs from
// the one before), the club cut to 29 and padded to 30, the total field.
QString rigaClassifica(int riga, const QString& societa, double totale, double totalePrecedente);
// " 7" with 4 - (digits of the integer part) blanks in front: "    7", "   12.25", " 1234.5".
QString campoTotale(double totale);
// "Classifica per società" with " - category" and " - sex" when chosen.
QString intestazione(const Filtri& f);
// The first sheet's name: category, "-", sex ("Tutte-Tutti").
QString nomeFoglio(const Filtri& f);

// Club names of the open meet with at least one entry above 0 points, by name.
std::optional<QStringList> societaConPunti(Connection& meet, QString* error = nullptr);
// Club names of the standings database, by name.
std::optional<QStringList> societaAggregate(Connection& classifiche, QString* error = nullptr);

// Meet totals per club name (only entries with a club row), by total descending, then name.
std::optional<QVector<Totale>> totaliPerNome(Connection& meet, const Filtri& f, QString* error = nullptr);
// Meet totals per club code and name, by total descending, then name, then code.
std::optional<QVector<Totale>> totaliPerCodice(Connection& meet, const Filtri& f, QString* error = nullptr);
// Cumulative totals per club code and name over all stored meets, in the same order.
std::optional<QVector<Totale>> totaliAggregati(Connection& classifiche, const Filtri& f, QString* error = nullptr);

struct Manifestazione
{
    QString codice, nome;
};
// The stored meets (distinct code and name), by code then name; never filtered.
std::optional<QVector<Manifestazione>> manifestazioniAggregate(Connection& classifiche, QString* error = nullptr);

// Types the heading (after `rientro` blanks) and one line per club into the document, the
// clubs at 0 after an empty line.
void scriviIntestazione(Document& d, const Filtri& f, int rientro);
void scriviClassifica(Document& d, const QVector<Totale>& totali);
// The meet document: Courier New 9, the heading after 5 blanks, the lines.
void scriviClassificaManifestazione(Document& d, const Filtri& f, const QVector<Totale>& totali);
// The cumulative document: the stored meets, then the heading and the lines.
void scriviClassificaAggregata(Document& d, const QVector<Manifestazione>& manifestazioni, const Filtri& f,
                               const QVector<Totale>& totali);

// The meet sheet: "Codice", "Società", "Punti" in yellow, one row per club.
void riempiFoglio(Spreadsheet& s, const Filtri& f, const QVector<Totale>& totali);
// The cumulative sheet: "Classifica:", the stored meets, an empty row, the header, the clubs.
void riempiFoglioAggregato(Spreadsheet& s, const Filtri& f, const QVector<Manifestazione>& manifestazioni,
                           const QVector<Totale>& totali);

// The scored entries of the meet grouped by club name and code ("Tutte" or empty: every club).
GroupedResult dettaglioPunteggi(Connection& meet, const Filtri& f, const QString& societa);
// The stored rows grouped by club name and code.
GroupedResult dettaglioPunteggiAgg(Connection& classifiche, const Filtri& f, const QString& societa);
BandedReport rptClassificaSocieta(const QString& titolo);
BandedReport rptClassificaSocietaAgg(const QString& titolo);

// The meet whose points a store copies.
struct Origine
{
    QString codice, data, nome;
};
// The other meets whose points are stored under the meet's code (another name or date: two meets
// of one code), as "name (date)", for the store to ask before it replaces them; nothing on a
// failed read, with *error set.
std::optional<QStringList> altreManifestazioni(Connection& classifiche, const Origine& origine,
                                               QString* error = nullptr);
// Replaces the stored rows of the meet by its scored entries that pass the filters, in one
// transaction; returns how many rows were added.
std::optional<int> aggiornaAggregata(Connection& meet, Connection& classifiche, const Origine& origine, const Filtri& f,
                                     Progress& progress, QString* error = nullptr);
// Deletes every stored row.
bool cancellaAggregata(Connection& classifiche, QString* error = nullptr);

} // namespace ClubStandings
