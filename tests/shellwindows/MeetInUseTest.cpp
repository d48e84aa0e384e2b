#include "support/HeldMeet.h"
#include "support/MainWindow.h"
#include "support/OpenMeetTest.h"

#include "shell/frmMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class MeetInUse : public OpenMeetTest
{
};

} // namespace

// Each window that lists the meet's rows at its opening says, once, that the file is held by
// another program, rather than showing an empty list; opened again once the lock has gone it
// says nothing.
TEST_F(MeetInUse, AWindowOpenedOnAHeldMeetSaysItIsInUse)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    frmMain& m = frmMain::instance();
    const QString inUse = HeldMeet::readRefused(meetPath).section(QStringLiteral(": "), 1);
    // Results management rebuilds its list of events before it reads it: that says why.
    const std::pair<const char*, QString> windows[] = {
        {"MnuSocietaMan", QStringLiteral("Impossibile leggere i dati: ")},
        {"mnuPunteggi", QStringLiteral("Impossibile leggere i dati: ")},
        {"mnuGetsIscRis", QStringLiteral("Impossibile ricostruire l'elenco delle gare: ")},
        {"mnuStampeIsc", QStringLiteral("Impossibile leggere i dati: ")},
        {"mnuGestIsc", QStringLiteral("Impossibile leggere i dati: ")},
        {"mnuRisPerBatterie", QStringLiteral("Impossibile leggere i dati: ")},
    };
    for (const auto& [item, what] : windows) {
        SCOPED_TRACE(item);
        for (bool held : {true, false}) {
            HeldMeet lock(meetPath);
            if (!held)
                lock.release();
            dlg.clear();
            m.trigger(QString::fromLatin1(item));
            EXPECT_EQ(dlg.messageTexts(), held ? QStringList{what + inUse} : QStringList());
            QMdiSubWindow* sub = m.mdiArea()->activeSubWindow();
            ASSERT_NE(sub, nullptr);
            m.closeChild(sub->widget());
        }
    }
}
