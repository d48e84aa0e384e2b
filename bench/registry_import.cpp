// Times the registry import of generated files of 2,500 and 50,000 athletes on a temporary meet,
// with the same import code the menu command runs.

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Progress.h"
#include "registry/RegistryImport.h"
#include "shell/MeetDatabases.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A registry file: a header, then one athlete a line; every tenth athlete has a second club.
QStringList registryLines(int athletes)
{
    // Eight category codes, taken in turn by i % 8, so athlete 13 gets "S".
    static const char* const categories[] = {"EA", "EB", "R", "J", "C", "S", "A20", "XX"};
    QStringList lines;
    lines.reserve(athletes + 1);
    // The header names 17 fields, as many as each athlete line joins below.
    lines.append(QStringLiteral("COD;COGNOME;NOME;SESSO;ANNO;X;Y;CAT;CODSOC;SOCIETA;A;B;CODSOC2;SOCIETA2;C;D;E"));
    for (int i = 0; i < athletes; ++i) {
        // Clubs repeat every 400 athletes with codes 1 to 400; athletes 0, 10, 20 and so on also
        // get a second club coded 500 + club, so athlete 30 has club 31 and second club 530.
        const int club = i % 400;
        const bool second = i % 10 == 0;
        lines.append(
            QStringList{QString::number(100000 + i), QStringLiteral("COGNOME%1").arg(i),
                        QStringLiteral("nome %1").arg(i), i % 2 ? QStringLiteral("M") : QStringLiteral("F"),
                        QString::number(1990 + i % 25), QString(), QString(), QString::fromLatin1(categories[i % 8]),
                        QString::number(club + 1), QStringLiteral("SOCIETA %1").arg(club + 1), QString(), QString(),
                        second ? QString::number(500 + club) : QString(),
                        second ? QStringLiteral("SECONDA %1").arg(club) : QString(), QString(), QString(), QString()}
                .join(u';'));
    }
    return lines;
}

// Builds a fresh registry file and meet for one size and times only the import, returning whether
// it changed anything.
bool runOnce(const QTemporaryDir& dir, int athletes)
{
    // Both names carry the size, so the two runs share the temporary folder without clashing.
    const QString file = dir.filePath(QStringLiteral("anagrafe%1.lsq").arg(athletes));
    const QString meet = dir.filePath(QStringLiteral("QX-BENCH%1.mdb").arg(athletes));
    QString err;
    // The meet is created only if the file was written; err then holds whichever step failed.
    if (!AnsiText::writeLines(file, registryLines(athletes), &err) ||
        !MeetDatabases::create(meet, MeetDatabases::Schema::Meet, &err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return false;
    }
    Connection c(QStringLiteral("bench"));
    if (!c.openFile(meet)) {
        std::fprintf(stderr, "%s\n", qPrintable(c.lastError()));
        return false;
    }
    NoProgress progress;
    QElapsedTimer t;
    t.start();
    // The timer spans this call alone, not the file or meet setup.
    const RegistryImport::Outcome out = RegistryImport(c).run(file, &progress);
    const qint64 ms = t.elapsed();
    // The outcome's message is shown only when the import changed nothing.
    std::printf("%6d lines: %6lld ms  (%d athletes, %d clubs) %s\n", athletes, ms, out.athletesAdded, out.clubsAdded,
                out.changed() ? "ok" : qPrintable(out.message));
    return out.changed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bool ok = true;
    // runOnce comes before && ok, so the larger size still runs after the smaller one fails; the
    // exit code is 1 if either did.
    for (int n : {2500, 50000})
        ok = runOnce(dir, n) && ok;
    return ok ? 0 : 1;
}
