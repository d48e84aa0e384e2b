#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// "ANSI" text as the legacy files hold it: Windows-1252, lines ended by CR LF.
namespace AnsiText {

QString decode(const QByteArray& bytes);
// Characters Windows-1252 cannot hold become "?".
QByteArray encode(const QString& text);
// Whether every character of the text has a Windows-1252 byte.
bool encodable(const QString& text);

// Splits text into lines at CR LF or LF; a final line end makes no extra empty line.
QStringList splitLines(const QString& text);

struct ReadResult
{
    bool ok = false;
    QString error;  // why the file could not be read, for the operator
    QStringList lines;
};

// Reads a whole text file. maxBytes guards against a huge or wrong file.
ReadResult readLines(const QString& path, qint64 maxBytes = 512ll * 1024 * 1024);

// Writes the lines, each followed by CR LF, replacing the file atomically: a failed write never
// leaves a half file. Returns false with a message when the file cannot be written.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);

} // namespace AnsiText
