// The settings file as the start-up reads it: any file is read, written back and read again to
// the same values.

#include "platform/AnsiText.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "support/FuzzMeet.h"

namespace {

QStringList readAndWrite()
{
    if (!Startup::readSettingsFile(fileIni.toText()))
        FuzzMeet::fail("written settings file not read");
    const QStringList lines = Startup::settingsLines();
    if (!Startup::salvaIni())
        FuzzMeet::fail("settings file not written");
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzMeet::setUp();
    const QString ini = FuzzMeet::writeInput(QStringLiteral("Orvex.ini"), data, size);
    if (ini != fileIni.toText())
        FuzzMeet::fail("settings file elsewhere", ini + QStringLiteral(" / ") + fileIni.toText());
    Startup::azzeraIni();
    const bool read = Startup::readSettingsFile(ini);
    const bool marked = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).startsWith("\xEF\xBB\xBF");
    if (!read && !marked)
        FuzzMeet::fail("settings file refused");
    if (!read)
        return 0;
    const QStringList first = Startup::settingsLines();
    if (first.size() != 36)
        FuzzMeet::fail("settings lines", first.join(u'|'));
    if (!Startup::salvaIni())
        FuzzMeet::fail("settings file not written");
    // Written once, every value is in the form it keeps: further rounds change nothing.
    const QStringList second = readAndWrite();
    const QStringList third = readAndWrite();
    if (second != third)
        FuzzMeet::fail("settings change on every round", second.join(u'|') + QStringLiteral("\n") + third.join(u'|'));
    for (int i = 0; i < 36; ++i)
        if (AnsiText::encodable(first[i]) && first[i] != second[i])
            FuzzMeet::fail("settings value changed by a write", first[i] + QStringLiteral(" -> ") + second[i]);
    return 0;
}
