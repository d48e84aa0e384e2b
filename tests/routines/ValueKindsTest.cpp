/*
 * Tests the ValueKinds routines that turn typed text into its stored form or refuse it, and the
 * binding that attaches a BoxKind to a line box or an editable list. Routine tests feed Case
 * tables through runTable, and asText turns numeric results into text so that a single comparison
 * serves every routine. Binding tests build a Form whose attached boxes are coloured by
 * FieldColours and report through a reporter set with setReporter. They drive the boxes by
 * clipboard paste, key clicks and focus moves: the kind filters what enters a box, leaving writes
 * the stored form or reports the box, and beforeSave does that leaving for the focused box.
 * ScriptedDialogs supplies the beep count that the refusals are checked against.
 */
#include "shell/ValueKinds.h"
#include "shell/FieldColours.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace ValueKinds;

namespace {

// One routine over a table: each input gives the stored text, or nothing (refused).
struct Case
{
    const char* what;
    QString typed;
    // nullopt means the routine must refuse the input; any other value is the exact text it must
    // store.
    std::optional<QString> stored;
};

// Shorthand that lets a refusal read as a single word in the tables.
const std::nullopt_t no = std::nullopt;

// Lets cases with non-ASCII characters be written as u"..." escapes.
QString u(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// EXPECT rather than ASSERT, so every case runs and each failure names the routine, the case label
// and the typed text.
void runTable(const char* routine, const std::function<std::optional<QString>(const QString&)>& f,
              const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(f(c.typed), c.stored) << routine << ": " << c.what << " \"" << c.typed.toStdString() << "\"";
}

template <class T> std::optional<QString> asText(const std::optional<T>& v)
{
    if (!v)
        return std::nullopt;
    return QString::number(*v);
}

} // namespace

TEST(ValueKinds, CodesAreDigitsOnlyWithBlanksDroppedAndPaddedAsTheirBoxPads)
{
    // Input that every code kind must refuse: anything other than plain ASCII digits, including a
    // blank between digits.
    const std::vector<Case> junk = {
        {"letters", "ab", no},
        {"letters and semicolon", "A;B", no},
        {"a time", "12:30", no},
        {"full-width digits", u(u"\uFF11\uFF12"), no},
        {"arabic-indic digits", u(u"\u0663"), no},
        {"control character", QStringLiteral("12") + QChar(1), no},
        {"sign", "-5", no},
        {"blank inside", "1 2", no},
        {"decimal", "1,5", no},
    };
    // Each code kind starts from the shared junk and then appends the cases for its own padding
    // and length.
    std::vector<Case> club = junk;
    // Club codes are padded to six digits, so even an empty box is stored as six zeros, and a
    // seventh digit is refused.
    club.insert(club.end(), {{"empty pads", "", "000000"},
                             {"digits pad", "12", "000012"},
                             {"blanks round", " 12 ", "000012"},
                             {"tab round", "\t12\t", "000012"},
                             {"six", "123456", "123456"},
                             {"seven", "1234567", no}});
    runTable("clubCode", clubCode, club);
    std::vector<Case> athlete = junk;
    // Athlete codes pad to seven: 12 becomes 0000012, and an eighth digit is refused.
    athlete.insert(athlete.end(), {{"digits pad", "12", "0000012"},
                                   {"blanks round", " 000012 ", "0000012"},
                                   {"seven", "1234567", "1234567"},
                                   {"eight", "12345678", no}});
    runTable("athleteCode", athleteCode, athlete);
    std::vector<Case> leg = junk;
    // Leg codes are never padded and empty stays empty; up to seven digits are accepted, and a
    // 300-digit run is refused as well.
    leg.insert(leg.end(), {{"empty stays", "", ""},
                           {"blanks alone", "   ", ""},
                           {"not padded", " 12 ", "12"},
                           {"seven", "0000005", "0000005"},
                           {"eight", "00000005", no},
                           {"300 digits", QString(300, u'1'), no}});
    runTable("legCode", legCode, leg);
}

TEST(ValueKinds, NamesDropBlanksRefuseControlCharactersAndBlanksAloneWhereRequired)
{
    // Required and optional names share one table and differ only on empty or blank-only text,
    // which is checked separately below.
    const auto required = [](const QString& t) { return name(t, 30, true); };
    const auto optional = [](const QString& t) { return name(t, 30, false); };
    // Blanks, tabs and line ends are dropped only at the two ends; an inner tab or other control
    // character refuses the whole name. In the last case, 29 letters plus a blank and B make 31
    // units; a cut to 30 ends on the blank, which is then dropped, leaving 29 letters.
    const std::vector<Case> cases = {
        {"plain", "ROSSI", "ROSSI"},
        {"blanks round", "  ROSSI  ", "ROSSI"},
        {"tab round", "\tROSSI", "ROSSI"},
        {"inner blanks kept", "DE  ROSSI", "DE  ROSSI"},
        {"U+0001", QStringLiteral("ROSSI") + QChar(1), no},
        {"U+0000", QStringLiteral("RO") + QChar(0) + QStringLiteral("SSI"), no},
        {"U+007F", QStringLiteral("ROSSI") + QChar(0x7F), no},
        {"U+0085 inside", QStringLiteral("RO") + QChar(0x85) + QStringLiteral("SSI"), no},
        {"line end round", "ROSSI\r\n", "ROSSI"},
        {"inner tab", "RO\tSSI", no},
        {"accented", u(u"CANT\u00D9"), u(u"CANT\u00D9")},
        {"cut to the length", QString(40, u'A'), QString(30, u'A')},
        {"cut leaves no blank at the end", QString(29, u'A') + QStringLiteral(" B"), QString(29, u'A')},
    };
    runTable("name required", required, cases);
    runTable("name optional", optional, cases);
    runTable("name required", required, {{"empty", "", no}, {"blanks alone", "   ", no}});
    runTable("name optional", optional, {{"empty", "", ""}, {"blanks alone", "   ", ""}});
    // A length of 0 means no cut, so 300 letters are kept.
    runTable("name uncut", [](const QString& t) { return name(t, 0, false); },
             {{"long", QString(300, u'A'), QString(300, u'A')}});
}

TEST(ValueKinds, ATimeOfDayIsExactlyHoursAndMinutesAfterTheCompletion)
{
    // Hours alone gain .00, a single minute digit counts as tens (14.3 becomes 14.30), and a
    // one-digit hour gains a leading zero. Zero times store as empty, 24.00 is the one time with
    // hour 24 that passes, and four digits with no dot are refused.
    runTable("timeOfDay", timeOfDay,
             {
                 {"empty", "", ""},
                 {"blanks", "   ", ""},
                 {"one digit", "9", "09.00"},
                 {"two digits", "14", "14.00"},
                 {"one minute digit is the tens", "14.3", "14.30"},
                 {"whole", "14.30", "14.30"},
                 {"one hour digit", "9.30", "09.30"},
                 {"dot at the end", "16.", "16.00"},
                 {"blanks round", " 9.30 ", "09.30"},
                 {"blanks round hours", " 12 ", "12.00"},
                 {"midnight empties", "0", ""},
                 {"zero time empties", "00.00", ""},
                 {"24.00 passes", "24.00", "24.00"},
                 {"24.59", "24.59", no},
                 {"25", "25", no},
                 {"minutes 60", "12.60", no},
                 {"letters", "12.ab", no},
                 {"sign", "-1.30", no},
                 {"colon", "12:30", no},
                 {"slash", "12/3", no},
                 {"digits alone past two", "1430", no},
                 {"dot first", ".30", no},
                 {"two dots", "12.3.4", no},
                 {"three minute digits", "12.300", no},
                 {"full-width", u(u"\uFF11\uFF12"), no},
             });
}

TEST(ValueKinds, ACategoryIsTheListedOneOnlyWhenItIsThatKey)
{
    // The listed keys use a lower-case accented first letter, which is what lets the table show
    // that ASCII capitals fold to the listed key while É does not fold to é.
    const QStringList listed = {QStringLiteral("Ragazzi"), u(u"\u00E9lite"), QStringLiteral("Esordienti A")};
    // A match gives back the listed spelling, and any other text is kept as a new key cut to
    // twelve units: Ragazzi e Juniores becomes Ragazzi e Ju.
    runTable("category", [&](const QString& t) { return category(t, listed, 12); },
             {
                 {"listed", "Ragazzi", "Ragazzi"},
                 {"blank after", "Ragazzi ", "Ragazzi"},
                 {"blank before", " Ragazzi", "Ragazzi"},
                 {"capitals are the listed key", "RAGAZZI", "Ragazzi"},
                 {"accented capital is another key", u(u"\u00C9lite"), u(u"\u00C9lite")},
                 {"accented listed", u(u"\u00E9LITE"), u(u"\u00E9lite")},
                 {"new keeps its letters", "Master 25", "Master 25"},
                 {"cut to twelve", "Ragazzi e Juniores", "Ragazzi e Ju"},
                 {"empty", "", ""},
                 {"control", QStringLiteral("Rag") + QChar(1), no},
             });
}

TEST(ValueKinds, WholeNumbersYearsAndSharesAreAsciiDigitsInTheirRange)
{
    // Years are exactly four ASCII digits without a leading zero; empty and blank-only text are
    // refused.
    runTable("year", [](const QString& t) { return asText(year(t)); },
             {
                 {"year", "2012", "2012"},
                 {"blanks round", " 2012 ", "2012"},
                 {"two digits", "12", no},
                 {"zero", "0000", no},
                 {"leading zero", "0999", no},
                 {"five digits", "20120", no},
                 {"decimal", "1,5", no},
                 {"sign", "-5", no},
                 {"letters", "ab", no},
                 {"full-width", u(u"\uFF12\uFF10\uFF11\uFF12"), no},
                 {"blanks", "   ", no},
                 {"empty", "", no},
             });
    // Shares run from 0 to 100 inclusive and are whole numbers only.
    runTable("share", [](const QString& t) { return asText(share(t)); },
             {
                 {"zero", "0", "0"},
                 {"hundred", "100", "100"},
                 {"fifty", " 50 ", "50"},
                 {"150", "150", no},
                 {"-50", "-50", no},
                 {"decimal", "5.5", no},
                 {"empty", "", no},
             });
    // wholeNumber takes inclusive bounds, here 0 to 8, and accepts only ASCII digits, so signs,
    // exponents, other digit scripts and 40 nines are all refused.
    runTable("lane", [](const QString& t) { return asText(wholeNumber(t, 0, 8)); },
             {
                 {"zero", "0", "0"},
                 {"last lane", "8", "8"},
                 {"past the lanes", "9", no},
                 {"letter after", "1a", no},
                 {"full-width", u(u"\uFF11"), no},
                 {"arabic-indic", u(u"\u0663"), no},
                 {"decimal", "1,5", no},
                 {"sign", "-3", no},
                 {"plus", "+3", no},
                 {"exponent", "1e+300", no},
                 {"blank", " ", no},
                 {"huge", QString(40, u'9'), no},
             });
    // With the bounds set to 1 and 40, both ends pass and 0 and 41 do not.
    runTable("team", [](const QString& t) { return asText(wholeNumber(t, 1, 40)); },
             {{"first", "1", "1"}, {"last", "40", "40"}, {"none", "0", no}, {"41", "41", no}, {"list", "1;2", no}});
}

TEST(ValueKinds, NotesPointsAndGatheringCodes)
{
    // Notes drop leading blanks and tabs but refuse control characters.
    runTable("note", [](const QString& t) { return note(t, 50); },
             {
                 {"disqualification", "Squal. V", "Squal. V"},
                 {"leading blank", " Squal. V", "Squal. V"},
                 {"leading tab", "\tSqual. V", "Squal. V"},
                 {"empty", "", ""},
                 {"control", QStringLiteral("Squal.") + QChar(1), no},
             });
    // Comma and dot both work as the decimal mark, and a mark with no digit before it reads as
    // 0.5. Signs, exponents, inf, nan, a second mark and 300 digits are refused.
    runTable("points", [](const QString& t) { return asText(points(t)); },
             {
                 {"whole", "12", "12"},
                 {"comma", "1,5", "1.5"},
                 {"dot", "1.5", "1.5"},
                 {"blanks", " 2 ", "2"},
                 {"zero", "0", "0"},
                 {"mark first", ",5", "0.5"},
                 {"negative", "-5", no},
                 {"exponent", "1e3", no},
                 {"inf", "inf", no},
                 {"nan", "nan", no},
                 {"two marks", "1,5.2", no},
                 {"empty", "", no},
                 {"mark alone", ",", no},
                 {"huge", QString(300, u'1'), no},
             });
    // Ten characters fit, and an eleventh refuses the whole code.
    runTable("gatheringCode", gatheringCode,
             {
                 {"ten", "ABCDEFGHIJ", "ABCDEFGHIJ"},
                 {"eleven", "ABCDEFGHIJK", no},
                 {"blanks round", "  AB  ", "AB"},
                 {"empty", "", ""},
                 {"control", QStringLiteral("A") + QChar(1), no},
             });
}

// ------------------------------------------------------------------------------ the binding

namespace {

// The text goes through the clipboard and Shift+Insert, the line box's paste key, so it reaches
// the box the way an operator's paste does.
void paste(QWidget* box, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
}

// A window whose code, surname and club boxes are attached, coloured and reported, and whose other
// box is left plain so that focus moves have somewhere to go.
struct Form
{
    QWidget window;
    QLineEdit* code = new QLineEdit(&window);
    QLineEdit* surname = new QLineEdit(&window);
    QComboBox* club = new QComboBox(&window);
    QLineEdit* other = new QLineEdit(&window);
    FieldColours colours{&window};
    // Each report as object name, colon and message, in the order the reporter received them.
    QStringList reported;
    QStringList left; // the window's own leaving rule ran for these boxes

