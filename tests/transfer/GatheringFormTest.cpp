// Gathering codes that differ only by invisible characters, as an older meet may hold them, are one
// code: the list shows it once and a copy by it takes every entry it stands for.

#include "TransferFixture.h"

#include "transfer/MeetTransfer.h"
#include "transfer/TransferLists.h"

using TransferLists::Target;

// The open meet gets four SL50 entries of one club, one per stored gathering code. A copy of the
// club's entries, filtered by a fifth spelling of G1, then goes to the other meet.
TEST_F(TransferTest, AGatheringCodeWithInvisibleCharactersIsOneCodeForTheListAndTheCopy)
{
    addClub(gara1(), QStringLiteral("000789"), QStringLiteral("NUOTO CLUB LATINA"), QStringLiteral("LAZ"));
    // Three of these are G1 with invisible extras: a zero-width space at the end, or a soft hyphen
    // inside. Only G2 is a different code.
    const QString stored[] = {QStringLiteral("G1"), QString::fromUtf16(u"G1\u200B"), QString::fromUtf16(u"G\u00AD1"),
                              QStringLiteral("G2")};
    int n = 0;
    for (const QString& gathering : stored) {
        // Each entry has its own athlete, 0012341 to 0012344, so no two entries collide, and the
        // G2 entry belongs to 0012344.
        const QString code = QStringLiteral("001234%1").arg(++n);
        addAthlete(gara1(), code, QStringLiteral("ROSSI"), QStringLiteral("Mario"), QStringLiteral("000789"));
        addEntry(gara1(), {{QStringLiteral("CodAtl"), code},
                           {QStringLiteral("CodSoc"), QStringLiteral("000789")},
                           {QStringLiteral("FlagStaffetta"), QStringLiteral("A")},
                           {QStringLiteral("Gara"), QStringLiteral("SL50")},
                           {QStringLiteral("SessoGara"), QStringLiteral("M")},
                           {QStringLiteral("CategoriaGara"), QStringLiteral("Ragazzi")},
                           {QStringLiteral("AnnoGara"), QString()},
                           {QStringLiteral("LivelloGara"), QString()},
                           {QStringLiteral("TempoIscrizione"), QStringLiteral("01.05.30")},
                           {QStringLiteral("Concentramento"), gathering}});
    }
    bool ok = false;
    // The three G1 forms come back as one "G1", listed before G2, and ok must be set true.
    EXPECT_EQ(TransferLists::gatheringCodes(gara1(), &ok), (QStringList{"G1", "G2"}));
    EXPECT_TRUE(ok);

    TransferRequest r;
    r.kind = Target::Iscrizioni;
    // The filter carries a left-to-right mark that none of the stored codes holds, so it matches
    // only once invisible characters are set aside on both sides.
    r.concentramento = QString::fromUtf16(u"G1\u200E");
    r.items.append({QStringLiteral("000789 - club"), QStringLiteral("000789"), true});
    const TransferOutcome out = runTransfer(gara1(), gara2(), r);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // All three G1 entries arrive, one row each. The G2 entry, athlete 0012344, is not copied.
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni")), 3);
    EXPECT_EQ(count(gara2(), QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE CodAtl = '0012344'")), 0);
}
