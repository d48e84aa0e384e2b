// Times the transfers between meets on meets of 10,000 and 40,000 entries (or the sizes given): a
// copy of every club's entries into an empty meet, the same copy again (every entry found and
// updated), the import of results from another meet into an empty meet and that import again
// (every entry already there). Each runs the job the windows run, as one transaction.
//
//   build/bench/meet_transfer [entries...]     (default 10000 40000)
//
// It exits with status 2 when a job on the largest meet takes more than five times as long per
// entry as on the smallest: the cost of a job must grow with its entries, not faster.

#include "BenchMeet.h"
#include "platform/Database.h"
#include "shell/MeetDatabases.h"
#include "transfer/MeetImport.h"
#include "transfer/MeetTransfer.h"
#include "transfer/TransferLists.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// The fourteen individual event codes. Entry i takes index (i / athletes) % 14, so with four
// entries an athlete (i = a, a + athletes, a + 2·athletes, a + 3·athletes) each athlete gets
// indices 0 to 3: four different events.
const char* const kIndividual[] = {"SL50", "SL100", "SL200", "SL400", "DO50",  "DO100", "DO200",
                                   "RA50", "RA100", "RA200", "FA50",  "FA100", "MI100", "MI200"};
const char* const kRelay[] = {"SL4X50", "SL4X100", "MI4X50", "MI4X100"};
const char* const kCategories[] = {"ESORDIENTI A", "RAGAZZI", "JUNIORES", "CADETTI", "SENIORES"};

// Pads 100 + c to six digits, so c = 5 gives "000105". Each club index gives a code of its own.
QString clubCode(int c)
{
    return QString::number(100 + c).rightJustified(6, u'0');
}

// Pads 10000 + 7·a to seven digits, so a = 3 gives "0010021". Distinct athletes always get
// distinct codes.
QString athleteCode(int a)
{
    return QString::number(10000 + a * 7).rightJustified(7, u'0');
}

