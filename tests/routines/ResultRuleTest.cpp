/*
 * Pins down how one row's Tempo and Note values are read as no result, a time, or a status, with
 * some statuses counting as disqualifications. One table, kCases, feeds two tests. The first
 * checks each C++ predicate of ResultRule against the row's expected kind. The second writes the
 * same rows into a database table and checks that the generated SQL expressions give the same
 * answers row by row, so the program and its queries agree.
 */
#include "shell/ResultRule.h"

#include "platform/Database.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ResultRule::Kind;

namespace {

// QVariant fields let one table hold null values as well as texts, and the same values go both to
// the C++ predicates and into the database.
struct Case
{
    QVariant tempo;
    QVariant note;
    Kind kind;
    // Set only on status rows whose note starts with a disqualification form; "Non part." is a
    // status that is not one.
    bool disqualified;
};

// Every form of "no result", each status form in the one text form, a remark, and both a status and
// a time in one row.
const Case kCases[] = {
    {QVariant(), QVariant(), Kind::None, false},
    {QStringLiteral(""), QVariant(), Kind::None, false},
    {QStringLiteral("  "), QStringLiteral(""), Kind::None, false},
    {QStringLiteral("99.99.99"), QVariant(), Kind::None, false},
    {QStringLiteral("00.31.20"), QVariant(), Kind::Time, false},
    {QStringLiteral("00.31.20"), QStringLiteral("- 1 -"), Kind::Time, false},
    {QStringLiteral("00.31.20"), QStringLiteral("bella gara"), Kind::Time, false},
    {QStringLiteral("00.31.20"), QStringLiteral("Squal. V"), Kind::Status, true},
    {QStringLiteral("00.31.20"), QStringLiteral("squal. c"), Kind::Status, true},
    {QStringLiteral("99.99.99"), QStringLiteral("SQ falsa partenza"), Kind::Status, true},
    {QVariant(), QStringLiteral("Non part."), Kind::Status, false},
    {QStringLiteral("00.31.20"), QStringLiteral("NON PART."), Kind::Status, false},
    {QStringLiteral("00.31.20"), QStringLiteral(" Non part. "), Kind::Status, false},
    // Invisible characters before the note do not hide the status.
    {QStringLiteral("00.31.20"), QString(QChar(0x200B)) + QStringLiteral("Squal. V"), Kind::Status, true},
    {QStringLiteral("00.31.20"), QString(QChar(0x00A0)) + QStringLiteral("Non part."), Kind::Status, false},
    // A note that only starts like a status is a remark.
    {QStringLiteral("00.31.20"), QStringLiteral("S Q"), Kind::Time, false},
    {QStringLiteral("00.31.20"), QStringLiteral("Non partito in tempo"), Kind::Time, false},
};

} // namespace

TEST(ResultRule, ARowIsATimeAStatusOrNone)
{
    // Every predicate's expectation is derived from kind and disqualified, so a new case needs
    // only those two.
    for (const Case& c : kCases) {
        SCOPED_TRACE((c.tempo.toString() + QStringLiteral(" / ") + c.note.toString()).toStdString());
        EXPECT_EQ(ResultRule::of(c.tempo, c.note), c.kind);
        EXPECT_EQ(ResultRule::isStatus(c.note), c.kind == Kind::Status);
        EXPECT_EQ(ResultRule::isDisqualification(c.note), c.disqualified);
        EXPECT_EQ(ResultRule::isTimed(c.tempo, c.note), c.kind == Kind::Time);
        EXPECT_EQ(ResultRule::hasResult(c.tempo, c.note), c.kind != Kind::None);
        // Ranked, a row that is no time reads as the no-time text, whatever time it keeps.
        EXPECT_EQ(ResultRule::rankedTime(c.tempo, c.note),
                  c.kind == Kind::Time ? c.tempo.toString() : QStringLiteral("99.99.99"));
    }
}

// The zero-width space and blanks around the note are gone from the quoted status, while
// statusText keeps the case of the letters it is given.
TEST(ResultRule, ATimeRefusedOnAStatusRowNamesTheStatus)
{
    const QString word = ResultRule::timeOnStatusMessage(QString(QChar(0x200B)) + QStringLiteral(" Squal. V "));
    EXPECT_TRUE(word.contains(QStringLiteral("\"Squal. V\""))) << word.toStdString();
    EXPECT_EQ(ResultRule::statusText(QStringLiteral("non part.")), QStringLiteral("non part."));
}

// A statement that selects rows by their result reads them as the program does.
TEST(ResultRule, TheStatementsReadEveryRowAsTheProgramDoes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.db"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Connection db{QStringLiteral("rule")};
    ASSERT_TRUE(db.openFile(path));
    ASSERT_TRUE(db.executeScript(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, Tempo TEXT, Note TEXT)")));
    // IDs follow table order from 1, and the query loop below resets and counts the same way, so
    // each case reads back its own row.
    int id = 0;
    for (const Case& c : kCases)
        db.execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"), {++id, c.tempo, c.note});

    // Each SQL helper takes the column names it tests; the six expressions land in result columns
    // 0 to 5 in this order.
    const QString sql =
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM t WHERE ID = ?")
            .arg(ResultRule::sqlIsNoResult(QStringLiteral("Tempo")), ResultRule::sqlIsStatus(QStringLiteral("Note")),
                 ResultRule::sqlIsDisqualification(QStringLiteral("Note")),
                 ResultRule::sqlIsTimed(QStringLiteral("Tempo"), QStringLiteral("Note")),
                 ResultRule::sqlRankedTime(QStringLiteral("Tempo"), QStringLiteral("Note")),
                 ResultRule::sqlHasResult(QStringLiteral("Tempo"), QStringLiteral("Note")));
    id = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE((c.tempo.toString() + QStringLiteral(" / ") + c.note.toString()).toStdString());
        bool read = false;
        db.query(sql, {++id}, [&](const QueryRow& r) {
            read = true;
            // Boolean expressions come back as integers, so any nonzero value counts as true;
            // column 0 is compared with isNoResult on the time alone.
            EXPECT_EQ(r.value(0).toInt() != 0, ResultRule::isNoResult(c.tempo));
            EXPECT_EQ(r.value(1).toInt() != 0, c.kind == Kind::Status);
            EXPECT_EQ(r.value(2).toInt() != 0, c.disqualified);
            EXPECT_EQ(r.value(3).toInt() != 0, c.kind == Kind::Time);
            EXPECT_EQ(r.value(4).toString(), ResultRule::rankedTime(c.tempo, c.note));
            EXPECT_EQ(r.value(5).toInt() != 0, c.kind != Kind::None);
            return true;
        });
        // Fails the case if no row came back, which would otherwise skip every check in the
        // callback.
        EXPECT_TRUE(read);
    }
}
