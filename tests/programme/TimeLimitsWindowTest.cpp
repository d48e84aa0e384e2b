#include "ProgrammeFixture.h"

#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "programme/frmProgrammaGare.h"
#include "programme/frmTempiLimite.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/HeldMeet.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class TimeLimitsWindow : public ProgrammeTest
{
protected:
    frmTempiLimite& openLimits()
    {
        frmProgrammaGare& p = open();
        QTest::mouseClick(p.cmdTempiLimite, Qt::LeftButton);
        frmTempiLimite& w = frmTempiLimite::instance();
        EXPECT_TRUE(w.isVisible());
        return w;
    }
    void chooseYear(frmTempiLimite& w, const QString& typed)
    {
        w.txtAnno->clear();
        typeInto(w.txtAnno, typed);
        press(Qt::Key_Return); // Enter moves on, which leaves the box
        QApplication::processEvents();
    }
    void TearDown() override
    {
        frmTempiLimite& w = frmTempiLimite::instance();
        if (w.isVisible())
            w.cmdEsci_Click();
        ProgrammeTest::TearDown();
    }
};

} // namespace

TEST_F(TimeLimitsWindow, AYearGetsItsTwentyTwoRowsOnce)
{
    frmTempiLimite& w = openLimits();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tempi Limite"));
    EXPECT_EQ(w.lblSuggerimento->text(), QStringLiteral("Inserire 9999 per tempo limite assoluto"));
    EXPECT_EQ(w.grdTempiLimite->model()->rowCount(), 0);
    // An empty box chooses nothing.
    w.txtAnno->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Tempilimite")), (QStringList{"0"}));

    chooseYear(w, QStringLiteral("99"));
    EXPECT_EQ(w.txtAnno->text(), QStringLiteral("1999"));
    const QStringList made = rows(QStringLiteral("SELECT Anno, Gara, TempoLimiteM FROM Tempilimite ORDER BY ID"));
    ASSERT_EQ(made.size(), 22);
    EXPECT_EQ(made.first(), QStringLiteral("1999|SL25|"));
    EXPECT_EQ(made[7], QStringLiteral("1999|DO25|"));
    EXPECT_EQ(made.last(), QStringLiteral("1999|MI400|"));
    EXPECT_EQ(w.grdTempiLimite->model()->rowCount(), 22);
    EXPECT_EQ(w.grdTempiLimite->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Maschi"));
    EXPECT_EQ(w.grdTempiLimite->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Femmine"));

    chooseYear(w, QStringLiteral("5"));
    EXPECT_EQ(w.txtAnno->text(), QStringLiteral("2005"));
    chooseYear(w, QStringLiteral("998"));
    EXPECT_EQ(w.txtAnno->text(), QStringLiteral("1998"));
    chooseYear(w, QStringLiteral("1999"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Tempilimite WHERE Anno = 1999")), (QStringList{"22"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Tempilimite")), (QStringList{"66"}));
}

TEST_F(TimeLimitsWindow, LimitsAreCompletedWhenTheGridIsLeft)
{
    frmTempiLimite& w = openLimits();
    chooseYear(w, QStringLiteral("9999"));
    QAbstractItemModel* m = w.grdTempiLimite->model();
    EXPECT_FALSE(m->flags(m->index(0, 1)).testFlag(Qt::ItemIsEditable));
    w.grdTempiLimite->setFocus();
    const auto typeCell = [&](int row, int col, const QString& text) {
        w.grdTempiLimite->setCurrentIndex(m->index(row, col));
        QTest::keyClick(w.grdTempiLimite, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, w.grdTempiLimite);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
    };
    const auto pasteCell = [&](int row, int col, const QString& text) {
        w.grdTempiLimite->setCurrentIndex(m->index(row, col));
        QTest::keyClick(w.grdTempiLimite, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        QApplication::clipboard()->setText(text);
        editor->paste();
        QTest::keyClick(editor, Qt::Key_Tab);
    };
    // The time filter puts the dots in; a limit is completed as its cell is left.
    typeCell(0, 2, QStringLiteral("315"));
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QStringLiteral("00.31.50"));
    typeCell(1, 3, QStringLiteral("1.105"));
    // A pasted text that completes to no time leaves the limit empty.
    pasteCell(2, 2, QStringLiteral("1.23.456"));
    EXPECT_EQ(m->data(m->index(2, 2)).toString(), QString());
    w.txtAnno->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows(QStringLiteral("SELECT Gara, TempoLimiteM, TempoLimiteF FROM Tempilimite ORDER BY ID LIMIT 4")),
              (QStringList{"SL25|00.31.50|", "SL50||01.10.50", "SL100||", "SL200||"}));

    // "Esci" from the grid completes what was typed last.
    w.grdTempiLimite->setFocus();
    typeCell(3, 3, QStringLiteral("453"));
    w.cmdEsci_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT TempoLimiteF FROM Tempilimite WHERE Gara = 'SL200'")),
              (QStringList{"00.45.30"}));
    EXPECT_FALSE(w.isVisible());
}

