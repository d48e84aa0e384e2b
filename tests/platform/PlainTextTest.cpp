#include "platform/PlainText.h"

#include "support/QStringPrinter.h"
#include "support/UnicodeJunk.h"

#include <gtest/gtest.h>

TEST(PlainText, EveryJunkTextTakesTheFormItShows)
{
    for (const UnicodeJunk& j : unicodeJunk()) {
        SCOPED_TRACE(j.what);
        if (j.form.isNull()) {
            EXPECT_TRUE(PlainText::hasLoneSurrogate(j.text));
            continue;
        }
        EXPECT_FALSE(PlainText::hasLoneSurrogate(j.text));
        EXPECT_EQ(PlainText::form(j.text), j.form);
        EXPECT_TRUE(inPlainForm(PlainText::form(j.text)));
        EXPECT_TRUE(PlainText::same(j.text, j.form));
    }
}

TEST(PlainText, CleanKeepsBlanksAtTheEndsAndPlainTextAsItIs)
{
    EXPECT_EQ(PlainText::clean(QString::fromUtf16(u" ROS\u200BSI\u00A0")), QStringLiteral(" ROSSI "));
    const QString ascii = QStringLiteral("  ROSSI;Mario ");
    EXPECT_EQ(PlainText::clean(ascii), ascii);
    // Letters of the single-byte code page are composed already; only its AD and A0 change.
    QString latin;
    for (char16_t c = 0xA0; c <= 0xFF; ++c)
        if (c != 0xAD && c != 0xA0)
            latin += QChar(c);
    EXPECT_EQ(PlainText::clean(latin), latin);
    EXPECT_EQ(PlainText::singleByteField(QString::fromUtf16(u"NUO\u00ADTO\u00A0CLUB")), QStringLiteral("NUOTO CLUB"));
}

TEST(PlainText, ACutNeverSplitsACharacter)
{
    const QString emoji = QString::fromUtf16(u"AB\U0001F600");
    EXPECT_EQ(PlainText::cut(emoji, 3), QStringLiteral("AB"));
    EXPECT_EQ(PlainText::cut(emoji, 4), emoji);
    // A letter with a mark no composed letter holds stays whole or goes whole.
    const QString marked = QString::fromUtf16(u"AQ\u0301");
    EXPECT_EQ(PlainText::cut(marked, 2), QStringLiteral("A"));
    EXPECT_EQ(PlainText::cut(QStringLiteral("ROSSI"), 3), QStringLiteral("ROS"));
    EXPECT_EQ(PlainText::cut(QStringLiteral("ROSSI"), 0), QString());
}

TEST(PlainText, ColumnsCountTheLettersShown)
{
    const QString decomposed = QString::fromUtf16(u"JOSE\u0301");
    EXPECT_EQ(PlainText::shownLength(decomposed), 4);
    // A column holds the letters in their one form: the accent composed with its letter.
    const QString composed = QString::fromUtf16(u"JOS\u00C9");
    EXPECT_EQ(PlainText::padShown(decomposed, 6), composed + QStringLiteral("  "));
    EXPECT_EQ(PlainText::padShown(QString::fromUtf16(u"A\U0001F600BC"), 2), QString::fromUtf16(u"A\U0001F600"));
    EXPECT_EQ(PlainText::leftShown(decomposed, 4), composed);
    EXPECT_EQ(PlainText::leftShown(decomposed, 3), QStringLiteral("JOS"));
    // An invisible character stored before the rule takes no column, wherever it stands.
    const QString hidden = QString::fromUtf16(u"VER\u200BDI\u2060 \uFEFFANNA");
    EXPECT_EQ(PlainText::shownLength(hidden), 10);
    EXPECT_EQ(PlainText::padShown(hidden, 12), QStringLiteral("VERDI ANNA  "));
    EXPECT_EQ(PlainText::leftShown(hidden, 5), QStringLiteral("VERDI"));
}
