#pragma once

#include "entryfiles/WorkRow.h"
#include "entryfiles/WorkTable.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class Connection;

// Writes the rows of the import work table into the open meet: the club when the meet lacks
// it, the athletes (added or overwritten), and the entry (added, or the matching one updated).
// The whole save is one transaction: on a failure nothing of it stays. Knows nothing of windows.
class EntriesSaver
{
public:
    struct Outcome
    {
        bool ok = false;
        QString error;        // why the save failed; nothing was written then
        bool stale = false;   // the work table is no longer the one its operator loaded
        int saved = 0;        // entries added or updated (a row whose athlete code is held twice is not)
        QStringList logLines; // one line per saved row, as the import log lists them
        QStringList notSaved; // one line per row not saved, with why
    };

    // Saves the work table's rows in line order; replaceExisting first deletes every entry. With
    // `loaded`, the stamp of the table its operator loaded, the table is checked and read inside
    // the save's transaction: a table another load has changed since saves nothing (`stale`).
    static Outcome save(Connection& db, bool replaceExisting,
                        const std::optional<WorkTable::Stamp>& loaded = std::nullopt);
    // Saves the given rows in their order.
    static Outcome save(Connection& db, const QVector<WorkRow>& rows, bool replaceExisting);

    // The log line of a saved row: its number right-aligned in six, the name cut and padded to
    // thirty, and whether the entry was added or updated (and then whether its result stayed).
    static QString logLine(int rowNumber, const QString& cognome, const QString& nome, bool inserted,
                           bool resultKept = false);
    // The log line of a row with the given outcome text.
    static QString outcomeLine(int rowNumber, const QString& cognome, const QString& nome, const QString& outcome);
    // "Inserite n. " with the count in its leading-blank form and " iscrizioni".
    static QString countCaption(int saved);
};
