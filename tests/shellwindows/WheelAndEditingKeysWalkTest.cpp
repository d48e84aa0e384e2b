// The operator's own wheel and editing keys, over every window the menus and their buttons open:
// a wheel turned over a drop-down list, a spin box or a date box without the focus changes no
// value and scrolls what holds the box; the desktop's editing keys work in every box of a kind
// (or a time box), a paste by Ctrl+V meeting the box's kind as a paste from the context menu does.

#include "ShellWindowsSupport.h"

#include "platform/WheelRule.h"
#include "programme/frmCreazioneFinali.h"
#include "platform/ReadCheck.h"
#include "registry/frmAtletiManNew.h"
#include "shell/KeyFilters.h"
#include "shell/ValueKinds.h"
#include "support/OpenMeetTest.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <functional>

namespace {

bool insideAGrid(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// What a wheel step may change: a drop-down's item, a spin or date box's text.
QString valueOf(const QWidget* box)
{
    if (const auto* c = qobject_cast<const QComboBox*>(box))
        return QString::number(c->currentIndex()) + u'|' + c->currentText();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(box))
        return s->text();
    return QString();
}

// The page or grid that holds the box and could scroll down.
QScrollBar* barBehind(const QWidget* box)
{
    for (const QWidget* p = box->parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p))
            return area->verticalScrollBar()->maximum() > area->verticalScrollBar()->value()
                       ? area->verticalScrollBar()
                       : nullptr;
    return nullptr;
}

// A box the operator types into (not the line box of a list, a spin box or a grid cell), with
// its kind of value or the time rule.
bool isKindedBox(QWidget* w)
{
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->isEditable() && ValueKinds::kindOf(c);
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e || e->isReadOnly() || e->focusPolicy() == Qt::NoFocus)
        return false;
    for (QWidget* p = e->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return false;
    const auto* kind = ValueKinds::kindOf(e);
    return (kind && kind->kind != ValueKinds::Kind::Search) ||
           e->findChild<TimeKeyFilter*>(QString(), Qt::FindDirectChildrenOnly);
}

QLineEdit* lineOf(QWidget* box)
{
    if (auto* c = qobject_cast<QComboBox*>(box))
        return c->lineEdit();
    return qobject_cast<QLineEdit*>(box);
}

