// Every comparison of an event key in the program, found in its source, compares by the event
// index's rule: in SQL through COLLATE NOCASE, in C++ through TextCase::compareAsIndex. The scan
// reads every .cpp file under src/ as text: the SQL held in its string literals (the literals and
// the C++ expressions between them joined as one statement builds them) and its C++ comparisons.

#include "support/SourceScan.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QStringList kKeyColumns{QStringLiteral("gara"), QStringLiteral("sessogara"), QStringLiteral("categoriagara"),
                              QStringLiteral("annogara"), QStringLiteral("livellogara")};

// ---------------------------------------------------------------- C++ text

struct CppToken
{
    enum Kind {
        Text, // a string literal's content
        Word,
        Punct,
    } kind;
    QString text;
    int line;
};

// The tokens of a C++ source: comments, preprocessor lines and character literals left out,
// adjacent string literals (and their u8/u/L prefixes) read as one.
QVector<CppToken> cppTokens(const QString& s)
{
    QVector<CppToken> out;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool lineStart = true;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (lineStart && c == u'#') {
            while (i < n && s[i] != u'\n')
                ++i;
            continue;
        }
        lineStart = false;
        if (s.mid(i, 2) == u"//") {
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (s.mid(i, 2) == u"/*") {
            const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
            line += int(s.mid(i, (e < 0 ? n : e) - i).count(u'\n'));
            i = e < 0 ? n : e + 2;
        } else if (c == u'"') {
            QString text;
            ++i;
            while (i < n && s[i] != u'"') {
                if (s[i] == u'\\' && i + 1 < n) {
                    const QChar e = s[i + 1];
                    text += e == u'n' || e == u'r' || e == u't' ? QChar(u' ') : e;
                    i += 2;
                } else {
                    text += s[i++];
                }
            }
            ++i;
            // A literal right after another one continues it.
            if (!out.isEmpty() && out.last().kind == CppToken::Text)
                out.last().text += text;
            else
                out.append({CppToken::Text, text, line});
        } else if (c == u'\'') {
            ++i;
            while (i < n && s[i] != u'\'') {
                if (s[i] == u'\\')
                    ++i;
                ++i;
            }
            ++i;
            out.append({CppToken::Word, QStringLiteral("_char_"), line});
        } else if (c.isLetterOrNumber() || c == u'_') {
            const qsizetype start = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_'))
                ++i;
            const QString w = s.mid(start, i - start);
            // A prefix of a string literal is no word of its own.
            if (i < n && s[i] == u'"' && (w == u"u8" || w == u"u" || w == u"L" || w == u"U"))
                continue;
            out.append({CppToken::Word, w, line});
        } else {
            static const QStringList kTwo{QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("&&"),
                                          QStringLiteral("||"), QStringLiteral("<<"), QStringLiteral("::"),
                                          QStringLiteral("->"), QStringLiteral("+="), QStringLiteral("<="),
                                          QStringLiteral(">=")};
            const QString two = s.mid(i, 2);
            if (kTwo.contains(two)) {
                out.append({CppToken::Punct, two, line});
                i += 2;
            } else {
                out.append({CppToken::Punct, QString(c), line});
                ++i;
            }
        }
    }
    return out;
}

// Statements: split at ";" and at braces that open or close a block (not an initializer list).
QVector<QVector<CppToken>> statements(const QVector<CppToken>& t)
{
    QVector<QVector<CppToken>> out(1);
    for (qsizetype k = 0; k < t.size(); ++k) {
        const CppToken& x = t[k];
        bool split = x.kind == CppToken::Punct && x.text == u";";
        if (x.kind == CppToken::Punct && (x.text == u"{" || x.text == u"}")) {
            const CppToken* before = k > 0 ? &t[k - 1] : nullptr;
            const bool initializer = x.text == u"{" && before &&
                                     ((before->kind == CppToken::Word && before->text != u"else" &&
                                       before->text != u"const" && before->text != u"try" && before->text != u"do" &&
                                       before->text != u"override" && before->text != u"noexcept") ||
                                      before->text == u"=" || before->text == u"(" || before->text == u"," ||
                                      before->text == u"{" || before->text == u"return");
            split = !initializer;
        }
        if (split) {
            if (!out.last().isEmpty())
                out.append(QVector<CppToken>());
            continue;
        }
        out.last().append(x);
    }
    return out;
}

// ---------------------------------------------------------------- SQL text

struct SqlToken
{
    QString text;  // as written
    QString upper; // in capitals
    int depth;
    bool isText; // a quoted text
};

QVector<SqlToken> sqlTokens(const QString& sql)
{
    QVector<SqlToken> out;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    auto word = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$'; };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            const qsizetype start = i++;
            while (i < n && sql[i] != u'\'')
                ++i;
            ++i;
            out.append({sql.mid(start, i - start), QString(), depth, true});
        } else if (word(c)) {
            const qsizetype start = i;
            while (i < n && word(sql[i]))
                ++i;
            const QString w = sql.mid(start, i - start);
            out.append({w, w.toUpper(), depth, false});
        } else if (c == u'?') {
            const qsizetype start = i++;
            while (i < n && sql[i].isDigit())
                ++i;
            out.append({sql.mid(start, i - start), QStringLiteral("?"), depth, false});
        } else if (c == u'(') {
            out.append({QStringLiteral("("), QStringLiteral("("), depth++, false});
            ++i;
        } else if (c == u')') {
            --depth;
            out.append({QStringLiteral(")"), QStringLiteral(")"), depth, false});
            ++i;
        } else {
            static const QStringList kTwo{QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<>"),
                                          QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("||")};
            const QString two = sql.mid(i, 2);
            const QString op = kTwo.contains(two) ? two : QString(c);
            out.append({op, op, depth, false});
            i += op.size();
        }
    }
    return out;
}

bool namesKeyColumn(const SqlToken& t, const QSet<QString>& aliases)
{
    if (t.isText)
        return false;
    const QString last = t.upper.section(u'.', -1).toLower();
    return kKeyColumns.contains(last) || aliases.contains(t.upper);
}

