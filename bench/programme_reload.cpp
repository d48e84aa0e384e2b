// Times the programme window's reload as the operator meets it: every opening and every filter
// change recounts every event's entries and stores the counts, under the progress window.
//
//   build/bench/programme_reload [events] [entries]      (default 120 events, 4800 entries)

#include "BenchMeet.h"
#include "platform/Database.h"
#include "programme/frmProgrammaGare.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Sixteen event codes. Index k % 16 picks the event for both programme rows and entries.
const char* const kEvents[] = {"SL50",  "SL100", "SL200", "SL400", "DO50",  "DO100", "DO200",  "RA50",
                               "RA100", "RA200", "FA50",  "FA100", "MI200", "MI400", "SL4X50", "SL4X100"};
const char* const kCategories[] = {"Ragazzi", "Juniores", "Cadetti", "Seniores"};

bool makeMeet(const QString& folder, int events, int entries)
{
    if (!createBenchMeet(folder))
        return false;
    writeBenchMeetHeader();
    setBenchHeatSettings();
    Connection& db = deOrvex::Manifestazione();

    Transaction t(db);
    // 16 events × 4 categories × 2 sexes = 128 distinct event keys.
    const int kinds = int(std::size(kEvents)) * int(std::size(kCategories)) * 2;
    for (int i = 0; i < events; ++i) {
        // k picks the event with k % 16, the sex with (k / 16) % 2 and the category with (k / 32)
        // % 4. For example, k = 40 gives "RA100", "M", "Juniores".
        const int k = i % kinds;
        db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                  "LivelloGara, TipoGara, DurataGara) VALUES (?, ?, ?, ?, '', ?, 'S ', 0)"),
                   {10 * (i + 1), QString::fromLatin1(kEvents[k % std::size(kEvents)]), (k / 16) % 2 ? "F" : "M",
                    QString::fromLatin1(kCategories[(k / 32) % std::size(kCategories)]),
                    i < kinds ? QStringLiteral("Eliminatorie") : QStringLiteral("Finali")});
    }
    for (int i = 0; i < entries; ++i) {
        // Stepping by 7 over min(events, kinds) = 120 visits every one of the 120 events, because
        // 7 and 120 share no factor. The default 4,800 entries therefore give 40 entries per
        // event, all at level "Eliminatorie".
        const int k = (i * 7) % std::min(events, kinds);
        // Some entries carry the event in other letter case, as typed files do.
        QString gara = QString::fromLatin1(kEvents[k % std::size(kEvents)]);
        if (i % 5 == 0)
            gara = gara.toLower();
        db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                  "LivelloGara, FlagStaffetta, TempoIscrizione) VALUES (?, ?, ?, ?, '', ?, 'A', ?)"),
                   {QString::number(1000000 + i), gara, (k / 16) % 2 ? "F" : "M",
                    QString::fromLatin1(kCategories[(k / 32) % std::size(kCategories)]).toUpper(),
                    QStringLiteral("Eliminatorie"), QStringLiteral("01.%1.00").arg(i % 60, 2, 10, QLatin1Char('0'))});
    }
    return t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenByDefault();
    QApplication app(argc, argv);
    const int events = benchArgument(argc, argv, 1, 120);
    const int entries = benchArgument(argc, argv, 2, 4800, 0);

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    if (!makeMeet(dir.path() + QDir::separator(), events, entries))
        return 1;
    // The main window is shown first, so the programme window opens over it as in normal use.
    frmMain::instance().show();

    // The first opening is timed once through mostra. Later reloads reuse the same window
    // instance.
    const qint64 first = timeOnce([] { frmProgrammaGare::mostra(); }).ms;
    frmProgrammaGare& w = frmProgrammaGare::instance();

    constexpr int kRuns = 10;
    // Ten reloads call Form_Load directly on the open window. Best and mean are printed.
    const BenchRuns reload = timeRuns(kRuns, [&] { w.Form_Load(); });
    Connection& db = deOrvex::Manifestazione();
    // The sum of the stored counts can be compared with the number of entries: with the defaults
    // every entry is counted once, so the sum is 4,800.
    std::printf("Programma: %d gare, %d iscrizioni (%d attese in tutto)\n", events, entries,
                db.scalar(QStringLiteral("SELECT SUM(NumeroIscrizioni) FROM Programma")).toInt());
    std::printf("Apertura della finestra: %lld ms\n", first);
    std::printf("Ricaricamento: migliore %lld ms, medio %.1f ms su %d  (limite 100 ms)\n", reload.best, reload.mean(),
                kRuns);
    // Closes the window and resets the shared databases before exiting, always with status 0.
    w.cmdEsci_Click();
    deOrvex::reset();
    return 0;
}
