/*
 * Reads the program's own sources under src/ and cuts them into function definitions and the names
 * their bodies call. forEachSource hands each .cpp and .h file's text to a visitor, and
 * functionsOf runs that text through codeOnly first, so braces, parentheses and names inside
 * comments or literals never count. codeOnly keeps the text's length and line breaks, so an offset
 * in the blanked text points at the same character in the raw one; that is how a Function gets
 * both its blanked and its written body, and its line. callsIn then lists the called names of a
 * blanked body.
 */
#include "support/SourceScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

QString sourceDir()
{
    // The path comes from a macro given at build time to this file alone.
    return QStringLiteral(ORVEX_SOURCE_DIR);
}

QString exitRunProgram()
{
#ifdef ORVEX_EXIT_RUN
    // Empty when the build defines no ORVEX_EXIT_RUN.
    return QStringLiteral(ORVEX_EXIT_RUN);
#else
    return QString();
#endif
}

// The text with its comments, string literals and character literals blanked out (line breaks
// kept, so a finding's line number stays right).
QString codeOnly(const QString& text)
{
    QString out = text;
    const qsizetype n = out.size();
    qsizetype i = 0;
    // Each character but '\n' becomes a space, so the length and the line count never change.
    auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            if (out[k] != u'\n')
                out[k] = u' ';
    };
    while (i < n) {
        const QChar c = out[i];
        // A line comment is blanked up to its newline, which stays; with no newline it runs to the
        // end of the text.
        if (c == u'/' && i + 1 < n && out[i + 1] == u'/') {
            const qsizetype e = out.indexOf(u'\n', i);
            const qsizetype end = e < 0 ? n : e;
            blank(i, end);
            i = end;
        } else if (c == u'/' && i + 1 < n && out[i + 1] == u'*') {
            const qsizetype e = out.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype end = e < 0 ? n : e + 2;
            blank(i, end);
            i = end;
        } else if (c == u'"' || c == u'\'') {
            // A backslash steps over the next character, so an escaped quote does not end the
            // literal; a newline ends it too. For 'a' at i the scan stops at i + 2 and blanks
            // three characters.
            qsizetype k = i + 1;
            while (k < n && out[k] != c && out[k] != u'\n')
                k += out[k] == u'\\' ? 2 : 1;
            // k can pass n when a backslash is the last character; std::min keeps the blanking
            // inside the text.
            blank(i, std::min(k + 1, n));
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Counts braces from `brace` and stops where the count first falls back to zero: for "{a{b}c}d" at
// 0 the count goes 1, 2, 1, 0 and "{a{b}c}" comes back. With no match, everything from `brace` to
// the end.
QString bodyAt(const QString& code, qsizetype brace)
{
    int depth = 0;
    for (qsizetype i = brace; i < code.size(); ++i) {
        if (code[i] == u'{')
            ++depth;
        else if (code[i] == u'}' && --depth == 0)
            return code.mid(brace, i - brace + 1);
    }
    return code.mid(brace);
}

int forEachSource(const std::function<void(const QString& relative, const QString& text)>& visit)
{
    const QDir src(sourceDir() + QStringLiteral("/src"));
    // 0 here, so a caller can tell a missing folder from files it did read.
    if (!src.exists())
        return 0;
    int scanned = 0;
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A file that cannot be opened is neither visited nor counted.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        ++scanned;
        visit(src.relativeFilePath(path), QString::fromUtf8(f.readAll()));
    }
    return scanned;
}

// The function definitions of a source, outermost only: a name and its parameters in parentheses,
// then the body in braces.
QVector<Function> functionsOf(const QString& file, const QString& text)
{
    // So `if (x) {` and the like are not taken for definitions named after the keyword.
    static const QStringList kNotNames{QStringLiteral("if"),     QStringLiteral("for"),   QStringLiteral("while"),
                                       QStringLiteral("switch"), QStringLiteral("catch"), QStringLiteral("return")};
    const QString code = codeOnly(text);
    QVector<Function> out;
    qsizetype i = 0;
    // Every '{' is a candidate; the scan looks back from it for the ')' of a parameter list.
    while ((i = code.indexOf(u'{', i)) >= 0) {
        qsizetype k = i - 1;
        while (k >= 0 && code[k].isSpace())
            --k;
        // Qualifiers between the parameters and the body.
        for (const char* q : {"const", "override", "noexcept"}) {
            const QString w = QString::fromLatin1(q);
            if (k + 1 >= w.size() && code.mid(k + 1 - w.size(), w.size()) == w) {
                k -= w.size();
                while (k >= 0 && code[k].isSpace())
                    --k;
            }
        }
        // A brace after anything else (a class or namespace body, say) moves on by one character,
        // so the functions inside it are still found.
        if (k < 0 || code[k] != u')') {
            ++i;
            continue;
        }
        int depth = 0;
        for (; k >= 0; --k) {
            if (code[k] == u')')
                ++depth;
            else if (code[k] == u'(' && --depth == 0)
                break;
        }
        qsizetype e = k - 1;
        while (e >= 0 && code[e].isSpace())
            --e;
        qsizetype s = e;
        // The name is the run of letters, digits and underscores just before the '(': for `void
        // Foo::bar(int x) const {` it is "bar".
        while (s >= 0 && (code[s].isLetterOrNumber() || code[s] == u'_'))
            --s;
        const QString name = code.mid(s + 1, e - s);
        // The body's end.
        qsizetype end = i;
        // With unbalanced braces `end` stops at the text's size.
        for (int braces = 0; end < code.size(); ++end) {
            braces += code[end] == u'{' ? 1 : code[end] == u'}' ? -1 : 0;
            if (braces == 0)
                break;
        }
        // An empty name (a '(' after another parenthesis) or one starting with a digit is no
        // definition either.
        if (name.isEmpty() || name[0].isDigit() || kNotNames.contains(name)) {
            ++i;
            continue;
        }
        QString cls;
        // One level of qualification only: `A::B::f` gives "B".
        if (s >= 1 && code.mid(s - 1, 2) == u"::") {
            qsizetype c = s - 2;
            while (c >= 0 && (code[c].isLetterOrNumber() || code[c] == u'_'))
                --c;
            cls = code.mid(c + 1, s - 2 - c);
        }
        out.append(
            {file, cls, name, code.mid(i, end - i + 1), text.mid(i, end - i + 1), int(code.left(i).count(u'\n')) + 1});
        // The scan goes on past the whole body, so blocks and lambdas inside a definition are
        // never reported.
        i = end + 1;
    }
    return out;
}

QSet<QString> callsIn(const QString& code)
{
    // Keywords such as if and while match as well; the set keeps each name once.
    static const QRegularExpression call(QStringLiteral("\\b(\\w+)\\s*\\("));
    QSet<QString> out;
    for (auto m = call.globalMatch(code); m.hasNext();)
        out.insert(m.next().captured(1));
    return out;
}