const QStringList kClauses{QStringLiteral("SELECT"), QStringLiteral("FROM"),   QStringLiteral("WHERE"),
                           QStringLiteral("ON"),     QStringLiteral("SET"),    QStringLiteral("GROUP"),
                           QStringLiteral("ORDER"),  QStringLiteral("HAVING"), QStringLiteral("VALUES"),
                           QStringLiteral("WHEN"),   QStringLiteral("THEN"),   QStringLiteral("ELSE"),
                           QStringLiteral("CASE"),   QStringLiteral("UPDATE"), QStringLiteral("LIMIT")};
const QStringList kComparisons{QStringLiteral("="),    QStringLiteral("=="),  QStringLiteral("!="),
                               QStringLiteral("<>"),   QStringLiteral("<"),   QStringLiteral("<="),
                               QStringLiteral(">"),    QStringLiteral(">="),  QStringLiteral("IN"),
                               QStringLiteral("LIKE"), QStringLiteral("GLOB")};
// Words that end an operand of a comparison.
const QStringList kOperandEnd{
    QStringLiteral("AND"),   QStringLiteral("OR"),    QStringLiteral("NOT"),    QStringLiteral("WHERE"),
    QStringLiteral("ON"),    QStringLiteral("WHEN"),  QStringLiteral("THEN"),   QStringLiteral("ELSE"),
    QStringLiteral("END"),   QStringLiteral("SET"),   QStringLiteral("HAVING"), QStringLiteral("SELECT"),
    QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("LIMIT"),  QStringLiteral("CASE"),
    QStringLiteral(","),     QStringLiteral(";"),     QStringLiteral("FROM"),   QStringLiteral("JOIN")};

// The collations named in tokens [from, to), each once.
QStringList collations(const QVector<SqlToken>& t, qsizetype from, qsizetype to)
{
    QStringList out;
    for (qsizetype k = from; k + 1 < to; ++k)
        if (t[k].upper == u"COLLATE" && !out.contains(t[k + 1].upper))
            out << t[k + 1].upper;
    return out;
}

struct Finding
{
    QString place; // file:line
    QString text;  // the comparison as written
    QString rule;  // the rule it uses
};

// The comparisons and groupings of event keys in one statement's SQL text. `assignments` says the
// text is known to be a SET list's item when it names no clause of its own.
void scanSql(const QString& sql, bool assignments, const QString& place, QVector<Finding>& judged)
{
    // A message or a caption is no statement: SQL names a clause, a collation or a parameter.
    static const QRegularExpression sqlWords(
        QStringLiteral("\\b(SELECT|UPDATE|DELETE|INSERT|WHERE|AND|OR|COLLATE|GROUP BY|ORDER BY|JOIN|ON)\\b|\\?"),
        QRegularExpression::CaseInsensitiveOption);
    if (!sql.contains(sqlWords))
        return;
    const QVector<SqlToken> t = sqlTokens(sql);
    // Result columns named after an event key ("IFNULL(Gara, '') AS g") stand for it.
    QSet<QString> aliases;
    for (qsizetype k = 1; k + 1 < t.size(); ++k)
        if (t[k].upper == u"AS") {
            qsizetype b = k - 1;
            bool key = false;
            for (; b >= 0 && !(t[b].depth == t[k].depth && (t[b].upper == u"," || kClauses.contains(t[b].upper))); --b)
                key = key || namesKeyColumn(t[b], aliases);
            if (key)
                aliases.insert(t[k + 1].upper);
        }
    auto text = [&t](qsizetype from, qsizetype to) {
        QStringList w;
        for (qsizetype k = from; k < to; ++k)
            w << t[k].text;
        return w.join(u' ');
    };
    QVector<QString> clause(64, assignments ? QStringLiteral("SET") : QString());
    for (qsizetype k = 0; k < t.size(); ++k) {
        const int d = std::max(0, t[k].depth);
        if (t[k].upper == u"(" && d + 1 < clause.size())
            clause[d + 1] = clause[d];
        if (!t[k].isText && kClauses.contains(t[k].upper))
            clause[d] = t[k].upper;
        // GROUP BY and PARTITION BY terms.
        if ((t[k].upper == u"GROUP" || t[k].upper == u"PARTITION") && k + 1 < t.size() && t[k + 1].upper == u"BY") {
            qsizetype j = k + 2;
            while (j < t.size()) {
                const qsizetype first = j;
                while (j < t.size() && t[j].depth >= d &&
                       !(t[j].depth == d && (t[j].upper == u"," || t[j].upper == u"ORDER" || t[j].upper == u"HAVING" ||
                                             t[j].upper == u"LIMIT" || t[j].upper == u"WINDOW")))
                    ++j;
                bool key = false;
                for (qsizetype m = first; m < j; ++m)
                    key = key || namesKeyColumn(t[m], aliases);
                if (key)
                    judged.append({place, text(first, j), collations(t, first, j).join(u' ')});
                if (j >= t.size() || t[j].upper != u",")
                    break;
                ++j;
            }
        }
        if (t[k].isText || !kComparisons.contains(t[k].upper))
            continue;
        if ((t[k].upper == u"=") && clause[d] == u"SET")
            continue; // an assignment
        // The operands: back and forth to the words that end them at the comparison's depth.
        qsizetype a = k - 1;
        while (a >= 0 && t[a].depth >= d && !(t[a].depth == d && kOperandEnd.contains(t[a].upper)))
            --a;
        qsizetype b = k + 1;
        if (t[k].upper == u"IN" && b < t.size() && t[b].upper == u"(") {
            const int inner = t[b].depth;
            ++b;
            while (b < t.size() && !(t[b].upper == u")" && t[b].depth == inner))
                ++b;
            // A fragment whose list is closed by text joined later ends with the fragment.
            if (b < t.size())
                ++b;
        }
        while (b < t.size() && t[b].depth >= d && !(t[b].depth == d && kOperandEnd.contains(t[b].upper)))
            ++b;
        bool key = false;
        for (qsizetype m = a + 1; m < b; ++m)
            key = key || (m != k && namesKeyColumn(t[m], aliases));
        if (!key)
            continue;
        // Every rule finds the empty text equal only to itself.
        const bool withEmpty =
            (k + 1 < b && t[k + 1].text == u"''" && b == k + 2) || (a + 1 < k && t[a + 1].text == u"''" && a + 2 == k);
        if (withEmpty)
            continue;
        judged.append({place, text(a + 1, b), collations(t, a + 1, b).join(u' ')});
    }
}

