#pragma once

#include "support/QStringPrinter.h"

#include <QString>
#include <QStringList>
#include <ostream>

class QWidget;
class TempStartup;

// Small helpers shared by the shell window tests.
namespace shellwin {

// The settings file's lines (without line ends); empty when there is none.
QStringList settingsFile(const TempStartup& t);
// The value of settings line n (characters 4 on).
QString settingsValue(const TempStartup& t, int line);

// Writes a settings file naming the meets folder and the meet code, every number 0.
void writeSettings(const TempStartup& t, const QString& meetsFolder, const QString& code);

// Makes a shown window the active one, so focus events reach its fields (the headless
// platform can lose track of activation once an active window was hidden).
void activate(QWidget* w);

// Saves a picture of the window in $ORVEX_SHOTS (when set) as <name>.png.
void shot(QWidget* w, const QString& name);

// A column of a meet file's header row.
QVariant headerValue(const QString& meetPath, const QString& column);

} // namespace shellwin

// Readable failures for lists of texts.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}
