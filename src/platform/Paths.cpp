/*
 * Helpers for folder and file names. Folders from the settings end in the native separator, and
 * join() adds a separator only when one is missing. existsExact() compares letter case exactly
 * against a directory listing. resolve() finds a file ignoring letter case when the given name is
 * absent. listMatching() filters a sorted listing with a case-insensitive wildcard. An empty
 * folder means the current directory.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Paths {

QString separator()
{
    return QString(QDir::separator());
}

QString startupFolder()
{
    QString d = QDir::toNativeSeparators(QDir::currentPath());
    if (!d.endsWith(separator()))
        d += separator();
    return d;
}

bool existsExact(const QString& folder, const QString& name)
{
    // Listed names never hold a slash, so such a name could never match.
    if (name.isEmpty() || name.contains(u'/'))
        return false;
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::NoDotAndDotDot);
    return entries.contains(name, Qt::CaseSensitive);
}

QString resolve(const QString& path)
{
    QFileInfo fi(path);
    if (fi.exists())
        return path;
    QDir dir = fi.dir();
    if (!dir.exists())
        return path;
    // Hidden files count here, unlike in existsExact() and listMatching().
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return path;
}

QStringList listMatching(const QString& folder, const QString& pattern)
{
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList out;
    for (const QString& e : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (re.match(e).hasMatch())
            out.append(e);
    return out;
}

QString join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    // A trailing '/' also counts, so "data/" and "a" give "data/a", while "data" gives "data", the
    // separator, then "a".
    if (folder.endsWith(separator()) || folder.endsWith(u'/'))
        return folder + name;
    return folder + separator() + name;
}

} // namespace Paths