// ---------------------------------------------------------------- the source

struct Source
{
    QString path;
    QVector<CppToken> tokens;
};

QVector<Source> programSources()
{
    QVector<Source> out;
    QDirIterator it(sourceDir() + QStringLiteral("/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        out.append({QDir(sourceDir()).relativeFilePath(path), cppTokens(QString::fromUtf8(f.readAll()))});
    }
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return out;
}

bool isSeparator(const CppToken& x)
{
    static const QStringList kSeparators{
        QStringLiteral(","),  QStringLiteral("?"),  QStringLiteral(":"),     QStringLiteral("{"),  QStringLiteral("}"),
        QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("&&"),    QStringLiteral("||"), QStringLiteral("="),
        QStringLiteral("<<"), QStringLiteral("+="), QStringLiteral("return")};
    return kSeparators.contains(x.text) && x.kind != CppToken::Text;
}

bool isGlue(const CppToken& x)
{
    static const QStringList kGlue{QStringLiteral("QStringLiteral"),
                                   QStringLiteral("QLatin1String"),
                                   QStringLiteral("QLatin1StringView"),
                                   QStringLiteral("QByteArrayLiteral"),
                                   QStringLiteral("("),
                                   QStringLiteral(")"),
                                   QStringLiteral("+")};
    return x.kind != CppToken::Text && kGlue.contains(x.text);
}

// The SQL texts a statement builds: its literals in order, each run of other expressions between
// them read as one unknown name; "," "?" ":" and the like start a new text.
struct SqlPiece
{
    QString sql;
    int line;
    QString firstWord; // the C++ word the piece's expression starts with ("sets" in "sets << ...")
};

QVector<SqlPiece> sqlPieces(const QVector<CppToken>& st)
{
    QVector<SqlPiece> out;
    SqlPiece cur{QString(), 0, QString()};
    bool hasText = false, pendingExpr = false;
    QString lastWord;
    auto flush = [&] {
        if (hasText)
            out.append(cur);
        cur = {QString(), 0, QString()};
        hasText = pendingExpr = false;
    };
    for (const CppToken& x : st) {
        if (isSeparator(x)) {
            flush();
            continue;
        }
        if (x.kind == CppToken::Text) {
            if (pendingExpr)
                cur.sql += QStringLiteral(" _expr_ ");
            pendingExpr = false;
            if (!hasText)
                cur.line = x.line;
            cur.sql += x.text;
            hasText = true;
            continue;
        }
        if (isGlue(x))
            continue;
        if (cur.firstWord.isEmpty() && x.kind == CppToken::Word)
            cur.firstWord = x.text;
        pendingExpr = true;
    }
    flush();
    return out;
}

// ---------------------------------------------------------------- C++ comparisons

bool isKeyText(const QString& literal)
{
    return kKeyColumns.contains(literal.toLower());
}

// A C++ expression that holds an event key's value: an event key's member, a row's field read by
// an event-key column's name, an event-key list box, a value named after an event-key column, or
// one of `keyParameters` (parameters of a function the file calls with event keys). A piece of a
// key (its relay letter, its length) is no key.
bool holdsKey(const QVector<CppToken>& e, const QSet<QString>& keyParameters, bool bareBoxes = false)
{
    static const QRegularExpression box(
        QStringLiteral("^cbo(Gara|SessoGara|CategoriaGara|AnnoGara|LivelloGara|GaraStaf|SessoStaf|CategoriaGaraStaf|"
                       "AnnoGaraStaf)$"));
    static const QRegularExpression keyObject(QStringLiteral("^(k|key|\\w+Key|source|target)$"));
    static const QStringList members{QStringLiteral("gara"), QStringLiteral("sesso"), QStringLiteral("categoria"),
                                     QStringLiteral("anno"), QStringLiteral("livello")};
    static const QStringList pieces{
        QStringLiteral("mid"),   QStringLiteral("left"),           QStringLiteral("right"),   QStringLiteral("at"),
        QStringLiteral("size"),  QStringLiteral("length"),         QStringLiteral("isEmpty"), QStringLiteral("toInt"),
        QStringLiteral("count"), QStringLiteral("compareAsIndex"), QStringLiteral("isRelay")};
    bool key = false;
    for (qsizetype k = 0; k < e.size(); ++k) {
        const CppToken& x = e[k];
        if (x.kind == CppToken::Word && pieces.contains(x.text))
            return false;
        // A field read by its column's name: row.text("Gara"), rs.valueAt(row, "CategoriaGara").
        if (x.kind == CppToken::Text && isKeyText(x.text)) {
            int depth = 0;
            for (qsizetype j = k - 1; j > 0; --j) {
                if (e[j].text == u")")
                    ++depth;
                else if (e[j].text == u"(" && depth-- == 0) {
                    static const QStringList reads{QStringLiteral("text"), QStringLiteral("value"),
                                                   QStringLiteral("valueAt"), QStringLiteral("isNull")};
                    key = key || reads.contains(e[j - 1].text);
                    break;
                }
            }
        }
        // A list box's value; the box itself where it is the one a call matches in or hands on.
        if (x.kind == CppToken::Word && box.match(x.text).hasMatch() &&
            ((k + 1 < e.size() && e[k + 1].text == u"->") || bareBoxes))
            key = true;
        if (x.kind == CppToken::Word && ((isKeyText(x.text) && x.text[0].isUpper()) || keyParameters.contains(x.text)))
            key = true;
        if (x.kind == CppToken::Word && members.contains(x.text) && k >= 2 &&
            (e[k - 1].text == u"." || e[k - 1].text == u"->") && keyObject.match(e[k - 2].text).hasMatch())
            key = true;
    }
    return key;
}

// The operand of a comparison at token k: back (or forth) to the first token that ends it.
QVector<CppToken> operand(const QVector<CppToken>& st, qsizetype k, int step)
{
    static const QStringList kEnds{QStringLiteral(","),      QStringLiteral(";"), QStringLiteral("&&"),
                                   QStringLiteral("||"),     QStringLiteral("?"), QStringLiteral(":"),
                                   QStringLiteral("{"),      QStringLiteral("}"), QStringLiteral("="),
                                   QStringLiteral("return"), QStringLiteral("!"), QStringLiteral("==")};
    QVector<CppToken> out;
    int depth = 0;
    for (qsizetype j = k + step; j >= 0 && j < st.size(); j += step) {
        const QString& w = st[j].text;
        if (st[j].kind != CppToken::Text) {
            if (w == (step < 0 ? u")" : u"("))
                ++depth;
            else if (w == (step < 0 ? u"(" : u")")) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && (kEnds.contains(w) || w == u"!="))
                break;
        }
        out.append(st[j]);
    }
    if (step < 0)
        std::reverse(out.begin(), out.end());
    return out;
}