    Form()
    {
        auto* l = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(surname), static_cast<QWidget*>(club),
                           static_cast<QWidget*>(other)})
            l->addWidget(w);
        // The object names are what show up in reported and left.
        code->setObjectName(QStringLiteral("code"));
        surname->setObjectName(QStringLiteral("surname"));
        club->setObjectName(QStringLiteral("club"));
        club->setEditable(true);
        // The club list is editable and starts with two padded codes.
        club->addItems({QStringLiteral("000001"), QStringLiteral("000002")});
        surname->setMaxLength(30);
        attach(code, BoxKind::clubCode(QStringLiteral("Codice")));
        attach(surname, BoxKind::name(QStringLiteral("Cognome"), 30, true));
        attach(club, BoxKind::clubCode(QStringLiteral("Società")));
        for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(surname), static_cast<QWidget*>(club)})
            colours.add(w);
        // Stands in for the window's own leaving rule, so the tests can see when a refusal skips
        // it.
        colours.onLeave = [this](QWidget* w) { left << w->objectName(); };
        // The reporter paints the box red and moves focus back when asked; beforeSave leaving the
        // focus on a refused box depends on this.
        setReporter(&window, [this](QWidget* box, const QString& message, bool moveFocus) {
            reported << box->objectName() + QStringLiteral(": ") + message;
            colours.paintRed(box);
            if (moveFocus)
                box->setFocus();
        });
        // Leaving is detected through focus, so the window has to be active.
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

