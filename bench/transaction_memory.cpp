// Runs 100,000 transactions (or the number given) on one meet connection, each saving one row as a
// window's save does, and prints the memory of the process, of SQLite and the statements the
// connection keeps prepared every 10,000 transactions: all three must stay flat.

#include "platform/Database.h"
#include "shell/MeetDatabases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Resident memory of the process in KB, from the kernel's own account.
long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void report(int done, const Connection& c)
{
    std::printf("%8d transactions: process %7ld KB, SQLite %7lld KB, %3d statements prepared\n", done, residentKb(),
                static_cast<long long>(sqlite3_memory_used() / 1024), c.preparedCount());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString meet = dir.filePath(QStringLiteral("QX-BENCH.mdb"));
    QString err;
    if (!MeetDatabases::create(meet, MeetDatabases::Schema::Meet, &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    Connection c(QStringLiteral("bench"));
    if (!c.openFile(meet)) {
        std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
        return 1;
    }
    // Memory is measured here, not the disk: without waiting for every commit to reach it the
    // run takes seconds instead of hours.
    c.executeScript(QStringLiteral("PRAGMA synchronous=OFF"));
    const QString insert = QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)");
    const QString update = QStringLiteral("UPDATE Societa SET Societa = ? WHERE CodSoc = ?");

    QElapsedTimer t;
    t.start();
    report(0, c);
    long first = 0;
    for (int i = 1; i <= total; ++i) {
        Transaction tx(c);
        const QString code = QString::number(i % 500).rightJustified(6, u'0');
        if (i <= 500)
            c.execute(insert, {code, QStringLiteral("SOCIETA %1").arg(i)});
        else
            c.execute(update, {QStringLiteral("SOCIETA %1").arg(i), code});
        // Every tenth save is abandoned, as a refused save rolls back.
        if (i % 10)
            tx.commit();
        if (i == 10000)
            first = residentKb();
        if (i % 10000 == 0)
            report(i, c);
    }
    const long last = residentKb();
    std::printf("%d transactions in %lld ms; process memory from 10,000 on grew by %ld KB\n", total,
                static_cast<long long>(t.elapsed()), total >= 10000 ? last - first : 0L);
    return 0;
}
