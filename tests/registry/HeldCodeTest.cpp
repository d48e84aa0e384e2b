// The one lookup of a typed or read athlete code (heat grid, relay legs, results import): its
// answers, and that each of its statements asks the index on the code instead of reading every
// athlete, whatever the meet's size.

#include "support/ConnectionProbe.h"
#include "support/OpenMeetTest.h"
#include "support/SourceScan.h"

#include "platform/Database.h"
#include "registry/AthleteQueries.h"
#include "shell/deOrvex.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <span>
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

// The rule over codes a job reads once answers every code as the lookup of one typed code does,
// and a code the job adds is found from then on.
TEST_F(HeldCode, CodesReadOnceAnswerAsTheLookupOfOne)
{
    // A code wider than a code may be is no form of a shorter one's number.
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome) VALUES ('00007777', 'X'), ('0007777', 'X')"));
    AthleteQueries::HeldCodes codes;
    ASSERT_TRUE(codes.read(db(), QStringLiteral("SELECT CodAtl FROM Atleti ORDER BY ID")));
    for (const char* typed : {"1234", "0001234", "01234", "12345", "0012345", "5", "05", "0000005", "-12", "0000-12",
                              "7654321", "0", "000", "99", "", "7777", "0007777", "00007777", "000007777"}) {
        SCOPED_TRACE(typed);
        const auto one = AthleteQueries::codeAsHeld(db(), QString::fromLatin1(typed));
        const auto many = codes.find(QString::fromLatin1(typed));
        EXPECT_EQ(many.verdict, one.verdict);
        EXPECT_EQ(many.code, one.code);
    }
    EXPECT_EQ(codes.find(QStringLiteral("99")).verdict, Verdict::None);
    codes.add(QStringLiteral("000099"));
    EXPECT_EQ(codes.find(QStringLiteral("0000099")).code, QStringLiteral("000099"));
    EXPECT_FALSE(codes.read(db(), QStringLiteral("SELECT CodAtl FROM NoSuchTable")));
}

// ---------------------------------------------------------------- every route

