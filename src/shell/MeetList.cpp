/*
 * Rebuilds the meet list table from the meet files in a folder. rebuild empties InfGenMan on the
 * list connection inside one transaction. For each file name it reads the header through
 * readHeader, which uses a separate short-lived connection, and inserts one row. Progress is set
 * before each file.
 */
#include "shell/MeetList.h"

#include "platform/Database.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/ReadCheck.h"

namespace MeetList {

Entry readHeader(const QString& path, const QString& head)
{
    Entry e;
    e.head = head;
    // Made before the file is opened, so reads.ok() reports the reads of this file only; unread is
    // set whether or not the open succeeds.
    ReadCheck reads;
    Connection c(QStringLiteral("elencoManifestazioni"));
    if (!c.openFile(path)) {
        e.unread = !reads.ok();
        return e;
    }
    {
        Recordset r(QStringLiteral("rsElenco"), &c);
        if (r.open(QStringLiteral("SELECT * FROM InfGenMan")) && r.recordCount() > 0) {
            r.moveFirst();
            e.name = r.text(QStringLiteral("nomeman"));
            e.date = r.text(QStringLiteral("dataman"));
            e.place = r.text(QStringLiteral("luogoman"));
            // More than 19 columns marks the current layout; rebuild turns this into "*" in
            // passaggi.
            e.currentLayout = r.fieldCount() > 19;
            e.readable = true;
        }
        r.close();
    }
    c.close();
    e.unread = !reads.ok();
    return e;
}

QStringList meetFiles(const QString& folder)
{
    return Paths::listMatching(folder, QStringLiteral("qx-*.mdb"));
}

Outcome rebuild(Connection& list, const QString& folder, const QStringList& files, Progress& progress)
{
    Outcome out;
    if (!list.isOpen()) {
        out.error = list.lastError();
        return out;
    }
    Transaction tx(list);
    if (!tx.isActive() || list.execute(QStringLiteral("DELETE FROM InfGenMan")) < 0) {
        out.error = list.lastError();
        return out;
    }
    for (int i = 0; i < files.size(); ++i) {
        // Integer percent of the files done: the fourth of eight files shows 3*100/8 = 37. With no
        // files the loop never runs, so there is no division by zero.
        progress.setValue(i * 100 / files.size());
        // Drops the last four characters, ".mdb": "QX-ABC.mdb" becomes "QX-ABC", six characters.
        const QString head = files[i].left(files[i].size() - 4);
        // "QX-ABCDEFGHI.mdb" gives a 12-character head, above kMaxHead, and is counted as skipped
        // rather than listed.
        if (head.size() > kMaxHead) {
            ++out.skipped;
            continue;
        }
        // A file that is no meet database is still listed, marked unread as one that cannot be
        // read now (never a blank row): opening it says why. Reading one is a read of its own,
        // told when the operator chooses it.
        Entry e;
        {
            ReadCheck::OwnAction own;
            ReadCheck reads;
            e = readHeader(Paths::join(folder, files[i]), head);
            // This file's read failure is not reported here; e.unread carries it into out.unread.
            reads.dismiss();
        }
        if (e.unread || !e.readable)
            out.unread.append(head);
        const int n = list.execute(
            QStringLiteral("INSERT INTO InfGenMan (codman, nomeman, dataman, luogoman, passaggi) VALUES (?,?,?,?,?)"),
            {e.head, e.name, e.date, e.place, e.currentLayout ? QVariant(QStringLiteral("*")) : QVariant()});
        // One failed insert abandons the whole rebuild before the commit, and out.ok stays false.
        if (n != 1) {
            out.error = list.lastError();
            return out;
        }
        ++out.listed;
    }
    if (!tx.commit()) {
        out.error = list.lastError();
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace MeetList
