/*
 * Checks the key filters of time and digit boxes at two levels. First, the decision functions
 * soloCifre and tastoTempo are fed single keys and compared field by field with a KeyVerdict. Then
 * TimeKeyFilter and DigitKeyFilter are installed on real QLineEdit boxes, driven by QTest key
 * clicks, while ScriptedDialogs counts the beeps. The typing helpers snapshot the text and the
 * running beep total after every key, so one EXPECT_EQ can check a whole sequence. Later tests
 * cover a second event filter on the same box, typing over a selection, and completeTimeBox
 * writing a completed time back into a box.
 */
#include "shell/KeyFilters.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// State of the box right after one key, as recorded by typeKeys and typeChars.
struct Step
{
    QString box;
    // Running total read from ScriptedDialogs, not the beeps of this key alone: a refused key
    // shows as a rise of one over the previous step, as in the 1, 2, 3 of the misplaced-keys test.
    int beeps;
};

// Types one key per character (or the named key) and records the box and the beeps after each.
std::vector<Step> typeKeys(QLineEdit& box, ScriptedDialogs& dialogs, const std::vector<Qt::Key>& keys)
{
    std::vector<Step> steps;
    for (Qt::Key k : keys) {
        QTest::keyClick(&box, k);
        // The snapshot is taken after keyClick returns, so it already includes any dot the time
        // filter added for that key.
        steps.push_back({box.text(), dialogs.beeps()});
    }
    return steps;
}

// Same as typeKeys but clicks one key per character of a NUL-terminated string; an empty string
// clicks nothing and gives an empty vector.
std::vector<Step> typeChars(QLineEdit& box, ScriptedDialogs& dialogs, const char* chars)
{
    std::vector<Step> steps;
    for (const char* c = chars; *c; ++c) {
        QTest::keyClick(&box, *c);
        steps.push_back({box.text(), dialogs.beeps()});
    }
    return steps;
}

// Drops the beep counts so a recorded sequence compares with a list of expected texts in one
// assertion.
std::vector<QString> texts(const std::vector<Step>& steps)
{
    std::vector<QString> out;
    for (const Step& s : steps)
        out.push_back(s.box);
    return out;
}

// Builds the expected texts from Latin-1 literals, matching the element type that texts returns.
std::vector<QString> list(std::initializer_list<const char*> items)
{
    std::vector<QString> out;
    for (const char* s : items)
        out.push_back(QString::fromLatin1(s));
    return out;
}

} // namespace

// The digit verdict takes no box text: only the ten digits and Backspace are kept, silently and
// without a dot, while every key of the second list, down to the raw values 22 and 0xE0, is
// refused with a beep.
TEST(KeyFilters, SoloCifreKeepsDigitsAndBackspaceOnly)
{
    for (int k : std::initializer_list<int>{'0', '5', '9', KeyBackspace}) {
        const KeyVerdict v = soloCifre(k);
        EXPECT_TRUE(v.keep) << k;
        EXPECT_FALSE(v.beep) << k;
        EXPECT_FALSE(v.appendDot) << k;
    }
    // appendDot is not checked for the refused keys.
    for (int k : std::initializer_list<int>{KeyEnter, '-', '.', ',', ':', 'a', 'Z', ' ', '/', 22, 0xE0}) {
        const KeyVerdict v = soloCifre(k);
        EXPECT_FALSE(v.keep) << k;
        EXPECT_TRUE(v.beep) << k;
    }
}

