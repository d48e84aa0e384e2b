#pragma once

#include <QString>

// Letter-case rules of the legacy string functions.
namespace TextCase {

// Every word with a capital first letter and the rest in small letters. Words are separated by
// blanks, tabs, line ends and NUL only, so "D'ANGELO" gives "D'angelo" and "ANNA-MARIA"
// gives "Anna-maria", as the old proper-case conversion did.
QString properCase(const QString& text);

// properCase() for a key of the index rule (compareAsIndex): only the letters A-Z change case, so the
// result is always the same key as the text ("RAGAZZI" gives "Ragazzi", "RAGAZZÌ" gives "RagazzÌ",
// "élite" stays "élite"). Every rewrite of an event key's letter case goes through this one.
QString properCaseAsIndex(const QString& text);

// The text in capitals, letter by letter, so its length never changes ("ß" stays as it is).
QString capitals(const QString& text);

// The program's one rule for comparing and ordering names, as the old database engine did:
// letter case never counts, accented letters included ("CANTÙ" = "Cantù"), and names sort as in
// a dictionary ("de Rossi" before "Zanetti", "Àlvaro" among the A's). Texts are equal only when
// they differ in letter case alone; an accent still makes a different text ("Cantu" < "Cantù").
// Typographic quotes and dashes sort as their typewriter forms, and still make another text the
// same way ("D'AMICO" < "D’AMICO" < "DE LUCA"). For texts of plain ASCII the order is SQLite's own
// NOCASE order. Returns <0, 0 or >0.
int compare(QStringView a, QStringView b);
// The same rule on UTF-8 texts (the database's collation CASEFREE).
int compareUtf8(const char* a, qsizetype na, const char* b, qsizetype nb);

// The rule of event keys and of every index of a meet file: SQLite's own NOCASE, which folds only
// A-Z, so "ESORDIENTI A" = "Esordienti A" but "ÉLITE" and "élite" are two keys. Returns <0, 0 or >0.
int compareAsIndex(QStringView a, QStringView b);

// A text that is the same for every two texts compare() finds equal (for grouping by key).
QString key(const QString& text);

} // namespace TextCase