// Clubs of a hundred entries, four entries an athlete, one entry in ten a relay team (some teams
// without a number, some numbered alike).
bool fillMeet(Connection& db, int entries)
{
    // A fixed seed gives the same entry times on every run, so figures from different runs compare
    // like for like.
    QRandomGenerator g(20260315);
    // With 10,000 entries this gives 100 clubs and 2,500 athletes. The floors of 1 and 4 keep the
    // modulo steps below from dividing by zero on tiny meets.
    const int clubs = std::max(1, entries / 100);
    const int athletes = std::max(4, entries / 4);
    // All inserts share one transaction. The data is committed only if every insert reports
    // exactly one row; the first other count returns false before the commit.
    Transaction tx(db);
    for (int c = 0; c < clubs; ++c)
        if (db.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?, ?, 'LAZ')"),
                       {clubCode(c), QStringLiteral("SOCIETA NUOTO %1").arg(c)}) != 1)
            return false;
    // Athlete a belongs to club a % clubs. Sex alternates with a, and the birth year runs from
    // 2005 to 2014.
    for (int a = 0; a < athletes; ++a)
        if (db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) VALUES "
                                      "(?, ?, 'Luca', ?, ?, ?)"),
                       {athleteCode(a), QStringLiteral("ROSSI%1").arg(a), a % 2 ? QStringLiteral("M") : "F",
                        2005 + a % 10, clubCode(a % clubs)}) != 1)
            return false;
    // AnnoGara and LivelloGara are empty literals, so each row binds 18 values: 8 pushed by the
    // relay or individual branch and 10 more at the end of the loop body.
    const QString insert = QStringLiteral(
        "INSERT INTO Iscrizioni (CodAtl, CodAtl1, CodAtl2, CodAtl3, CodSoc, ProgrStaf, FlagStaffetta, Gara, "
        "SessoGara, CategoriaGara, AnnoGara, LivelloGara, Categoria, TempoIscrizione, TempoConseguito, Note, "
        "Batteria, Corsia, Passaggio1, Concentramento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?, ?, ?, "
        "?, ?, ?)");
    for (int i = 0; i < entries; ++i) {
        // Entries go round the athletes in turn, so each athlete receives entries / athletes of
        // them (four when entries is a multiple of four).
        const int a = i % athletes;
        // Entries 9, 19, 29 and so on are relays: one entry in ten.
        const bool relay = i % 10 == 9;
        const QString category = QString::fromUtf8(kCategories[a % 5]);
        // Three random two-digit parts joined by dots. The first part is 0 to 2, the second 0 to
        // 59 and the third 0 to 99.
        const QString time = twoDigits(g.bounded(3)) + u'.' + twoDigits(g.bounded(60)) + u'.' + twoDigits(g.bounded(100));
        QVariantList v;
        if (relay) {
            // Every third group of ten has no team number. The others get "1" or "2" from (i / 30)
            // % 2. For example, i = 9 gives null, i = 19 and i = 29 both give "1", and i = 49
            // gives "2", so several teams share a number.
            const QVariant team = (i / 10) % 3 == 0 ? QVariant() : QVariant(QString::number((i / 30) % 2 + 1));
            // The four swimmers are athletes a to a + 3, wrapping at the last athlete. The club is
            // computed with the same formula as clubs in the lines above.
            v << athleteCode(a) << athleteCode((a + 1) % athletes) << athleteCode((a + 2) % athletes)
              << athleteCode((a + 3) % athletes) << clubCode(a % std::max(1, entries / 100)) << team
              << QStringLiteral("S") << QString::fromUtf8(kRelay[(i / 10) % 4]);
        } else {
            // Individual entries bind null for the other three swimmers and the team number. They
            // carry flag "A", where relays carry "S".
            v << athleteCode(a) << QVariant() << QVariant() << QVariant()
              << clubCode(a % std::max(1, entries / 100)) << QVariant() << QStringLiteral("A")
              << QString::fromUtf8(kIndividual[(i / athletes) % 14]);
        }
        // The entry time is also stored as the achieved time. Batteria runs from 1 to 6 and Corsia
        // from 1 to 8.
        v << (a % 2 ? QStringLiteral("M") : "F") << category << category.toUpper() << time << time << QVariant()
          << 1 + i % 6 << 1 + i % 8 << QStringLiteral("00.31.00") << QStringLiteral("G%1").arg(i % 3 + 1);
        if (db.execute(insert, v) != 1)
            return false;
    }
    return tx.commit();
}

// Creates a fresh meet database at path and opens c on it. On failure it prints both error texts,
// either of which may be empty.
bool makeMeet(const QString& path, Connection& c)
{
    QString err;
    if (!MeetDatabases::create(path, MeetDatabases::Schema::Meet, &err) || !c.openFile(path)) {
        std::fprintf(stderr, "%s %s\n", qPrintable(err), qPrintable(c.lastError()));
        return false;
    }
    return true;
}

// The wall-clock and processor milliseconds of one meet size, keyed by job name.
struct Figures
{
    // Used by main to compute how many times larger the biggest meet is than the smallest.
    int entries = 0;
    std::map<std::string, qint64> ms;
    // Recorded and printed, but not used by the growth check in main.
    std::map<std::string, qint64> cpu; // processor time: what holds when other programs load the machine
};

