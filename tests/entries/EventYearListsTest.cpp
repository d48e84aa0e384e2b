/*
 * Checks that the entry window's individual and relay event-year lists each hold a blank followed
 * by every year from 1980 through the current year, and that neither list can be edited. It also
 * checks that picking this year saves both an individual entry and a relay entry with that year.
 * The fixture opens the window through the main menu action and closes it in TearDown before the
 * base teardown runs. Its helpers read a combo's items and pick one as an operator would.
 */
#include "support/OpenMeetTest.h"

#include "entries/frmIscrizioneAtleti.h"
#include "platform/Database.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTabWidget>

namespace {

class EventYearLists : public OpenMeetTest
{
protected:
    void TearDown() override
    {
        frmMain::instance().closeChild(&frmIscrizioneAtleti::instance());
        OpenMeetTest::TearDown();
    }
    frmIscrizioneAtleti& open()
    {
        frmMain::instance().trigger(QStringLiteral("mnuIscrizioneAtleti"));
        return frmIscrizioneAtleti::instance();
    }
    static QStringList items(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        // Inside a void helper, a failing ASSERT only returns from choose, so the test goes on
        // with the box unchanged.
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's pick, so it is
        // emitted by hand to run the window's handlers.
        emit box->activated(i);
    }
};

} // namespace

// Both event-year lists run from 1980 to this year by the machine's clock, so an event for
// swimmers born this season can be entered by hand.
TEST_F(EventYearLists, BothListsRunFrom1980ToTheCurrentYearAndItsEventsCanBeEntered)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    ASSERT_EQ(deOrvex::Manifestazione().execute(
                  QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) "
                                 "VALUES ('0000010', 'ROSSI', 'Mario', 'M', 2010, '000001')")),
              1);
    const QString thisYear = QString::number(QDate::currentDate().year());
    // The blank item comes first, then one entry per year; in 2025 that makes 47 items.
    QStringList years{QString()};
    for (int y = 1980; y <= QDate::currentDate().year(); ++y)
        years << QString::number(y);
    frmIscrizioneAtleti& w = open();
    EXPECT_EQ(items(w.cboAnnoGara), years);
    EXPECT_EQ(items(w.cboAnnoGaraStaf), years);
    EXPECT_FALSE(w.cboAnnoGara->isEditable());
    EXPECT_FALSE(w.cboAnnoGaraStaf->isEditable());

    // An individual entry, the athlete handed over as the athlete window's pick does.
    w.cmdNuovo_Click();
    w.txtCodAtl->setText(QStringLiteral("0000010"));
    w.txtCodAtl_Validate();
    choose(w.cboGara, QStringLiteral("SL50"));
    choose(w.cboAnnoGara, thisYear);
    w.cmdSalva_Click();
    w.cmdAnnulla_Click();

    // A relay team.
    w.tabIscrizioni->setCurrentIndex(1);
    w.cmdNuovo_Click();
    w.cboCodSocStaf->setEditText(QStringLiteral("000001"));
    choose(w.cboCodSocStaf, QStringLiteral("000001"));
    choose(w.cboGaraStaf, QStringLiteral("SL4X50"));
    choose(w.cboAnnoGaraStaf, thisYear);
    w.cmdSalva_Click();
    w.cmdAnnulla_Click();

    // Ordering by ID gives the individual entry (flag A) first, then the relay team (flag S).
    EXPECT_EQ(rows(QStringLiteral("SELECT FlagStaffetta, Gara, AnnoGara FROM Iscrizioni ORDER BY ID")),
              (QStringList{"A|SL50|" + thisYear, "S|SL4X50|" + thisYear}));
}