TEST(ValueKindsBinding, APasteThatBringsWhatTheKindCannotHoldIsRefusedWithABeep)
{
    ScriptedDialogs dialogs;
    Form f;
    f.code->setFocus();
    // Every item here is refused whole, each with exactly one beep, and the code box stays empty.
    for (const QString& junk : {QStringLiteral("ab"), QStringLiteral("A;B"), QStringLiteral("12:30"),
                                u(u"\uFF11\uFF12"), QStringLiteral("1") + QChar(1)}) {
        const int beeps = dialogs.beeps();
        paste(f.code, junk);
        EXPECT_EQ(f.code->text(), QString()) << junk.toStdString();
        EXPECT_EQ(dialogs.beeps(), beeps + 1) << junk.toStdString();
    }
    // Blanks pasted round digits are taken; leaving drops them.
    paste(f.code, QStringLiteral(" 12 "));
    EXPECT_EQ(f.code->text(), QStringLiteral(" 12 "));
    // Typed letters never reach the box either.
    QTest::keyClicks(f.code, QStringLiteral("a"));
    EXPECT_EQ(f.code->text(), QStringLiteral(" 12 "));

    f.surname->setFocus();
    // Moving the focus to the surname leaves the code box, which is then padded to six digits.
    EXPECT_EQ(f.code->text(), QStringLiteral("000012"));
    paste(f.surname, QStringLiteral("ROSSI") + QChar(1));
    EXPECT_EQ(f.surname->text(), QString());
    paste(f.surname, QStringLiteral("ROSSI"));
    EXPECT_EQ(f.surname->text(), QStringLiteral("ROSSI"));

    // The editable list's box: a paste goes through its own line box.
    f.club->setFocus();
    // Cleared so that each paste starts from an empty line box.
    f.club->setEditText(QString());
    paste(f.club, QStringLiteral("ab"));
    EXPECT_EQ(f.club->currentText(), QString());
    paste(f.club, QStringLiteral("7"));
    // Still 7, not padded, because the list has not been left yet.
    EXPECT_EQ(f.club->currentText(), QStringLiteral("7"));
}

