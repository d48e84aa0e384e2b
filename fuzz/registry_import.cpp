// The registry import as "Import anagrafiche da file" runs it on the open meet: any file either
// replaces clubs and athletes with what it holds or changes nothing.

#include "platform/Database.h"
#include "platform/Progress.h"
#include "registry/RegistryImport.h"
#include "support/FuzzMeet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzMeet::setUp();
    Connection& meet = FuzzMeet::meet();
    const QString path = FuzzMeet::writeInput(QStringLiteral("anagrafe.lsq"), data, size);
    const QByteArray before =
        FuzzMeet::tableDump(QStringLiteral("Atleti")) + FuzzMeet::tableDump(QStringLiteral("Societa"));
    NoProgress progress;
    const RegistryImport::Outcome out = RegistryImport(meet).run(path, &progress);
    if (out.message.isEmpty())
        FuzzMeet::fail("no closing message");
    if (out.result == RegistryImport::Result::DatabaseError)
        FuzzMeet::fail("database error", out.message);
    const QByteArray after =
        FuzzMeet::tableDump(QStringLiteral("Atleti")) + FuzzMeet::tableDump(QStringLiteral("Societa"));
    if (!out.changed()) {
        if (after != before)
            FuzzMeet::fail("a refused file changed the registry", out.message);
        return 0;
    }
    if (meet.scalar(QStringLiteral("SELECT count(*) FROM Atleti")).toInt() != out.athletesAdded ||
        meet.scalar(QStringLiteral("SELECT count(*) FROM Societa")).toInt() != out.clubsAdded || out.athletesAdded < 1)
        FuzzMeet::fail("counts differ from the tables", out.message);
    return 0;
}