// Builds three meets for one size: open (filled, the source of every job), other (the target of
// the copies) and importer (the target of the imports). Each job's failure is printed and turns
// the result false, but the remaining jobs still run.
bool runSize(const QString& folder, int entries, Figures& out)
{
    out.entries = entries;
    const QString tag = QString::number(entries);
    // The size is part of each connection name, so every size's three connections have names of
    // their own.
    Connection open(QStringLiteral("benchOpen") + tag), other(QStringLiteral("benchOther") + tag),
        importer(QStringLiteral("benchImport") + tag);
    if (!makeMeet(QDir(folder).filePath(QStringLiteral("QX-A%1.mdb").arg(tag)), open) ||
        !makeMeet(QDir(folder).filePath(QStringLiteral("QX-B%1.mdb").arg(tag)), other) ||
        !makeMeet(QDir(folder).filePath(QStringLiteral("QX-C%1.mdb").arg(tag)), importer))
        return false;
    if (!fillMeet(open, entries)) {
        std::fprintf(stderr, "%s\n", qPrintable(open.lastError()));
        return false;
    }

    // Selects every item that sourceItems lists for Iscrizioni in the filled meet, each item
    // marked true.
    TransferRequest request;
    request.kind = TransferLists::Target::Iscrizioni;
    for (const TransferLists::Item& i : TransferLists::sourceItems(open, request.kind))
        request.items.append({i.text, i.code, true});
    bool ok = true;
    auto copy = [&](const char* name) {
        TransferOutcome o;
        // runTransfer copies from open into other. Only the call itself is timed.
        const BenchTime t = timeOnce([&] { o = runTransfer(open, other, request); });
        out.ms[name] = t.ms;
        out.cpu[name] = t.cpuMs;
        if (!o.ok) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(o.error));
            ok = false;
        }
    };
    auto import = [&](const char* name) {
        ImportOutcome o;
        // runImport brings open's entries into importer.
        const BenchTime t = timeOnce([&] { o = runImport(importer, open); });
        out.ms[name] = t.ms;
        out.cpu[name] = t.cpuMs;
        if (!o.ok) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(o.error));
            ok = false;
        }
    };
    // The order matters. The second copy and the second import only measure the update path
    // because the first run has already put every entry in place.
    copy("copy");
    copy("second copy");
    import("import");
    import("second import");
    // After two runs each target must hold exactly entries rows. A second run that added rows
    // instead of updating them would leave twice as many.
    const int there = other.scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni")).toInt();
    const int imported = importer.scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni")).toInt();
    if (there != entries || imported != entries) {
        std::fprintf(stderr, "%d entries: %d copied, %d imported\n", entries, there, imported);
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenByDefault();
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::max(100, QString::fromUtf8(argv[i]).toInt()));
    if (sizes.empty())
        sizes = {10000, 40000};
    // After sorting, front() is the smallest meet and back() the largest.
    std::sort(sizes.begin(), sizes.end());

    QTemporaryDir dir;
    if (!dir.isValid() || !MeetDatabases::ensureStartupDatabases(dir.path(), nullptr))
        return 1;
    std::vector<Figures> figures;
    for (int n : sizes) {
        Figures f;
        // A failure on any size ends the run with status 1 and skips the growth check.
        if (!runSize(dir.path(), n, f))
            return 1;
        std::printf("%6d entries:", n);
        for (const char* job : {"copy", "second copy", "import", "second import"})
            std::printf("  %s %lld ms (cpu %lld)", job, static_cast<long long>(f.ms[job]),
                        static_cast<long long>(f.cpu[job]));
        std::printf("\n");
        figures.push_back(f);
    }
    int status = 0;
    // The check needs at least two sizes. A single size always exits 0.
    if (figures.size() > 1) {
        const Figures& small = figures.front();
        const Figures& large = figures.back();
        // For the default sizes, scale is 40000 / 10000 = 4.
        const double scale = double(large.entries) / small.entries;
        for (const char* job : {"copy", "second copy", "import", "second import"}) {
            // Each wall time is floored at 1 ms, so a job that rounds to 0 ms does not divide by
            // zero.
            const double ratio = double(std::max<qint64>(1, large.ms.at(job))) / std::max<qint64>(1, small.ms.at(job));
            std::printf("%-14s %d entries take %.2f times as long as %d (%.0f times the entries)\n", job,
                        large.entries, ratio, small.entries, scale);
            // With scale 4 the limit is 5. If the small copy took 50 ms, the large one passes at
            // 250 ms and fails at 251 ms. Status stays 2 once set, but every job is still printed.
            if (ratio > scale * 1.25)
                status = 2;
        }
    }
    return status;
}
