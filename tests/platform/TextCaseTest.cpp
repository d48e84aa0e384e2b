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
