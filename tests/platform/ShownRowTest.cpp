// A save against the row as it was shown, through two connections on one file: the program's own
// and another window's, job's or program's.
#include "platform/ShownRow.h"
#include "platform/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One meet file with one Iscrizioni row (ROSSI, lane 3, time 00.30.00, Stampa NULL) is opened
// through two connections. The recordset runs on ours, and other plays the writer that changes the
// row behind it. The row-naming function supplies the words that begin every refusal message,
// "L'iscrizione di ROSSI".
class ShownRowSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("meet.db"));
        ASSERT_TRUE(Connection::createFile(path,
                                           QStringLiteral("CREATE TABLE Iscrizioni (ID INTEGER PRIMARY KEY, "
                                                          "Cognome TEXT, Corsia INTEGER, Tempo TEXT, Stampa TEXT);"
                                                          "INSERT INTO Iscrizioni (Cognome, Corsia, Tempo) "
                                                          "VALUES ('ROSSI', 3, '00.30.00')"),
                                           nullptr));
        ASSERT_TRUE(ours.openFile(path));
        ASSERT_TRUE(other.openFile(path));
        // The recordset reads the row here, after the connections are open; the tests treat the
        // values read now as the row the window showed.
        ASSERT_TRUE(rs.open(QStringLiteral("SELECT * FROM Iscrizioni")));
        ShownRow::setRowNaming(rs, [](const Recordset& r, int row) {
            return QStringLiteral("L'iscrizione di ") + r.valueAt(row, QStringLiteral("Cognome")).toString();
        });
    }
    // Reads through the other connection and joins lane, time and print with "|", with a NULL
    // print shown as "-"; the table holds one row, so out holds that row.
    QString stored()
    {
        QString out;
        other.query(QStringLiteral("SELECT Corsia, Tempo, ifnull(Stampa, '-') FROM Iscrizioni"), {},
                    [&out](const QueryRow& r) {
                        out = r.text(0) + u'|' + r.text(1) + u'|' + r.text(2);
                        return false;
                    });
        return out;
    }

    QTemporaryDir dir;
    Connection ours{QStringLiteral("ours")};
    Connection other{QStringLiteral("other")};
    Recordset rs{QString(), &ours};
};

} // namespace

TEST_F(ShownRowSave, AFieldLeftAsShownIsNotWrittenBackOverAnotherWritersChange)
{
    // The window sets every box, lane and time as shown; the other writer has moved the swimmer.
    ASSERT_EQ(other.execute(QStringLiteral("UPDATE Iscrizioni SET Corsia = 6, Tempo = '00.29.50'")), 1);
    // The lane is set as the text "3" while the shown value is the integer 3; sameValue counts
    // them equal, so the lane is not written.
    rs.setValue(QStringLiteral("Corsia"), QStringLiteral("3"));
    rs.setValue(QStringLiteral("Tempo"), QStringLiteral("00.30.00"));
    rs.setValue(QStringLiteral("Cognome"), QStringLiteral("ROSSI"));
    // Every field equals what was shown, so the other writer's lane 6 and time 00.29.50 are left
    // as they stand.
    ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
    EXPECT_FALSE(ShownRow::updateRefused(rs));
    EXPECT_EQ(stored(), QStringLiteral("6|00.29.50|-"));
}

TEST_F(ShownRowSave, AChangedFieldIsWrittenBesideAnotherWritersChangeOfAnother)
{
    // A print wrote its copy meanwhile: no conflict with the time.
    ASSERT_EQ(other.execute(QStringLiteral("UPDATE Iscrizioni SET Stampa = 'x', Corsia = 6")), 1);
    // Lane 3 equals the shown lane and is not written; only the time differs from what was shown,
    // and the other writer did not touch it.
    rs.setValue(QStringLiteral("Corsia"), 3);
    rs.setValue(QStringLiteral("Tempo"), QStringLiteral("00.28.00"));
    ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
    EXPECT_EQ(stored(), QStringLiteral("6|00.28.00|x"));
}

TEST_F(ShownRowSave, AChangeOfAFieldAnotherWriterChangedIsRefusedNamingRowFieldAndTypedValue)
{
    ASSERT_EQ(other.execute(QStringLiteral("UPDATE Iscrizioni SET Tempo = '00.29.50'")), 1);
    rs.setValue(QStringLiteral("Tempo"), QStringLiteral("00.27.00"));
    // The time was changed by the other writer and is changed again here, so the save is refused
    // and the stored row keeps the other writer's time.
    EXPECT_FALSE(rs.update());
    EXPECT_TRUE(ShownRow::updateRefused(rs));
    EXPECT_EQ(stored(), QStringLiteral("3|00.29.50|-"));
    const QString word = rs.lastError();
    EXPECT_TRUE(word.startsWith(QStringLiteral("L'iscrizione di ROSSI è stata cambiata"))) << word.toStdString();
    // The message names the refused column in parentheses and quotes the value typed for it.
    EXPECT_TRUE(word.contains(QStringLiteral("(Tempo)"))) << word.toStdString();
    EXPECT_TRUE(word.contains(QStringLiteral("Tempo 00.27.00"))) << word.toStdString();
    // The snapshot holds the row as it now stands: a save made knowing it goes through.
    EXPECT_EQ(rs.text(QStringLiteral("Tempo")), QStringLiteral("00.29.50"));
    rs.setValue(QStringLiteral("Tempo"), QStringLiteral("00.27.00"));
    ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
    EXPECT_EQ(stored(), QStringLiteral("3|00.27.00|-"));
}

