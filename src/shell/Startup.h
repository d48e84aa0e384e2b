#pragma once

#include <QString>
#include <QStringList>

class QApplication;

// Start-up, the settings file "Orvex.ini" and opening a meet.
namespace Startup {

// The program from its start to its end: the start-up procedure, the operator's work and, on the
// way out (after every window's last event, the scoreboard's and the import window's included),
// every connection closed. The code the process ends with.
int run(QApplication& app);

// The start-up procedure: settings reset and read, meet list connected, the last meet opened,
// colours set, main window shown. Runs again after "Directory di lavoro". False only when the
// start-up databases cannot be made.
bool Main();

// Writes the settings file from the process-wide values (atomically); says so on failure. A
// settings file that is there but could not be read at start-up is never written over: the save
// shows the box that told it and writes nothing.
bool salvaIni();

// Sets the numeric settings of lines 5 to 35 to 0 (line 36 is left alone).
void azzeraIni();

// The 36 lines salvaIni writes, without line ends.
QStringList settingsLines();
// Reads the values of the settings lines into the process-wide values.
void applySettingsLines(const QStringList& lines);
// Reads a settings file (any line ends, Windows-1252 or UTF-8 with its mark) into the
// process-wide values; false, with nothing changed and *error saying why, when it cannot be read
// whole.
bool readSettingsFile(const QString& path, QString* error = nullptr);

// Line 4 of the settings for the meet file of that name: what follows "QX-" before ".mdb" when the
// name has exactly that form (the meet's code, as a meet made here is named), else the whole name;
// the next start opens that same file, whatever the header's code and the name's letter case.
QString meetSetting(const QString& fileName);
// The meet file line 4 names (read without blanks at its ends).
QString meetFileOfSetting(const QString& setting);
// Whether line 4 carries the file's name whole: false for a name with a blank next to "QX-" or
// ".mdb", or at either end.
bool settingCarries(const QString& fileName);

// Makes the meets folder's file of that name the open meet (and fileManifestazione that name), or
// leaves no meet open.
void apriManifestazione(const QString& nomeFile);

// Blanks the open meet's values (no meet open).
void blankMeetValues();

} // namespace Startup
