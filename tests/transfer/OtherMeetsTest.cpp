#include "TransferFixture.h"

#include "transfer/TransferLists.h"

#include <QFile>

TEST(OtherMeets, OnlyOtherMeetDatabasesOfThisVersionAreListedInTextOrder)
{
    TempStartup ts;
    const QString open = ts.makeMeet(QStringLiteral("GARA1"));
    TempStartup::Header h;
    h.code = QStringLiteral("ABCDEFGH");
    h.name = QStringLiteral("Otto");
    ts.makeMeet(h);
    h.code = QStringLiteral("abc");
    h.name = QStringLiteral("Tre");
    ts.makeMeet(h);
    ts.makeMeet(QStringLiteral("ABCDEFGHI"));  // head of 12 characters
    ts.makeOldMeet(QStringLiteral("VECCHIA")); // an older layout
    const QString copy = ts.meetsFolder() + QStringLiteral("qx-gara1.mdb");
    ASSERT_TRUE(QFile::copy(open, copy)); // the open meet's code in other letters
    ASSERT_TRUE(QFile::link(open, ts.meetsFolder() + QStringLiteral("QX-ALIAS.mdb"))); // the open file itself
    QFile junk(ts.meetsFolder() + QStringLiteral("QX-TESTO.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("Questo non è un database\r\n");
    junk.close();
    const QString empty = ts.makeMeet(QStringLiteral("VUOTA"));
    {
        Connection c(QStringLiteral("fixture"));
        ASSERT_TRUE(c.openFile(empty));
        ASSERT_GE(c.execute(QStringLiteral("DELETE FROM InfGenMan")), 0); // no header row
    }

    const auto meets = TransferLists::otherMeets(ts.meetsFolder(), QStringLiteral("GARA1"), open);
    QStringList texts;
    for (const auto& m : meets)
        texts << m.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("QX-abc      - Tre 15/03/26 ROMA"),
                                  QStringLiteral("QX-ABCDEFGH - Otto 15/03/26 ROMA")}));
    ASSERT_EQ(meets.size(), 2);
    EXPECT_EQ(meets[0].head, QStringLiteral("QX-abc"));
    EXPECT_EQ(meets[0].path, ts.meetsFolder() + QStringLiteral("QX-abc.mdb"));
}

TEST(OtherMeets, WithNoMeetOpenEveryMeetIsListed)
{
    TempStartup ts;
    ts.makeMeet(QStringLiteral("GARA1"));
    ts.makeMeet(QStringLiteral("GARA2"));
    EXPECT_EQ(TransferLists::otherMeets(ts.meetsFolder(), QString(), QString()).size(), 2);
}
