#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Connection;
class Progress;

// Writes every entry of the open meet into a federation entries file: the header line, the
// individual entries, then the relay teams. Entries of events that have no federation number
// are left out and counted. Knows nothing of windows.
class EntriesFileWriter
{
public:
    struct Outcome
    {
        bool ok = false;
        QString error;        // why nothing was written
        int converted = 0;    // rows written whole
        int notConverted = 0; // rows left out
        // Rows written without an event date, which the import refuses: the entry has none and its
        // event's programme rows and the meet give none either. One text each, "riga N: ..."
        // with N counted as the import counts the file's rows.
        QStringList undated;
        QList<int> unwritable; // lines written with letters the code page has not (see unwritableLines)
        // Entries whose entry time is stored as no text, written with no time; named as
        // EntryQueries::entriesWithTimeNotText names them.
        QStringList timesNotText;
    };

    // "Iscrizioni_" + meet code + ".csv" in the meets folder (which ends in a separator).
    static QString targetPath(const QString& meetsFolder, const QString& meetCode);

    // Reads the meet (changing nothing in it) and replaces the file at `path` in one go: on any failure the file is left
    // as it was. The progress runs from 0 to 100 once per pass.
    static Outcome write(Connection& db, const QString& path, Progress& progress);

    // Value forms of the file.
    // mm.ss.cc -> mmsscc (a seven-character time first gets its leading "0"); no time -> "".
    static QString swimTime(const QString& tempo);
    // dd/mm/yyyy -> yyyymmdd; "" stays "".
    static QString date(const QString& ddmmyyyy);
    // A stored birth date as written: eight digits yyyymmdd that make a date; anything else (a
    // date an older version stored malformed, "200935") is written as no date.
    static QString birthDate(const QString& stored);
    // hh.mm or hh:mm -> hhmm; "" stays "".
    static QString timeOfDay(const QString& hhmm);
    // The number a value holds, in decimal with no leading zeros or blanks; "" when it holds none.
    static QString plainNumber(const QString& value);
    // A category name's code ("RAGAZZI" -> "R"); "" for no name, "???" for an unknown one.
    static QString categoryCode(const QVariant& name);
    // The file has no quoting: ";" and every control character (CR, LF and tab among them)
    // inside a value become blanks, so the program's own import reads every line back. The value
    // is first a text by the program's one rule, so an accent stored decomposed by an older meet
    // is written as the code page's letter, and an invisible character is not written as "?".
    static QString field(const QString& value);

    // The lines of a file of this family (the header first) that hold a letter the file's code
    // page cannot carry, so it goes out as "?": numbered from 1 after the header, as the import
    // numbers its lines.
    static QList<int> unwritableLines(const QStringList& lines);
    // What an export says of such lines: empty for none, otherwise the lines, or the first ones
    // and how many they are.
    static QString unwritableText(const QList<int>& lines);

    // The date the seeding gives an entry from the meet date (dd/mm/yy) alone, dd/mm/yyyy; "" when
    // that gives no date (a meet without one), so no export writes or stores a broken one.
    static QString seedingDate(const QString& meetDate);
    // How a row written without a date is named: "riga N: who - event values".
    static QString undatedLine(int lineNumber, const QString& who, QStringList event);
    // What an export says of the rows written without a date, the import refusing them: empty for
    // none, otherwise their number, the first of them named and how to give them a date.
    static QString undatedText(const QStringList& undated);

    // One line of a file of this family (entries or results): numbered fields from 1, each
    // value passing through field(), joined by ";".
    class Line
    {
    public:
        explicit Line(int fields) : m_f(fields) {}
        void set(int field, const QString& value) { m_f[field - 1] = EntriesFileWriter::field(value); }
        QString text() const { return m_f.join(u';'); }

    private:
        QStringList m_f;
    };
};
