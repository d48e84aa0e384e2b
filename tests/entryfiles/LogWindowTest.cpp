/*
 * Tests the entries-log window frmLogIscrizioni: its opening texts, what Stampa hands to the
 * printer, how a failed print is reported, and how each way of leaving unloads it. The fixture
 * swaps TextPrinter's hook for a lambda that records printed lines or fails on demand.
 * ScriptedDialogs runs a handler while mostra shows the window modally, so each test drives the
 * window from inside that handler and checks captured values afterwards. TearDown clears the hook,
 * unloads any window still loaded and flushes deferred deletes, so the next test's instance()
 * starts afresh.
 */
#include "entryfiles/frmLogIscrizioni.h"
#include "platform/TextPrinter.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Captures what goes to the printer; a failing printer when told so.
class LogWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Returning false with the error set makes a failed print; the failing-print test expects
        // this text after "Stampa non eseguita: ".
        TextPrinter::setHook([this](const QStringList& lines, QString* error) {
            if (printerFails) {
                *error = QStringLiteral("stampante non pronta");
                return false;
            }
            // Each successful call appends one list, so printed.size() counts print calls.
            printed.append(lines);
            return true;
        });
    }
    void TearDown() override
    {
        // An empty hook is set so no later print reaches a lambda that captures this destroyed
        // fixture.
        TextPrinter::setHook({});
        // The check avoids calling instance() on an unloaded window, which would load a new one
        // only to close it.
        if (frmLogIscrizioni::isLoaded())
            frmLogIscrizioni::instance().cmdEsci_Click();
        // The unloaded window is deleted through a posted deferred delete; flushing it here
        // destroys it before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shows the window as its callers do and lets the handler act on it.
    void show(const std::function<void(frmLogIscrizioni&)>& handler)
    {
        // The modal widget is cast back to the form type so the handler can reach its controls.
        dialogs.onModal([handler](QWidget* w) { handler(*qobject_cast<frmLogIscrizioni*>(w)); });
        frmLogIscrizioni::instance().mostra();
    }

    ScriptedDialogs dialogs;
    QVector<QStringList> printed;
    bool printerFails = false;
};

} // namespace

TEST_F(LogWindow, LoadsWithItsOpeningTexts)
{
    frmLogIscrizioni& w = frmLogIscrizioni::instance();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "  ");
    EXPECT_EQ(w.lblLog1->text(), "Iscrizioni inserite");
    EXPECT_EQ(w.lblLog2->text(), "Iscrizioni non salvate:");
    EXPECT_EQ(w.txtLogOK->toPlainText(), "Text1");
    // The refused box opens with a single line of eighty digits, the ten-digit run repeated eight
    // times.
    EXPECT_EQ(frmLogIscrizioni::righe(w.txtLogKO), QStringList{QStringLiteral("1234567890").repeated(8)});
    EXPECT_EQ(w.cmdStampa->text(), "Stampa");
    EXPECT_EQ(w.cmdEsci->text(), "Esci");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(LogWindow, StampaPrintsTheHeadingAndTheRefusedRowsOnly)
{
    frmLogIscrizioni& w = frmLogIscrizioni::instance();
    // A saved row is set as well, to show that Stampa leaves it out.
    frmLogIscrizioni::impostaRighe(w.txtLogOK, {"     1 salvata"});
    frmLogIscrizioni::impostaRighe(w.txtLogKO, {"riga  4 rifiutata", "riga  9 rifiutata"});
    bool stillOpen = false;
    show([&](frmLogIscrizioni& log) {
        QTest::mouseClick(log.cmdStampa, Qt::LeftButton);
        stillOpen = log.isVisible();
        QTest::mouseClick(log.cmdEsci, Qt::LeftButton);
    });
    // Printing leaves the window open.
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(printed.size(), 1);
    // One print call carries two lines of two spaces, the heading and then the refused rows in
    // their order.
    EXPECT_EQ(printed[0],
              (QStringList{"  ", "  ", "Iscrizioni NON salvate", "riga  4 rifiutata", "riga  9 rifiutata"}));
}