// Limits stored before (typed when no filter stood in the way, or pasted) are completed by the
// operator's rule when the grid is left: a printed time is read back, a text that is no time is
// emptied.
TEST_F(TimeLimitsWindow, StoredLimitsThatAreNoTimesAreEmptiedWhenTheGridIsLeft)
{
    Connection& db = deOrvex::Manifestazione();
    int i = 0;
    const QStringList m{"ab.00.00", " 1.23.45", "00.75.00", "12..3.00", "01.02.03"};
    for (const QString& gara : frmTempiLimite::gareAnno())
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Tempilimite (Anno, Gara, TempoLimiteM, TempoLimiteF) "
                                            "VALUES (2001, ?, ?, '')"),
                             {gara, i < m.size() ? m[i++] : QString()}),
                  1);
    frmTempiLimite& w = openLimits();
    chooseYear(w, QStringLiteral("2001"));
    w.grdTempiLimite->setFocus();
    w.txtAnno->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows(QStringLiteral("SELECT TempoLimiteM FROM Tempilimite ORDER BY ID LIMIT 6")),
              (QStringList{"", "01.23.45", "", "", "01.02.03", ""}));
}

// A year typed while another program holds the meet, which lets go at the box: the grid is shown
// unread, not as a year without rows, and nothing is made; the operator's first click on it reads
// the year and makes its rows, as the year typed on a free meet does.
TEST_F(TimeLimitsWindow, AYearReadDuringALockIsShownUnreadAndReadAtTheTouch)
{
    frmTempiLimite& w = openLimits();
    const QStringList boxes = HeldMeet::letGoAtFirstBox(deOrvex::Manifestazione().dataSource(), dlg,
                                                        [&] { chooseYear(w, QStringLiteral("99")); });
    EXPECT_EQ(boxes.filter(QStringLiteral(" in uso da un altro programma")).size(), 1);
    EXPECT_TRUE(ListRead::shownUnread(w.grdTempiLimite)) << "unread, not a year without rows";
    EXPECT_EQ(ListRead::shownLine(w.grdTempiLimite), QStringLiteral("(elenco non letto)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Tempilimite")), (QStringList{"0"}));

    dlg.clear();
    ReadCheck::newAction();
    QTest::mouseClick(w.grdTempiLimite->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_FALSE(ListRead::shownUnread(w.grdTempiLimite));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Tempilimite WHERE Anno = 1999")), (QStringList{"22"}));
    EXPECT_EQ(w.grdTempiLimite->model()->rowCount(), 22);
    EXPECT_EQ(w.txtAnno->text(), QStringLiteral("1999"));
}

// The year box takes a year of four digits after its completion, typed or pasted: a paste that is
// no year is refused whole with a beep, and a year that is none after the completion makes no rows.
TEST_F(TimeLimitsWindow, OnlyAYearMakesLimitRows)
{
    frmTempiLimite& w = openLimits();
    for (const char* pasted : {"ab", "-5", "1,5", "１２"}) {
        SCOPED_TRACE(pasted);
        w.txtAnno->setFocus();
        w.txtAnno->clear();
        const int beeps = dlg.beeps();
        QApplication::clipboard()->setText(QString::fromUtf8(pasted));
        QTest::keyClick(w.txtAnno, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(w.txtAnno->text(), QString());
        EXPECT_EQ(dlg.beeps(), beeps + 1);
        press(Qt::Key_Return);
        QApplication::processEvents();
    }
    // Blanks alone are no year and choose none; "0000" is no year either.
    w.txtAnno->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("   "));
    QTest::keyClick(w.txtAnno, Qt::Key_Insert, Qt::ShiftModifier);
    press(Qt::Key_Return);
    QApplication::processEvents();
    chooseYear(w, QStringLiteral("0000"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Tempilimite")), (QStringList{"0"}));

    // A pasted year with blanks round it is that year.
    w.txtAnno->setFocus();
    w.txtAnno->clear();
    QApplication::clipboard()->setText(QStringLiteral(" 12 "));
    QTest::keyClick(w.txtAnno, Qt::Key_Insert, Qt::ShiftModifier);
    press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w.txtAnno->text(), QStringLiteral("2012"));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Anno FROM Tempilimite")), (QStringList{"2012"}));
}