namespace {

// A function that looks an athlete or an entry up by a code bound as a value, writes an athlete
// row or reads a code box: a statement comparing a code column with a value, the lookups of one
// code, the transfer's match of a code, a row added to Atleti, a code the operator typed.
const QRegularExpression kCodeRoute(
    QStringLiteral("\\bCodAtl[123]?\\s*=\\s*\\?|\\bCodAtl[123]?\\s+IN\\s*\\(\\s*\\?|"
                   "\\b(?:athleteByCode|codeExists)\\s*\\(|"
                   "\\b(?:findValue|equal)\\s*\\(\\s*QStringLiteral\\s*\\(\\s*\"CodAtl|"
                   "INSERT\\s+INTO\\s+Atleti\\b|\\binsertRow\\s*\\([^;]*\"Atleti\"|"
                   "\\b(?:txt|cbo)CodAtl\\w*\\s*->\\s*(?:text|currentText)\\s*\\("));
// The one rule: a code as the meet holds it, leading zeros aside, or the writer that refuses a
// second form of a held number.
const QRegularExpression kRule(QStringLiteral("\\b(?:codeAsHeld|codeAmong|HeldCodes|addAthlete|codeTaken|heldThere|"
                                              "heldHere|asHeld|codiceFrazione|frazioniValide)\\b"));

struct Route
{
    QString place; // file class::function
    const Function* f;
};

QString placeOf(const Function& f)
{
    return f.file + u' ' + (f.cls.isEmpty() ? QString() : f.cls + QStringLiteral("::")) + f.name;
}

// Every route of src/ but the rule's own home; a file's constant statement counts in the
// functions that use it.
QVector<Route> codeRoutes(const QVector<Function>& all, const QHash<QString, QStringList>& constantsOfFile)
{
    QVector<Route> out;
    for (const Function& f : all) {
        bool route = f.raw.contains(kCodeRoute);
        for (const QString& k : constantsOfFile.value(f.file))
            route = route || f.code.contains(QRegularExpression(QStringLiteral("\\b") + k + QStringLiteral("\\b")));
        if (route)
            out.append({placeOf(f), &f});
    }
    return out;
}

struct Sources
{
    QVector<Function> all;
    QHash<QString, QStringList> constants;
};

const Sources& sources()
{
    static const Sources s = [] {
        Sources out;
        static const QRegularExpression constant(QStringLiteral("^const QString (k\\w+)\\s*=([^;]*);"),
                                                 QRegularExpression::MultilineOption);
        forEachSource([&out](const QString& relative, const QString& text) {
            if (!relative.endsWith(QLatin1String(".cpp")) || relative == QLatin1String("registry/AthleteQueries.cpp"))
                return;
            out.all += functionsOf(relative, text);
            for (auto m = constant.globalMatch(text); m.hasNext();) {
                const auto hit = m.next();
                if (hit.captured(2).contains(kCodeRoute))
                    out.constants[relative].append(hit.captured(1));
            }
        });
        return out;
    }();
    return s;
}

// Where a route's code comes from.
enum class Kind
{
    Rule,    // from outside the meet (typed, a file, another meet): the route applies the rule itself
    Callers, // from its callers (found by `detail`, in its own file when `local`), each of which applies the rule
    From,    // from the rows the function `detail` made, which applies the rule
    Stored,  // from the meet's own rows, which every route above stores as the meet holds them
};

struct Placed
{
    const char* place;
    Kind kind;
    const char* detail;
    bool local = false;
};

const Placed kRoutes[] = {
    {"entries/frmIscrizioneAtleti.cpp frmIscrizioneAtleti::txtCodAtl_Validate", Kind::Rule, "a typed code"},
    {"entries/frmIscrizioneAtletiSalva.cpp frmIscrizioneAtleti::salvaIscrizione", Kind::Rule,
     "adds the box's athlete through addAthlete"},
    {"registry/RegistryImport.cpp RegistryImport::run", Kind::Rule, "the registry file"},
    {"registry/RelayClubMembers.cpp RelayClubMembers::cercaAtleta", Kind::Rule, "a picked code"},
    {"resultfiles/ResultsFileReader.cpp ResultsFileReader::convert", Kind::Rule, "the results file"},
    {"results/ResultQueries.cpp saveIndividualResult", Kind::Rule, "adds the typed athlete through addAthlete"},
    {"results/RisultatiAtleti.cpp frmRisultatiPerCodice::txtCodAtl_Validate", Kind::Rule, "a typed code"},
    {"timing/frmRisultatiPerBatteria.cpp frmRisultatiPerBatteria::atletaPerRiga", Kind::Rule,
     "a code typed in the grid"},
    {"transfer/MeetImport.cpp MeetImport::copiaAtleti", Kind::Rule, "the other meet's athletes"},
    {"transfer/MeetTransfer.cpp MeetTransfer::copiaAtleti", Kind::Rule, "the open meet's athletes, held there"},
    {"registry/frmAtletiManNew.cpp frmAtletiManNew::cmdSalva_Click", Kind::Rule,
     "adds the typed athlete through addAthlete"},
    {"registry/frmAtletiMan.cpp frmAtletiMan::controlli", Kind::Rule, "refuses a typed code taken in another form"},
    {"results/RisultatiStaffette.cpp frmRisultatiPerCodice::salvaRisultatoStaf", Kind::Rule,
     "the typed legs, judged before the save"},
    {"entries/EntryQueries.cpp individualEntries", Kind::Callers, "\\bindividualEntries\\s*\\("},
    {"entryfiles/EntriesSaver.cpp Writer::athlete", Kind::Callers, "\\bathlete\\s*\\(", true},
    {"entryfiles/EntriesSaver.cpp Writer::findEntry", Kind::Callers, "\\bfindEntry\\s*\\(", true},
    {"results/ResultQueries.cpp athleteForRow", Kind::Callers, "\\bathleteForRow\\s*\\("},
    {"results/ResultQueries.cpp entryOfAthlete", Kind::Callers, "\\bentryOfAthlete\\s*\\("},
    {"transfer/TransferKeys.cpp EntryMatcher::find", Kind::Callers, "\\.find\\s*\\(\\s*entries\\s*\\)"},
    {"entries/frmIscrizioneAtleti.cpp frmIscrizioneAtleti::aggiornaElenco", Kind::From,
     "entries/frmIscrizioneAtleti.cpp frmIscrizioneAtleti::txtCodAtl_Validate"},
    {"resultfiles/ResultsSaver.cpp findEntry", Kind::From,
     "resultfiles/ResultsFileReader.cpp ResultsFileReader::convert"},
    {"entries/frmIscrizioneAtleti.cpp frmIscrizioneAtleti::apriNuovoAtleta", Kind::From,
     "entries/frmIscrizioneAtleti.cpp frmIscrizioneAtleti::txtCodAtl_Validate"},
    {"results/RisultatiAtleti.cpp frmRisultatiPerCodice::salvaRisultato", Kind::From,
     "results/RisultatiAtleti.cpp frmRisultatiPerCodice::txtCodAtl_Validate"},
    {"registry/frmAtletiMan.cpp frmAtletiMan::txtCodAtl_Validate", Kind::From,
     "registry/frmAtletiMan.cpp frmAtletiMan::controlli"},
    {"registry/frmAtletiMan.cpp frmAtletiMan::scriviRiga", Kind::From,
     "registry/frmAtletiMan.cpp frmAtletiMan::controlli"},
    {"registry/frmAtletiMan.cpp frmAtletiMan::salvaRiga", Kind::From,
     "registry/frmAtletiMan.cpp frmAtletiMan::controlli"},
    {"resultfiles/ResultsSpreadsheet.cpp riempiFoglioRisultati", Kind::Stored, "a team's first leg"},
    {"resultprint/RelayLists.cpp readSwimmers", Kind::Stored, "the legs of the result rows"},
    {"startlists/StartListQueries.cpp legSwimmer", Kind::Stored, "the legs of the start list's entries"},
};

// What is wrong with the placing of the routes found: a route placed nowhere, a place no route
// has, a route or caller off the rule.
QStringList misplaced(const QVector<Function>& all, const QVector<Route>& found, std::span<const Placed> placed)
{
    QStringList out;
    QHash<QString, const Placed*> byPlace;
    for (const Placed& p : placed)
        byPlace.insert(QString::fromUtf8(p.place), &p);
    QSet<QString> seen;
    auto find = [&all](const QString& place) -> const Function* {
        for (const Function& f : all)
            if (placeOf(f) == place)
                return &f;
        return nullptr;
    };
    for (const Route& r : found) {
        seen.insert(r.place);
        const Placed* p = byPlace.value(r.place);
        if (!p) {
            out << r.place + QStringLiteral(": not placed");
            continue;
        }
        switch (p->kind) {
        case Kind::Rule:
            if (!r.f->code.contains(kRule))
                out << r.place + QStringLiteral(": off the rule");
            break;
        case Kind::Callers: {
            const QRegularExpression call(QString::fromUtf8(p->detail));
            int callers = 0;
            for (const Function& g : all) {
                if (&g == r.f || (p->local && g.file != r.f->file) || !g.code.contains(call))
                    continue;
                ++callers;
                if (!g.code.contains(kRule))
                    out << r.place + QStringLiteral(": its caller ") + placeOf(g) + QStringLiteral(" is off the rule");
            }
            if (callers == 0)
                out << r.place + QStringLiteral(": no caller found");
            break;
        }
        case Kind::From: {
            const Function* g = find(QString::fromUtf8(p->detail));
            if (!g || !g->code.contains(kRule))
                out << r.place + QStringLiteral(": ") + QString::fromUtf8(p->detail) +
                           QStringLiteral(" is off the rule");
            break;
        }
        case Kind::Stored:
            break;
        }
    }
    for (const Placed& p : placed)
        if (!seen.contains(QString::fromUtf8(p.place)))
            out << QString::fromUtf8(p.place) + QStringLiteral(": no such route");
    return out;
}

} // namespace

