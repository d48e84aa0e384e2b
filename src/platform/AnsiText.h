#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class WholeFile;

// "ANSI" text as the legacy files hold it: Windows-1252, lines ended by CR LF. A file that starts
// with the UTF-8 mark, or whose bytes form valid UTF-8 throughout, is read as UTF-8; files are
// always written as Windows-1252.
namespace AnsiText {

QString decode(const QByteArray& bytes);
// Characters Windows-1252 cannot hold become "?".
QByteArray encode(const QString& text);
// Whether every character of the text has a Windows-1252 byte, so encode() keeps it and
// decode() gives it back.
bool encodable(const QString& text);

// Splits text into lines at CR LF, LF or a lone CR; a final line end makes no extra empty line.
QStringList splitLines(const QString& text);

// Decodes a whole file's bytes: after the UTF-8 mark as UTF-8 (the mark dropped); without it as
// UTF-8 when every byte above 7F is part of a valid UTF-8 sequence, otherwise as Windows-1252.
// Judged on the whole file, never line by line. False when the bytes after the mark are not
// valid UTF-8.
bool decodeFile(const QByteArray& bytes, QString* text);

// Whether a line holds no control character other than a tab: a line of a text file, not of a
// binary one.
bool isPlainLine(const QString& line);

// The lines of a text file as every reader of outside files takes them: a form feed at either end
// of a line (a page break between lines) and an end-of-file mark (byte 1A) ending the last line,
// which older programs and timing equipment write, are dropped. False when a line then still
// holds a control character other than a tab: a binary file, or a UTF-16 one (its NUL bytes).
bool textLines(QStringList* lines);
// What a reader says of a file textLines() refused.
QString notTextMessage(const QString& path);

struct ReadResult
{
    bool ok = false;
    QString error; // why the file could not be read, for the operator
    QStringList lines;
};

// Reads a whole text file. maxBytes guards against a huge or wrong file.
ReadResult readLines(const QString& path, qint64 maxBytes = 512ll * 1024 * 1024);

// A file of rows under a header line, as every import that replaces a meet's rows reads it:
// readLines(), then textLines()'s rules, then the guard that a file holding no row after its
// header is refused. An import that empties a table before it loads would otherwise empty it and
// add nothing (a header and the end mark after it is such a file).
struct RowsResult
{
    enum class Refusal {
        None,
        Unreadable, // not opened or not read whole
        NotText,    // a control character in a line
        Empty,      // no line at all
        NoRows,     // the header and nothing after it
        NoHeader,   // line 1 reads as a row: the header is missing
    };
    Refusal refusal = Refusal::None;
    QString error; // why the file is refused, for the operator; empty when it is read
    QStringList lines; // the header first

    bool ok() const { return refusal == Refusal::None; }
};
// `readsAsRow` tells a row from the header: a file whose first line reads as a row has lost its
// header, and is refused naming line 1 rather than read without that row.
using RowTest = std::function<bool(const QString& line)>;
RowsResult readRows(const QString& path, qint64 maxBytes = 512ll * 1024 * 1024, const RowTest& readsAsRow = {});
// The row test of a file of ";" fields: at least `minFields` fields, and field `numberField`
// (from 1) a number of digits 0-9 where the header holds a column name.
RowTest rowByNumberField(int minFields, int numberField);

// Writes the lines, each followed by CR LF, replacing the file whole (WholeFile): a failed write
// leaves the old file as it was. Returns false with a message when the file cannot be written.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);

// A new text file written whole under a temporary name beside its target and handed over only
// by place(): a job that stores something in a database along with the file writes it first,
// commits, and places it only once the commit went through, so a refused commit leaves the old
// file as it was. Dropped without place(), the temporary file goes and the target is untouched.
class PendingFile
{
public:
    explicit PendingFile(const QString& path);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Writes the lines, each followed by CR LF, to the temporary file and makes sure every byte is
    // on the disk; the target is not touched. False when any byte could not be written.
    bool write(const QStringList& lines, QString* error = nullptr);
    // Renames the written file over the target. On failure the temporary file is removed and the
    // target keeps what it held.
    bool place(QString* error = nullptr);

private:
    QString m_path;
    std::unique_ptr<WholeFile> m_file;
};

} // namespace AnsiText
