/*
 * Creates the Qt application, names it Orvex, and lets Startup run it.
 */
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvex"));
    return Startup::run(app);
}
