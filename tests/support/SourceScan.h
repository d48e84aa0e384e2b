#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// Scans of the program's own sources, for rules that every caller must keep.

// The checkout's top folder (data/, src/). Only SourceScan.cpp is built with its path, so every
// other test object is the same in every checkout and a compiler cache can share it.
QString sourceDir();

// The program that plays a meet's scenario between the program's own start and end.
QString exitRunProgram();

// The text with its comments, string literals and character literals blanked out (line breaks
// kept, so a finding's line number stays right).
QString codeOnly(const QString& text);

// The body of the function whose definition's opening brace is at `brace` in `code` (code
// without comments and literals, as codeOnly gives it), braces included.
QString bodyAt(const QString& code, qsizetype brace);

// Hands every .cpp and .h under src/ to `visit` (its path relative to src/ and its whole text);
// returns how many files it visited (0 when src/ cannot be found).
int forEachSource(const std::function<void(const QString& relative, const QString& text)>& visit);

// A function definition found in a source.
struct Function
{
    QString file;
    QString cls; // "" for a free function
    QString name;
    QString code; // the body with comments and literals blanked
    QString raw;  // the body as written
    int line = 0;
};

// The function definitions of a source, outermost only: a name and its parameters in parentheses,
// then the body in braces.
QVector<Function> functionsOf(const QString& file, const QString& text);

// The names a body calls (a name followed by an opening parenthesis).
QSet<QString> callsIn(const QString& code);