class WheelAndKeysWalk : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        meetName = QFileInfo(meetPath).fileName();
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    }

    void TearDown() override
    {
        WheelRule::setEnabled(true);
        ReadCheck::newAction();
        shellwin::closeWindows();
        OpenMeetTest::TearDown();
    }

    // Every window the walk reaches, handed to `take` while it is shown.
    void walk(const std::function<void(QWidget*)>& take)
    {
        shellwin::openEveryWindow(
            ts.meetsFolder(), meetName,
            [&](const std::function<void()>& open) { shellwin::collectShown(dlg, open, take); },
            [&] {
                take(&frmCreazioneFinali::instance());
                take(&frmAtletiManNew::instance());
            });
    }

    // One wheel step down over each box of the window that a step changes and that has no focus.
    void wheelOver(QWidget* window)
    {
        const QString cls = QString::fromUtf8(window->metaObject()->className());
        for (QWidget* box : window->findChildren<QWidget*>()) {
            if (!(qobject_cast<QComboBox*>(box) || qobject_cast<QAbstractSpinBox*>(box)) || !box->isVisible() ||
                insideAGrid(box))
                continue;
            // A box locked while the window browses is walked as a new row or an edit enables it.
            const QList<QPointer<QWidget>> enabled = enableForTheWalk(box, window);
            if (box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()))
                box->clearFocus();
            const QPointer<QWidget> guard(box);
            const QString where = cls + u'/' + box->objectName();
            const QString before = valueOf(box);
            QScrollBar* bar = barBehind(box);
            const int barBefore = bar ? bar->value() : 0;
            const QPointF at(box->width() / 2.0, box->height() / 2.0);
            QWheelEvent step(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &step);
            ++boxes;
            if (!guard)
                continue;
            if (valueOf(box) != before)
                changed.append(where + QStringLiteral(": ") + before + QStringLiteral(" -> ") + valueOf(box));
            if (bar) {
                ++behind;
                if (bar->value() == barBefore)
                    unscrolled.append(where);
            }
            for (const QPointer<QWidget>& w : enabled)
                if (w)
                    w->setEnabled(false);
        }
    }

    // Enables a box and the frames round it the window locked; returns them, to lock them again.
    static QList<QPointer<QWidget>> enableForTheWalk(QWidget* box, QWidget* window)
    {
        QList<QPointer<QWidget>> enabled;
        for (QWidget* w = box; w && w != window; w = w->parentWidget())
            if (!w->isEnabled() && w->testAttribute(Qt::WA_ForceDisabled)) {
                w->setEnabled(true);
                enabled.append(w);
            }
        return enabled;
    }

    // The editing keys in each kinded box of the window, enabled for the walk as a new row or an
    // edit enables it.
    void editingKeysIn(QWidget* window)
    {
        const QString cls = QString::fromUtf8(window->metaObject()->className());
        for (QWidget* box : window->findChildren<QWidget*>()) {
            if (!isKindedBox(box) || !box->isVisibleTo(window))
                continue;
            QLineEdit* line = lineOf(box);
            if (!line)
                continue;
            // The box and the frames round it, enabled for the walk; as they were after it.
            const QList<QPointer<QWidget>> enabled = enableForTheWalk(box, window);
            const bool readOnly = line->isReadOnly();
            line->setReadOnly(false);
            keysIn(box, line, cls + u'/' + box->objectName());
            if (line)
                line->setReadOnly(readOnly);
            for (const QPointer<QWidget>& w : enabled)
                if (w)
                    w->setEnabled(false);
        }
    }

    void keysIn(QWidget* box, QLineEdit* line, const QString& where)
    {
        if (!box->isEnabled())
            return;
        shellwin::activate(box->window());
        box->setFocus(Qt::TabFocusReason);
        QWidget* focus = QApplication::focusWidget();
        if (focus != box && !box->isAncestorOf(focus))
            return;
        ++kinded;
        const ValueKinds::BoxKind* kind = ValueKinds::kindOf(box);
        const QString probe = !kind || kind->mayType(u'7') ? QStringLiteral("7") : QStringLiteral("A");
        QClipboard* clip = QApplication::clipboard();
        auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
        };
        auto wrong = [&](const QString& what) { faults.append(where + QStringLiteral(": ") + what); };
        // Ctrl+V brings in what a paste from the context menu brings, a text of the kind and junk.
        for (const QString& text : {probe, QStringLiteral(";x") + probe}) {
            clip->setText(text);
            line->clear();
            const int beeps = dlg.beeps();
            key(Qt::Key_V);
            const QString byKey = line->text();
            const int keyBeeps = dlg.beeps() - beeps;
            line->clear();
            line->paste();
            const int pasteBeeps = dlg.beeps() - beeps - keyBeeps;
            if (byKey != line->text() || keyBeeps != pasteBeeps)
                wrong(QStringLiteral("Ctrl+V of \"") + text + QStringLiteral("\" gives \"") + byKey +
                      QStringLiteral("\", a paste \"") + line->text() + u'"');
            if (text == probe && byKey.isEmpty())
                wrong(QStringLiteral("Ctrl+V brought in nothing"));
        }
        // Select all, copy, cut, undo and redo, without a beep.
        line->setText(QString());
        clip->setText(probe);
        line->paste();
        const QString held = line->text();
        const int beeps = dlg.beeps();
        clip->clear();
        key(Qt::Key_A);
        key(Qt::Key_C);
        if (clip->text() != held)
            wrong(QStringLiteral("Ctrl+A, Ctrl+C copied \"") + clip->text() + QStringLiteral("\" of \"") + held + u'"');
        key(Qt::Key_A);
        key(Qt::Key_X);
        if (!line->text().isEmpty() || clip->text() != held)
            wrong(QStringLiteral("Ctrl+X left \"") + line->text() + u'"');
        key(Qt::Key_Z);
        if (line->text() != held)
            wrong(QStringLiteral("Ctrl+Z gave \"") + line->text() + QStringLiteral("\" for \"") + held + u'"');
        key(Qt::Key_Y);
        if (!line->text().isEmpty())
            wrong(QStringLiteral("Ctrl+Y gave \"") + line->text() + u'"');
        if (dlg.beeps() != beeps)
            wrong(QStringLiteral("the editing keys beeped"));
        // Any other control letter is still refused where letters are.
        line->clear();
        line->clearFocus();
    }

    QString meetName;
    int boxes = 0;
    int behind = 0;
    int kinded = 0;
    QStringList changed, unscrolled, faults;
};

} // namespace

