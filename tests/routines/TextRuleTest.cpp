// The one text rule in the kinds that hold text and in their boxes: what the operator brings in by
// any route is stored in the form it shows, two texts that differ by invisible characters are one,
// half a character is refused, and a paste longer than the box is refused whole, never cut.

#include "shell/ValueKinds.h"

#include "platform/PlainText.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogs.h"
#include "support/TextRoutes.h"
#include "support/UnicodeJunk.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ValueKinds;

TEST(TextRule, EveryKindThatHoldsTextStoresTheFormItShows)
{
    // Élite is listed as one precomposed unit, so a typed E followed by a combining accent has to
    // be composed by the rule before it can match the listed key.
    const QStringList listed{QStringLiteral("Ragazzi"), QString::fromUtf16(u"\u00C9lite")};
    const std::vector<std::pair<const char*, std::function<std::optional<QString>(const QString&)>>> kinds{
        {"name", [](const QString& t) { return name(t, 30, false); }},
        {"note", [](const QString& t) { return note(t, 30); }},
        {"category", [&listed](const QString& t) { return category(t, listed, 12); }},
        {"gathering code", [](const QString& t) { return gatheringCode(t); }},
    };
    // Every kind runs over every junk sample, so a sample added to unicodeJunk() is checked
    // against all four kinds.
    for (const auto& [kind, routine] : kinds)
        for (const UnicodeJunk& j : unicodeJunk()) {
            // The same body runs for each pair, so the trace is the only way to tell which kind
            // and which sample failed.
            SCOPED_TRACE(std::string(kind) + ": " + j.what);
            const std::optional<QString> stored = routine(j.text);
            // A null form, not an empty one, marks a sample that must be refused; an empty form
            // would mean the text is accepted and stored as empty.
            if (j.form.isNull()) {
                EXPECT_FALSE(stored.has_value()) << "half a character taken";
                continue;
            }
            // ASSERT ends the test on an unexpected refusal, so *stored is never read from an
            // empty optional.
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(*stored, j.form);
        }
}

// Each typed text carries one invisible character (zero-width space, soft hyphen, zero-width
// joiner, left-to-right mark), and each must match the listed key once that character is removed.
TEST(TextRule, ACategoryWithAnInvisibleCharacterIsTheListedOne)
{
    const QStringList listed{QStringLiteral("Ragazzi"), QString::fromUtf16(u"\u00C9lite")};
    for (const QString& typed : {QString::fromUtf16(u"Ragazzi\u200B"), QString::fromUtf16(u"Raga\u00ADzzi"),
                                 QString::fromUtf16(u"Ragaz\u200Dzi"), QString::fromUtf16(u"Ragazzi\u200E")})
        EXPECT_EQ(category(typed, listed, 12), QStringLiteral("Ragazzi")) << typed.toStdString();
    EXPECT_EQ(category(QString::fromUtf16(u"E\u0301lite"), listed, 12), QString::fromUtf16(u"\u00C9lite"));
}

// For a worked case of the second check: ten G1 letters and nine zero-width spaces make 11 units,
// which is one past a gathering code's limit; with the invisible characters dropped first, only G1
// is left to measure.
TEST(TextRule, ACutAtAKindsLengthNeverSplitsACharacter)
{
    // 29 letters and an emoji: 31 units, cut at 30 before the emoji, not inside it.
    const QString typed = QString(29, u'A') + QString::fromUtf16(u"\U0001F600");
    // A 30-unit cut would keep the emoji's first surrogate alone, so that surrogate has to go as
    // well, which leaves 29 units.
    const std::optional<QString> stored = name(typed, 30, false);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, QString(29, u'A'));
    // The cut comes after the rule: invisible characters take no room.
    EXPECT_EQ(gatheringCode(QString::fromUtf16(u"G\u200B\u200B\u200B\u200B\u200B\u200B\u200B\u200B\u200B1")),
              QStringLiteral("G1"));
}

