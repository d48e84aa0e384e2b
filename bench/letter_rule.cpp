// Times the lists and the document that sort or group names by the program's letter rule
// (collation CASEFREE) against the same work with SQLite's own NOCASE in its place, on a meet of
// 50,000 athletes (one in ten with an accented name, one in ten with the typographic apostrophe of
// the entries files' code page, as in "D’ANGELO") over 1,000 clubs and 20,000 scored entries:
// the entry window's two filter lists (clubs of the entries, surnames), the athlete window's club
// list, the two lists it reads at its opening (club list and athlete list by surname and name)
// and the club standings document.
//
//   build/bench/letter_rule [athletes] [entries] [runs]     (default 50000, 20000, 15)

#include "BenchMeet.h"
#include "entries/EntryQueries.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "registry/AthleteQueries.h"
#include "standings/ClubStandings.h"
#include "support/ConnectionProbe.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

const char* const kSyllables[] = {"RO", "SSI", "BIAN", "CHI", "MA", "RI", "NI", "CO", "LO", "MBA", "DE", "LU",
                                  "CA", "FE", "RRA", "GA", "LLI", "TO", "SCA", "NO", "VI", "TA", "PE", "ZZI"};
const char* const kAccented[] = {"À", "È", "É", "Ì", "Ò", "Ù"};

// A name of two to four syllables; an accented one has one of its letters accented at its start,
// middle or end ("ÀLVARO", "NICCOLÒ"); one in ten starts with "D’" or "DELL’" ("D’ANGELO").
QString name(QRandomGenerator& g, bool accented)
{
    static const char* const kApostrophed[] = {"D’", "DELL’", "L’"};
    QString n;
    const int syllables = 2 + g.bounded(3);
    for (int i = 0; i < syllables; ++i)
        n += pick(g, kSyllables);
    if (accented) {
        const int at = g.bounded(3) == 0 ? 0 : g.bounded(3) == 0 ? int(n.size()) - 1 : g.bounded(int(n.size()));
        n[at] = pick(g, kAccented)[0];
    }
    if (g.bounded(10) == 0)
        n.prepend(pick(g, kApostrophed));
    return n;
}

bool makeMeet(const QString& folder, int athletes, int entries)
{
    if (!createBenchMeet(folder))
        return false;
    Connection& db = deOrvex::Manifestazione();
    QRandomGenerator g(44);
    const int clubs = std::max(1, athletes / 50);
    Transaction t(db);
    for (int c = 0; c < clubs; ++c)
        db.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?, ?, 'LAZ')"),
                   {QStringLiteral("%1").arg(c + 1, 6, 10, QLatin1Char('0')),
                    QStringLiteral("NUOTO ") + name(g, g.bounded(10) == 0)});
    for (int a = 0; a < athletes; ++a)
        db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) VALUES (?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("%1").arg(a + 1, 7, 10, QLatin1Char('0')), name(g, g.bounded(10) == 0),
                    name(g, false), a % 2 ? QStringLiteral("F") : QStringLiteral("M"), 2000 + a % 15,
                    QStringLiteral("%1").arg(a % clubs + 1, 6, 10, QLatin1Char('0'))});
    for (int e = 0; e < entries; ++e) {
        const int a = g.bounded(athletes);
        db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                  "LivelloGara, FlagStaffetta, Punteggio) VALUES (?, ?, 'SL50', ?, 'Ragazzi', '', '', "
                                  "'A', ?)"),
                   {QStringLiteral("%1").arg(a + 1, 7, 10, QLatin1Char('0')),
                    QStringLiteral("%1").arg(a % clubs + 1, 6, 10, QLatin1Char('0')),
                    a % 2 ? QStringLiteral("F") : QStringLiteral("M"), 1 + g.bounded(9)});
    }
    return t.commit();
}

// SQLite's own NOCASE, given the letter rule's name for the reference runs: the same statements,
// the same calls, only the comparison differs.
int sqliteNocase(void*, int n1, const void* a, int n2, const void* b)
{
    const int r = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), std::min(n1, n2));
    return r != 0 ? r : n1 - n2;
}

void useSqliteNocase(bool on)
{
    Connection& db = deOrvex::Manifestazione();
    // The connection's statements are prepared with the collation in force: start afresh.
    db.repoint(db.connectionText());
    if (on)
        sqlite3_create_collation_v2(ConnectionProbe::handle(db), "CASEFREE", SQLITE_UTF8, nullptr, sqliteNocase,
                                    nullptr);
}

struct Work
{
    const char* label;
    std::function<int()> run; // the rows or lines it gave
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int athletes = benchArgument(argc, argv, 1, 50000, 10);
    const int entries = benchArgument(argc, argv, 2, 20000, 10);
    const int runs = benchArgument(argc, argv, 3, 15);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    if (!makeMeet(dir.path() + QDir::separator(), athletes, entries))
        return 1;

    const Work work[] = {
        {"entry window: club filter list", [] { return int(EntryQueries::clubNamesOfEntries(deOrvex::Manifestazione()).size()); }},
        {"entry window: surname filter list", [] { return int(EntryQueries::surnamesOfAthletes(deOrvex::Manifestazione()).size()); }},
        {"athlete window: club list", [] { return int(AthleteQueries::clubNamesOfAthletes(deOrvex::Manifestazione()).size()); }},
        {"athlete window: its two opening lists",
         [] {
             Connection& db = deOrvex::Manifestazione();
             const int clubs = int(AthleteQueries::clubNamesOfAthletes(db).size());
             Recordset r(QString(), &db);
             r.open(AthleteQueries::athleteList() + QStringLiteral(" ORDER BY Cognome, nome"));
             return clubs + r.recordCount();
         }},
        {"club standings document",
         [] {
             const ClubStandings::Filtri f;
             const auto totals = ClubStandings::totaliPerNome(deOrvex::Manifestazione(), f);
             Document d;
             ClubStandings::scriviClassificaManifestazione(d, f, totals.value_or(QVector<ClubStandings::Totale>()));
             return int(totals ? totals->size() : -1);
         }},
    };

    std::printf("%d athletes (one in ten accented, one in ten with ’), %d scored entries; best of %d runs, ms\n",
                athletes, entries, runs);
    std::printf("%-40s %10s %10s %7s %7s\n", "", "CASEFREE", "NOCASE", "ratio", "rows");
    bool within = true;
    for (const Work& w : work) {
        // The two rules in turns, so a busy moment of the machine weighs on both alike.
        BenchRuns rule, plain;
        int rows = 0, plainRows = 0;
        for (int i = 0; i < runs; ++i) {
            useSqliteNocase(false);
            rule.add(timeOnce([&] { rows = w.run(); }).ms);
            useSqliteNocase(true);
            plain.add(timeOnce([&] { plainRows = w.run(); }).ms);
        }
        const double ratio = double(std::max<qint64>(rule.best, 1)) / double(std::max<qint64>(plain.best, 1));
        within = within && ratio <= 1.2;
        std::printf("%-40s %10lld %10lld %7.2f %7d\n", w.label, rule.best, plain.best, ratio, rows);
        if (rows <= 0 || plainRows <= 0)
            std::printf("  (no rows: %d / %d)\n", rows, plainRows);
    }
    useSqliteNocase(false);
    std::printf("%s\n", within ? "every figure within 1.2x of SQLite's own NOCASE"
                               : "some figure above 1.2x of SQLite's own NOCASE");
    return within ? 0 : 2;
}