// The table fixes tastoTempo's rules. Backspace always passes. A dot passes only into a box that
// is not empty and does not end with a dot, and is otherwise dropped without a beep; other
// non-digits beep. A digit asks for a dot after it into boxes of one to six characters that do not
// end with a dot ("1", "12", "12.3", "123456") and into the single ".", but not into an empty box,
// after a trailing dot, or at seven characters or more.
TEST(KeyFilters, TastoTempoDecisions)
{
    const struct
    {
        int key;
        const char* box;
        bool keep;
        bool beep;
        bool appendDot;
    } cases[] = {
        {KeyBackspace, "", true, false, false},
        {KeyBackspace, "12.", true, false, false},
        {'.', "", false, false, false},
        {'.', "12.", false, false, false},
        {'.', "5", true, false, false},
        {'.', "12.34.56", true, false, false},
        {'a', "12", false, true, false},
        {':', "12", false, true, false},
        {KeyEnter, "12.34.56", false, true, false},
        {'-', "", false, true, false},
        {'1', "", true, false, false},
        {'1', "1", true, false, true},
        {'1', ".", true, false, true}, // one character: the dot follows whatever the box holds
        {'1', "1.", true, false, false},
        {'3', "12.", true, false, false},
        {'4', "12.3", true, false, true},
        {'5', "12.34.", true, false, false},
        {'6', "12.34.5", true, false, false}, // seven characters: no more dots
        {'7', "12.34.56", true, false, false},
        {'2', "12", true, false, true},
        {'2', "123456", true, false, true},
    };
    for (const auto& c : cases) {
        const KeyVerdict v = tastoTempo(c.key, QString::fromLatin1(c.box));
        EXPECT_EQ(v.keep, c.keep) << c.key << " into " << c.box;
        EXPECT_EQ(v.beep, c.beep) << c.key << " into " << c.box;
        EXPECT_EQ(v.appendDot, c.appendDot) << c.key << " into " << c.box;
    }
}

TEST(KeyFilters, TypingSixDigitsFillsATimeBoxWithItsDots)
{
    ScriptedDialogs dialogs;
    QLineEdit box;
    TimeKeyFilter::install(&box);
    // Trace by that rule: 2 into "1" asks for a dot, giving "12."; 3 after the dot does not; 4
    // into "12.3" gives "12.34."; 6 into the seven-character "12.34.5" gets none.
    const auto steps = typeChars(box, dialogs, "123456");
    EXPECT_EQ(texts(steps), list({"1", "12.", "12.3", "12.34.", "12.34.5", "12.34.56"}));
    EXPECT_EQ(dialogs.beeps(), 0);
}

TEST(KeyFilters, TypingADotAfterOneMinuteDigitKeepsItsPlace)
{
    ScriptedDialogs dialogs;
    QLineEdit box;
    TimeKeyFilter::install(&box);
    // The typed dot takes the place of the first automatic one, and later dots follow the text's
    // length and last character, not fixed positions: 0 into "5.3" gives "5.30.", and the last 0
    // into the six-character "5.30.0" still asks for a dot, ending at "5.30.00.".
    const auto steps = typeChars(box, dialogs, "5.3000");
    EXPECT_EQ(texts(steps), list({"5", "5.", "5.3", "5.30.", "5.30.0", "5.30.00."}));
    EXPECT_EQ(dialogs.beeps(), 0);
}

TEST(KeyFilters, TimeBoxDropsMisplacedDotsSilentlyAndOtherKeysWithABeep)
{
    ScriptedDialogs dialogs;
    QLineEdit box;
    TimeKeyFilter::install(&box);
    // Dots in the wrong place are dropped silently while the letter, colon and minus each add one
    // beep, so the running totals read 0, 0, 0, 0, 1, 2, 3.
    auto steps = typeChars(box, dialogs, ".1..a:-");
    EXPECT_EQ(steps[0].box, QString()); // dot into the empty box
    EXPECT_EQ(steps[0].beeps, 0);
    EXPECT_EQ(steps[1].box, QStringLiteral("1"));
    EXPECT_EQ(steps[2].box, QStringLiteral("1."));
    EXPECT_EQ(steps[3].box, QStringLiteral("1.")); // dot after a dot
    EXPECT_EQ(steps[3].beeps, 0);
    EXPECT_EQ(steps[4].box, QStringLiteral("1.")); // letter
    EXPECT_EQ(steps[4].beeps, 1);
    EXPECT_EQ(steps[5].beeps, 2); // ":"
    EXPECT_EQ(steps[6].beeps, 3); // "-"
    EXPECT_EQ(box.text(), QStringLiteral("1."));

    // Enter is a key like the others for the filter: refused with a beep.
    QTest::keyClick(&box, Qt::Key_Return);
    // Fourth refused key of the test, after the letter, colon and minus.
    EXPECT_EQ(dialogs.beeps(), 4);
    EXPECT_EQ(box.text(), QStringLiteral("1."));
}

