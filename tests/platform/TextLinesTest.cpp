#include "platform/AnsiText.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

// The lines every reader of outside files takes: control bytes make no text, the marks older
// programs and timing equipment end a file or a page with are read as nothing.
TEST(TextLines, ControlBytesAreNoTextAndEndMarksAreNothing)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool text;
        QStringList lines;
    };
    const Case cases[] = {
        {"plain", "A;B\r\nC\tD\r\n", true, {"A;B", "C\tD"}},
        {"end-of-file mark after the last line", "A\r\nB\r\n\x1A", true, {"A", "B"}},
        {"end-of-file mark ending the last line", "A\r\nB\x1A", true, {"A", "B"}},
        {"form feed between lines", "A\r\n\fB\r\nC\f\r\n", true, {"A", "B", "C"}},
        {"a page of its own", "A\r\n\f\r\nB", true, {"A", "", "B"}},
        {"NUL", QByteArray("A\r\nB\0C\r\n", 8), false, {}},
        {"ESC", "A\x1B[0m\r\n", false, {}},
        {"end-of-file mark inside", "A\x1A" "B\r\n", false, {}},
        {"UTF-16", QByteArray("\xFF\xFE" "A\0\r\0\n\0", 8), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString text;
        ASSERT_TRUE(AnsiText::decodeFile(c.bytes, &text));
        QStringList lines = AnsiText::splitLines(text);
        EXPECT_EQ(AnsiText::textLines(&lines), c.text);
        if (c.text)
            EXPECT_EQ(lines, c.lines);
    }
}
