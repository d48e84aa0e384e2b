/*
 * Drives the configuration and working-folders windows as the operator would, then checks the
 * globals those windows load from and save to, and the lines of the settings file in the temporary
 * start-up folder. Most tests start the program, open the configuration window modally from its
 * menu, and do all their typing and clicking inside the handler passed to viaMenu, because the
 * modal window runs its own loop until Salva or Annulla closes it. Where Salva is refused, the
 * handler must click Annulla itself, or that loop would not end.
 */
#include "ShellWindowsSupport.h"

#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/frmConfigurazione.h"
#include "shell/frmDirectory.h"
#include "shell/frmImpostaDirectory.h"
#include "shell/frmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TempStartup.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace shellwin;

namespace {

// Opens the configuration window through its menu item and lets `drive` work it.
void viaMenu(ScriptedDialogs& d, std::function<void(frmConfigurazione&)> drive)
{
    // The handler is registered before the menu item is triggered, because the window opens
    // modally inside trigger and the handler must already be in place to work it.
    d.onModal([drive](QWidget* w) { drive(*static_cast<frmConfigurazione*>(w)); });
    frmMain::instance().trigger(QStringLiteral("mnuParametri"));
}

} // namespace

TEST(ConfigurationWindow, WithNoSettingsFileShowsZerosAndSavesTheFirstItems)
{
    TempStartup t;
    ScriptedDialogs d;
    ASSERT_TRUE(Startup::Main());
    viaMenu(d, [](frmConfigurazione& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Configurazione Orvex"));
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        ASSERT_EQ(w.bounds().size(), 20);
        for (const auto& b : w.bounds())
            EXPECT_EQ(b.box->text(), QStringLiteral("0")) << b.box->objectName().toStdString();
        // Each derived box is its source plus or minus one (in the next test, ESBaM 2012 gives PaM
        // 2013 and CdaF 1998 gives SdaF 1997), so the zero sources here give 1 and -1.
        EXPECT_EQ(w.txtPaM->text(), QStringLiteral("1"));
        EXPECT_EQ(w.txtPaF->text(), QStringLiteral("1"));
        EXPECT_EQ(w.txtSdaM->text(), QStringLiteral("-1"));
        EXPECT_EQ(w.txtSdaF->text(), QStringLiteral("-1"));
        for (QLineEdit* derived : {w.txtPaM, w.txtPaF, w.txtSdaM, w.txtSdaF})
            EXPECT_FALSE(derived->isEnabled());
        for (QComboBox* c : w.cboDurata)
            EXPECT_EQ(c->currentIndex(), 0) << c->objectName().toStdString();
        EXPECT_EQ(w.txtAssenti->text(), QString());
        shot(&w, QStringLiteral("frmConfigurazione"));
        w.txtAssenti->setText(QStringLiteral("10"));
        QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    });
    const QStringList expected = {" 1", " 1", " 2", " 2", " 4", " 8", " 15", " 4", " 4", " 10"};
    for (int line = 27; line <= 36; ++line)
        EXPECT_EQ(settingsValue(t, line), expected[line - 27]) << line;
    EXPECT_EQ(settingsValue(t, 10), QStringLiteral("-1"));
    EXPECT_EQ(durataDefault1500.toNumber(), 15);
}

TEST(ConfigurationWindow, DerivedBoxesFollowTheirSourcesAndSenioresIsStored)
{
    TempStartup t;
    ScriptedDialogs d;
    ASSERT_TRUE(Startup::Main());
    annoESBaM = TextOrNumber(2012);
    annoCdaF = TextOrNumber(1998);
    annoSdaM = 1900; // never shown as stored: derived afresh
    durataDefault25 = TextOrNumber(1.5);
    durataDefault4x200 = TextOrNumber(7);
    viaMenu(d, [](frmConfigurazione& w) {
        EXPECT_EQ(w.txtPaM->text(), QStringLiteral("2013"));
        EXPECT_EQ(w.txtSdaF->text(), QStringLiteral("1997"));
        EXPECT_EQ(w.txtSdaM->text(), QStringLiteral("-1"));
        EXPECT_EQ(w.cboDurata[0]->currentText(), QStringLiteral("1,5"));
        EXPECT_EQ(w.cboDurata[8]->currentText(), QStringLiteral("7"));
        w.box(QStringLiteral("txtCdaM"))->setText(QStringLiteral("1999"));
        // Typing into a source updates its derived box at once: CdaM 1999 gives SdaM 1998.
        EXPECT_EQ(w.txtSdaM->text(), QStringLiteral("1998"));
        w.box(QStringLiteral("txtESBdaM"))->setText(QStringLiteral("2013"));
        w.cboDurata[1]->setCurrentText(QStringLiteral("2,5"));
        QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    });
    // Derived values are stored as well, including SdaF, which came from the loaded CdaF rather
    // than from anything typed.
    EXPECT_EQ(annoSdaM, 1998);
    EXPECT_EQ(annoSdaF, 1997);
    EXPECT_EQ(annoESBdaM.toNumber(), 2013);
    EXPECT_EQ(durataDefault25.toNumber(), 1.5);
    EXPECT_EQ(durataDefault50.toNumber(), 2.5);
    EXPECT_EQ(settingsValue(t, 5), QStringLiteral(" 2013"));
    EXPECT_EQ(settingsValue(t, 10), QStringLiteral(" 1998"));
    EXPECT_EQ(settingsValue(t, 21), QStringLiteral(" 1997"));
    EXPECT_EQ(settingsValue(t, 28), QStringLiteral(" 2.5"));
}