TEST(KeyFilters, TimeBoxBackspaceAlwaysPassesAndLongTextsGetNoDots)
{
    ScriptedDialogs dialogs;
    QLineEdit box;
    TimeKeyFilter::install(&box);
    // The filter added two dots while typing, so four digits already give six characters.
    QTest::keyClicks(&box, "1234");
    ASSERT_EQ(box.text(), QStringLiteral("12.34."));
    // Each Backspace removes one character, dots included, and no dot is put back, so the box
    // steps down to "12.".
    auto steps = typeKeys(box, dialogs, {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace});
    EXPECT_EQ(texts(steps), list({"12.34", "12.3", "12."}));
    // Typing again after the deletions rebuilds the same dots, because the dot rule looks only at
    // the current text.
    QTest::keyClicks(&box, "3456");
    EXPECT_EQ(box.text(), QStringLiteral("12.34.56"));
    QTest::keyClicks(&box, "78"); // the filter sets no length limit
    // The 7 and 8 go in after eight characters, where no digit asks for a dot.
    EXPECT_EQ(box.text(), QStringLiteral("12.34.5678"));
    EXPECT_EQ(dialogs.beeps(), 0);
}

TEST(KeyFilters, TimeBoxLeavesCursorAndEditingKeysAlone)
{
    ScriptedDialogs dialogs;
    QLineEdit box;
    TimeKeyFilter::install(&box);
    QTest::keyClicks(&box, "12");
    // Left then Home puts the cursor before the 1 and Delete removes it, leaving "2."; none of
    // these keys is refused or beeps.
    typeKeys(box, dialogs, {Qt::Key_Left, Qt::Key_Home, Qt::Key_Delete, Qt::Key_End});
    EXPECT_EQ(box.text(), QStringLiteral("2."));
    EXPECT_EQ(dialogs.beeps(), 0);
}

// Unlike the time box, the digit box refuses the dot with a beep as well: in "12a-.3 4" the
// letter, minus, dot and space make four beeps while the text grows only by digits.
TEST(KeyFilters, DigitBoxTakesDigitsAndBackspaceOnly)
{
    ScriptedDialogs dialogs;
    QLineEdit box;
    DigitKeyFilter::install(&box);
    const auto steps = typeChars(box, dialogs, "12a-.3 4");
    EXPECT_EQ(texts(steps), list({"1", "12", "12", "12", "12", "123", "123", "1234"}));
    EXPECT_EQ(steps.back().beeps, 4);
    // Both Return and the keypad Enter are refused, taking the total from 4 to 6.
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Enter);
    EXPECT_EQ(dialogs.beeps(), 6);
    // Backspace passes and adds no beep.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), QStringLiteral("123"));
    EXPECT_EQ(dialogs.beeps(), 6);
}

// The desktop's editing keys pass to the box (a paste meets the box's kind, not the key filter);
// any other control letter is refused with a beep.
TEST(KeyFilters, DigitBoxTakesTheEditingKeysAndRefusesOtherControlLetters)
{
    ScriptedDialogs dialogs;
    QLineEdit box;
    DigitKeyFilter::install(&box);
    QTest::keyClicks(&box, "12");
    // Control letters outside the editing set are each refused with a beep and leave the text
    // alone.
    for (const Qt::Key k : {Qt::Key_B, Qt::Key_Q, Qt::Key_D})
        QTest::keyClick(&box, k, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    EXPECT_EQ(dialogs.beeps(), 3);
    // Select all then cut: the text goes to the clipboard that the two pastes below read.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QString());
    // Each paste inserts the cut "12" at the cursor, giving "1212" after two.
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("1212"));
    // Undo takes back only the second paste.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.text(), QStringLiteral("12"));
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, '3');
    EXPECT_EQ(box.text(), QStringLiteral("3")); // Ctrl+A selected the whole text
    // Still 3: none of the editing shortcuts beeped.
    EXPECT_EQ(dialogs.beeps(), 3);
}

namespace {

// Counts the key presses of each character that reach a box's later filters.
class KeyCounter : public QObject
{
public:
    // Keyed by the event's text, so a digit and a dot are counted apart; keys with no text all
    // fall under the empty string.
    std::map<QString, int> seen;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++seen[static_cast<QKeyEvent*>(e)->text()];
        // Returning false lets every key press go on to the time filter and the box.
        return false;
    }
};

} // namespace