TEST(ValueKindsBinding, LeavingWritesTheStoredFormOrReportsTheBoxAndSkipsTheWindowsRule)
{
    ScriptedDialogs dialogs;
    Form f;
    f.code->setFocus();
    // Typed 12 is stored as 000012 on leaving, and only then does the window's rule run for the
    // code box.
    QTest::keyClicks(f.code, QStringLiteral("12"));
    f.surname->setFocus();
    EXPECT_EQ(f.code->text(), QStringLiteral("000012"));
    EXPECT_EQ(f.left, QStringList{QStringLiteral("code")});

    // Blanks only, in a required name: on leaving, the text stays as it is, the box turns red and
    // is reported, and left does not change.
    paste(f.surname, QStringLiteral("   "));
    f.other->setFocus();
    EXPECT_EQ(f.surname->text(), QStringLiteral("   "));
    EXPECT_TRUE(f.colours.isRed(f.surname));
    EXPECT_EQ(f.reported, QStringList{QStringLiteral("surname: Valore non valido: Cognome")});
    EXPECT_EQ(f.left, QStringList{QStringLiteral("code")}); // the window's rule did not run

    // A value the window put in the box is as stored: never judged.
    f.reported.clear();
    // Text the window set with setText is not judged when the box is left, so nothing is reported.
    f.surname->setText(QStringLiteral("   "));
    f.surname->setFocus();
    f.other->setFocus();
    EXPECT_TRUE(f.reported.isEmpty());
}

