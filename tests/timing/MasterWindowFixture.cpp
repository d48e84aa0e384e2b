/*
 * Fixture methods for the console window tests: SetUp opens a meet, shows the main window with its
 * menu and routes printing into `printed`; TearDown closes the window if loaded and clears the
 * line factory and print hook before the base teardown.
 */
#include "MasterWindowFixture.h"

#include "platform/TextPrinter.h"
#include "shell/frmMain.h"
#include "timing/frmDigitechMaster.h"

#include <QApplication>

void MasterWindowTest::SetUp()
{
    TimingTest::SetUp();
    openMeet();
    frmMain& m = frmMain::instance();
    m.ImpostaMenuMain();
    m.show();
    TextPrinter::setHook([this](const QStringList& lines, QString*) {
        printed.append(lines);
        return true;
    });
}

void MasterWindowTest::TearDown()
{
    if (w().isLoaded())
        w().cmdEsci_Click();
    frmDigitechMaster::setLineFactory({});
    TextPrinter::setHook({});
    TimingTest::TearDown();
}

void MasterWindowTest::useFake()
{
    // The factory runs at each port opening, so `fake` always points at the newest line, which the
    // window owns.
    frmDigitechMaster::setLineFactory([this] {
        auto line = std::make_unique<FakeSerialLine>();
        fake = line.get();
        return line;
    });
}

void MasterWindowTest::openWindow()
{
    frmMain::instance().trigger(QStringLiteral("mnuRS232Master"));
}

frmDigitechMaster& MasterWindowTest::w()
{
    return frmDigitechMaster::instance();
}

QStringList MasterWindowTest::eventLines() const
{
    QStringList lines = frmDigitechMaster::instance().testoEventi().split(QStringLiteral("\r\n"));
    // split leaves an empty entry after the final CR LF; an empty log gives one empty entry,
    // removed here, so it yields no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray MasterWindowTest::sent()
{
    QByteArray s;
    // swap hands over the bytes and leaves the fake's buffer empty, so each call returns only
    // newer writes.
    if (fake)
        s.swap(fake->written);
    return s;
}
