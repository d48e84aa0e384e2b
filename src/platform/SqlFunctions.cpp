#include "platform/DatabaseInternal.h"

#include "platform/Numbers.h"
#include "platform/PlainText.h"
#include "platform/TextCase.h"

#include <QRandomGenerator>
#include <algorithm>
#include <sqlite3.h>

namespace DatabaseInternal {

namespace {

QString text16(sqlite3_value* v)
{
    const void* p = sqlite3_value_text16(v);
    if (!p)
        return QString();
    return QString(static_cast<const QChar*>(p), sqlite3_value_bytes16(v) / 2);
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

// Mid(text, start[, length]) with a 1-based start, as the legacy queries use it.
void jetMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text16(argv[0]);
    const int start = std::max(1, sqlite3_value_int(argv[1]));
    if (argc > 2)
        resultText(ctx, s.mid(start - 1, std::max(0, sqlite3_value_int(argv[2]))));
    else
        resultText(ctx, s.mid(start - 1));
}

void jetLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, text16(argv[0]).left(std::max(0, sqlite3_value_int(argv[1]))));
}

void jetRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, text16(argv[0]).right(std::max(0, sqlite3_value_int(argv[1]))));
}

void jetVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    sqlite3_result_double(ctx, Numbers::readSettings(text16(argv[0])));
}

void jetUCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, text16(argv[0]).toUpper());
}

void jetLCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, text16(argv[0]).toLower());
}

void jetNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    resultText(ctx, QString());
}

void jetRnd(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, QRandomGenerator::global()->generateDouble());
}

void jetLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(text16(argv[0]).size()));
}

void jetCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return resultText(ctx, Numbers::plainText(sqlite3_value_double(argv[0])));
    default:
        return resultText(ctx, text16(argv[0]));
    }
}

// InStr(text, part): 1-based position of part, 0 when absent.
void jetInStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(text16(argv[0]).indexOf(text16(argv[1]))) + 1);
}

// LIKE with the same letter rule as every other comparison ("CANTÙ" LIKE "cantù%"): "%" any run,
// "_" one character, the optional escape character takes the next one as it is.
bool likeMatches(QStringView text, QStringView pattern, QChar escape)
{
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            QChar pc = pattern[p];
            if (pc == u'%' && pc != escape) {
                starP = ++p;
                starT = t;
                continue;
            }
            bool literal = false;
            if (!escape.isNull() && pc == escape && p + 1 < pattern.size()) {
                pc = pattern[p + 1];
                literal = true;
            }
            if ((!literal && pc == u'_') || pc.toCaseFolded() == text[t].toCaseFolded()) {
                p += literal ? 2 : 1;
                ++t;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == u'%' && pattern[p] != escape)
        ++p;
    return p == pattern.size();
}

} // namespace

// PlainForm(text): the text by the program's one text rule (PlainText::form), so a statement
// matches a typed text to what an older meet stored with invisible characters or decomposed
// accents.
void plainForm(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, PlainText::form(text16(argv[0])));
}

// IsNull cannot be a function here (ISNULL is an SQLite keyword): queries say "x IS NULL".
void registerJetFunctions(sqlite3* db)
{
    struct F
    {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    static const F functions[] = {
        {"Mid", 2, jetMid, true},      {"Mid", 3, jetMid, true},       {"Left", 2, jetLeft, true},
        {"Right", 2, jetRight, true},  {"Val", 1, jetVal, true},       {"UCase", 1, jetUCase, true},
        {"LCase", 1, jetLCase, true},  {"Nz", 1, jetNz, true},
        {"Nz", 2, jetNz, true},        {"Rnd", 0, jetRnd, false},      {"Rnd", 1, jetRnd, false},
        {"Len", 1, jetLen, true},      {"CStr", 1, jetCStr, true},     {"InStr", 2, jetInStr, true},
        {"PlainForm", 1, plainForm, true},
    };
    for (const F& f : functions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   nullptr, f.fn, nullptr, nullptr, nullptr);
}

// The program's letter rule as the collation CASEFREE, for sorting, grouping and comparing
// names. SQLite's own NOCASE stays as it is: the meet files' indexes are built with it, so they
// stay sound for SQLite's own tools, and event keys compare through it.
int caseFreeCollation(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    const int n = std::min(n1, n2);
    // Plain ASCII, the common case, without decoding: the same order as SQLite's own NOCASE.
    int i = 0;
    for (; i < n && a[i] < 0x80 && b[i] < 0x80; ++i) {
        const int x = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
        const int y = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
        if (x != y)
            return x - y;
    }
    if (i == n)
        return n1 - n2;
    // The equal ASCII start compares equal under the rule too: go on from there.
    return TextCase::compareUtf8(reinterpret_cast<const char*>(a + i), n1 - i, reinterpret_cast<const char*>(b + i),
                                 n2 - i);
}

void jetLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // like(pattern, text[, escape]), as SQLite calls it for "text LIKE pattern".
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc > 2) {
        const QString e = text16(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e[0];
    }
    sqlite3_result_int(ctx, likeMatches(text16(argv[1]), text16(argv[0]), escape) ? 1 : 0);
}

} // namespace DatabaseInternal
