// The one lookup of a typed or read athlete code (heat grid, relay legs, results import): its
// answers, and that each of its statements asks the index on the code instead of reading every
// athlete, whatever the meet's size.

#include "support/ConnectionProbe.h"
#include "support/OpenMeetTest.h"

#include "platform/Database.h"
#include "registry/AthleteQueries.h"
#include "shell/deOrvex.h"

#include <sqlite3.h>

namespace {

using Verdict = AthleteQueries::HeldCode::Verdict;

class HeldCode : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        for (const char* code : {"0001234", "012345", "0000005", "000005", "0000-12", "7654321", "0000000"})
            db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome) VALUES (?, 'X')"),
                         {QString::fromLatin1(code)});
    }
    Connection& db() { return deOrvex::Manifestazione(); }
};

// Each statement the lookup runs, its values in place, as SQLite traces it.
int traceStatement(unsigned, void* context, void* statement, void*)
{
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql)
        static_cast<QStringList*>(context)->append(QString::fromUtf8(sql));
    sqlite3_free(sql);
    return 0;
}

} // namespace

TEST_F(HeldCode, AnswersTheExactCodeFirstElseTheOneOfTheSameNumber)
{
    const struct
    {
        const char* typed;
        Verdict verdict;
        const char* code;
    } cases[] = {
        {"0001234", Verdict::Held, "0001234"}, // exact
        {"1234", Verdict::Held, "0001234"},    // the number alone
        {"001234", Verdict::Held, "0001234"},  // six digits for a seven-digit code
        {"12345", Verdict::Held, "012345"},    // a six-digit code (the registry import's)
        {"0012345", Verdict::Held, "012345"},  // seven digits for a six-digit one
        {"7654321", Verdict::Held, "7654321"}, // seven digits, no zero
        {"000005", Verdict::Held, "000005"},   // the exact one of two of one number
        {"0000005", Verdict::Held, "0000005"},
        {"5", Verdict::Ambiguous, ""},         // two athletes of one number, neither typed whole
        {"05", Verdict::Ambiguous, ""},
        {"-12", Verdict::Held, "0000-12"},     // a signed code, as the number form writes it
        {"0", Verdict::Held, "0000000"},
        {"99", Verdict::None, ""},
        {"", Verdict::None, ""},
    };
    for (const auto& c : cases) {
        const AthleteQueries::HeldCode h = AthleteQueries::codeAsHeld(db(), QString::fromLatin1(c.typed));
        EXPECT_EQ(h.verdict, c.verdict) << c.typed;
        if (c.verdict == Verdict::Held)
            EXPECT_EQ(h.code, QString::fromLatin1(c.code)) << c.typed;
    }
}

// Every window that adds an athlete adds him through one insert: a number the meet holds with
// other leading zeros is refused there with a word naming the code held, never added as a second
// row; the athlete window's check of a code counts it as taken.
TEST_F(HeldCode, NoSecondRowForANumberHeldWithOtherZeros)
{
    const struct
    {
        const char* code;
        const char* refusal; // empty: added
    } cases[] = {
        {"0012345", "l'atleta 0012345 è già presente con il codice 012345"},
        {"1234", "l'atleta 1234 è già presente con il codice 0001234"},
        {"5", "Atleta 5: più atleti hanno il codice 5 con altri zeri davanti, scriverlo per intero"},
        {"0099999", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const int before = db().scalar(QStringLiteral("SELECT count(*) FROM Atleti")).toInt();
        AthleteQueries::NewAthlete a;
        a.codAtl = QString::fromUtf8(c.code);
        a.cognome = QStringLiteral("ROSSI");
        const qint64 id = AthleteQueries::addAthlete(db(), a);
        EXPECT_EQ(id == 0, *c.refusal != 0);
        if (*c.refusal)
            EXPECT_EQ(db().lastError(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Atleti")).toInt(), before + (id ? 1 : 0));
    }
    const qint64 held = db().scalar(QStringLiteral("SELECT ID FROM Atleti WHERE CodAtl = '012345'")).toLongLong();
    EXPECT_EQ(AthleteQueries::codeTaken(db(), QStringLiteral("0012345")), std::optional<bool>(true));
    EXPECT_EQ(AthleteQueries::codeTaken(db(), QStringLiteral("0012345"), held), std::optional<bool>(false));
    EXPECT_EQ(AthleteQueries::codeTaken(db(), QStringLiteral("0054321")), std::optional<bool>(false));
}

TEST_F(HeldCode, EveryStatementOfTheLookupUsesTheCodesIndex)
{
    QStringList statements;
    sqlite3* handle = ConnectionProbe::handle(db());
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traceStatement, &statements);
    for (const char* typed : {"1234", "0001234", "5", "-12", "99"})
        AthleteQueries::codeAsHeld(db(), QString::fromLatin1(typed));
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    ASSERT_FALSE(statements.isEmpty());
    for (const QString& sql : statements) {
        if (!sql.contains(QStringLiteral("Atleti")))
            continue;
        QStringList plan;
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(handle, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        EXPECT_FALSE(plan.join(u'\n').contains(QStringLiteral("SCAN Atleti"))) << sql.toStdString() << "\n"
                                                                                << plan.join(u'\n').toStdString();
        EXPECT_TRUE(plan.join(u'\n').contains(QStringLiteral("ix_Atleti_CodAtl"))) << plan.join(u'\n').toStdString();
    }
}
