#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// "ANSI" text as the legacy files hold it: Windows-1252, lines ended by CR LF. A file that starts
// with the UTF-8 mark is read as UTF-8; files are always written as Windows-1252.
namespace AnsiText {

QString decode(const QByteArray& bytes);
// Characters Windows-1252 cannot hold become "?".
QByteArray encode(const QString& text);
// Whether every character of the text has a Windows-1252 byte, so encode() keeps it and
// decode() gives it back.
bool encodable(const QString& text);

// Splits text into lines at CR LF, LF or a lone CR; a final line end makes no extra empty line.
QStringList splitLines(const QString& text);

// Decodes a whole file's bytes: after the UTF-8 mark as UTF-8 (the mark dropped), otherwise as
// Windows-1252. False when the bytes after the mark are not valid UTF-8.
bool decodeFile(const QByteArray& bytes, QString* text);

// Whether a line holds no control character other than a tab: a line of a text file, not of a
// binary one.
bool isPlainLine(const QString& line);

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