TEST_F(ShownRowSave, ASaveIntoARowAnotherWriterDeletedIsRefusedNeverToldAsDone)
{
    ASSERT_EQ(other.execute(QStringLiteral("DELETE FROM Iscrizioni")), 1);
    // Both a new time and the shown time are refused once the row is gone, and the save does not
    // insert the row again.
    for (const QVariant& typed : {QVariant(QStringLiteral("00.27.00")), QVariant(QStringLiteral("00.30.00"))}) {
        rs.setValue(QStringLiteral("Tempo"), typed);
        EXPECT_FALSE(rs.update()) << typed.toString().toStdString();
        EXPECT_TRUE(ShownRow::updateRefused(rs));
        EXPECT_TRUE(rs.lastError().startsWith(QStringLiteral("L'iscrizione di ROSSI non esiste più")))
            << rs.lastError().toStdString();
    }
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni")).toInt(), 0);
}

TEST(ShownRowValues, ABoxValueIsTheStoredValueItShows)
{
    struct Case
    {
        QVariant typed, shown;
        bool same;
    };
    // A text such as "03" equals the integer 3 but not the text "3". An empty string and NULL are
    // equal both ways, but 0 is not NULL, and letter case or a leading blank makes values differ.
    const Case cases[] = {
        {QStringLiteral("3"), qlonglong(3), true},
        {3, QStringLiteral("3"), true},
        {QStringLiteral("03"), qlonglong(3), true},
        {QStringLiteral(""), QVariant(), true},
        {QVariant(), QStringLiteral(""), true},
        {0, QVariant(), false},
        {QStringLiteral("03"), QStringLiteral("3"), false},
        {QStringLiteral("00.30.00"), QStringLiteral("00.30.00"), true},
        {QStringLiteral("rossi"), QStringLiteral("ROSSI"), false},
        {QStringLiteral(" 1"), QStringLiteral("1"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownRow::sameValue(c.typed, c.shown), c.same)
            << c.typed.toString().toStdString() << " / " << c.shown.toString().toStdString();
}

TEST_F(ShownRowSave, AWindowsOwnSaveWritesOnlyWhatDiffersAndTellsEachOutcome)
{
    const QVariantMap shown{{QStringLiteral("Corsia"), qlonglong(3)},
                            {QStringLiteral("Tempo"), QStringLiteral("00.30.00")}};
    const QStringList cols{QStringLiteral("Corsia"), QStringLiteral("Tempo")};
    // Nothing differs: nothing written, the row is there.
    ASSERT_EQ(other.execute(QStringLiteral("UPDATE Iscrizioni SET Corsia = 6")), 1);
    // The typed values line up with cols by position; the shown map holds the values as displayed,
    // keyed by column.
    ShownSave s = ShownRow::save(ours, QStringLiteral("Iscrizioni"), 1, cols, {3, QStringLiteral("00.30.00")}, shown);
    EXPECT_EQ(s.verdict, ShownSave::Verdict::Unchanged);
    EXPECT_EQ(stored(), QStringLiteral("6|00.30.00|-"));
    // The lane changed meanwhile: a new lane is refused, naming it.
    s = ShownRow::save(ours, QStringLiteral("Iscrizioni"), 1, cols, {4, QStringLiteral("00.30.00")}, shown);
    EXPECT_EQ(s.verdict, ShownSave::Verdict::Changed);
    EXPECT_EQ(s.columns, QStringList{QStringLiteral("Corsia")});
    EXPECT_EQ(stored(), QStringLiteral("6|00.30.00|-"));
    // The time did not change meanwhile: written.
    s = ShownRow::save(ours, QStringLiteral("Iscrizioni"), 1, cols, {3, QStringLiteral("00.31.00")}, shown);
    EXPECT_EQ(s.verdict, ShownSave::Verdict::Saved);
    EXPECT_EQ(stored(), QStringLiteral("6|00.31.00|-"));
    // Gone: refused, whether anything differs or not.
    ASSERT_EQ(other.execute(QStringLiteral("DELETE FROM Iscrizioni")), 1);
    EXPECT_EQ(
        ShownRow::save(ours, QStringLiteral("Iscrizioni"), 1, cols, {3, QStringLiteral("00.30.00")}, shown).verdict,
        ShownSave::Verdict::Gone);
    EXPECT_EQ(
        ShownRow::save(ours, QStringLiteral("Iscrizioni"), 1, cols, {3, QStringLiteral("00.32.00")}, shown).verdict,
        ShownSave::Verdict::Gone);
}
