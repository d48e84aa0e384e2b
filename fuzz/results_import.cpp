// The federation results import as "Import risultati da file" runs it: "Carica" reads the file
// into the work table, and "Salva" of a completed read applies its rows to the open meet's
// entries. The first byte chooses the window's options; the rest is the file.

#include "entryfiles/WorkTable.h"
#include "platform/Database.h"
#include "platform/Progress.h"
#include "resultfiles/ResultsFileReader.h"
#include "resultfiles/ResultsSaver.h"
#include "shell/Globals.h"
#include "support/FuzzMeet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FuzzMeet::setUp();
    Connection& meet = FuzzMeet::meet();
    // A few athletes the file may name, so that reads get past the athlete test.
    if (meet.scalar(QStringLiteral("SELECT count(*) FROM Atleti")).toInt() == 0)
        for (const char* code : {"0000001", "0000002", "0012345", "0054321"})
            meet.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Categoria) "
                                        "VALUES (?1, 'ROSSI', 'Mario', 'M', 'RAGAZZI')"),
                         {QString::fromLatin1(code)});
    flagSalvamento = data[0] & 1;
    const bool replace = data[0] & 2;
    const QString path = FuzzMeet::writeInput(QStringLiteral("risultati.csv"), data + 1, size - 1);

    NoProgress progress;
    const ResultsFileReader::Outcome read = ResultsFileReader::read(meet, path, progress);
    if (!FuzzMeet::checkWorkTableRead(read.completed, read.message, read.rows))
        return 0;

    bool ok = false;
    const int toApply = int(ResultsSaver::rowsToApply(WorkTable::rows(meet, &ok)).size());
    if (!ok)
        FuzzMeet::fail("work table not read back");
    const QByteArray before = FuzzMeet::tableDump(QStringLiteral("Iscrizioni"));
    const ResultsSaver::Outcome saved = ResultsSaver::save(meet, replace);
    if (!saved.ok)
        FuzzMeet::failSave(saved.error, before, FuzzMeet::tableDump(QStringLiteral("Iscrizioni")));
    // Each applied row is told once, as done or refused; beside them, one line names each relay
    // team the save added with a leg still without a swimmer (the meet held no team before it).
    qsizetype refused = 0;
    for (const QString& line : saved.koLines)
        refused += line.endsWith(QLatin1String("KO iscrizione non trovata"));
    const qsizetype teamLines = saved.koLines.size() - refused;
    if (saved.logLines.size() + refused != toApply || saved.saved != saved.logLines.size())
        FuzzMeet::fail("log lines and rows differ");
    const qsizetype teamsWithoutASwimmer =
        meet.scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE FlagStaffetta = 'S' AND "
                                   "(IFNULL(CodAtl, '') = '' OR IFNULL(CodAtl1, '') = '' OR "
                                   "IFNULL(CodAtl2, '') = '' OR IFNULL(CodAtl3, '') = '')"))
            .toLongLong();
    if (teamLines != teamsWithoutASwimmer)
        FuzzMeet::fail("relay teams left without a swimmer and their log lines differ");
    // The meet grows with every save: start the next input from no entries.
    meet.execute(QStringLiteral("DELETE FROM Iscrizioni"));
    return 0;
}
