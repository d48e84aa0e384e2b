// The text-file reader every file reader stands on: any bytes read as lines, and what it
// writes reads back the same.

#include "platform/AnsiText.h"
#include "support/FuzzMeet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzMeet::setUp();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const AnsiText::ReadResult r = AnsiText::readLines(FuzzMeet::writeInput(QStringLiteral("in.txt"), data, size));
    const bool marked = bytes.startsWith("\xEF\xBB\xBF");
    if (!r.ok) {
        // Only a file marked UTF-8 that is not UTF-8 may be refused.
        if (!marked || !r.lines.isEmpty())
            FuzzMeet::fail("refused", r.error);
        return 0;
    }
    for (const QString& line : r.lines)
        if (line.contains(u'\r') || line.contains(u'\n'))
            FuzzMeet::fail("line end inside a line", line);
    if (!marked) {
        // Windows-1252 loses nothing: every byte comes back as itself.
        const QString text = AnsiText::decode(bytes);
        if (!AnsiText::encodable(text) || AnsiText::encode(text) != bytes)
            FuzzMeet::fail("Windows-1252 round trip");
    }
    if (AnsiText::splitLines(r.lines.join(QStringLiteral("\r\n")) +
                             (r.lines.isEmpty() ? QString() : QStringLiteral("\r\n"))) != r.lines)
        FuzzMeet::fail("lines joined and split again differ");

    const QString out = FuzzMeet::filePath(QStringLiteral("out.txt"));
    QString err;
    if (!AnsiText::writeLines(out, r.lines, &err))
        FuzzMeet::fail("write", err);
    const AnsiText::ReadResult back = AnsiText::readLines(out);
    // A first line that starts with the three characters of the mark is read as UTF-8 once
    // written: the one text the Windows-1252 form cannot carry.
    const bool startsLikeMark = AnsiText::encode(r.lines.value(0)).startsWith("\xEF\xBB\xBF");
    if (!startsLikeMark) {
        if (!back.ok || back.lines.size() != r.lines.size())
            FuzzMeet::fail("written file reads back other lines", back.error);
        for (qsizetype i = 0; i < r.lines.size(); ++i)
            if (AnsiText::encodable(r.lines[i]) ? back.lines[i] != r.lines[i]
                                                : back.lines[i].size() != r.lines[i].size())
                FuzzMeet::fail("written line reads back changed", r.lines[i]);
    }
    for (const QString& line : r.lines)
        AnsiText::isPlainLine(line);
    return 0;
}
