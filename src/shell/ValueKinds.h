#pragma once

// What a box may hold, one rule per kind of value. Each routine takes what the operator typed or
// pasted and gives the form to store, or nothing when the text is not of its kind. The routines
// know no widgets; `attach` binds a kind to a line box (or an editable list's box), so that what
// is typed, what is pasted and what a save takes all go through the same rule.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

class QWidget;

class QLineEdit;

namespace ValueKinds {

// --- the routines ---------------------------------------------------------------------------

// A control character (U+0000-U+001F, U+007F-U+009F) anywhere in the text.
bool hasControlCharacter(QStringView text);

// A code of digits: blanks at both ends dropped, then ASCII digits 0-9 only, at most `maxDigits`,
// padded on the left with zeros to `padTo` (0: not padded), so an empty text pads to all zeros.
std::optional<QString> digitCode(const QString& typed, int maxDigits, int padTo);
// The club code: at most six digits, padded to six ("" gives "000000").
std::optional<QString> clubCode(const QString& typed);
// The athlete code: at most seven digits, padded to seven.
std::optional<QString> athleteCode(const QString& typed);
// A relay leg's athlete code: at most seven digits, not padded; empty stays empty.
std::optional<QString> legCode(const QString& typed);

// A name or free text: blanks at both ends dropped, no control characters, cut to `maxLength`
// characters (0: no cut); with `required` a text of blanks alone is refused.
std::optional<QString> name(const QString& typed, int maxLength, bool required);

// A time of day hh.mm: blanks at both ends dropped, then "9" gives "09.00", "14.3" "14.30",
// "16." "16.00"; hours 00-23 with minutes 00-59, or 24.00; "00.00" (and "0") give the empty
// text, as the programme empties a start time of zero. Empty stays empty.
std::optional<QString> timeOfDay(const QString& typed);

// An event category: blanks at both ends dropped, no control characters, cut to `maxLength`
// (0: no cut). The text becomes a listed category only when it is that category by the rule of
// event keys (TextCase::compareAsIndex: "RAGAZZI" is "Ragazzi", "Élite" is not "élite");
// otherwise it keeps the letters typed. Empty stays empty.
std::optional<QString> category(const QString& typed, const QStringList& listed, int maxLength);

// A whole number from `min` to `max`: blanks at both ends dropped, ASCII digits only (no sign, no
// decimal mark, no other script's digits).
std::optional<qint64> wholeNumber(const QString& typed, qint64 min, qint64 max);
// A year: four ASCII digits, 1000-9999.
std::optional<int> year(const QString& typed);
// A share in per cent: a whole number 0-100.
std::optional<int> share(const QString& typed);

// A note: blanks (and tabs) at both ends dropped, no control characters, cut to `maxLength`
// (0: no cut). Empty stays empty.
std::optional<QString> note(const QString& typed, int maxLength);

// Points: blanks at both ends dropped, a number with "," or "." as decimal mark, 0 or more,
// at most nine digits before the mark.
std::optional<double> points(const QString& typed);

// A gathering code: blanks at both ends dropped, no control characters, at most ten characters.
std::optional<QString> gatheringCode(const QString& typed);

// --- a box's kind ---------------------------------------------------------------------------

enum class Kind {
    Code,        // digitCode(length, padTo)
    Name,        // name(length, required)
    TimeOfDay,   // timeOfDay
    Category,    // category(listed(), length)
    Year,        // year
    WholeNumber, // wholeNumber(min, max)
    Points,      // points
    Note,        // note(length)
    Gathering,   // gatheringCode
    Search,      // a find box or list filter: no stored value, its window matches it its own way
};

struct BoxKind
{
    Kind kind = Kind::Name;
    QString caption;       // how the status panel names the box
    int length = 0;        // Code: most digits; Name, Category, Note: most characters (0: the box's own)
    int padTo = 0;         // Code: zeros on the left up to this width (0: none)
    bool required = false; // Name: blanks alone refused; Year, WholeNumber (true by default): empty refused
    qint64 min = 0;        // WholeNumber; Year when max is set
    qint64 max = 0;
    std::function<QStringList()> listed; // Category: the categories the list holds now
    // The window's own completion of what was typed, run before the routine ("12" made "2012").
    std::function<QString(const QString&)> complete;