TEST(ValueKindsBinding, BeforeSaveLeavesTheFocusedBoxAndRefusesWhileABoxIsNotOfItsKind)
{
    ScriptedDialogs dialogs;
    Form f;
    f.club->setFocus();
    f.club->setEditText(QString());
    QTest::keyClicks(f.club, QStringLiteral("2"));
    // Cleared so that only the leaving done by beforeSave is seen.
    f.left.clear();
    // A save by key: the focus never left the box, yet its kind and its leaving rule ran.
    EXPECT_TRUE(beforeSave(&f.window));
    EXPECT_EQ(f.club->currentText(), QStringLiteral("000002"));
    EXPECT_EQ(f.left, QStringList{QStringLiteral("club")});

    f.surname->setFocus();
    paste(f.surname, QStringLiteral("  "));
    f.code->setFocus();
    // Cleared so that only the report made by beforeSave is counted.
    f.reported.clear();
    EXPECT_FALSE(beforeSave(&f.window));
    EXPECT_EQ(f.reported, QStringList{QStringLiteral("surname: Valore non valido: Cognome")});
    // Through the reporter, the focus ends on the refused box.
    EXPECT_EQ(QApplication::focusWidget(), f.surname);

    // Corrected, the save goes on.
    f.surname->selectAll();
    QTest::keyClicks(f.surname, QStringLiteral(" VERDI "));
    EXPECT_TRUE(beforeSave(&f.window));
    EXPECT_EQ(f.surname->text(), QStringLiteral("VERDI"));
}

