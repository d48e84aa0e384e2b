#pragma once

// A save against the row a window showed. Windows are modeless, jobs rewrite rows and a second
// program may share the meet file, and nothing is locked while a row is open: so every save of a
// stored row (the recordset's update and the windows' own statements alike) passes through here.
// A save writes only the columns whose value differs from the one the row held when shown, and
// only while each of them still holds that value in the file; a column the operator left as it
// was is not written back, so what another window, job or program stored there stands. A changed
// column changed meanwhile, or the row gone, refuses the whole save with a word naming the row,
// the columns and the values typed: nothing is overwritten and nothing typed is lost unsaid.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class Connection;
class Recordset;

struct ShownSave
{
    enum class Verdict {
        Saved,     // the changed columns are written
        Unchanged, // nothing differed from the row shown, which is still there: nothing to write
        Changed,   // a changed column was changed in the file since the row was shown: nothing written
        Gone,      // the row is no longer in the file: nothing written
        Failed,    // the database refused: nothing written, `error` says why
    };
    Verdict verdict = Verdict::Failed;
    QStringList columns; // Changed: the columns another writer changed since the row was shown
    QStringList typed;   // each column the save meant to write, "Column value"
    QString error;       // Failed: the database's reason

    bool written() const { return verdict == Verdict::Saved || verdict == Verdict::Unchanged; }
    bool refused() const { return verdict == Verdict::Changed || verdict == Verdict::Gone; }
    // The word a refusal is told with, naming the row ("l'iscrizione di ROSSI Mario"), the
    // columns changed meanwhile and the values the operator typed.
    QString refusal(const QString& rowName) const;
};

namespace ShownRow {

// Whether a value to write is the one shown: a box's "" is a stored NULL, a box's "3" a stored 3.
bool sameValue(const QVariant& typed, const QVariant& shown);

// Writes the row `key` of `table` (keyed by `keyColumn`): `columns` with the `typed` values,
// against `shown`, the row's values as read when it was shown, by column name in any letter case.
// A column `shown` lacks is written without a comparison; with `shown` empty every column is
// written (a row read in the same transaction). One statement: the comparison and the write
// cannot be parted by another writer. `derived` names the columns the save works out from another
// (a printed copy from its value, a club from the athlete), by column: such a column is written,
// without a comparison, exactly when the column it comes from is.
ShownSave save(Connection& c, const QString& table, const QString& keyColumn, const QVariant& key,
               const QStringList& columns, const QVariantList& typed, const QVariantMap& shown,
               const QHash<QString, QString>& derived = {});

// The same for a table keyed by ID.
inline ShownSave save(Connection& c, const QString& table, const QVariant& id, const QStringList& columns,
                      const QVariantList& typed, const QVariantMap& shown, const QHash<QString, QString>& derived = {})
{
    return save(c, table, QStringLiteral("ID"), id, columns, typed, shown, derived);
}

// The current row of a recordset as it holds it, every column by name: the row as a window showed
// it, for its own save against it.
QVariantMap shownRow(const Recordset& rs);

// A recordset's update() of a stored row is saved against the row as its snapshot holds it: a
// field set to the value it holds is not written, and a field another writer changed since the
// snapshot, or the row gone, refuses the update; the snapshot then holds the row as it now stands
// and its lastError() names the row, its fields and the values set. How that word names a row of
// this recordset ("L'iscrizione di ROSSI Ugo"); by default "La riga".
void setRowNaming(Recordset& rs, std::function<QString(const Recordset&, int row)> naming);
// Whether the recordset's last update() was refused for a row changed or gone since it was read.
bool updateRefused(const Recordset& rs);

} // namespace ShownRow
