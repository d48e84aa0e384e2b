/*
 * Fixture for tests that start with a meet open. SetUp opens the meet "TEST" in a temporary
 * start-up folder, sets the field colours and shows the main window. TearDown cancels and closes
 * the clubs window, so the next test finds it browsing and closed. The helpers insert clubs, read
 * a query's rows as text and send keys to whichever control has the focus.
 */
#include "support/OpenMeetTest.h"

#include "platform/Database.h"
#include "registry/frmAtletiManNew.h"
#include "registry/frmSocietaMan.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "support/MainWindow.h"
#include "support/TableRows.h"
#include "support/TypeText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>

void OpenMeetTest::SetUp()
{
    meetPath = ts.openMeet(QStringLiteral("TEST"));
    // Nothing else in the fixture is usable without the meet, so the test stops here.
    ASSERT_TRUE(meetIsOpen());
    coloreNormale = TextOrNumber(0xC0FFFF);
    coloreFocus = TextOrNumber(0xFFFF);
    showMainWindow();
}

void OpenMeetTest::TearDown()
{
    // The windows live for the whole run: leave them closed and browsing for the next test.
    frmSocietaMan& c = frmSocietaMan::instance();
    // Cancelling first drops any edit in progress, so closing does not stop on it.
    c.cmdAnnulla_Click();
    // Inside the main window the form sits in an MDI subwindow, and the subwindow is what must
    // close.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(c.parentWidget()))
        sub->close();
    else
        c.close();
}

void OpenMeetTest::addClub(const QString& code, const QString& name, const QString& region)
{
    // The insert must touch exactly one row. A null region is bound as SQL NULL, while an empty
    // one is bound as an empty text.
    ASSERT_EQ(deOrvex::Manifestazione().execute(
                  QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?, ?, ?)"),
                  {code, name, region.isNull() ? QVariant() : QVariant(region)}),
              1);
}

QStringList OpenMeetTest::rows(const QString& sql)
{
    Recordset r(QString(), &deOrvex::Manifestazione());
    r.open(sql);
    return rowTexts(r);
}

void OpenMeetTest::press(int key)
{
    pressKey(key);
}

void OpenMeetTest::nameQuickAthlete(frmAtletiManNew& w)
{
    replaceText(w.txtCognome, QStringLiteral("neri"), false);
    replaceText(w.txtNome, QStringLiteral("ada"), false);
    // Picks the combo's second entry.
    w.cboSesso->setCurrentIndex(1);
}

void OpenMeetTest::tab()
{
    press(Qt::Key_Tab);
}