// For "123456" the counter must see each digit exactly once, and the two dots the filter adds must
// also arrive as key presses through the box's filters.
TEST(KeyFilters, AnotherFilterOnTheTimeBoxSeesEachDigitOnce)
{
    ScriptedDialogs dialogs;
    QLineEdit box;
    TimeKeyFilter::install(&box);
    KeyCounter counter;
    box.installEventFilter(&counter); // runs before the time filter
    QTest::keyClicks(&box, "123456");
    EXPECT_EQ(box.text(), QStringLiteral("12.34.56"));
    for (const char* d : {"1", "2", "3", "4", "5", "6"})
        EXPECT_EQ(counter.seen[QString::fromLatin1(d)], 1) << d;
    EXPECT_EQ(counter.seen[QStringLiteral(".")], 2); // the typed-in dots are keys like the others
}

// A full box is corrected by selecting its text: what is typed then replaces the selection and
// the dots follow the text that results.
TEST(KeyFilters, TypingOverASelectedTimeReplacesIt)
{
    // One way of selecting part or all of a full box before typing over it.
    struct Case
    {
        const char* name;
        std::function<void(QLineEdit&)> select;
        const char* typed;
        QString expected;
    };
    // Traces: after Ctrl+A, 3 replaces the selection and 1 into "3" adds a dot, ending at
    // "31.50."; Shift+Home from the end selects everything; selecting two characters from position
    // 6 covers the hundredths "40", and 7 into the six-character "00.36." that remains gets no
    // dot.
    const Case cases[] = {
        {"Ctrl+A then Backspace",
         [](QLineEdit& b) {
             QTest::keyClick(&b, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(&b, Qt::Key_Backspace);
         },
         "3150", QStringLiteral("31.50.")},
        {"Ctrl+A", [](QLineEdit& b) { QTest::keyClick(&b, Qt::Key_A, Qt::ControlModifier); }, "3150",
         QStringLiteral("31.50.")},
        {"Shift+Home",
         [](QLineEdit& b) {
             b.end(false);
             QTest::keyClick(&b, Qt::Key_Home, Qt::ShiftModifier);
         },
         "123456", QStringLiteral("12.34.56")},
        {"the mouse, on the hundredths", [](QLineEdit& b) { b.setSelection(6, 2); }, "7", QStringLiteral("00.36.7")},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        QLineEdit box;
        // Eight is the length of a full time, so typing can only go in where the selection is
        // replaced.
        box.setMaxLength(8);
        TimeKeyFilter::install(&box);
        box.setText(QStringLiteral("00.36.40"));
        // The selection is made after install, so any selecting keys also pass through the time
        // filter, and none of them may beep.
        c.select(box);
        QTest::keyClicks(&box, c.typed);
        EXPECT_EQ(box.text(), c.expected) << c.name;
        EXPECT_EQ(dialogs.beeps(), 0) << c.name;
    }
}

// A time box left or saved: completed and written back, the empty box taking the window's
// no-time text; a text that is not a time stays as the operator typed or pasted it.
TEST(KeyFilters, CompleteTimeBoxWritesBackOnlyTimes)
{
    // Each case runs twice, with the no-time text "99.99.99" and with an empty text, to show that
    // only the empty box depends on that argument.
    const struct
    {
        const char* typed;
        const char* result; // box with "99.99.99" for empty; nullptr: refused, text kept
        const char* split;  // box with "" for empty
    } cases[] = {{"", "99.99.99", ""},
                 {"12.34.56", "12.34.56", "12.34.56"},
                 {"59.87.", "00.59.87", "00.59.87"},
                 {"1.2.3", "01.02.30", "01.02.30"},
                 {"5", "05.00.00", "05.00.00"},
                 {"12.345.", nullptr, nullptr}, // the 4 would be lost under a dot
                 {"003012", "00.30.12", "00.30.12"},
                 {" 1.23.45", "01.23.45", "01.23.45"},
                 {"75", nullptr, nullptr},
                 {"ab", nullptr, nullptr},
                 {"1.23.456", nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // expected is nullptr for a refused text; the call must then return false and leave the
        // box exactly as typed.
        for (const auto& [empty, expected] : {std::pair{QStringLiteral("99.99.99"), c.result}, {QString(), c.split}}) {
            QLineEdit box;
            box.setText(QString::fromUtf8(c.typed));
            EXPECT_EQ(completeTimeBox(&box, empty), expected != nullptr);
            EXPECT_EQ(box.text(), QString::fromUtf8(expected ? expected : c.typed));
        }
    }
    // The message is a fixed prefix followed by the given field name.
    EXPECT_EQ(timeBoxMessage(QStringLiteral("Tempo squal.")), QStringLiteral("Tempo non valido: Tempo squal."));
}
