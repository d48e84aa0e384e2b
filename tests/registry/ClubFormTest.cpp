#include "registry/ClubQueries.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using ClubQueries::Club;
using ClubQueries::PartOfName;

// A club's name typed, or stored by an older meet, with a decomposed accent, an invisible character
// or an odd blank is the club whose name shows the same letters.
TEST(ClubForm, ANameIsFoundWhateverInvisibleCharactersEitherSideHolds)
{
    const QVector<Club> clubs{{1, "000010", QString::fromUtf16(u"JOS\u00C9 NUOTO")},
                              {2, "000020", QString::fromUtf16(u"NUOTO\u200B CLUB")},
                              {3, "000030", QStringLiteral("ROMA")}};
    const std::pair<QString, const char*> cases[] = {
        {QString::fromUtf16(u"JOSE\u0301 NUOTO"), "000010"},
        {QString::fromUtf16(u"jose\u0301 nuoto"), "000010"},
        {QStringLiteral("NUOTO CLUB"), "000020"},
        {QString::fromUtf16(u"NUOTO\u00A0CLUB"), "000020"},
        {QString::fromUtf16(u"NUO\u00ADTO CLUB"), "000020"},
        {QString::fromUtf16(u"\u200ERO"), "000030"},
    };
    for (const auto& [typed, code] : cases)
        for (const PartOfName part : {PartOfName::Beginning, PartOfName::Anywhere}) {
            const Club* c = ClubQueries::findByName(clubs, typed, part);
            ASSERT_TRUE(c) << typed.toStdString();
            EXPECT_EQ(c->codSoc, QString::fromLatin1(code)) << typed.toStdString();
        }
}
