/*
 * Builds and checks the header row of a meet file, kept in table InfGenMan. create copies a
 * template under a hidden working name and opens the copy on a connection of its own. It then
 * calls write, which replaces the header row in one transaction, and renames the copy into place.
 * The other functions check codes, file names and lane counts, and storedLanes with
 * laneCountRefusal build the message shown when the stored lane count is not allowed.
 */
#include "shell/MeetHeader.h"

#include "platform/Database.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace MeetHeader {

QString fileName(const QString& code)
{
    return QStringLiteral("QX-") + code + QStringLiteral(".mdb");
}

bool isValidCode(const QString& code)
{
    // Anchored, so the whole code must match: "AB-1" passes, while "ab", an empty code and a
    // nine-character code fail.
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9_-]{1,8}$"));
    return re.match(code).hasMatch();
}

bool fileExists(const QString& folder, const QString& name)
{
    // An empty folder means the current directory.
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Every entry is listed, hidden and system ones too, and compared case-insensitively, so
    // "qx-a.MDB" is found when asked for "QX-A.mdb" even on a case-sensitive file system.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isLaneCount(int lanes)
{
    return lanes == 5 || lanes == 6 || lanes == 8 || lanes == 10;
}

QString storedLanes(Connection& c)
{
    // The row the opening reads the header from.
    Recordset r(QString(), &c);
    // Only the first row's first column is read; a failed query or an empty table both give
    // "nessun valore".
    if (!r.open(QStringLiteral("SELECT numcorsieman FROM InfGenMan")) || r.recordCount() == 0)
        return QStringLiteral("nessun valore");
    const QVariant v = r.valueAt(0, 0);
    if (v.isNull())
        return QStringLiteral("nessun valore");
    // A text value is quoted, so a stored text "6" reads apart from the number 6.
    if (v.typeId() == QMetaType::QString)
        return u'"' + v.toString() + u'"';
    return Numbers::plainText(v.toDouble());
}

QString laneCountRefusal(const QString& stored)
{
    return QStringLiteral("Il numero di corsie della manifestazione è ") + stored +
           QStringLiteral(", che il programma non prevede: le batterie non si possono calcolare finché in Dati "
                          "Manifestazione non si sceglie 5, 6, 8 o 10.");
}

bool write(Connection& c, const MeetHeaderValues& v, QString* error)
{
    // Appends the connection's last error to the given text.
    auto fail = [&](const QString& what) {
        if (error)
            *error = what + QStringLiteral(": ") + c.lastError();
        return false;
    };
    if (!c.isOpen())
        return fail(QStringLiteral("Database non aperto"));
    Transaction tx(c);
    // Each failure below returns before tx.commit, so the delete and the insert are never
    // committed on their own.
    if (!tx.isActive())
        return fail(QStringLiteral("Impossibile scrivere i dati della manifestazione"));
    if (c.execute(QStringLiteral("DELETE FROM InfGenMan")) < 0)
        return fail(QStringLiteral("Impossibile scrivere i dati della manifestazione"));
    // The order must match the column list: nine header values (splits goes to linguaman), then
    // the nine durations from 25 m to 4x200 m, eighteen in all for eighteen placeholders.
    QVariantList params{v.code, v.name, v.date, v.place, v.events, v.timing, v.pool, v.lanes, v.splits};
    for (double d : v.durations)
        params << d;
    const int n = c.execute(
        QStringLiteral("INSERT INTO InfGenMan (codman, nomeman, dataman, luogoman, numgareman, cronoman, vascaman, "
                       "numcorsieman, linguaman, durata25, durata50, durata100, durata200, durata400, durata800, "
                       "durata1500, durata4x100, durata4x200) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        params);
    // Exactly one inserted row counts as success.
    if (n != 1)
        return fail(QStringLiteral("Impossibile scrivere i dati della manifestazione"));
    if (!tx.commit())
        return fail(QStringLiteral("Impossibile scrivere i dati della manifestazione"));
    return true;
}

bool create(const QString& templatePath, const QString& path, const MeetHeaderValues& v, QString* error)
{
    auto fail = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };
    const QString source = Paths::resolve(templatePath);
    // The template must be a regular file; a folder or a missing path is refused.
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("Modello non trovato: ") + templatePath);
    const QFileInfo target(path);
    if (!target.dir().exists())
        return fail(QStringLiteral("La cartella non esiste: ") + QDir::toNativeSeparators(target.absolutePath()));
    if (fileExists(target.absolutePath(), target.fileName()))
        return fail(QStringLiteral("Il file esiste già: ") + path);

    // Built under a working name beside the target, then renamed: a failure leaves no meet file.
    const QString work = target.dir().filePath(QStringLiteral(".") + target.fileName() + QStringLiteral(".part"));
    // A working copy left by an earlier failure is removed before the copy.
    QFile::remove(work);
    if (!QFile::copy(source, work))
        return fail(QStringLiteral("Impossibile creare il file ") + path);
    // The copy keeps the template's permissions, so owner read and write are added to let write
    // open it.
    QFile::setPermissions(work, QFile::permissions(work) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    QString err;
    {
        // The connection lives only inside this block and is closed before the rename.
        Connection c(QStringLiteral("nuovaManifestazione"));
        if (!c.openFile(work) || !write(c, v, &err)) {
            // When openFile fails, write never ran and err is still empty, so the connection's
            // error is used.
            if (err.isEmpty())
                err = c.lastError();
            c.close();
            // The connection is closed before the working copy is removed.
            QFile::remove(work);
            return fail(QStringLiteral("Impossibile creare il file ") + path + QStringLiteral("\n") + err);
        }
        c.close();
    }
    // On failure, for example when a file of that name has appeared since the check, the working
    // copy is removed and no meet file is left.
    if (!QFile::rename(work, path)) {
        QFile::remove(work);
        return fail(QStringLiteral("Impossibile creare il file ") + path);
    }
    return true;
}

} // namespace MeetHeader
