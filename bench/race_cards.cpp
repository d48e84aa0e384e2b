// Times the race cards of a full meet: every entry stamped with its event's running number,
// the cards read back in programme order and laid out one card per entry (nothing painted).
//
//   build/bench/race_cards [events] [entries]      (default 200 events, 5,000 entries)

#include "platform/BandedReport.h"
#include "platform/Database.h"
#include "shell/MeetDatabases.h"
#include "startlists/EntryPrints.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    // Draws offscreen unless the environment already chooses a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument converts to 0 and is raised to 1.
    const int events = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    const int entries = argc > 2 ? std::max(1, atoi(argv[2])) : 5000;

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("QX-BENCH.mdb"));
    QString err;
    if (!MeetDatabases::create(path, MeetDatabases::Schema::Meet, &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    // A connection of its own on the new file. This code never opens the shared meet connection.
    Connection c(QStringLiteral("bench"));
    if (!c.openFile(path))
        return 1;
    // The row id of each programme row, in insertion order, which is also programme order. These
    // ids are handed to stampaProgressivi.
    QVector<qint64> ids;
    {
        Transaction t(c);
        for (int i = 0; i < 40; ++i)
            c.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)"),
                      {QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                       QStringLiteral("SOCIETA NUOTO %1").arg(i + 1)});
        for (int i = 0; i < 1500; ++i)
            c.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) "
                                     "VALUES (?,?,?,?,?,?)"),
                      {QStringLiteral("%1").arg(i + 1, 7, 10, QLatin1Char('0')), QStringLiteral("COGNOME%1").arg(i),
                       QStringLiteral("Nome"), QStringLiteral("F"), 2000 + i % 12,
                       QStringLiteral("%1").arg(i % 40 + 1, 6, 10, QLatin1Char('0'))});
        for (int e = 0; e < events; ++e) {
            // Event e is named "SL<e+1>" with running number e + 1. Every event is 'F' 'Ragazzi',
            // so the name alone tells events apart.
            c.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                     "AnnoGara, LivelloGara) VALUES (?, ?, 'F', 'Ragazzi', '', '')"),
                      {e + 1, QStringLiteral("SL%1").arg(e + 1)});
            // The last inserted row id is read on the same connection straight after each insert,
            // so it belongs to that programme row.
            ids << c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        }
        // Entry i joins event i % events + 1 at place i / events + 1. Heat and lane come from that
        // place, eight lanes to a heat. With 200 events, i = 1801 goes to SL2, place 10, heat 2,
        // lane 2.
        for (int i = 0; i < entries; ++i)
            c.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, "
                                     "AnnoGara, LivelloGara, FlagStaffetta, Progr, Batteria, Corsia) "
                                     "VALUES (?, ?, ?, 'F', 'Ragazzi', '', '', 'A', ?, ?, ?)"),
                      {QStringLiteral("%1").arg(i % 1500 + 1, 7, 10, QLatin1Char('0')),
                       QStringLiteral("%1").arg(i % 40 + 1, 6, 10, QLatin1Char('0')),
                       QStringLiteral("SL%1").arg(i % events + 1), i / events + 1, i / events / 8 + 1,
                       i / events % 8 + 1});
        // The setup transaction ends with this block, before the timer starts.
        if (!t.commit())
            return 1;
    }

    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!EntryPrints::stampaProgressivi(c, ids, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // stamped, read and total are cumulative times. The output prints the difference between each
    // pair of phases.
    const qint64 stamped = timer.elapsed();
    const GroupedResult cards = EntryPrints::cartellini(c, QString(), &error);
    const qint64 read = timer.elapsed();
    BandedReport report =
        EntryPrints::rptCartelliniGara({QStringLiteral("BENCH"), QStringLiteral("TROFEO"), QStringLiteral("01/06/26"),
                                        QStringLiteral("Roma"), QStringLiteral("25")});
    report.setRows(cards.fields, cards.detail);
    // Computes the pages without painting them. The page count comes from this layout.
    const ReportLayout layout = report.layout();
    const qint64 total = timer.elapsed();
    std::printf("%d events, %d entries: stamped %lld ms, read %lld ms, laid out %lld ms (%d cards, %d pages); "
                "total %lld ms (%s 500 ms)\n",
                events, entries, stamped, read - stamped, total - read, int(cards.detail.size()),
                int(layout.pages.size()), total, total < 500 ? "under" : "OVER");
    // Exits 2 when stamping, reading and layout together take 500 ms or more.
    return total < 500 ? 0 : 2;
}