    static BoxKind clubCode(const QString& caption);
    static BoxKind athleteCode(const QString& caption);
    static BoxKind legCode(const QString& caption);
    static BoxKind code(const QString& caption, int maxDigits, int padTo);
    static BoxKind name(const QString& caption, int maxLength, bool required);
    static BoxKind timeOfDay(const QString& caption);
    static BoxKind category(const QString& caption, int maxLength, std::function<QStringList()> listed);
    static BoxKind year(const QString& caption);
    // A year from `min` to `max` (a birth year no later than this year, say).
    static BoxKind year(const QString& caption, int min, int max);
    static BoxKind share(const QString& caption);
    static BoxKind wholeNumber(const QString& caption, qint64 min, qint64 max);
    static BoxKind points(const QString& caption);
    static BoxKind note(const QString& caption, int maxLength);
    static BoxKind gathering(const QString& caption);
    static BoxKind search();

    // The text to store for what was typed, by the routine of the kind; nothing when refused.
    std::optional<QString> storedForm(const QString& typed) const;
    // Whether a key or a paste may put this character in the box (what the box refuses at once).
    bool mayType(QChar c) const;
    // The kind's name, as the box's "valueKind" property shows it ("code", "name", ...).
    QString kindName() const;
};

// The status panel's text for a box whose text is not of its kind.
QString message(const QString& caption);

// --- the paste rule -------------------------------------------------------------------------

// The one rule of what a paste (or a drop) may bring into a box or a cell, applied to the text
// the box would hold: one line end at its very end (a single spreadsheet cell, "33.45\n") is
// dropped; false when a line end is still in it, or a tab inside it (a column or a row of cells),
// which refuses the paste whole.
bool wholePaste(QString& text);
// Whether the text holds more characters than a box of `limit` (0: no limit) takes.
bool pasteTooLong(const QString& text, int limit);
// Holds a box without a kind (a time box, a time cell's editor) to the paste rule: a paste it
// cannot hold whole (longer than its length, a line end or a tab inside) is refused whole with a
// beep, never cut to fit. The box's length is taken from it as it stands.
void holdPastesWhole(QLineEdit* box);

// --- the binding ----------------------------------------------------------------------------

// Gives a QLineEdit, or an editable QComboBox, its kind:
//  - typed keys the kind cannot hold are dropped with a beep (digits only for codes and years);
//  - a paste (or drop) that would bring in a character the kind cannot hold is refused whole,
//    with a beep; blanks pasted round a code are dropped;
//  - leaving the box runs the kind's check on a text the operator changed: the stored form is
//    written back, or the box is reported (red, the status panel names it) and keeps its text;
//  - the box carries the property "valueKind" with kindName(), so a walk can find every box's kind;
//  - an editable list of categories completes what is typed only with items of the same letters,
//    so "Élite" typed where "élite" is listed stays "Élite" (the check then decides).
// A window's own leaving rule (capitals, a lookup) runs after the kind's check, and not at all
// when the check refused the text.
void attach(QWidget* box, const BoxKind& kind);
// The kind given to a box, or nullptr.
const BoxKind* kindOf(const QWidget* box);

// How a window shows a refused box: red, the status panel naming it, a beep, and the focus moved
// to it when `moveFocus`. Without one, the box is painted red by its window's field colours and a
// beep sounds. The reporter lives as long as `window`.
using Reporter = std::function<void(QWidget* box, const QString& message, bool moveFocus)>;
void setReporter(QWidget* window, Reporter report);

// The kind's check on a box, as leaving it runs it: only a text the operator changed (typed or
// pasted since the window last set it) is judged; a stored value he did not touch is kept. True
// when the box holds its kind (the stored form written back); false when it was reported.
bool check(QWidget* box, bool moveFocus = false);

// Marks a box's text as judged by its leaving rule: until the operator changes it again, a save
// neither runs the rule again nor checks the text.
void markLeft(QWidget* box);

// The text a box shows (a line box's text, a list's current text), empty for other controls.
QString shownText(const QWidget* box);
// What a search box or list filter matches by: the text it shows, in the one form of a text, so
// "ROS" with an invisible character typed or pasted in finds "ROSSI". The box keeps showing what
// was typed; every window's search reads its box through this.
QString searchText(const QWidget* box);
// The property where a window's field colours keep the text a field held when it got the focus.
inline constexpr const char* kTextAtFocus = "orvexTextAtFocus";

// The one step every way into a save takes first (Page Up, Page Down, Enter on a save, "Salva"):
// the focused box of `window` is left as Tab would leave it (its kind's check, then the window's
// own leaving rule: completion, lookup) when the operator changed it since it got the focus, and
// then every shown, enabled box of `window` with a kind is checked. False, with the first refused box reported and
// focused, when the save must store nothing.
bool beforeSave(QWidget* window);

} // namespace ValueKinds
