#pragma once

#include <QString>
#include <QStringList>

class Connection;
class Progress;

// Replaces the clubs and athletes of a meet with those of a registry file (".lsq"): ";"-separated
// lines, the first a header, every other line one athlete with one or two clubs. The whole file
// is read and checked before anything changes (a file with no athlete line, or with control
// bytes, is refused); then the tables are emptied and loaded in one transaction, so the meet is
// never left without its registry. An athlete an entry names and the file lacks stays, with his
// club and every club an entry names; a code entered with other leading zeros keeps its form.
class RegistryImport
{
public:
    enum class Result {
        Completed,  // tables replaced
        ShortLine,  // a line with fewer than 17 fields: nothing changed
        NoHeader,   // line 1 is an athlete's line, not the header: nothing changed
        WrongField, // an athlete or club code of other characters than the digits 0-9: nothing changed
        Unreadable, // the file could not be read: nothing changed
        NoLines,    // no line after the header: nothing changed
        NotText,    // control bytes (a binary file): nothing changed
        DatabaseError
    };

    struct Outcome
    {
        Result result = Result::Unreadable;
        int athletesAdded = 0;
        int clubsAdded = 0;
        int athletesKept = 0; // entered athletes the file lacks, kept
        int clubsKept = 0;    // clubs of entries or kept athletes the file lacks, kept
        int lineNumber = 0; // the short or refused line (the line after the header is 1)
        QString message;    // what the closing box says
        bool changed() const { return result == Result::Completed; }
    };

    // One data line turned into the rows it gives.
    struct Line
    {
        QString codAtl, cognome, nome, sesso, anno, categoria, codSoc;
        QString club1Code, club1Name;
        QString club2Code, club2Name; // empty code: no second club
        // The field the line is refused for, "Campo N - what [ value ]"; empty when it passes.
        QString refused;
    };

    static constexpr int kFields = 17;

    explicit RegistryImport(Connection& meet) : m_meet(meet) {}

    Outcome run(const QString& path, Progress* progress);

    // The rules of one line; false when it has fewer than 17 fields.
    static bool parseLine(const QString& text, Line* out);
    // An athlete or club code of one to five characters filled with "0" to six; others unchanged.
    static QString padRegistryCode(const QString& code);

    static QString completedText(int athletes);
    static QString shortLineText(int lineNumber);
    static QString wrongFieldText(const QString& refused, int lineNumber);

private:
    Connection& m_meet;
};
