#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QtGlobal>
#include <optional>

class Connection;

// The queries of the athlete table, one per purpose, values always bound. The athlete window,
// the quick new-athlete window and the entry and results windows' saves share them.
namespace AthleteQueries {

// One athlete row with the name of his club (empty when no club row has his code).
struct Athlete
{
    qint64 id = 0;
    QString codAtl;
    QString cognome;
    QString nome;
    QString sesso;
    QVariant anno; // null when the row holds none
    QString dataNascita;
    QString codSoc;
    QString categoria;
    QString categoriaKtl;
    QString societa;
};

// The columns a writer puts into a new athlete row; a null value leaves the column without one.
struct NewAthlete
{
    QString codAtl;
    QString cognome;
    QString nome;
    QString sesso;
    QVariant anno;
    QString codSoc;
    QVariant dataNascita;
    QVariant categoria; // written into Categoria and CategoriaKtl alike
};

// Every athlete with his club's Societa and Regione (left join); the athlete window adds its
// filters and sort to it.
QString athleteList();

// The distinct club names that athletes of the meet have, in name order (no empty names).
QStringList clubNamesOfAthletes(Connection& c, bool* ok = nullptr);

// The first athlete (lowest ID) with exactly this code; nothing when none has it. `ok` turns
// false on a database error, so an error is never taken for a missing athlete.
std::optional<Athlete> athleteByCode(Connection& c, const QString& codAtl, bool* ok = nullptr);

// The athletes of a club, of one sex unless `sesso` is "X", in code (text) order; `ok` turns
// false on a database error.
QVector<Athlete> athletesOfClub(Connection& c, const QString& codSoc, const QString& sesso, bool* ok = nullptr);

// An athlete code typed by the operator, as the meet holds it: the code exactly as typed first,
// else the one code the meet holds that is the same number with leading zeros aside (a meet holds
// seven-digit codes from the athlete window, six-digit ones from the registry import). Two such
// codes (000005 and 0000005) with neither typed whole tell nothing: the operator must type it whole.
struct HeldCode
{
    enum class Verdict { Held, None, Ambiguous, Unreadable } verdict = Verdict::None;
    QString code; // Held: the code as the meet holds it
};
HeldCode codeAsHeld(Connection& c, const QString& typed);
// The same rule over the codes the caller has read (every form of the typed code's number it
// holds), for a job that looks up many codes at once.
HeldCode codeAmong(const QString& typed, const QStringList& formsHeld);
// A code's number: the code without its leading zeros ("0" for a code of zeros only).
QString codeNumber(const QString& code);

// The rule of codeAsHeld over every code a job reads once (the athletes of this meet or of
// another, the codes its entries name), kept up to date as the job adds athletes: a job that looks
// up many codes finds each as the one rule finds a typed one.
class HeldCodes
{
public:
    // Reads the codes the first column of `sql` gives (empty codes left out); false on a read error.
    bool read(Connection& c, const QString& sql);
    // A code the job has written.
    void add(const QString& code);
    HeldCode find(const QString& typed) const;

private:
    QHash<QString, QStringList> m_byNumber;
};
// The word for a number the meet holds in two forms, neither the code given: "più atleti hanno il
// codice ... con altri zeri davanti".
QString heldTwiceText(const QString& code);
// The operator's word for a code that is not held (None, Ambiguous, Unreadable), naming `what`.
QString notHeldMessage(const HeldCode& h, const QString& what, const QString& typed);

// Whether any athlete row holds exactly this code (a failed read counts as yes).
bool codeExists(Connection& c, const QString& codAtl);

// Whether an athlete other than the row `exceptId` (0: none) holds the code, or the same number
// with other leading zeros, in the whole table; nothing when the table could not be read, which
// tells neither way.
std::optional<bool> codeTaken(Connection& c, const QString& codAtl, qint64 exceptId = 0);

// Adds an athlete; returns the new row's ID, or 0 on error (Connection::lastError() says why). A code
// whose number the meet holds with other leading zeros is refused: one swimmer is one row.
qint64 addAthlete(Connection& c, const NewAthlete& a);

// Gives the athlete's individual entries the club code; -1 on error. A relay team whose first
// leg he swims keeps its club: only the relay tab sets a team's club.
int moveEntriesToClub(Connection& c, const QString& codAtl, const QString& codSoc);

// Deletes one athlete row by ID; his entries stay.
bool deleteAthlete(Connection& c, qint64 id);

} // namespace AthleteQueries
