/*
 * Tests RelayClubMembers on bare combo boxes and line edits, with club codes sorted as text. SetUp
 * wires a club code box, a club name box, a sex box and four leg code/name pairs into a Boxes
 * struct and builds the piece with Options. The test first adds clubs and athletes to the open
 * meet and calls caricaSocieta, which must come before any lookup. It then picks a club by code
 * and then by name, checking the club lists, the leg code choices and the leg names shown.
 */
#include "support/OpenMeetTest.h"

#include "platform/Database.h"
#include "registry/RelayClubMembers.h"
#include "shell/deOrvex.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The piece on bare boxes, as the results window's relay tab uses it: club codes sorted as text.
class RelayClubMembersTest : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        // The boxes are editable so the test can type codes and names with setEditText.
        codSoc.setEditable(true);
        societa.setEditable(true);
        // Index 0 is "M", which the test selects before looking up legs.
        sesso.addItems({"M", "F", "X"});
        RelayClubMembers::Boxes b;
        b.codSoc = &codSoc;
        b.societa = &societa;
        b.sesso = &sesso;
        for (int i = 0; i < 4; ++i) {
            codes[i].setEditable(true);
            b.codAtl[i] = &codes[i];
            b.nomi[i] = &names[i];
        }
        RelayClubMembers::Options o;
        // With sorted codes, clubs added as 000300, 000100, 000200 are listed 000100, 000200,
        // 000300.
        o.codiciOrdinati = true;
        o.chiamante = QStringLiteral("Risultati");
        relay = std::make_unique<RelayClubMembers>(b, o);
    }
    // Members are destroyed in reverse order, so relay goes before the boxes it points to.
    QComboBox codSoc, societa, sesso;
    std::array<QComboBox, 4> codes;
    std::array<QLineEdit, 4> names;
    std::unique_ptr<RelayClubMembers> relay;
};

} // namespace

TEST_F(RelayClubMembersTest, SortedCodesNamesInOrderAndLegNamesOfTheClubOnly)
{
    addClub(QStringLiteral("000300"), QStringLiteral("ZETA NUOTO"));
    addClub(QStringLiteral("000100"), QStringLiteral("ALFA"));
    addClub(QStringLiteral("000200"), QStringLiteral("beta"));
    Connection& db = deOrvex::Manifestazione();
    db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, CodSoc) VALUES "
                              "('20', 'UNO', 'A', 'M', '000100'), ('10', 'DUE', 'B', 'M', '000100'), "
                              "('30', 'TRE', 'C', 'F', '000100'), ('40', 'ALTRO', 'D', 'M', '000300')"));
    relay->caricaSocieta();
    QStringList codesShown, namesShown;
    for (int i = 0; i < codSoc.count(); ++i)
        codesShown.append(codSoc.itemText(i));
    for (int i = 0; i < societa.count(); ++i)
        namesShown.append(societa.itemText(i));
    EXPECT_EQ(codesShown, (QStringList{"000100", "000200", "000300"}));
    EXPECT_EQ(namesShown, (QStringList{"ALFA", "beta", "ZETA NUOTO"}));
    // Loading the clubs leaves no club chosen.
    EXPECT_EQ(codSoc.currentText(), QString());

    codSoc.setEditText(QStringLiteral("000100"));
    codes[0].setEditText(QStringLiteral("40"));
    codes[1].setEditText(QStringLiteral("30"));
    codes[2].setEditText(QStringLiteral("10"));
    sesso.setCurrentIndex(0);
    // For club 000100 and sex M, only athlete 10 qualifies among the typed codes: 40 is of 000300
    // and 30 is F. So only names[2] is filled, as "DUE B" (surname then name), and codes[3] offers
    // 10 and 20.
    relay->trovaSocietaDaCodice();
    EXPECT_EQ(societa.currentText(), QStringLiteral("ALFA"));
    EXPECT_EQ(codes[3].count(), 2);
    EXPECT_EQ(codes[3].itemText(0), QStringLiteral("10"));
    EXPECT_EQ(names[0].text(), QString()) << "another club's athlete";
    EXPECT_EQ(names[1].text(), QString()) << "the other sex";
    EXPECT_EQ(names[2].text(), QStringLiteral("DUE B"));

    // Typing "BETA" finds the club stored as "beta", and the box then shows the stored spelling.
    societa.setEditText(QStringLiteral("BETA"));
    relay->trovaSocietaDaNome();
    EXPECT_EQ(codSoc.currentText(), QStringLiteral("000200"));
    EXPECT_EQ(societa.currentText(), QStringLiteral("beta"));
    EXPECT_EQ(codes[2].currentText(), QStringLiteral("10")) << "typed codes survive a change of club";
    // Athlete 10 is not of club 000200, so the name is cleared while the typed code stays.
    EXPECT_EQ(names[2].text(), QString());
}
