#include "TransferFixture.h"

#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"
#include "transfer/TransferLists.h"
#include "transfer/frmGestioneIscrizioni.h"
#include "transfer/frmImportORVEX.h"

#include <QComboBox>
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
    const QString copy = ts.meetsFolder() + QStringLiteral("QX-GARA1B.mdb");
    ASSERT_TRUE(QFile::copy(open, copy)); // a copy of the open meet: another file, listed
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

    const auto meets = TransferLists::otherMeets(ts.meetsFolder(), open);
    QStringList texts;
    for (const auto& m : meets)
        texts << m.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("QX-abc      - Tre 15/03/26 ROMA"),
                                  QStringLiteral("QX-ABCDEFGH - Otto 15/03/26 ROMA"),
                                  QStringLiteral("QX-GARA1B   - Meeting di prova 15/03/26 ROMA")}));
    ASSERT_EQ(meets.size(), 3);
    EXPECT_EQ(meets[0].head, QStringLiteral("QX-abc"));
    EXPECT_EQ(meets[0].path, ts.meetsFolder() + QStringLiteral("QX-abc.mdb"));
}

TEST(OtherMeets, WithNoMeetOpenEveryMeetIsListed)
{
    TempStartup ts;
    ts.makeMeet(QStringLiteral("GARA1"));
    ts.makeMeet(QStringLiteral("GARA2"));
    EXPECT_EQ(TransferLists::otherMeets(ts.meetsFolder(), QString()).size(), 2);
}

// With a copy of a meet open (another file, the same code in its header) the original is another
// meet, and so is the copy with the original open: each is offered, the open file alone is not.
TEST(OtherMeets, ACopyAndItsOriginalEachOfferTheOther)
{
    TempStartup ts;
    TempStartup::Header h;
    h.code = QStringLiteral("MOVE");
    const QString original = ts.makeMeet(h);
    const QString copy = ts.meetsFolder() + QStringLiteral("QX-MOVE2.mdb");
    ASSERT_TRUE(QFile::copy(original, copy));
    ts.makeMeet(QStringLiteral("GARA"));
    auto heads = [&ts](const QString& open) {
        QStringList out;
        for (const auto& m : TransferLists::otherMeets(ts.meetsFolder(), open))
            out << m.head;
        return out;
    };
    EXPECT_EQ(heads(copy), (QStringList{QStringLiteral("QX-GARA"), QStringLiteral("QX-MOVE")}));
    EXPECT_EQ(heads(original), (QStringList{QStringLiteral("QX-GARA"), QStringLiteral("QX-MOVE2")}));
}

// A copy of the open meet opened from the meet list: both windows offer the original beside the
// other meets.
TEST_F(TransferTest, WithACopyOpenBothWindowsOfferTheOriginal)
{
    ASSERT_TRUE(QFile::copy(gara1Path, ts.meetsFolder() + QStringLiteral("QX-GARA1B.mdb")));
    Startup::apriManifestazione(QStringLiteral("QX-GARA1B.mdb"));
    ASSERT_TRUE(meetIsOpen());
    ASSERT_EQ(codiceManifestazione.toText(), QStringLiteral("GARA1"));
    auto heads = [](const QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i).section(u' ', 0, 0);
        return out;
    };
    const QStringList expected{QStringLiteral("QX-GARA1"), QStringLiteral("QX-GARA2")};
    frmMain::instance().trigger(QStringLiteral("mnuGestIsc"));
    EXPECT_EQ(heads(frmGestioneIscrizioni::instance().cboManifestazione), expected);
    frmMain::instance().trigger(QStringLiteral("mnuImportORVEX"));
    EXPECT_EQ(heads(frmImportORVEX::instance().cboManifestazione), expected);
}
