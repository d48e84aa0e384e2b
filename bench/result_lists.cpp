// Times "Ordine di arrivo completo" with "Aggiorna punteggi" and "Stampa punteggi": every event's
// placings and points computed and stored, and its list typed, through the lists' own code.
//
//   build/bench/result_lists [events] [results per event]      (default 120 events, 40 results)
//
// The figure to meet is 0.2 s for the default meet; the program says whether it did.

#include "BenchMeet.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "resultprint/ResultLists.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/deOrvex.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

bool makeMeet(const QString& folder)
{
    if (!createBenchMeet(folder))
        return false;
    dataManifestazione = TextOrNumber(QStringLiteral("03/11/24"));
    tipoCronometraggio = TextOrNumber(QStringLiteral("A"));
    return true;
}

// Clubs, athletes and a programme of individual events whose results hold ties (every fifth
// time repeats the one before), swimmers without a time but with a note, and one final of two
// heats.
bool fillMeet(int events, int perEvent)
{
    Connection& c = deOrvex::Manifestazione();
    Transaction t(c);
    const char* strokes[] = {"SL", "DO", "RA", "FA", "MI"};
    const char* distances[] = {"50", "100", "200", "400"};
    for (int i = 0; i < 40; ++i)
        c.execute(
            QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)"),
            {QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("SOCIETA NUOTO %1").arg(i + 1)});
    for (int i = 0; i < 2000; ++i)
        c.execute(
            QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) VALUES (?,?,?,?,?,?)"),
            {QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')), QStringLiteral("COGNOME%1").arg(i),
             QStringLiteral("Nome%1").arg(i), i % 2 ? QStringLiteral("M") : QStringLiteral("F"), 2005 + i % 8,
             QStringLiteral("%1").arg(i % 40 + 1, 6, 10, QLatin1Char('0'))});
    for (int e = 0; e < events; ++e) {
        const QString gara = QString::fromLatin1(strokes[e % 5]) + QString::fromLatin1(distances[(e / 5) % 4]);
        const QString sesso = e % 2 ? QStringLiteral("M") : QStringLiteral("F");
        const QString anno = QString::number(1800 + e); // each event a key of its own
        const QString livello = e == 0 ? QStringLiteral("Finali") : QString();
        c.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                 "LivelloGara, TipoGara, CodGaraKTL) VALUES (?,?,?,?,?,?,?,?)"),
                  {(e + 1) * 10, gara, sesso, QStringLiteral("Ragazzi"), anno, livello,
                   e == 0 ? QStringLiteral("F ") : QStringLiteral("B "), QString::number(e % 90 + 10)});
        int seconds = 30;
        for (int k = 0; k < perEvent; ++k) {
            if (k % 5 != 4)
                ++seconds; // every fifth swimmer ties the one before
            const bool noTime = k % 17 == 16;
            const int a = (e * 13 + k) % 2000;
            c.execute(
                QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, FlagStaffetta, Gara, SessoGara, "
                               "CategoriaGara, AnnoGara, LivelloGara, TempoConseguito, Note, temposqual, "
                               "Batteria, Corsia) VALUES (?,?,'A',?,?,?,?,?,?,?,?,?,?)"),
                {QStringLiteral("%1").arg(a + 1, 7, 10, QLatin1Char('0')),
                 QStringLiteral("%1").arg(a % 40 + 1, 6, 10, QLatin1Char('0')), gara, sesso, QStringLiteral("Ragazzi"),
                 anno, livello,
                 noTime ? QVariant() : QVariant(QStringLiteral("01.%1.45").arg(seconds % 60, 2, 10, QLatin1Char('0'))),
                 noTime ? QStringLiteral("Squal. V") : QString(), noTime ? QStringLiteral("01.10.00") : QString(),
                 k / 8 + 1, k % 8 + 1});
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
    const int perEvent = benchArgument(argc, argv, 2, 40);

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    if (!makeMeet(dir.path() + QDir::separator()) || !fillMeet(events, perEvent)) {
        std::fprintf(stderr, "meet not made: %s\n", qPrintable(deOrvex::Manifestazione().lastError()));
        return 1;
    }

    ResultPrintOptions o;
    o.fromOpenMeet();
    o.aggPunteggi = true;
    o.stampaPunteggi = true;
    o.ordinamentoKTL = true;

    // The machine may be busy with other work: the print runs five times on the same results
    // (placings, points and normalised times put back before each run) and the best run counts.
    Connection& c = deOrvex::Manifestazione();
    BenchRuns runs;
    qint64 paragraphs = 0;
    for (int run = 0; run < 5; ++run) {
        c.execute(QStringLiteral("UPDATE Iscrizioni SET Piazzamento = NULL, Punteggio = NULL"));
        c.execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = NULL WHERE Note = 'Squal. V'"));
        Document d;
        Recordset programme(QString(), &c);
        programme.open(QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara"));
        programme.moveFirst();
        QString error;
        bool printed = false;
        const BenchTime time = timeOnce(
            [&] { printed = ResultLists::stampaRisultatiGara(d, c, programme, true, false, o, nullptr, &error); });
        if (!printed) {
            std::fprintf(stderr, "print: %s\n", qPrintable(error));
            return 1;
        }
        runs.add(time.ms);
        paragraphs = d.paragraphs().size();
        std::printf("  run %d: %lld ms (CPU %ld ms)\n", run + 1, time.ms, long(time.cpuMs));
    }
    const qint64 ms = runs.best;

    const qint64 placed =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE Piazzamento > 0")).toLongLong();
    const qint64 scored = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE Punteggio > 0")).toLongLong();
    std::printf("Ordine di arrivo completo: %d gare x %d risultati, %lld piazzati, %lld con punti, %lld paragrafi\n",
                events, perEvent, placed, scored, paragraphs);
    const bool met = events != 120 || perEvent != 40 || ms < 200;
    std::printf("  piazzamenti, punti, scritture e liste: migliore %lld ms%s\n", ms,
                events == 120 && perEvent == 40 ? (met ? "  (entro 200 ms)" : "  (OLTRE 200 ms)") : "");
    return met ? 0 : 2;
}
