#include "platform/Dialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

// Shared by every test program: headless unless told otherwise, Italian standard buttons.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvex"));
    Dialogs::installItalianTranslations(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