TEST(ConfigurationWindow, AnnullaAndBoxesWithoutANumberChangeNothing)
{
    TempStartup t;
    ScriptedDialogs d;
    ASSERT_TRUE(Startup::Main());
    annoRdaF = TextOrNumber(2005);
    viaMenu(d, [](frmConfigurazione& w) {
        w.box(QStringLiteral("txtRdaF"))->setText(QStringLiteral("2006"));
        QTest::mouseClick(w.cmdAnnulla, Qt::LeftButton);
    });
    EXPECT_EQ(annoRdaF.toNumber(), 2005);
    // Annulla writes no settings file at all.
    EXPECT_TRUE(settingsFile(t).isEmpty());

    viaMenu(d, [](frmConfigurazione& w) {
        activate(&w);
        w.box(QStringLiteral("txtRdaF"))->setText(QStringLiteral("2006"));
        w.box(QStringLiteral("txtJaM"))->setText(QStringLiteral("20x"));
        // Salva checks every box before storing anything, so the valid 2006 in txtRdaF is dropped
        // too, and focus goes to the box that failed.
        QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.box(QStringLiteral("txtJaM")));
        // Without this Annulla, the refused Salva would leave the modal window open and the
        // handler would never return.
        QTest::mouseClick(w.cmdAnnulla, Qt::LeftButton);
    });
    EXPECT_EQ(d.messageTexts(), QStringList{QStringLiteral("Inserire un numero")});
    EXPECT_EQ(annoRdaF.toNumber(), 2005);
    EXPECT_TRUE(settingsFile(t).isEmpty());
}

TEST(ConfigurationWindow, EnterMovesToTheNextBox)
{
    TempStartup t;
    ScriptedDialogs d;
    // The window is opened directly, without starting the program, and shown non-modally so the
    // test can go on after show.
    frmConfigurazione& w = frmConfigurazione::instance();
    w.apri();
    w.show();
    activate(&w);
    QLineEdit* first = w.bounds()[0].box;
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.bounds()[1].box);
    // The window is a single instance that outlives this test, so it is hidden for the tests that
    // follow.
    w.hide();
}

TEST(WorkingFoldersWindow, PickedFoldersAreKeptOnlyBySalva)
{
    TempStartup t;
    ScriptedDialogs d;
    dirAnagrafe = TextOrNumber(QStringLiteral("/anagrafe/"));
    dirManifestazioni = TextOrNumber(QStringLiteral("/gare/"));
    dirModelli = QStringLiteral("/modelli/");
    // chopped(1) drops the trailing separator of the meets folder; the window adds the separator
    // back, as the check after the picker expects.
    const QString picked = t.meetsFolder().chopped(1);
    frmImpostaDirectory& w = frmImpostaDirectory::instance();

    for (bool save : {false, true}) {
        // Each pass starts from the same folder, and apri loads the box from it.
        dirManifestazioni = TextOrNumber(QStringLiteral("/gare/"));
        w.apri();
        w.show();
        EXPECT_EQ(w.txtWorkDirectory->text(), QStringLiteral("/gare/"));
        d.onModal([picked](QWidget* p) {
            auto* dir = static_cast<frmDirectory*>(p);
            dir->openFolder(picked);
            QTest::mouseClick(dir->cmdConferma, Qt::LeftButton);
        });
        QTest::mouseClick(w.cmdWorkDirectory, Qt::LeftButton);
        EXPECT_EQ(w.txtWorkDirectory->text(), picked + QDir::separator());
        // A picker closed with Annulla leaves the box as it was.
        d.onModal([](QWidget* p) { QTest::mouseClick(static_cast<frmDirectory*>(p)->cmdAnnulla, Qt::LeftButton); });
        QTest::mouseClick(w.cmdWorkDirectoryDot, Qt::LeftButton);
        EXPECT_EQ(w.txtWorkDirectoryDot->text(), QStringLiteral("/modelli/"));
        if (save) {
            shot(&w, QStringLiteral("frmImpostaDirectory"));
            QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
        } else {
            w.close(); // the close box
        }
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(dirAnagrafe.toText(), QStringLiteral("/anagrafe/"));
        EXPECT_EQ(dirModelli, QStringLiteral("/modelli/"));
        // Only Salva copies the picked folder into the global; the close box discards it.
        EXPECT_EQ(dirManifestazioni.toText(), save ? picked + QDir::separator() : QStringLiteral("/gare/"));
    }
    EXPECT_TRUE(settingsFile(t).isEmpty()); // the window itself writes nothing
}