// The tokens between the parenthesis at `open` and the one that closes it.
QVector<CppToken> arguments(const QVector<CppToken>& t, qsizetype open)
{
    QVector<CppToken> out;
    int depth = 0;
    for (qsizetype j = open; j < t.size(); ++j) {
        if (t[j].kind != CppToken::Text && t[j].text == u"(")
            ++depth;
        else if (t[j].kind != CppToken::Text && t[j].text == u")" && --depth == 0)
            break;
        if (j > open)
            out.append(t[j]);
    }
    return out;
}

struct Function
{
    QString name;
    QStringList parameters;
    qsizetype bodyStart, bodyEnd; // token range of the body in the file
};

// Function definitions of a file: a name, its parameter list and a body in braces.
QVector<Function> functions(const QVector<CppToken>& t)
{
    QVector<Function> out;
    for (qsizetype k = 0; k + 1 < t.size(); ++k) {
        if (t[k].kind != CppToken::Word || t[k + 1].text != u"(")
            continue;
        qsizetype j = k + 2;
        int depth = 1;
        QStringList params;
        QString last;
        for (; j < t.size() && depth > 0; ++j) {
            if (t[j].text == u"(")
                ++depth;
            else if (t[j].text == u")") {
                if (--depth == 0 && !last.isEmpty())
                    params << last;
            } else if (depth == 1 && t[j].text == u",") {
                params << last;
                last.clear();
            } else if (depth == 1 && t[j].kind == CppToken::Word) {
                last = t[j].text;
            }
        }
        while (j < t.size() && (t[j].text == u"const" || t[j].text == u"override" || t[j].text == u"noexcept"))
            ++j;
        if (j >= t.size() || t[j].text != u"{" || (k > 0 && t[k - 1].text == u"."))
            continue;
        qsizetype e = j + 1;
        for (int braces = 1; e < t.size() && braces > 0; ++e)
            braces += t[e].text == u"{" ? 1 : t[e].text == u"}" ? -1 : 0;
        out.append({t[k].text, params, j, e});
    }
    return out;
}

void scanCpp(const Source& src, QVector<Finding>& judged)
{
    const QVector<CppToken>& t = src.tokens;
    const QVector<Function> fns = functions(t);
    // Functions the file calls with an event key: their parameters hold event keys.
    QSet<QString> keyFunctions;
    for (qsizetype k = 0; k + 1 < t.size(); ++k) {
        if (t[k].kind != CppToken::Word || t[k + 1].text != u"(")
            continue;
        const bool defined = std::any_of(fns.begin(), fns.end(), [&](const Function& f) {
            return f.name == t[k].text && f.bodyStart > k && f.bodyStart - k < 60;
        });
        if (defined)
            continue;
        if (holdsKey(arguments(t, k + 1), {}, true))
            keyFunctions.insert(t[k].text);
    }
    for (qsizetype k = 0; k < t.size(); ++k) {
        const CppToken& x = t[k];
        if (x.kind == CppToken::Text)
            continue;
        const bool binary = x.text == u"==" || x.text == u"!=";
        const bool call = (x.text == u"compare" || x.text == u"findText" || x.text == u"compareAsIndex") &&
                          k + 1 < t.size() && t[k + 1].text == u"(";
        if (!binary && !call)
            continue;
        QSet<QString> keyParameters;
        for (const Function& f : fns)
            if (k > f.bodyStart && k < f.bodyEnd && keyFunctions.contains(f.name))
                for (const QString& p : f.parameters)
                    keyParameters.insert(p);
        QVector<CppToken> a, b;
        if (binary) {
            a = operand(t, k, -1);
            b = operand(t, k, 1);
        } else {
            // The receiver (for a member call) and the arguments.
            if (k > 0 && (t[k - 1].text == u"." || t[k - 1].text == u"->"))
                a = operand(t, k - 1, -1);
            b = arguments(t, k + 1);
        }
        if (!holdsKey(a, keyParameters, call) && !holdsKey(b, keyParameters))
            continue;
        QStringList words;
        for (const QVector<CppToken>* part : {&a, &b})
            for (const CppToken& w : *part)
                words << (w.kind == CppToken::Text ? u'"' + w.text + u'"' : w.text);
        QString rule = x.text == u"compareAsIndex" ? QStringLiteral("compareAsIndex") : x.text;
        for (qsizetype j = k; j < std::min(t.size(), k + 12); ++j)
            if (t[j].text == u"CaseInsensitive" || t[j].text == u"MatchFixedString")
                rule = t[j].text;
        judged.append({src.path + u':' + QString::number(x.line), words.join(u' '), rule});
    }
}

// Every comparison of an event key in the program's source, with the rule each uses.
struct Scan
{
    QVector<Finding> sql, cpp;
};