namespace {

// A window with three boxes attached to kinds and one plain box, other, whose only role is to take
// the focus so that the others are left.
struct Boxes
{
    // The window must be declared first, because the default initialisers below pass &window as
    // parent and members are built in declaration order.
    QWidget window;
    QLineEdit* surname = new QLineEdit(&window);
    QLineEdit* start = new QLineEdit(&window);
    QComboBox* note = new QComboBox(&window);
    QLineEdit* other = new QLineEdit(&window);

    Boxes()
    {
        auto* l = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(surname), static_cast<QWidget*>(start), static_cast<QWidget*>(note),
                           static_cast<QWidget*>(other)})
            l->addWidget(w);
        // Editable, so the list has a line box that the text routes can reach.
        note->setEditable(true);
        surname->setMaxLength(30);
        // Five characters is exactly HH.MM, e.g. 14.30.
        start->setMaxLength(5);
        attach(surname, BoxKind::name(QStringLiteral("Cognome"), 30, false));
        attach(start, BoxKind::timeOfDay(QStringLiteral("Ora")));
        attach(note, BoxKind::note(QStringLiteral("Note"), 0));
        // The window is shown and made active because leaving a box is detected through focus
        // changes, and Qt only delivers focus events in the active window.
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

TEST(TextRule, WhatABoxShowsAfterLeavingIsItsFormByEveryRoute)
{
    ScriptedDialogs dialogs;
    Boxes f;
    for (QWidget* box : {static_cast<QWidget*>(f.surname), static_cast<QWidget*>(f.note)})
        for (const TextRoute route : kTextRoutes)
            for (const UnicodeJunk& j : unicodeJunk()) {
                SCOPED_TRACE(box->objectName().toStdString() + ' ' + routeName(route) + ": " + j.what);
                enterText(box, j.text, route);
                // Moving the focus to other leaves the box, which is when its stored form replaces
                // the text shown.
                f.other->setFocus();
                const QString shown = shownText(box);
                // For samples that must be refused, routes may differ in whether the box keeps any
                // text, so the only check is that no half character is shown.
                if (j.form.isNull()) {
                    EXPECT_FALSE(PlainText::hasLoneSurrogate(shown)) << "half a character taken";
                    continue;
                }
                EXPECT_EQ(shown, j.form);
            }
}

// The start box holds five characters; the slips are 8 and 11 long, so a cut would leave 00.30 or
// 14.30, a plausible time the operator never meant.
TEST(TextRule, APasteLongerThanTheBoxIsRefusedWholeWithABeepNeverCut)
{
    ScriptedDialogs dialogs;
    Boxes f;
    for (const TextRoute route : {TextRoute::Pasted, TextRoute::Dropped, TextRoute::InputMethod})
        for (const QString& slip : {QStringLiteral("00.30.12"), QStringLiteral("14.30-15.30")}) {
            SCOPED_TRACE(std::string(routeName(route)) + ": " + slip.toStdString());
            // The count is taken before each entry so that the beep can be credited to this route
            // and slip.
            const int beeps = dialogs.beeps();
            enterText(f.start, slip, route);
            EXPECT_EQ(f.start->text(), QString()) << "cut to fit";
            EXPECT_GT(dialogs.beeps(), beeps);
            // Leaving an empty time box stores it as empty, so the refusal stays in place after
            // the focus moves.
            f.other->setFocus();
            EXPECT_EQ(f.start->text(), QString());
        }
    // Half an emoji at the surname's limit: the paste is refused whole.
    enterText(f.surname, QString(29, u'A') + QString::fromUtf16(u"\U0001F600"), TextRoute::Pasted);
    EXPECT_EQ(f.surname->text(), QString());
    // Invisible characters take no room: the letters fit.
    enterText(f.surname, QString(30, u'A') + QString::fromUtf16(u"\u200B\u200E"), TextRoute::Pasted);
    f.other->setFocus();
    EXPECT_EQ(f.surname->text(), QString(30, u'A'));
}