TEST(ConfigurationWindow, AnEmptyAbsenteeBoxSavesNoPercentage)
{
    TempStartup t;
    ScriptedDialogs d;
    ASSERT_TRUE(Startup::Main());
    viaMenu(d, [](frmConfigurazione& w) {
        EXPECT_EQ(w.txtAssenti->text(), QString());
        QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
    });
    EXPECT_TRUE(d.messageTexts().isEmpty());
    // An empty absentee box is accepted and written as " 0", while the global stays empty text; an
    // empty bound, by contrast, is refused in the next test.
    EXPECT_EQ(settingsValue(t, 27), QStringLiteral(" 1"));
    EXPECT_EQ(settingsValue(t, 36), QStringLiteral(" 0"));
    EXPECT_EQ(percentualeAssenti.toText(), QString());
}

// A bound is a birth year no later than this year and the absentee share a whole per cent: what
// the operator types or pastes otherwise is refused, at the paste or by Salva with the box named,
// and nothing of it is stored.
TEST(ConfigurationWindow, BoundsTakeOnlyBirthYearsAndTheAbsenteeShareOnlyPerCents)
{
    TempStartup t;
    ScriptedDialogs d;
    ASSERT_TRUE(Startup::Main());
    const QString nextYear = QString::number(QDate::currentDate().year() + 1);
    const struct
    {
        const char* box;
        QString input;
        bool paste;
        const char* stored; // nullptr: Salva refuses and names the box
    } cases[] = {
        {"txtRdaF", QStringLiteral("1,5"), true, "2005"},    {"txtRdaF", QStringLiteral("-5"), true, "2005"},
        {"txtRdaF", QStringLiteral(" 12 "), true, nullptr},  {"txtRdaF", QStringLiteral("12"), false, nullptr},
        {"txtRdaF", QStringLiteral("7777"), false, nullptr}, {"txtRdaF", nextYear, false, nullptr},
        {"txtRdaF", QStringLiteral("1899"), false, nullptr}, {"txtRdaF", QStringLiteral(""), false, nullptr},
        {"txtRdaF", QStringLiteral("2006"), false, "2006"},  {"txtAssenti", QStringLiteral("150"), false, nullptr},
        {"txtAssenti", QStringLiteral("-50"), true, "10"},   {"txtAssenti", QStringLiteral("5.5"), true, "10"},
        {"txtAssenti", QStringLiteral("50"), false, "50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.paste ? " pasted " : " typed ") + c.input.toStdString());
        // These values are reset for every case, because earlier cases store 2006 and 50.
        annoRdaF = TextOrNumber(2005);
        percentualeAssenti = TextOrNumber(10);
        // The message count is taken before each case so that only this case's message is
        // compared.
        const qsizetype messages = d.messageTexts().size();
        viaMenu(d, [&](frmConfigurazione& w) {
            activate(&w);
            // The absentee box is a member of its own; each bound is looked up by its name.
            QLineEdit* box = c.box == std::string("txtAssenti") ? w.txtAssenti : w.box(QString::fromUtf8(c.box));
            box->setFocus();
            // The whole value is selected so the input replaces it. A refused paste leaves 2005 or
            // 10 in place, and Salva then stores that value with no message, as the pasted cases
            // "1,5", "-5", "-50" and "5.5" expect.
            box->selectAll();
            if (c.paste) {
                QApplication::clipboard()->setText(c.input);
                QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
            } else {
                // del removes the selection before typing, so the keys do not append to the loaded
                // year.
                box->del();
                QTest::keyClicks(box, c.input);
            }
            QTest::mouseClick(w.cmdSalva, Qt::LeftButton);
            if (!c.stored) {
                EXPECT_TRUE(w.isVisible());
                EXPECT_EQ(QApplication::focusWidget(), box);
                // The refused Salva keeps the modal window open, so Annulla closes it and lets
                // viaMenu return.
                QTest::mouseClick(w.cmdAnnulla, Qt::LeftButton);
            }
        });
        const TextOrNumber& value = c.box == std::string("txtAssenti") ? percentualeAssenti : annoRdaF;
        if (c.stored) {
            EXPECT_EQ(value.toText(), QString::fromUtf8(c.stored));
            EXPECT_EQ(d.messageTexts().size(), messages);
        } else {
            EXPECT_EQ(value.toText(),
                      c.box == std::string("txtAssenti") ? QStringLiteral("10") : QStringLiteral("2005"));
            // For example, "1899", next year and "12" typed, or " 12 " pasted, each get past the
            // box but are refused at Salva with exactly one message.
            ASSERT_EQ(d.messageTexts().size(), messages + 1);
            EXPECT_TRUE(d.messageTexts().last().startsWith(QStringLiteral("Valore non valido: ")))
                << d.messageTexts().last().toStdString();
        }
    }
}