// Every reader and writer of an athlete code in the sources (a statement comparing a code column
// with a value, a lookup of one code, the transfer's match of an entry, a row added to Atleti). One
// that takes a code from outside the meet (typed, from a file, from another meet) finds it through
// the one rule itself; one whose code comes from its callers or from a reader's rows has them apply
// it; the rest read the meet's own rows. A new route fails this test until it is placed.
TEST(HeldCodeRoutes, EveryReaderOfAnOutsideCodeFindsItThroughTheRule)
{
    const Sources& s = sources();
    ASSERT_GT(s.all.size(), 1000);
    const QVector<Route> found = codeRoutes(s.all, s.constants);
    EXPECT_EQ(misplaced(s.all, found, kRoutes).join(u'\n').toStdString(), "");
}

// The scan itself: a route of each kind, placed right and placed wrong.
TEST(HeldCodeRoutes, TheScanTellsARouteOffTheRule)
{
    const QString text = QStringLiteral(
        "const QString kOne = QStringLiteral(\"SELECT * FROM Atleti WHERE CodAtl = ?\");\n"
        "bool readTyped(Connection& c, const QString& t) { return athleteByCode(c, codeAsHeld(c, t).code); }\n"
        "bool readBare(Connection& c, const QString& t) { return athleteByCode(c, t).has_value(); }\n"
        "int count(Connection& c, const QString& t) { return c.scalar(\"SELECT 1 FROM Iscrizioni WHERE \"\n"
        "    \"CodAtl1 = ?\", {t}); }\n"
        "void callsCount(Connection& c) { count(c, codeAsHeld(c, x).code); }\n"
        "void callsCountBare(Connection& c) { count(c, x); }\n"
        "void legs(Connection& c) { Recordset r; r.open(kOne, {x}); }\n"
        "void copy(Connection& c) { insertRow(c, QStringLiteral(\"Atleti\"), cols, row); }\n"
        "void other(Connection& c) { c.execute(\"UPDATE Iscrizioni SET CodAtl = CodAtl1\"); }\n");
    const QVector<Function> all = functionsOf(QStringLiteral("x.cpp"), text);
    const QVector<Route> found = codeRoutes(all, {{QStringLiteral("x.cpp"), {QStringLiteral("kOne")}}});
    QStringList places;
    for (const Route& r : found)
        places << r.place;
    EXPECT_EQ(places, (QStringList{"x.cpp readTyped", "x.cpp readBare", "x.cpp count", "x.cpp legs", "x.cpp copy"}));
    const Placed placed[] = {
        {"x.cpp readTyped", Kind::Rule, ""},
        {"x.cpp readBare", Kind::Rule, ""},
        {"x.cpp count", Kind::Callers, "\\bcount\\s*\\("},
        {"x.cpp legs", Kind::Stored, ""},
        {"x.cpp gone", Kind::Stored, ""},
    };
    EXPECT_EQ(misplaced(all, found, placed),
              (QStringList{"x.cpp readBare: off the rule",
                           "x.cpp count: its caller x.cpp callsCountBare is off the rule",
                           "x.cpp copy: not placed", "x.cpp gone: no such route"}));
}
