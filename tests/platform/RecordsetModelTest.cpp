/*
 * Checks RecordsetModel as an editable grid over a Recordset of the Tempilimite table. An edit to
 * a column marked editable is held as pending. It is written when commitPending is called, when
 * another row is edited, on sort, or when an attached QTableView's row or focus is left. The
 * fixture connects a fresh meet, inserts three rows and opens the recordset in ID order before the
 * model gets its three columns, so the row indices 0, 1 and 2 in the tests are SL50, SL100 and
 * SL200. The stored helper reads the database directly, so it shows only what was actually
 * written.
 */
#include "platform/RecordsetModel.h"
#include "platform/Database.h"
#include "shell/deOrvex.h"
#include "support/TempStartup.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A grid over three time-limit rows with the two limit columns editable.
class EditableGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startup.connectMeet(startup.makeMeet());
        // The limit for men is a time, an empty text and NULL across the three rows, and the limit
        // for women is left unset, so it reads back as an empty string.
        db().execute(QStringLiteral("INSERT INTO Tempilimite (Anno, Gara, TempoLimiteM) VALUES "
                                    "(2010, 'SL50', '00.40.00'), (2010, 'SL100', ''), (2010, 'SL200', NULL)"));
        ASSERT_TRUE(rs.open(QStringLiteral("SELECT * FROM Tempilimite ORDER BY ID")));
        model.setRecordset(&rs);
        // A fourth member of true makes a column editable: Gara has none, so the tests expect its
        // cells to refuse both the flag and setData.
        model.setColumns({{QStringLiteral("Gara"), QStringLiteral("Gara"), {}},
                          {QStringLiteral("TempoLimiteM"), QStringLiteral("Maschi"), {}, true},
                          {QStringLiteral("TempoLimiteF"), QStringLiteral("Femmine"), {}, true}});
    }
    static Connection& db() { return deOrvex::Manifestazione(); }
    // Only the gara value is bound as a parameter; field is pasted into the SQL, so callers pass a
    // fixed column name. A NULL reads back as an empty QString.
    static QString stored(const QString& gara, const QString& field)
    {
        return db()
            .scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM Tempilimite WHERE Gara = ?"), {gara})
            .toString();
    }

    TempStartup startup;
    // Members are built in declaration order and destroyed in reverse, so the model goes before
    // the recordset it was given, and both go before the startup that owns the meet.
    Recordset rs{QStringLiteral("rsTest"), &deOrvex::Manifestazione()};
    RecordsetModel model;
};

} // namespace

TEST_F(EditableGridTest, OnlyEditableColumnsAcceptAnEditWhichIsHeldUntilCommitted)
{
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
    // The refused edit must leave the cell showing its stored value.
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("XX")));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("SL50"));

    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("31.5")));
    EXPECT_TRUE(model.hasPending());
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("31.5"));
    // Until commit, the model shows the typed value while the database still holds the old one.
    EXPECT_EQ(stored(QStringLiteral("SL50"), QStringLiteral("TempoLimiteM")), QStringLiteral("00.40.00"));

    // Moving the recordset to its last row before the commit checks that the held edit still goes
    // to row 0. It also checks, at the position test, that the recordset is put back at 2
    // afterwards.
    rs.moveLast();
    ASSERT_TRUE(model.commitPending());
    EXPECT_FALSE(model.hasPending());
    EXPECT_EQ(stored(QStringLiteral("SL50"), QStringLiteral("TempoLimiteM")), QStringLiteral("31.5"));
    EXPECT_EQ(rs.position(), 2) << "the recordset stays where the window left it";
    EXPECT_EQ(rs.valueAt(0, QStringLiteral("TempoLimiteM")).toString(), QStringLiteral("31.5"));
}

TEST_F(EditableGridTest, EditOfAnotherRowWritesTheFirstRowsEditsTogether)
{
    // Two edits of row 1 are held together; the edit of row 2 writes both of them at once and
    // becomes the new pending row, so SL200 still reads empty.
    ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("1.10")));
    ASSERT_TRUE(model.setData(model.index(1, 2), QStringLiteral("1.12")));
    ASSERT_TRUE(model.setData(model.index(2, 2), QStringLiteral("2.30")));
    EXPECT_EQ(stored(QStringLiteral("SL100"), QStringLiteral("TempoLimiteM")), QStringLiteral("1.10"));
    EXPECT_EQ(stored(QStringLiteral("SL100"), QStringLiteral("TempoLimiteF")), QStringLiteral("1.12"));
    EXPECT_EQ(stored(QStringLiteral("SL200"), QStringLiteral("TempoLimiteF")), QString());
    EXPECT_EQ(model.pendingRow(), 2);
}

