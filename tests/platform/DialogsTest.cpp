/*
 * Checks the Italian labels of the standard Yes and No buttons. Also checks that ScriptedDialogs
 * answers message boxes in the scripted order, then gives a default, while recording each text,
 * the beeps and the unanswered calls.
 */
#include "platform/Dialogs.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>
#include <QMessageBox>
#include <gtest/gtest.h>

TEST(Dialogs, StandardButtonsReadInItalian)
{
    QMessageBox box;
    // The ampersand marks the shortcut letter and is removed before comparing.
    EXPECT_EQ(box.addButton(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Sì"));
    EXPECT_EQ(box.addButton(QMessageBox::No)->text().remove(u'&'), QStringLiteral("No"));
}

TEST(Dialogs, ScriptAnswersInOrderThenFallsBackToTheDefaultButton)
{
    ScriptedDialogs script;
    script.answer({Dialogs::Answer::No, Dialogs::Answer::OK});
    EXPECT_EQ(Dialogs::msgBox(QStringLiteral("uno"), Dialogs::Buttons::YesNo), Dialogs::Answer::No);
    EXPECT_EQ(Dialogs::msgBox(QStringLiteral("due"), Dialogs::Buttons::OKCancel), Dialogs::Answer::OK);
    EXPECT_EQ(Dialogs::msgBox(QStringLiteral("tre"), Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QString(), 2),
              Dialogs::Answer::No);
    Dialogs::beep();
    EXPECT_EQ(script.messageTexts(), (QStringList{"uno", "due", "tre"}));
    EXPECT_EQ(script.beeps(), 1);
    EXPECT_EQ(script.unanswered(), 1);
}