Scan scanProgram()
{
    Scan out;
    for (const Source& src : programSources()) {
        const QVector<QVector<CppToken>> st = statements(src.tokens);
        // Lists whose items a statement joins after SET hold assignments ("sets", "cols").
        QSet<QString> setLists;
        for (const QVector<CppToken>& s : st)
            for (qsizetype k = 0; k + 1 < s.size(); ++k)
                if (s[k].kind == CppToken::Text && s[k].text.trimmed().toUpper().endsWith(u" SET") &&
                    s[k + 1].text == u")" && k + 3 < s.size() && s[k + 2].text == u"+")
                    setLists.insert(s[k + 3].text);
        for (const QVector<CppToken>& s : st) {
            // The variable the statement builds, when it starts by naming one.
            bool built = false;
            for (qsizetype k = 0; k + 1 < std::min<qsizetype>(s.size(), 3); ++k)
                built = built || (s[k].kind == CppToken::Word && setLists.contains(s[k].text) &&
                                  QStringList{QStringLiteral("{"), QStringLiteral("."), QStringLiteral("<<"),
                                              QStringLiteral("+=")}
                                      .contains(s[k + 1].text));
            for (const SqlPiece& p : sqlPieces(s))
                scanSql(p.sql, built, src.path + u':' + QString::number(p.line), out.sql);
        }
        // The federation files' readers check a field's form before it is any event's key.
        if (!src.path.endsWith(QLatin1String("FileReader.cpp")))
            scanCpp(src, out.cpp);
    }
    return out;
}

QStringList offTheRule(const QVector<Finding>& found, const QString& rule)
{
    QStringList out;
    for (const Finding& f : found)
        if (f.rule != rule)
            out << f.place + QStringLiteral(": ") + f.text + QStringLiteral("  [") +
                       (f.rule.isEmpty() ? QStringLiteral("no collation: exact") : f.rule) + u']';
    return out;
}

// ---------------------------------------------------------------- writes of event keys

// Names a program gives to an event key's value, as variables and members.
bool namesKeyValue(const CppToken& x)
{
    static const QStringList kKeyWords{
        QStringLiteral("gara"),      QStringLiteral("sesso"),         QStringLiteral("sessogara"),
        QStringLiteral("categoria"), QStringLiteral("categoriagara"), QStringLiteral("anno"),
        QStringLiteral("annogara"),  QStringLiteral("livello"),       QStringLiteral("livellogara")};
    // A list box of a key field holds its value too ("cboSessoGara").
    static const QRegularExpression box(QStringLiteral("^(cbo|txt)"));
    return (x.kind == CppToken::Word || x.kind == CppToken::Text) && kKeyWords.contains(x.text.toLower().remove(box));
}

// The case rewrite a call at token k makes, or "" when there is none: the free functions of
// TextCase and Qt's member functions (their receiver is the text rewritten). The key-safe
// TextCase::properCaseAsIndex is no such rewrite.
QString rewriteAt(const QVector<CppToken>& t, qsizetype k)
{
    static const QStringList kFree{QStringLiteral("properCase"), QStringLiteral("capitals")};
    static const QStringList kMember{QStringLiteral("toUpper"), QStringLiteral("toLower"),
                                     QStringLiteral("toCaseFolded")};
    if (t[k].kind != CppToken::Word || k + 1 >= t.size() || t[k + 1].text != u"(")
        return QString();
    const bool member = k > 0 && (t[k - 1].text == u"." || t[k - 1].text == u"->");
    if (kFree.contains(t[k].text) && !member)
        return t[k].text;
    if (kMember.contains(t[k].text) && member)
        return t[k].text;
    // TextCase::key folds every letter.
    if (t[k].text == u"key" && k >= 2 && t[k - 1].text == u"::" && t[k - 2].text == u"TextCase")
        return QStringLiteral("key");
    return QString();
}

// What a rewrite at token k rewrites: the arguments of a free function, the receiver of a member.
QVector<CppToken> rewritten(const QVector<CppToken>& t, qsizetype k)
{
    if (k > 0 && (t[k - 1].text == u"." || t[k - 1].text == u"->"))
        return operand(t, k - 1, -1);
    return arguments(t, k + 1);
}

// A piece of a key (its stroke, its length) is no key; a cut of its start still is.
bool isKeyPiece(const QVector<CppToken>& e)
{
    static const QStringList kPieces{QStringLiteral("mid"),  QStringLiteral("right"),  QStringLiteral("at"),
                                     QStringLiteral("size"), QStringLiteral("length"), QStringLiteral("toInt"),
                                     QStringLiteral("count")};
    return std::any_of(e.begin(), e.end(),
                       [](const CppToken& x) { return x.kind == CppToken::Word && kPieces.contains(x.text); });
}

// Names whose value comes from a case rewrite other than the key-safe one: variables (per file)
// and members (over the whole program, as a struct filled in one file is written in another),
// followed through assignments, initialisations and lists appended to until nothing changes.
struct Rewritten
{
    QSet<QString> locals;        // "file|name"
    QSet<QString> members;       // "name"
    QHash<QString, QString> how; // the name's key as above -> the rewrite that reached it
};

QString nameKey(const QString& path, const QVector<CppToken>& t, qsizetype k)
{
    const bool member = k > 0 && (t[k - 1].text == u"." || t[k - 1].text == u"->");
    return member ? t[k].text : path + u'|' + t[k].text;
}

// The rewrite that an expression's value comes from, or "".
QString rewriteIn(const QString& path, const QVector<CppToken>& e, const Rewritten& r)
{
    for (qsizetype k = 0; k < e.size(); ++k) {
        const QString direct = rewriteAt(e, k);
        if (!direct.isEmpty())
            return direct;
        // A call is no name that holds a value ("row.integer(4)" reads a column, whatever a
        // member "integer" elsewhere holds).
        if (e[k].kind != CppToken::Word || (k + 1 < e.size() && e[k + 1].text == u"("))
            continue;
        const QString name = nameKey(path, e, k);
        if (r.locals.contains(name) || r.members.contains(name))
            return r.how.value(name);
    }
    return QString();
}

