#pragma once

// What the benches share: their start (off-screen drawing, figures from the command line), their
// meet "QX-BENCH.mdb" made in a folder and taken as open, and the timing of repeated runs.

#include "platform/Database.h"
#include "shell/Globals.h"
#include "shell/MeetDatabases.h"
#include "shell/deOrvex.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

// Called before the application is made: a bench times the work, not a screen, so it draws
// off-screen unless a platform is named.
inline void drawOffscreenByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The figure given as argument `n` on the command line, raised to `least`, or `fallback` when
// there is none.
inline int benchArgument(int argc, char** argv, int n, int fallback, int least = 1)
{
    return argc > n ? std::max(least, QString::fromUtf8(argv[n]).toInt()) : fallback;
}

// One entry of the list, drawn by the generator: the made-up meets' names, events and categories.
template <typename T, size_t N> QString pick(QRandomGenerator& g, const T (&list)[N])
{
    return QString::fromUtf8(list[g.bounded(int(N))]);
}

// A figure of a date or time in two digits ("07").
inline QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// The start-up databases and an empty meet in the folder, the meet connection pointed at it and
// the meet taken as open.
inline bool createBenchMeet(const QString& folder)
{
    QString err;
    if (!MeetDatabases::ensureStartupDatabases(folder, &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return false;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("QX-BENCH.mdb"));
    if (!MeetDatabases::create(path, MeetDatabases::Schema::Meet, &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return false;
    }
    stringaConnessione = Connection::textForFile(path);
    if (!deOrvex::Manifestazione().repoint(stringaConnessione)) {
        std::fprintf(stderr, "%s\n", qPrintable(deOrvex::Manifestazione().lastError()));
        return false;
    }
    codiceManifestazione = TextOrNumber(QStringLiteral("BENCH"));
    return true;
}

// The meet's header row, for the windows that read the meet's name and date from it.
inline void writeBenchMeetHeader()
{
    deOrvex::Manifestazione().execute(
        QStringLiteral("INSERT INTO InfGenMan (codman, nomeman, dataman) VALUES ('BENCH', 'Prova', '15/03/26')"));
}

// What the programme window seeds and times heats with: eight lanes, one entry in ten absent and
// three minutes a heat at every distance.
inline void setBenchHeatSettings()
{
    numeroCorsie = 8;
    percentualeAssenti = TextOrNumber(10);
    for (TextOrNumber* d :
         {&durataBatteria25, &durataBatteria50, &durataBatteria100, &durataBatteria200, &durataBatteria400,
          &durataBatteria800, &durataBatteria1500, &durataBatteria4x100, &durataBatteria4x200})
        *d = TextOrNumber(3);
}

// One run of the work in wall-clock ms and in processor ms: the processor figure holds when other
// programs load the machine.
struct BenchTime
{
    qint64 ms = 0;
    qint64 cpuMs = 0;
};

inline BenchTime timeOnce(const std::function<void()>& work)
{
    QElapsedTimer t;
    const std::clock_t cpu = std::clock();
    t.start();
    work();
    return BenchTime{t.elapsed(), qint64(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC};
}

// Repeated runs of one piece of work: the machine may be busy with other work, so the best run is
// the figure and the mean shows how far the others strayed.
struct BenchRuns
{
    qint64 best = -1;
    qint64 total = 0;
    int runs = 0;
    void add(qint64 ms)
    {
        best = best < 0 ? ms : std::min(best, ms);
        total += ms;
        ++runs;
    }
    double mean() const { return runs ? double(total) / runs : 0; }
};

inline BenchRuns timeRuns(int runs, const std::function<void()>& work)
{
    BenchRuns r;
    for (int i = 0; i < runs; ++i)
        r.add(timeOnce(work).ms);
    return r;
}
