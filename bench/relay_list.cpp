// Times one relay event's result list as the meet's athletes grow (a meet that loaded a registry
// holds many who swim no relay): the list reads its own leg swimmers, so its cost stays flat.
//
//   build/bench/relay_list [teams] [athletes...]      (default 40 teams; 1,800 and 50,000 athletes)

#include "BenchMeet.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "resultprint/ResultLists.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Clubs, `athletes` athletes and one 4 x 100 medley event of `teams` teams in heats of eight,
// each leg swimmer an athlete of the meet.
bool fillMeet(int teams, int athletes)
{
    Connection& c = deOrvex::Manifestazione();
    Transaction t(c);
    // Forty clubs with six-digit codes, 000001 to 000040.
    for (int i = 0; i < 40; ++i)
        c.execute(
            QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)"),
            {QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("SOCIETA NUOTO %1").arg(i + 1)});
    // Athletes with seven-digit codes, all male, born 2005 to 2012, spread over the forty clubs.
    for (int i = 0; i < athletes; ++i)
        c.execute(
            QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) VALUES (?,?,?,?,?,?)"),
            {QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')), QStringLiteral("COGNOME%1").arg(i),
             QStringLiteral("Nome%1").arg(i), QStringLiteral("M"), 2005 + i % 8,
             QStringLiteral("%1").arg(i % 40 + 1, 6, 10, QLatin1Char('0'))});
    // The one programme row; its event, sex, category and empty year and level match the entries
    // below.
    c.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                             "LivelloGara, TipoGara) VALUES (10, 'MI4X100', 'M', 'Ragazzi', '', '', 'B ')"));
    // Leg codes wrap at the athlete count, so every leg names an existing athlete even when 4 x
    // teams exceeds it.
    const auto code = [athletes](int k) { return QStringLiteral("%1").arg(k % athletes + 1, 7, 10, QLatin1Char('0')); };
    // Team k swims legs 4k to 4k+3 for club k % 40 + 1, in heat k / 8 + 1 and lane k % 8 + 1: team
    // 13 is heat 2, lane 6, time 04.13.45.
    for (int k = 0; k < teams; ++k)
        c.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodAtl1, CodAtl2, CodAtl3, CodSoc, FlagStaffetta, "
                                 "Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, TempoConseguito, Passaggio1, "
                                 "Passaggio2, Passaggio3, Batteria, Corsia) "
                                 "VALUES (?,?,?,?,?,'S','MI4X100','M','Ragazzi','','',?,'01.01.00','02.02.00',"
                                 "'03.03.00',?,?)"),
                  {code(4 * k), code(4 * k + 1), code(4 * k + 2), code(4 * k + 3),
                   QStringLiteral("%1").arg(k % 40 + 1, 6, 10, QLatin1Char('0')),
                   QStringLiteral("04.%1.45").arg(k % 60, 2, 10, QLatin1Char('0')), k / 8 + 1, k % 8 + 1});
    return t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenByDefault();
    QApplication app(argc, argv);
    const int teams = benchArgument(argc, argv, 1, 40);
    QList<int> sizes;
    // Each athlete count is at least 4, so the modulo in code never sees zero; a non-numeric
    // argument reads as 0 and becomes 4.
    for (int i = 2; i < argc; ++i)
        sizes << std::max(4, QString::fromUtf8(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {1800, 50000};

    std::printf("Lista di una gara a staffetta, %d squadre\n", teams);
    for (const int athletes : sizes) {
        QTemporaryDir dir;
        // A new temporary folder per size, made current so the meet is built in it.
        QDir::setCurrent(dir.path());
        if (!createBenchMeet(dir.path() + QDir::separator()) || !fillMeet(teams, athletes)) {
            std::fprintf(stderr, "meet not made: %s\n", qPrintable(deOrvex::Manifestazione().lastError()));
            return 1;
        }
        // Meet globals are set once the meet exists, before fromOpenMeet reads the options.
        dataManifestazione = TextOrNumber(QStringLiteral("03/11/24"));
        tipoCronometraggio = TextOrNumber(QStringLiteral("A"));
        ResultPrintOptions o;
        o.fromOpenMeet();
        Connection& c = deOrvex::Manifestazione();
        // The list is timed first as a whole event, then per heat.
        for (const bool perHeat : {false, true}) {
            BenchRuns runs;
            for (int run = 0; run < 5; ++run) {
                Document d;
                // Each run gets a new document and a programme recordset placed on its first, and
                // only, row.
                Recordset programme(QString(), &c);
                programme.open(QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara"));
                programme.moveFirst();
                QString error;
                bool printed = false;
                // Only the print call is timed; the document and recordset setup stay outside.
                runs.add(timeOnce([&] {
                             printed = ResultLists::stampaRisultatiGara(d, c, programme, false, perHeat, o, nullptr,
                                                                        &error);
                         }).ms);
                // A failed print ends the program with exit code 1 and the error text.
                if (!printed) {
                    std::fprintf(stderr, "print: %s\n", qPrintable(error));
                    return 1;
                }
            }
            std::printf("  %6d atleti, %s: migliore %lld ms (media %.1f ms)\n", athletes,
                        perHeat ? "per batteria" : "per gara    ", runs.best, runs.mean());
        }
        // The connection is closed before the loop's temporary folder is removed.
        c.close();
    }
    return 0;
}