Rewritten rewrittenNames(const QVector<Source>& sources)
{
    Rewritten r;
    for (bool changed = true; changed;) {
        changed = false;
        for (const Source& src : sources) {
            for (const QVector<CppToken>& s : statements(src.tokens)) {
                // The target and its value: "a.b = v", "x += v", "Type x(v)", "Type x{v}",
                // "list << v", "list.append(v)".
                qsizetype target = -1;
                QVector<CppToken> value;
                for (qsizetype k = 1; k < s.size() && target < 0; ++k) {
                    const QString& w = s[k].text;
                    if (s[k].kind == CppToken::Text || s[k - 1].kind != CppToken::Word)
                        continue;
                    if (w == u"=" || w == u"+=" || (w == u"<<" && k == 1)) {
                        target = k - 1;
                        value = s.mid(k + 1);
                    } else if ((w == u"(" || w == u"{") && k >= 2 && s[k - 2].kind == CppToken::Word &&
                               s[k - 2].text != u"return" && k <= 4) {
                        target = k - 1;
                        value = s.mid(k + 1);
                    } else if (w == u"(" && k >= 3 && s[k - 2].text == u"." && s[k - 3].kind == CppToken::Word &&
                               QStringList{QStringLiteral("append"), QStringLiteral("push_back"),
                                           QStringLiteral("prepend"), QStringLiteral("insert")}
                                   .contains(s[k - 1].text)) {
                        target = k - 3;
                        value = s.mid(k + 1);
                    }
                }
                if (target < 0)
                    continue;
                const QString how = rewriteIn(src.path, value, r);
                if (how.isEmpty())
                    continue;
                const QString name = nameKey(src.path, s, target);
                QSet<QString>& set = name.contains(u'|') ? r.locals : r.members;
                if (!set.contains(name)) {
                    set.insert(name);
                    r.how.insert(name, how);
                    changed = true;
                }
            }
        }
    }
    return r;
}

struct Write
{
    QString place; // file:line
    QString column;
    QString rule; // "as stored" or the rewrite its value comes from
};

// The key columns a statement's SQL writes, with the SQL value of each ("?" when bound): the SET
// items of an UPDATE (or of a SET list's piece) and the columns of an INSERT. A column named by
// an expression (" _expr_ ") may be any column, so it counts as a key column.
QVector<QPair<QString, QString>> writtenKeyColumns(const QString& sql, bool assignments)
{
    QVector<QPair<QString, QString>> out;
    const QVector<SqlToken> t = sqlTokens(sql);
    auto isKey = [](const SqlToken& x) { return namesKeyColumn(x, {}) || x.upper == u"_EXPR_"; };
    auto join = [&t](qsizetype from, qsizetype to) {
        QStringList w;
        for (qsizetype k = from; k < to; ++k)
            w << t[k].upper;
        return w.join(u' ');
    };
    // SET lists.
    qsizetype set = -1;
    for (qsizetype k = 0; k < t.size() && set < 0; ++k)
        if (t[k].upper == u"SET" && !t[k].isText)
            set = k + 1;
    if (set < 0 && assignments)
        set = 0;
    if (set >= 0) {
        const int d = set < t.size() ? t[set].depth : 0;
        qsizetype k = set;
        while (k < t.size() && !(t[k].depth == d && t[k].upper == u"WHERE")) {
            const qsizetype first = k;
            while (k < t.size() && !(t[k].depth == d && (t[k].upper == u"," || t[k].upper == u"WHERE")))
                ++k;
            if (first + 2 < k + 1 && t[first + 1].upper == u"=" && isKey(t[first]))
                out.append({t[first].text, join(first + 2, k)});
            if (k < t.size() && t[k].upper == u",")
                ++k;
        }
    }
    // INSERT column lists, paired with a VALUES list where there is one.
    for (qsizetype k = 0; k + 3 < t.size(); ++k) {
        if (t[k].upper != u"INSERT" || t[k + 1].upper != u"INTO")
            continue;
        qsizetype open = k + 3;
        while (open < t.size() && t[open].upper != u"(")
            ++open;
        if (open >= t.size() || open > k + 4)
            continue;
        const int d = t[open].depth + 1;
        QVector<SqlToken> cols;
        qsizetype j = open + 1;
        for (; j < t.size() && !(t[j].upper == u")" && t[j].depth == d - 1); ++j)
            if (t[j].depth == d && t[j].upper != u",")
                cols.append(t[j]);
        QStringList values;
        if (j + 2 < t.size() && t[j + 1].upper == u"VALUES" && t[j + 2].upper == u"(") {
            qsizetype m = j + 3;
            qsizetype first = m;
            for (; m < t.size() && !(t[m].upper == u")" && t[m].depth == d - 1); ++m)
                if (t[m].depth == d && t[m].upper == u",") {
                    values << join(first, m);
                    first = m + 1;
                }
            values << join(first, m);
        }
        for (qsizetype c = 0; c < cols.size(); ++c)
            if (isKey(cols[c]))
                out.append({cols[c].text, c < values.size() && values.size() == cols.size() ? values[c] : QString()});
    }
    return out;
}

