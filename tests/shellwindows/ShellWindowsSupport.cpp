#include "ShellWindowsSupport.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "support/TempStartup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

namespace shellwin {

QStringList settingsFile(const TempStartup& t)
{
    const QString path = t.file(QStringLiteral("Orvex.ini"));
    if (!QFile::exists(path))
        return {};
    return AnsiText::readLines(path, 1 << 20).lines;
}

QString settingsValue(const TempStartup& t, int line)
{
    return settingsFile(t).value(line - 1).mid(3);
}

void writeSettings(const TempStartup& t, const QString& meetsFolder, const QString& code)
{
    QStringList lines;
    lines << QStringLiteral("1  ") << QStringLiteral("2  ") + meetsFolder << QStringLiteral("3  ")
          << QStringLiteral("4  ") + code;
    for (int i = 5; i <= 36; ++i)
        lines << QString::number(i).leftJustified(3, u' ') + QStringLiteral(" 0");
    AnsiText::writeLines(t.file(QStringLiteral("Orvex.ini")), lines);
}

void activate(QWidget* w)
{
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QTest::qWaitForWindowActive(w);
}

void shot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("ORVEX_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

QVariant headerValue(const QString& meetPath, const QString& column)
{
    Connection c(QStringLiteral("check"));
    if (!c.openFile(meetPath))
        return QVariant();
    return c.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM InfGenMan"));
}

} // namespace shellwin
