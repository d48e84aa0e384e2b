#include "support/SourceScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

QString sourceDir()
{
    return QStringLiteral(ORVEX_SOURCE_DIR);
}

QString exitRunProgram()
{
#ifdef ORVEX_EXIT_RUN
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
    auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            if (out[k] != u'\n')
                out[k] = u' ';
    };
    while (i < n) {
        const QChar c = out[i];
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
            qsizetype k = i + 1;
            while (k < n && out[k] != c && out[k] != u'\n')
                k += out[k] == u'\\' ? 2 : 1;
            blank(i, std::min(k + 1, n));
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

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
    if (!src.exists())
        return 0;
    int scanned = 0;
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        ++scanned;
        visit(src.relativeFilePath(path), QString::fromUtf8(f.readAll()));
    }
    return scanned;
}
