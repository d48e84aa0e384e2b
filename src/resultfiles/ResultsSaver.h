#pragma once

#include "entryfiles/WorkRow.h"
#include "entryfiles/WorkTable.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class Connection;

// Applies the rows of a loaded results file to the open meet's entries: a result row adds an
// entry with its time, status and date; a split row stores its split (and, for a relay, the swimmer
// of that stretch) in the entry it finds. The whole save is one transaction: on a failure nothing
// of it stays. Knows nothing of windows.
class ResultsSaver
{
public:
    struct Outcome
    {
        bool ok = false;
        QString error;        // why the save failed; nothing was written then
        bool stale = false;   // the work table is no longer the one its operator loaded
        int saved = 0;        // rows applied
        QStringList logLines; // one line per applied row
        QStringList koLines;  // one line per row that found nothing to apply to
    };

    // Applies the work table's rows whose status is not "R", in line order; replaceExisting first
    // deletes every entry. With `loaded`, the stamp of the table its operator loaded, the table is
    // checked and read inside the save's transaction: a table another load has changed since
    // saves nothing (`stale`).
    static Outcome save(Connection& db, bool replaceExisting,
                        const std::optional<WorkTable::Stamp>& loaded = std::nullopt);
    // Applies the given rows in their order.
    static Outcome save(Connection& db, const QVector<WorkRow>& rows, bool replaceExisting);

    // The entry that the last result row of each key (athlete and event; club, team and event)
    // added in one run: the split and leg rows after a result row belong to it.
    using Links = QHash<QString, qint64>;

    // Applies one row; returns "OK I" (a new entry), "OK A" (a further entry beside one that
    // exists), "OK P" (a split stored) or "KO iscrizione non trovata" (a split row whose entry is
    // not in the meet: nothing written). An empty text on a database error. A result row records
    // its entry in `links`; a split row goes to the entry recorded for its key, and only without
    // one to the first entry of that key in the meet.
    static QString salvaRigaRisultato(Connection& db, const WorkRow& row, Links& links);

    // The rows a save applies: status other than "R", in line order.
    static QVector<WorkRow> rowsToApply(QVector<WorkRow> rows);
};
