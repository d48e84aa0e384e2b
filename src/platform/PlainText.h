#pragma once

#include <QString>
#include <QStringView>

// The one rule for what a text is, whatever it came from (a box, a grid cell, a file): the letters
// it shows. Text copied from other systems arrives with decomposed accents, zero-width characters,
// direction marks and odd blanks that look like nothing or like a plain blank; stored as they came
// they make names a code page writes as "?", twin keys, and statuses no test recognises.
namespace PlainText {

// Whether the character is one the rule drops: a format character (zero-width characters,
// direction marks, the byte-order mark, the soft hyphen).
bool isDropped(QChar c);
// Whether the character is a blank the rule turns into a plain blank (no-break, figure, thin and
// the other Unicode spaces, line and paragraph separators).
bool isOtherBlank(QChar c);

// A half of a surrogate pair without its other half: no character at all.
bool hasLoneSurrogate(QStringView text);
// How many such halves the text holds.
int loneSurrogates(QStringView text);

// The composed form (NFC), format characters dropped and other blanks made plain, without
// dropping the blanks at both ends. Lone surrogates are left for the caller to refuse.
QString clean(const QString& text);
// clean() and then the blanks at both ends dropped: the form a text is stored and compared in.
QString form(const QString& text);

// The field of a single-byte file: its letters are already composed, so only format characters go
// (the soft hyphen, byte AD) and the no-break blank (byte A0) becomes a plain one.
QString singleByteField(const QString& field);

// The text cut to at most `maxUnits` UTF-16 units, never inside a character: a surrogate pair or a
// letter with its marks stays whole or goes whole.
QString cut(const QString& text, int maxUnits);

// The number of letters the text shows (a letter with its marks, a pair of surrogates, count one).
// These three work on the text's clean() form, so a text stored before the rule (an invisible
// character, a decomposed accent) takes the columns of the letters it shows.
int shownLength(const QString& text);
// The text made `width` shown letters wide: blanks added on the right, or cut at a letter.
QString padShown(const QString& text, int width);
// The first `width` shown letters.
QString leftShown(const QString& text, int width);

// Whether two texts are one text by the rule (the letter case still counts).
bool same(const QString& a, const QString& b);

// Switches the rule off (tests prove with it that their cases depend on it); on by default.
void setEnabledForTests(bool on);

} // namespace PlainText