// Every write of an event-key column in the given sources, with where the written value comes
// from. The C++ values of a write are judged over the function it stands in: a value named
// after a key field that is rewritten there, or that comes from a rewrite elsewhere.
QVector<Write> scanWrites(const QVector<Source>& sources)
{
    const Rewritten names = rewrittenNames(sources);
    QVector<Write> out;
    for (const Source& src : sources) {
        const QVector<CppToken>& t = src.tokens;
        const QVector<Function> fns = functions(t);
        // The rewrite of a key value within the function that holds a line, or "". The outermost
        // body is the function's: a block of "if (...) {" reads as one too.
        auto rewriteAround = [&](int line) {
            const Function* in = nullptr;
            for (const Function& f : fns)
                if (t[f.bodyStart].line <= line && t[f.bodyEnd - 1].line >= line &&
                    (!in || f.bodyEnd - f.bodyStart > in->bodyEnd - in->bodyStart))
                    in = &f;
            if (!in)
                return QString();
            for (qsizetype k = in->bodyStart; k < in->bodyEnd; ++k) {
                const QString direct = rewriteAt(t, k);
                if (!direct.isEmpty()) {
                    const QVector<CppToken> arg = rewritten(t, k);
                    if (!isKeyPiece(arg) && std::any_of(arg.begin(), arg.end(), namesKeyValue))
                        return direct;
                    continue;
                }
                if (t[k].kind == CppToken::Word && namesKeyValue(t[k])) {
                    const QString name = nameKey(src.path, t, k);
                    if (names.locals.contains(name) || names.members.contains(name))
                        return names.how.value(name);
                }
            }
            return QString();
        };
        auto judge = [&](int line, const QString& column, const QString& sqlValue) {
            QString rule;
            static const QRegularExpression sqlCase(QStringLiteral("\\b(UPPER|LOWER)\\s*\\("));
            const QRegularExpressionMatch m = sqlCase.match(sqlValue);
            if (m.hasMatch())
                rule = m.captured(1).toLower() + QStringLiteral("()");
            else
                rule = rewriteAround(line);
            out.append(
                {src.path + u':' + QString::number(line), column, rule.isEmpty() ? QStringLiteral("as stored") : rule});
        };
        // SQL writes.
        const QVector<QVector<CppToken>> st = statements(t);
        // A column named at run time is a key column where the file names one: alone ("Gara") or
        // in a list of columns ("Gara, CodGaraKTL, SessoGara").
        const bool namesKeyColumnText = std::any_of(t.begin(), t.end(), [](const CppToken& x) {
            const QStringList names = x.text.split(u',');
            return x.kind == CppToken::Text &&
                   std::any_of(names.begin(), names.end(), [](const QString& n) { return isKeyText(n.trimmed()); });
        });
        for (const QVector<CppToken>& s : st)
            for (const SqlPiece& p : sqlPieces(s)) {
                if (!p.sql.contains(QRegularExpression(QStringLiteral("\\b(UPDATE|INSERT|SET)\\b"),
                                                       QRegularExpression::CaseInsensitiveOption)))
                    continue;
                for (const auto& [column, value] : writtenKeyColumns(p.sql, false))
                    if (column != u"_expr_" || namesKeyColumnText)
                        judge(p.line, column, value);
            }
        // Record edits and column-value pairs: setValue("CategoriaGara", v), set("Gara", v), {"Gara", v}.
        for (qsizetype k = 2; k + 2 < t.size(); ++k) {
            if (t[k].kind != CppToken::Text || !isKeyText(t[k].text))
                continue;
            qsizetype start = k, end = k;
            if (t[k - 1].text == u"(" && t[k - 2].kind == CppToken::Word && isGlue(t[k - 2]) && t[k + 1].text == u")")
                start = k - 2, end = k + 1;
            if (start < 2 || end + 1 >= t.size() || t[end + 1].text != u",")
                continue;
            const bool call =
                t[start - 1].text == u"(" &&
                QStringList{QStringLiteral("setValue"), QStringLiteral("set"), QStringLiteral("add")}.contains(
                    t[start - 2].text);
            // A table of widths or positions ({"Gara", 18}) holds no value of the column.
            const bool number = end + 3 < t.size() && t[end + 2].kind == CppToken::Word &&
                                t[end + 2].text[0].isDigit() && t[end + 3].text == u"}";
            if (call || (t[start - 1].text == u"{" && !number))
                judge(t[k].line, t[k].text, QString());
        }
    }
    return out;
}

QVector<Source> sourceOf(const QString& path, const char* text)
{
    return {{path, cppTokens(QString::fromUtf8(text))}};
}

QStringList offTheKeySafeRewrite(const QVector<Write>& found)
{
    QStringList out;
    for (const Write& w : found)
        if (w.rule != u"as stored")
            out << w.place + QStringLiteral(": ") + w.column + QStringLiteral(" written from ") + w.rule;
    return out;
}

} // namespace

TEST(EventKeyRule, EveryEventKeyComparisonInTheSourceUsesTheIndexRule)
{
    const Scan scan = scanProgram();
    // The scan finds the comparisons it must: the event lookups of the programme, the results
    // window's filter, the scoreboard's selection and the finals window's key test among them.
    auto foundIn = [](const QVector<Finding>& found, const char* file) {
        return std::count_if(found.begin(), found.end(),
                             [file](const Finding& f) { return f.place.startsWith(QLatin1String(file)); });
    };
    EXPECT_GE(foundIn(scan.sql, "src/programme/EventCounts.cpp"), 5);
    EXPECT_GE(foundIn(scan.sql, "src/timing/frmControlloGrafica.cpp"), 5);
    EXPECT_GE(foundIn(scan.sql, "src/programme/ProgrammeBuild.cpp"), 10);
    EXPECT_GE(foundIn(scan.sql, "src/standings/ClubStandings.cpp"), 2);
    EXPECT_GE(foundIn(scan.cpp, "src/results/RisultatiAtleti.cpp"), 1);
    EXPECT_GE(foundIn(scan.cpp, "src/programme/Seeding.cpp"), 1);
    EXPECT_GT(scan.sql.size(), 60);

    EXPECT_EQ(offTheRule(scan.sql, QStringLiteral("NOCASE")).join(u'\n').toStdString(), "");
    EXPECT_EQ(offTheRule(scan.cpp, QStringLiteral("compareAsIndex")).join(u'\n').toStdString(), "");
}

// The scan itself: what it takes for a comparison of an event key and what it lets pass.
TEST(EventKeyRule, TheScanTellsEachFormOfSqlComparison)
{
    struct Case
    {
        const char* sql;
        bool assignments;
        QStringList rules; // of the comparisons found, in order
    };
    const Case cases[] = {
        {"SELECT * FROM Iscrizioni WHERE CategoriaGara = ?", false, {""}},
        {"SELECT * FROM Iscrizioni WHERE CategoriaGara = ? COLLATE NOCASE AND Batteria = ?", false, {"NOCASE"}},
        {"WHERE IFNULL(CAST(I.CategoriaGara AS TEXT), '') = ? AND x = 1", false, {""}},
        {"WHERE i.Gara = ? COLLATE CASEFREE", false, {"CASEFREE"}},
        {" AND _expr_ CategoriaGara = ? COLLATE NOCASE", false, {"NOCASE"}},
        {"WHERE COALESCE(LivelloGara, '') = ''", false, {}},
        {"UPDATE Iscrizioni SET CategoriaGara = ?, Gara = ? WHERE ID = ?", false, {}},
        {"CategoriaGara = ?", true, {}},
        {"CategoriaGara = ?", false, {""}},
        {"SELECT g FROM (SELECT IFNULL(Gara, '') AS g FROM x) GROUP BY g COLLATE NOCASE, h", false, {"NOCASE"}},
        {"SELECT * FROM x GROUP BY Gara", false, {""}},
        {"WHERE LivelloGara IN ('Finali', 'Spareggio')", false, {""}},
        {"WHERE upper(substr(Gara, 4, 1)) = 'X'", false, {""}},
        {"SELECT Gara FROM x ORDER BY Gara, SessoGara", false, {}},
    };
    for (const Case& c : cases) {
        QVector<Finding> found;
        scanSql(QString::fromUtf8(c.sql), c.assignments, QStringLiteral("x"), found);
        QStringList rules;
        for (const Finding& f : found)
            rules << f.rule;
        EXPECT_EQ(rules, c.rules) << c.sql;
    }
}

