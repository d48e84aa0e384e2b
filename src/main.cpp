#include "platform/Dialogs.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvex"));
    Dialogs::installItalianTranslations(app);
    if (!Startup::Main())
        return 1;
    return app.exec();
}
