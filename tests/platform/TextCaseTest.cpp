#include "platform/TextCase.h"

#include <gtest/gtest.h>

TEST(TextCase, ProperCaseCapitalisesEveryBlankSeparatedWord)
{
    const std::pair<QString, QString> cases[] = {
        {"MARIO", "Mario"},
        {"maria grazia", "Maria Grazia"},
        {"D'ANGELO", "D'angelo"},
        {"ANNA-MARIA", "Anna-maria"},
        {QStringLiteral("NICCOLÒ  ÈVA"), QStringLiteral("Niccolò  Èva")},
        {"", ""},
        {" lEADING\tTAB", " Leading\tTab"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TextCase::properCase(in), out) << in.toStdString();
}

TEST(TextCase, CapitalsKeepTheLength)
{
    EXPECT_EQ(TextCase::capitals(QStringLiteral("città d'acqua")), QStringLiteral("CITTÀ D'ACQUA"));
    EXPECT_EQ(TextCase::capitals(QStringLiteral("straße")).size(), 6);
}

TEST(TextCase, ComparesAsADictionaryIgnoringLetterCase)
{
    struct Case
    {
        QString a, b;
        int sign;
    };
    const Case cases[] = {
        {"de Rossi", "Zanetti", -1},
        {"ROSSI", "rossi", 0},
        {QStringLiteral("CANTÙ"), QStringLiteral("Cantù"), 0},
        {QStringLiteral("ÈVA"), QStringLiteral("èva"), 0},
        {QStringLiteral("Àlvaro"), "Bruno", -1},            // an accented letter sorts with its plain letter
        {"Cantu", QStringLiteral("Cantù"), -1},             // but the accent still makes another name
        {QStringLiteral("Cantù"), "Cantuzzi", -1},
        {"ESORDIENTI A", "Esordienti A", 0},
        {"SL50", "sl50", 0},
        {"a_b", "aB", -1},                                  // plain ASCII keeps the database's own order
        {"", "a", -1},
    };
    for (const Case& c : cases) {
        const int got = TextCase::compare(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a.toStdString() << " vs " << c.b.toStdString();
        const int back = TextCase::compare(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b.toStdString() << " vs " << c.a.toStdString();
        EXPECT_EQ(TextCase::key(c.a) == TextCase::key(c.b), c.sign == 0) << c.a.toStdString();
    }
}