TEST_F(LogWindow, StampaOfAnEmptyRefusedBoxPrintsTheHeading)
{
    frmLogIscrizioni& w = frmLogIscrizioni::instance();
    w.txtLogKO->clear();
    show([](frmLogIscrizioni& log) {
        QTest::mouseClick(log.cmdStampa, Qt::LeftButton);
        QTest::mouseClick(log.cmdEsci, Qt::LeftButton);
    });
    ASSERT_EQ(printed.size(), 1);
    // With an empty box the same three heading lines still go out in one call.
    EXPECT_EQ(printed[0], (QStringList{"  ", "  ", "Iscrizioni NON salvate"}));
}

TEST_F(LogWindow, FailedPrintIsReportedAndTheWindowStaysWithItsText)
{
    printerFails = true;
    frmLogIscrizioni& w = frmLogIscrizioni::instance();
    frmLogIscrizioni::impostaRighe(w.txtLogKO, {"riga  4 rifiutata"});
    bool stillOpen = false;
    show([&](frmLogIscrizioni& log) {
        QTest::mouseClick(log.cmdStampa, Qt::LeftButton);
        stillOpen = log.isVisible();
        // The refused rows are still in the box after the failure.
        EXPECT_EQ(frmLogIscrizioni::righe(log.txtLogKO), QStringList{"riga  4 rifiutata"});
        QTest::mouseClick(log.cmdEsci, Qt::LeftButton);
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, "Stampa non eseguita: stampante non pronta");
    EXPECT_EQ(dialogs.messages()[0].icon, Dialogs::Icon::Exclamation);
}

// "Esci", Escape and the window's close each leave the window the same way: unloaded, the next use
// starting afresh.
TEST_F(LogWindow, EsciEscapeAndTheCloseEachUnloadItAndTheNextUseStartsAfresh)
{
    for (const char* way : {"Esci", "Escape", "close"}) {
        // The trace names the way being tried when an expectation fails.
        SCOPED_TRACE(way);
        frmLogIscrizioni& first = frmLogIscrizioni::instance();
        // The label and saved rows are changed so that a window loaded afresh can be told apart
        // from this one.
        first.lblLog1->setText("Inserite n.  2 iscrizioni");
        frmLogIscrizioni::impostaRighe(first.txtLogOK, {"a", "b"});
        bool stillOpen = true;
        show([&](frmLogIscrizioni& log) {
            if (QLatin1String(way) == QLatin1String("Esci"))
                QTest::mouseClick(log.cmdEsci, Qt::LeftButton);
            else if (QLatin1String(way) == QLatin1String("Escape"))
                QTest::keyClick(log.txtLogOK, Qt::Key_Escape);
            else
                log.close();
            stillOpen = log.isVisible();
            // If a way left the window open, Esci is clicked so the modal show returns and the
            // expectation below fails instead of the loop hanging.
            if (stillOpen)
                QTest::mouseClick(log.cmdEsci, Qt::LeftButton);
        });
        EXPECT_FALSE(stillOpen);
        EXPECT_FALSE(frmLogIscrizioni::isLoaded());
        // Deleting the unloaded window first makes instance() build a new one, whose label must
        // show the loading text again, not the one set above.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmLogIscrizioni::instance().lblLog1->text(), "Iscrizioni inserite");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A second caller (the transfers leave the count line as it loads) sees only its own lines.
    frmLogIscrizioni& second = frmLogIscrizioni::instance();
    EXPECT_EQ(second.lblLog1->text(), "Iscrizioni inserite");
    frmLogIscrizioni::impostaRighe(second.txtLogOK, {"c"});
    // impostaRighe replaces the box's lines rather than adding to them.
    EXPECT_EQ(frmLogIscrizioni::righe(second.txtLogOK), QStringList{"c"});
}