TEST(ValueKindsBinding, EveryBoundBoxCarriesItsKindForTheWalks)
{
    Form f;
    // Both code kinds carry the kind name code, and the club code's padTo is 6.
    EXPECT_EQ(f.code->property("valueKind").toString(), QStringLiteral("code"));
    EXPECT_EQ(f.surname->property("valueKind").toString(), QStringLiteral("name"));
    EXPECT_EQ(f.club->property("valueKind").toString(), QStringLiteral("code"));
    // An unattached box has no valueKind property, and kindOf returns null for it.
    EXPECT_FALSE(f.other->property("valueKind").isValid());
    ASSERT_NE(kindOf(f.code), nullptr);
    EXPECT_EQ(kindOf(f.code)->padTo, 6);
    EXPECT_EQ(kindOf(f.other), nullptr);
}

TEST(ValueKinds, ABoxKindStoresTheFormItsRoutineGives)
{
    BoxKind day = BoxKind::wholeNumber(QStringLiteral("Giorno"), 1, 31);
    // Turning required off lets an empty day pass.
    day.required = false;
    // A box stores its trimmed text rather than the routine's number, so 05 stays 05 and the
    // points box keeps 1,5 with its comma.
    runTable("day box", [&](const QString& t) { return day.storedForm(t); },
             {{"kept as typed", "05", "05"},
              {"blanks", " 5 ", "5"},
              {"empty allowed", "", ""},
              {"zero", "0", no},
              {"32", "32", no}});
    const BoxKind year = BoxKind::year(QStringLiteral("Anno"));
    runTable("year box", [&](const QString& t) { return year.storedForm(t); },
             {{"year", " 2012", "2012"}, {"empty", "", no}, {"short", "12", no}});
    runTable("club code box", [](const QString& t) { return BoxKind::clubCode(QStringLiteral("C")).storedForm(t); },
             {{"pads", " 7 ", "000007"}, {"letters", "ab", no}});
    runTable("leg box", [](const QString& t) { return BoxKind::legCode(QStringLiteral("C")).storedForm(t); },
             {{"not padded", " 7 ", "7"}, {"empty", "", ""}});
    runTable("name box", [](const QString& t) { return BoxKind::name(QStringLiteral("C"), 5, true).storedForm(t); },
             {{"cut", " ABCDEFG", "ABCDE"}, {"blanks", "  ", no}});
    runTable("start time box", [](const QString& t) { return BoxKind::timeOfDay(QStringLiteral("C")).storedForm(t); },
             {{"completed", "9", "09.00"}, {"junk", "12.ab", no}});
    // The category list is given as a function, so it is read whenever a form is needed.
    const BoxKind cat =
        BoxKind::category(QStringLiteral("C"), 12, [] { return QStringList{QStringLiteral("Ragazzi")}; });
    runTable("category box", [&](const QString& t) { return cat.storedForm(t); }, {{"listed", "ragazzi ", "Ragazzi"}});
    runTable("points box", [](const QString& t) { return BoxKind::points(QStringLiteral("C")).storedForm(t); },
             {{"comma kept", " 1,5 ", "1,5"}, {"negative", "-1", no}});
    // A search box stores its text unchanged, blanks included.
    runTable("search box", [](const QString& t) { return BoxKind::search().storedForm(t); },
             {{"anything", " ab ", " ab "}});
}

