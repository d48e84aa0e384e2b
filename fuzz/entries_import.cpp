// The federation entries import as "Iscrizioni da file" runs it: "Carica" reads the file into
// the work table, and "Salva" of a completed read writes the entries into the open meet. The
// first byte chooses the window's options; the rest is the file.

#include "entryfiles/EntriesFileReader.h"
#include "entryfiles/EntriesSaver.h"
#include "platform/Database.h"
#include "shell/Globals.h"
#include "support/FuzzMeet.h"

namespace {

QByteArray meetTables()
{
    QByteArray out;
    for (const char* t : {"Atleti", "Societa", "Iscrizioni"})
        out += FuzzMeet::tableDump(QString::fromUtf8(t));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FuzzMeet::setUp();
    Connection& meet = FuzzMeet::meet();
    EntriesFileReader::Options options;
    options.cod30Stile3000 = data[0] & 1;
    flagSalvamento = data[0] & 2;
    const bool replace = data[0] & 4;
    const QString path = FuzzMeet::writeInput(QStringLiteral("iscrizioni.csv"), data + 1, size - 1);

    const EntriesFileReader::Outcome read = EntriesFileReader::read(meet, path, options);
    if (!FuzzMeet::checkWorkTableRead(read.completed, read.message, read.rows))
        return 0;

    const QByteArray before = meetTables();
    const EntriesSaver::Outcome saved = EntriesSaver::save(meet, replace);
    if (!saved.ok)
        FuzzMeet::failSave(saved.error, before, meetTables());
    if (saved.logLines.size() != read.rows)
        FuzzMeet::fail("log lines and rows differ");
    // The meet grows with every save: start the next input from an empty one.
    for (const char* t : {"Iscrizioni", "Atleti", "Societa"})
        meet.execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    return 0;
}