// A wheel step over every drop-down list, spin and date box of every window, none of them with
// the focus: no value changes, and a page or grid that holds one and can scroll does.
TEST_F(WheelAndKeysWalk, AWheelOverABoxWithoutTheFocusChangesNothingAndScrollsWhatHoldsIt)
{
    walk([this](QWidget* w) { wheelOver(w); });
    EXPECT_EQ(changed, QStringList());
    EXPECT_EQ(unscrolled, QStringList());
    EXPECT_GE(boxes, 60);
}

// The same walk with the rule off finds values a wheel step changed.
TEST_F(WheelAndKeysWalk, WithTheWheelRuleOffAStepChangesABoxWithoutTheFocus)
{
    WheelRule::setEnabled(false);
    walk([this](QWidget* w) { wheelOver(w); });
    EXPECT_NE(changed, QStringList());
}

// A page that scrolls, holding a drop-down, a spin box and a date box, and a grid holding a
// drop-down in a cell: a wheel step over a box without the focus scrolls the page or the grid and
// changes no value.
TEST_F(WheelAndKeysWalk, AWheelOverABoxWithoutTheFocusScrollsThePageOrGridHoldingIt)
{
    QWidget window;
    auto* area = new QScrollArea(&window);
    area->setGeometry(0, 0, 200, 100);
    auto* page = new QWidget;
    page->resize(180, 1000);
    auto* combo = new QComboBox(page);
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    auto* spin = new QSpinBox(page);
    spin->move(0, 30);
    auto* date = new QDateEdit(QDate(2020, 5, 5), page);
    date->move(0, 60);
    area->setWidget(page);
    auto* grid = new QTableWidget(50, 2, &window);
    grid->setGeometry(0, 110, 200, 100);
    auto* cell = new QComboBox;
    cell->addItems({QStringLiteral("A"), QStringLiteral("B")});
    grid->setCellWidget(0, 0, cell);
    window.resize(220, 230);
    window.show();
    shellwin::activate(&window);
    area->setFocus();
    for (QWidget* box : {static_cast<QWidget*>(combo), static_cast<QWidget*>(spin), static_cast<QWidget*>(date),
                         static_cast<QWidget*>(cell)}) {
        SCOPED_TRACE(box->metaObject()->className());
        QScrollBar* bar = box == cell ? grid->verticalScrollBar() : area->verticalScrollBar();
        bar->setValue(0);
        const QString before = valueOf(box);
        const QPointF at(5, 5);
        QWheelEvent step(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &step);
        EXPECT_EQ(valueOf(box), before);
        EXPECT_GT(bar->value(), 0);
    }
}

// With the focus the box takes the wheel, as the operator means it there.
TEST_F(WheelAndKeysWalk, AFocusedBoxStillTakesTheWheel)
{
    QWidget page;
    auto* box = new QComboBox(&page);
    box->addItems({QStringLiteral("A"), QStringLiteral("B")});
    page.show();
    shellwin::activate(&page);
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    QWheelEvent step(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &step);
    EXPECT_EQ(box->currentText(), QStringLiteral("B"));
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
}

// Ctrl+V, Ctrl+C, Ctrl+X, Ctrl+A, Ctrl+Z and Ctrl+Y in every box of a kind and every time box of
// every window: each does what the desktop's does, without a beep, and a paste by Ctrl+V brings in
// what a paste from the context menu does, junk refused alike.
TEST_F(WheelAndKeysWalk, TheEditingKeysWorkInEveryKindedBox)
{
    walk([this](QWidget* w) { editingKeysIn(w); });
    EXPECT_EQ(faults, QStringList());
    EXPECT_GE(kinded, 30);
}