TEST(ValueKinds, AWindowsCompletionRunsBeforeTheRoutine)
{
    BoxKind year = BoxKind::year(QStringLiteral("Anno"));
    // The completion turns two digits into 20 plus those digits before the year routine sees them;
    // 1 is not completed, so it is refused as a short year.
    year.complete = [](const QString& t) { return t.size() == 2 ? QStringLiteral("20") + t : t; };
    runTable("completed year", [&](const QString& t) { return year.storedForm(t); },
             {{"two digits", "12", "2012"}, {"four", "1999", "1999"}, {"one", "1", no}});
}

TEST(ValueKindsBinding, WhatTheWindowPutsInABoxIsShownAsItIsWithoutABeep)
{
    ScriptedDialogs dialogs;
    Form f;
    // Text set by the window is shown as it is, even with a control character, and no beep
    // follows.
    f.surname->setText(QStringLiteral("ROSSI") + QChar(1));
    f.code->setText(QStringLiteral(" 5"));
    EXPECT_EQ(f.surname->text(), QStringLiteral("ROSSI") + QChar(1));
    EXPECT_EQ(f.code->text(), QStringLiteral(" 5"));
    EXPECT_EQ(dialogs.beeps(), 0);
    // The operator can still correct it key by key.
    f.surname->setFocus();
    // end(false) puts the cursor at the end without selecting, so Backspace removes only the
    // control character, also without a beep.
    f.surname->end(false);
    QTest::keyClick(f.surname, Qt::Key_Backspace);
    EXPECT_EQ(f.surname->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(dialogs.beeps(), 0);
}

TEST(ValueKindsBinding, ADigitBoxTakesBlanksPastedRoundItsDigitsAndRefusesADigitTooMany)
{
    ScriptedDialogs dialogs;
    Form f;
    f.code->setMaxLength(6);
    // Attached again after setMaxLength(6), with the focus on the code box.
    attach(f.code, BoxKind::clubCode(QStringLiteral("Codice")));
    f.code->setFocus();
    // Ten characters go past the limit of 6 but are kept whole; leaving drops the blanks, which
    // leaves six digits.
    paste(f.code, QStringLiteral("  000012  "));
    EXPECT_EQ(f.code->text(), QStringLiteral("  000012  ")) << "a paste is never cut short";
    f.surname->setFocus();
    EXPECT_EQ(f.code->text(), QStringLiteral("000012"));
    f.code->setFocus();
    f.code->end(false);
    const int beeps = dialogs.beeps();
    // With six digits already there, a typed seventh is refused with one beep.
    QTest::keyClicks(f.code, QStringLiteral("3"));
    EXPECT_EQ(f.code->text(), QStringLiteral("000012"));
    EXPECT_EQ(dialogs.beeps(), beeps + 1);
    // A seven-digit paste is refused whole, leaving the earlier text in place.
    paste(f.code, QStringLiteral("1234567"));
    EXPECT_EQ(f.code->text(), QStringLiteral("000012"));
}

TEST(ValueKindsBinding, TabsAndLineEndsPastedRoundANameAreTakenAndDroppedOnLeaving)
{
    ScriptedDialogs dialogs;
    Form f;
    f.surname->setFocus();
    // Paste judges only what the kind can hold, so the tab and line end around the name are taken
    // and then dropped on leaving, with no beep.
    paste(f.surname, QStringLiteral("\tROSSI\r\n"));
    EXPECT_TRUE(f.surname->text().contains(QStringLiteral("ROSSI"))) << "the paste was refused";
    f.other->setFocus();
    EXPECT_EQ(f.surname->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(dialogs.beeps(), 0);
}

TEST(ValueKinds, AYearBoxWithARangeRefusesYearsOutsideIt)
{
    // Both bounds are inclusive: 1900 and 2026 pass, 1899 and 2027 do not.
    const BoxKind born = BoxKind::year(QStringLiteral("Anno"), 1900, 2026);
    runTable("birth year box", [&](const QString& t) { return born.storedForm(t); },
             {{"in range", "2012", "2012"},
              {"first", "1900", "1900"},
              {"last", "2026", "2026"},
              {"after", "2027", no},
              {"far after", "7777", no},
              {"before", "1899", no},
              {"two digits", "12", no},
              {"empty", "", no}});
}

TEST(ValueKindsBinding, AListOfCategoriesCompletesOnlyWithTheSameLetters)
{
    ScriptedDialogs dialogs;
    QWidget window;
    auto* list = new QComboBox(&window);
    auto* other = new QLineEdit(&window);
    auto* l = new QVBoxLayout(&window);
    l->addWidget(list);
    l->addWidget(other);
    list->setEditable(true);
    // NoInsert keeps typed text from being added to the list as a new item.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems({QString(), u(u"\u00E9lite"), QStringLiteral("Ragazzi")});
    // The kind reads the list's current items each time, including the empty first item.
    attach(list, BoxKind::category(QStringLiteral("Categoria"), 12, [list] {
               QStringList items;
               for (int i = 0; i < list->count(); ++i)
                   items << list->itemText(i);
               return items;
           }));
    window.show();
    QApplication::setActiveWindow(&window);
    list->setFocus();
    list->setEditText(QString());
    // Typing É must not be completed into the listed élite, since the two are different keys.
    QTest::keyClicks(list, u(u"\u00C9lite"));
    EXPECT_EQ(list->currentText(), u(u"\u00C9lite")) << "the completion turned it into another category";
    other->setFocus();
    EXPECT_EQ(list->currentText(), u(u"\u00C9lite"));
    list->setFocus();
    list->setEditText(QString());
    // Capitals and a trailing blank match the listed Ragazzi once the list is left.
    QTest::keyClicks(list, QStringLiteral("RAGAZZI "));
    other->setFocus();
    EXPECT_EQ(list->currentText(), QStringLiteral("Ragazzi"));
}

TEST(ValueKindsBinding, AStoredTextTheWindowShowsIsKeptWithoutABeep)
{
    ScriptedDialogs dialogs;
    Form f;
    f.other->setFocus();
    const int beeps = dialogs.beeps();
    // Text the window sets while the focus is elsewhere is kept as it is, and the beep count does
    // not change.
    f.code->setText(QStringLiteral("12:30"));
    f.surname->setText(QStringLiteral("ROSSI") + QChar(1));
    EXPECT_EQ(f.code->text(), QStringLiteral("12:30"));
    EXPECT_EQ(f.surname->text(), QStringLiteral("ROSSI") + QChar(1));
    EXPECT_EQ(dialogs.beeps(), beeps);
}

TEST(ValueKindsBinding, APasteWithBlanksRoundItIsStillTheOperatorsAndIsJudgedOnLeaving)
{
    ScriptedDialogs dialogs;
    Form f;
    f.code->setFocus();
    // The pasted blanks stay until leaving, which pads the code and runs the window's rule for it.
    paste(f.code, QStringLiteral(" 12 "));
    f.surname->setFocus();
    EXPECT_EQ(f.code->text(), QStringLiteral("000012"));
    EXPECT_EQ(f.left, QStringList{QStringLiteral("code")});
}
