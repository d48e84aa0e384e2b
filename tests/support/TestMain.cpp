#include "platform/Dialogs.h"
#include "platform/LockNotice.h"
#include "platform/ReadCheck.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// Each test is the operator's next action: a read that failed in the test before, whose action
// never reached the program's waiting loop, neither stops nor excuses anything here.
class EachTestANewAction : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ReadCheck::newAction();
        // Nor does a spell of a lock, or its notice, met by the test before.
        ReadCheck::forgetLockSpells();
        LockNotice::reset();
    }
};
} // namespace

// Under the leak checker: fontconfig's patterns for the fallback fonts Qt looks up to draw text no
// installed font holds (the full-width digits an operator may paste) stay in Qt's font cache until
// the process ends, so they are no leak of the program's. Read only when the checker is built in.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// Shared by every test program: headless unless told otherwise, Italian standard buttons.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A run asked for under a locale the machine lacks would pass in C without a word.
    if (!qEnvironmentVariableIsEmpty("LC_ALL") && !std::setlocale(LC_ALL, "")) {
        std::fprintf(stderr, "The locale %s is not on this machine (./test makes it).\n", qgetenv("LC_ALL").constData());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvex"));
    Dialogs::installItalianTranslations(app);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestANewAction);
    return RUN_ALL_TESTS();
}