TEST_F(EditableGridTest, ValidateRewritesOrRefusesATypedValue)
{
    // The fifth member is a check that may rewrite the value in place or refuse it by returning
    // false: "bad" is refused and anything else is trimmed, so "  12.00 " is stored as "12.00".
    auto cols = QVector<RecordsetModel::Column>{
        {QStringLiteral("Gara"), QStringLiteral("Gara"), {}},
        {QStringLiteral("TempoLimiteM"), QStringLiteral("Maschi"), {}, true, [](QVariant& v) {
             if (v.toString() == QStringLiteral("bad"))
                 return false;
             v = v.toString().trimmed();
             return true;
         }}};
    model.setColumns(cols);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("bad")));
    // A refused value leaves nothing pending.
    EXPECT_FALSE(model.hasPending());
    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("  12.00 ")));
    ASSERT_TRUE(model.commitPending());
    EXPECT_EQ(stored(QStringLiteral("SL50"), QStringLiteral("TempoLimiteM")), QStringLiteral("12.00"));
}

TEST_F(EditableGridTest, FailedWriteShowsTheStoredValueAndSaysWhy)
{
    // The trigger aborts every update of the table with its own message, which the test expects to
    // find in lastError.
    ASSERT_GE(db().execute(QStringLiteral("CREATE TRIGGER no_edit BEFORE UPDATE ON Tempilimite "
                                          "BEGIN SELECT RAISE(ABORT, 'scrittura negata'); END")),
              0);
    QSignalSpy failed(&model, &RecordsetModel::commitFailed);
    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("31.5")));
    EXPECT_FALSE(model.commitPending());
    EXPECT_EQ(failed.count(), 1);
    EXPECT_TRUE(model.lastError().contains(QStringLiteral("scrittura negata"))) << model.lastError().toStdString();
    // After the failed write the pending edit is dropped, the recordset is not left editing, and
    // the cell goes back to the stored time.
    EXPECT_FALSE(model.hasPending());
    EXPECT_FALSE(rs.isEditing());
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("00.40.00"));
}

TEST_F(EditableGridTest, SortAndRequeryNeverDropATypedValueSilently)
{
    ASSERT_TRUE(model.setData(model.index(2, 1), QStringLiteral("3.00")));
    // Sorting writes the pending edit first, so SL200 holds 3.00 after it.
    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(stored(QStringLiteral("SL200"), QStringLiteral("TempoLimiteM")), QStringLiteral("3.00"));

    // A reread the window did not prepare for drops the edit rather than write it to another row.
    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("9.99")));
    // The requery is done on the recordset directly, not through the model; the held edit is
    // dropped and no row gets 9.99.
    rs.requery();
    EXPECT_FALSE(model.hasPending());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tempilimite WHERE TempoLimiteM = '9.99'")).toInt(), 0);
}

TEST_F(EditableGridTest, GridWritesAnEditWhenItsRowOrTheGridIsLeft)
{
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* grid = new QTableView(&w);
    auto* other = new QLineEdit(&w);
    lay->addWidget(grid);
    lay->addWidget(other);
    grid->setModel(&model);
    // The model is handed the view so that it can write when the view's current row or focus
    // changes.
    model.attachView(grid);
    w.show();
    w.activateWindow();
    // Key and focus events only reach the widgets once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Typed into the cell's editor, the row is left with the Down key.
    grid->setFocus();
    grid->setCurrentIndex(model.index(0, 1));
    QTest::keyClick(grid, Qt::Key_F2);
    // After F2 the focus widget is the cell's editor; if it is still the grid, no editor opened.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("45.1"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Return closes the editor and hands the value to the model, but it is still only held.
    EXPECT_EQ(stored(QStringLiteral("SL50"), QStringLiteral("TempoLimiteM")), QStringLiteral("00.40.00"));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(stored(QStringLiteral("SL50"), QStringLiteral("TempoLimiteM")), QStringLiteral("45.1"));

    // Typed into the editor and left for another field while the editor is still open.
    grid->setCurrentIndex(model.index(1, 2));
    QTest::keyClick(grid, Qt::Key_F2);
    editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, QStringLiteral("1.5"));
    other->setFocus();
    // Lets the focus change be delivered so the open editor's value is written before the check.
    QApplication::processEvents();
    EXPECT_EQ(stored(QStringLiteral("SL100"), QStringLiteral("TempoLimiteF")), QStringLiteral("1.5"));
    EXPECT_FALSE(model.hasPending());
}
