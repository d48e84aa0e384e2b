// Times "Ricalcola Batterie" of the programme window as the operator runs it: every listed event
// seeded into lists, series or heats, individual and relay, on 8 lanes.
//
//   build/bench/seeding [events] [entries per event]      (default 120 events of 40 entries)

#include "BenchMeet.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/StatusPanels.h"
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

// Confirms every question.
class BenchDialogs : public Dialogs::Service
{
public:
    // Answers OK where the box offers OK and Cancel, and Yes to any other box, so every
    // confirmation the recalculation asks for goes ahead as the operator would let it.
    Dialogs::Answer message(const Dialogs::Message& m) override
    {
        return m.buttons == Dialogs::Buttons::OKCancel ? Dialogs::Answer::OK : Dialogs::Answer::Yes;
    }
    // Hands back the proposed text unchanged, as an operator pressing Enter would.
    std::optional<QString> input(const QString&, const QString&, const QString& text) override { return text; }
    void beep() override {}
    void showModal(QWidget*) override {}
};

// Names with an X as their fourth character (SL4X50, MI4X100) are entered as relay entries, and
// the rest as individual ones.
const char* const kEvents[] = {"SL50", "SL100", "DO100", "RA100", "FA100", "MI200", "SL4X50", "MI4X100"};
// Six types cycle against eight events, so the pairing of event and type shifts from one year's
// block of eight to the next.
const char* const kTypes[] = {"E1", "S ", "B ", "E2", "B ", "S "};

// Each block of eight events gets the next year, so no name and year repeat: event 9 is SL100 of
// 2001, with progressive 100 and type E2.
bool makeMeet(const QString& folder, int events, int perEvent)
{
    if (!createBenchMeet(folder))
        return false;
    writeBenchMeetHeader();
    dataManifestazione = TextOrNumber(QStringLiteral("15/03/26"));
    setBenchHeatSettings();
    numeroBatterieRotazione = 3;
    Connection& db = deOrvex::Manifestazione();

    // All rows go in one transaction, and the meet counts as made only if its commit succeeds.
    Transaction t(db);
    for (int i = 0; i < events; ++i) {
        const QString gara = QString::fromLatin1(kEvents[i % std::size(kEvents)]);
        const QString anno = QString::number(2000 + i / int(std::size(kEvents)));
        db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                  "LivelloGara, TipoGara, DurataGara) VALUES (?, ?, 'M', 'Ragazzi', ?, '', ?, 0)"),
                   {10 * (i + 1), gara, anno, QString::fromLatin1(kTypes[i % std::size(kTypes)])});
        for (int e = 0; e < perEvent; ++e) {
            // Codes run on across events, so no athlete is shared. With 40 entries an event, entry
            // 5 of event 2 is code 85: athlete 1000085, club 000025, surname ROSSI85, time
            // 01.55.85. Every thirteenth entry, starting from the first, gets 99.99.99.
            const int code = i * perEvent + e;
            db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome) VALUES (?, ?, 'Anna')"),
                       {QString::number(1000000 + code), QStringLiteral("ROSSI%1").arg(code % 97)});
            db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, "
                                      "AnnoGara, LivelloGara, FlagStaffetta, TempoIscrizione) "
                                      "VALUES (?, ?, ?, 'M', 'RAGAZZI', ?, '', ?, ?)"),
                       {QString::number(1000000 + code), QStringLiteral("%1").arg(code % 30, 6, 10, QLatin1Char('0')),
                        gara, anno, gara.mid(3, 1) == QLatin1String("X") ? "S" : "A",
                        e % 13 == 0 ? QStringLiteral("99.99.99")
                                    : QStringLiteral("01.%1.%2")
                                          .arg((code * 7) % 60, 2, 10, QLatin1Char('0'))
                                          .arg(code % 100, 2, 10, QLatin1Char('0'))});
        }
    }
    return t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenByDefault();
    QApplication app(argc, argv);
    const int events = benchArgument(argc, argv, 1, 120);
    const int perEvent = benchArgument(argc, argv, 2, 40, 0);

    // The meet lives in a folder that is removed when the programme ends, and that folder is made
    // the current directory as well.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    if (!makeMeet(dir.path() + QDir::separator(), events, perEvent))
        return 1;
    // Installed before any window opens, and cleared before main returns while this object still
    // lives.
    BenchDialogs dialogs;
    Dialogs::setService(&dialogs);
    frmMain::instance().show();
    frmProgrammaGare::mostra();
    frmProgrammaGare& w = frmProgrammaGare::instance();

    constexpr int kRuns = 5;
    // Each run reseeds the same entries; the best and mean of the five runs are printed.
    const BenchRuns seeding = timeRuns(kRuns, [&] { w.cmdRicalcolaBatterie_Click(); });
    Connection& db = deOrvex::Manifestazione();
    // The counts and the status panel show the state the last run left.
    std::printf("Programma: %d gare di %d iscrizioni; %d iscrizioni con batteria, %d con ordine  (%s)\n", events,
                perEvent, db.scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE Batteria > 0")).toInt(),
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE Progr > 0")).toInt(),
                qPrintable(w.sbStato->panel(2)));
    std::printf("Ricalcola Batterie: migliore %lld ms, medio %.1f ms su %d  (limite 200 ms)\n", seeding.best,
                seeding.mean(), kRuns);
    // The window is closed before the service is removed and the meet's state is reset.
    w.cmdEsci_Click();
    Dialogs::setService(nullptr);
    deOrvex::reset();
    return 0;
}
