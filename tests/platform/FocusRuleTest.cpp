#include "platform/FocusRule.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window made in another order than its screen's: a box and a drop-down on the first line, a list
// to pick from and a grid typed into below, then three buttons made right to left.
struct Window
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit* box = new QLineEdit(window.get());
    QComboBox* drop = new QComboBox(window.get());
    QTableWidget* list = new QTableWidget(3, 2, window.get());
    QTableWidget* grid = new QTableWidget(2, 2, window.get());
    QPushButton* right = new QPushButton(QStringLiteral("Esci"), window.get());
    QPushButton* middle = new QPushButton(QStringLiteral("Stampa"), window.get());
    QPushButton* left = new QPushButton(QStringLiteral("Salva"), window.get());

    Window()
    {
        box->setObjectName(QStringLiteral("box"));
        drop->setObjectName(QStringLiteral("drop"));
        drop->setEditable(true);
        list->setObjectName(QStringLiteral("list"));
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setObjectName(QStringLiteral("grid"));
        right->setObjectName(QStringLiteral("cmdEsci"));
        middle->setObjectName(QStringLiteral("middle"));
        left->setObjectName(QStringLiteral("left"));
        // Built in another order than the screen's.
        drop->setGeometry(160, 10, 120, 24);
        box->setGeometry(10, 14, 120, 20);
        grid->setGeometry(10, 160, 270, 100);
        list->setGeometry(10, 50, 270, 100);
        right->setGeometry(200, 270, 80, 30);
        middle->setGeometry(105, 270, 80, 30);
        left->setGeometry(10, 270, 80, 30);
        window->resize(300, 310);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    while (f && f->objectName().isEmpty())
        f = f->parentWidget();
    return f ? f->objectName() : QStringLiteral("(none)");
}

QStringList presses(int key, Qt::KeyboardModifiers mods, int times)
{
    QStringList out;
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
        out.append(focusName());
    }
    return out;
}

class FocusRuleTest : public ::testing::Test
{
protected:
    void TearDown() override { FocusRule::setEnabled(true); }
};

} // namespace

TEST_F(FocusRuleTest, TheChainRunsInScreenOrder)
{
    Window w;
    QStringList names;
    for (QWidget* c : FocusRule::chain(w.window.get()))
        names.append(c->objectName());
    EXPECT_EQ(names, (QStringList{"box", "drop", "list", "grid", "left", "middle", "cmdEsci"}));
}

// Tab goes round in screen order and leaves the list at once without moving its row; in the grid
// typed into it walks the cells and leaves at the last one; Shift+Tab is the same way back, leaving
// the grid at its first cell.
TEST_F(FocusRuleTest, TabGoesRoundInScreenOrderAndLeavesEveryGrid)
{
    Window w;
    w.list->setCurrentCell(1, 0);
    w.box->setFocus();
    EXPECT_EQ(presses(Qt::Key_Tab, Qt::NoModifier, 11), (QStringList{"drop", "list", "grid", "grid", "grid", "grid",
                                                                     "left", "middle", "cmdEsci", "box", "drop"}));
    EXPECT_EQ(w.list->currentRow(), 1);
    EXPECT_EQ(w.grid->currentRow(), 1);
    EXPECT_EQ(w.grid->currentColumn(), 1);

    w.left->setFocus();
    EXPECT_EQ(presses(Qt::Key_Backtab, Qt::ShiftModifier, 6),
              (QStringList{"grid", "grid", "grid", "grid", "list", "drop"}));
    EXPECT_EQ(w.grid->currentRow(), 0);
    EXPECT_EQ(w.grid->currentColumn(), 0);
    EXPECT_EQ(w.list->currentRow(), 1);
}

// Ctrl+Tab and Ctrl+Shift+Tab leave a grid from any cell, and a text box that types Tab.
TEST_F(FocusRuleTest, CtrlTabAlwaysLeavesAGridOrATextBoxThatTakesTab)
{
    Window w;
    auto* text = new QPlainTextEdit(w.window.get());
    text->setObjectName(QStringLiteral("text"));
    text->setGeometry(10, 305, 270, 4);
    text->show();
    w.grid->setFocus();
    w.grid->setCurrentCell(0, 1);
    QTest::keyClick(w.grid, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focusName(), QStringLiteral("left"));
    w.grid->setFocus();
    QTest::keyClick(w.grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focusName(), QStringLiteral("list"));

    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("\t"));
    QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(focusName(), QStringLiteral("box"));
}

// Escape no control used presses the window's "Esci"; a window without one keeps Escape as before.
TEST_F(FocusRuleTest, EscapeWhileBrowsingPressesEsci)
{
    Window w;
    int pressed = 0;
    QObject::connect(w.right, &QPushButton::clicked, [&] { ++pressed; });
    w.list->setFocus();
    QTest::keyClick(w.list, Qt::Key_Escape);
    EXPECT_EQ(pressed, 1);
    w.right->setEnabled(false);
    QTest::keyClick(w.box, Qt::Key_Escape);
    EXPECT_EQ(pressed, 1);
}

// Inside the main window's frame Tab goes round the window it is in, never out to another one.
TEST_F(FocusRuleTest, TabStaysInTheWindowOfTheFrame)
{
    QMdiArea area;
    auto* one = new QWidget;
    auto* a1 = new QLineEdit(one);
    a1->setObjectName(QStringLiteral("a1"));
    auto* a2 = new QLineEdit(one);
    a2->setObjectName(QStringLiteral("a2"));
    a2->move(0, 40);
    auto* two = new QWidget;
    auto* b1 = new QLineEdit(two);
    b1->setObjectName(QStringLiteral("b1"));
    area.addSubWindow(one)->resize(200, 120);
    area.addSubWindow(two)->resize(200, 120);
    area.resize(500, 400);
    area.show();
    area.activateWindow();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    area.setActiveSubWindow(area.subWindowList().first());
    a1->setFocus();
    EXPECT_EQ(presses(Qt::Key_Tab, Qt::NoModifier, 3), (QStringList{"a2", "a1", "a2"}));
    EXPECT_EQ(presses(Qt::Key_Backtab, Qt::ShiftModifier, 2), (QStringList{"a1", "a2"}));
}

// With the rule off the toolkit's defaults come back: the list keeps Tab and moves its row.
TEST_F(FocusRuleTest, WithTheRuleOffTheListKeepsTab)
{
    FocusRule::setEnabled(false);
    Window w;
    w.list->setCurrentCell(1, 0);
    w.list->setFocus();
    QTest::keyClick(w.list, Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("list"));
}