// Every write of an event-key column stores the value as it is or through the one rewrite that
// keeps the key: another rewrite of its letter case would move entries into another event.
TEST(EventKeyRule, EveryWriteOfAnEventKeyKeepsTheKey)
{
    const QVector<Write> found = scanWrites(programSources());
    auto foundIn = [&found](const char* file) {
        return std::count_if(found.begin(), found.end(),
                             [file](const Write& w) { return w.place.startsWith(QLatin1String(file)); });
    };
    // The scan finds the writes it must: the seeding of list events, the programme's two loads,
    // the results management's table and regrouping, the entries' and results' savers, the
    // entry window, the finals and the record window of the programme.
    EXPECT_GE(foundIn("src/programme/Seeding.cpp"), 1);
    EXPECT_GE(foundIn("src/programme/ProgrammeBuild.cpp"), 3);
    EXPECT_GE(foundIn("src/standings/ResultsManagement.cpp"), 4);
    EXPECT_GE(foundIn("src/entryfiles/EntriesSaver.cpp"), 1);
    EXPECT_GE(foundIn("src/resultfiles/ResultsSaver.cpp"), 2);
    EXPECT_GE(foundIn("src/entries/EntryQueries.cpp"), 3);
    EXPECT_GE(foundIn("src/programme/Finals.cpp"), 3);
    EXPECT_GE(foundIn("src/programme/frmProgrammaGare.cpp"), 5);
    EXPECT_GE(foundIn("src/results/ResultQueries.cpp"), 3);
    EXPECT_EQ(offTheKeySafeRewrite(found).join(u'\n').toStdString(), "");
}

// The scan itself: the forms of write it reads and where it follows a value to its rewrite.
TEST(EventKeyRule, TheWriteScanFollowsAValueToItsRewrite)
{
    struct Case
    {
        const char* source;
        QStringList rules; // of the writes found, in order
    };
    const Case cases[] = {
        // A list event's category bound from a list the rewrite was appended to.
        {"void s(Connection& c, const Entry& e) {\n"
         "  const QString sql = QStringLiteral(\"UPDATE Iscrizioni SET Batteria = ?, CategoriaGara = ? WHERE ID = "
         "?\");\n"
         "  QVariantList params{e.heat};\n"
         "  params.append(TextCase::properCase(e.categoria));\n"
         "  c.execute(sql, params);\n}",
         {"properCase"}},
        {"void s(Connection& c, const Entry& e) {\n"
         "  const QString sql = QStringLiteral(\"UPDATE Iscrizioni SET Batteria = ?, CategoriaGara = ? WHERE ID = "
         "?\");\n"
         "  QVariantList params{e.heat};\n"
         "  params.append(TextCase::properCaseAsIndex(e.categoria));\n"
         "  c.execute(sql, params);\n}",
         {"as stored"}},
        // A member filled in one function and inserted by another.
        {"QVector<Row> load(Recordset& r) { Row row; row.categoria = TextCase::properCase(r.valueAt(0, 3).toString()."
         "left(12)); return {row}; }\n"
         "void save(Connection& c, const Row& r) { c.execute(QStringLiteral(\"INSERT INTO Programma (Gara, "
         "CategoriaGara) VALUES (?, ?)\"), {r.gara, text(r.categoria)}); }",
         {"properCase", "properCase"}},
        // A variable read by the column's name.
        {"void t(Connection& c, Recordset& g) {\n"
         "  const QString categoria = TextCase::properCase(g.text(QStringLiteral(\"CategoriaGara\")).left(12));\n"
         "  c.execute(QStringLiteral(\"INSERT INTO tempGare (CategoriaGara, NumeroIscrizioni) VALUES (?, ?)\"), "
         "{textParam(categoria), g.value(\"n\")});\n}",
         {"properCase"}},
        // A record edit, a column chosen at run time, the database's own upper().
        {"void f(Recordset& r) { r.setValue(QStringLiteral(\"SessoGara\"), cboSessoGara->currentText().toUpper()); }",
         {"toUpper"}},
        {"void f(Connection& c, const QString& column, const QString& v) {\n"
         "  const QString u = QStringLiteral(\"UPDATE Iscrizioni SET \") + column + QStringLiteral(\" = ? WHERE ID = "
         "?\");\n"
         "  c.execute(u, {anno.toLower(), 1}); }\nconst char* k = \"AnnoGara\";",
         {"toLower"}},
        {"void f(Connection& c) { c.execute(QStringLiteral(\"UPDATE Iscrizioni SET CategoriaGara = "
         "upper(Categoria)\")); }",
         {"upper()"}},
        // Rewrites of other columns, a comparison and a piece of a key write no key.
        {"void f(Recordset& r, const QString& gara) {\n"
         "  r.setValue(QStringLiteral(\"Nome\"), TextCase::properCase(n));\n"
         "  const bool relay = gara.mid(3, 1).toUpper() == u\"X\";\n"
         "  r.setValue(QStringLiteral(\"Gara\"), gara); }",
         {"as stored"}},
        {"void f(Connection& c, const QString& k) { c.scalar(QStringLiteral(\"SELECT COUNT(*) FROM Iscrizioni WHERE "
         "CategoriaGara = ? COLLATE NOCASE\"), {TextCase::properCase(k)}); }",
         {}},
    };
    for (const Case& c : cases) {
        QStringList rules;
        for (const Write& w : scanWrites(sourceOf(QStringLiteral("x.cpp"), c.source)))
            rules << w.rule;
        EXPECT_EQ(rules, c.rules) << c.source;
    }
}
