#pragma once

#include <QString>
#include <QVariantList>
#include <optional>
#include <span>

class Connection;
class Recordset;

// The row look-ups and writes that the transfers and the import share.
namespace TransferKeys {

// Rows of `table` that meet `where` (values bound); -1 on error.
int count(Connection& c, const QString& table, const QString& where, const QVariantList& params);

// The entry of `c` with the same key as the current row of `entry`: for an individual entry
// ("A") the athlete, for any other the club and team number, and the event key compared without
// regard to letter case. Columns without a value compare as empty text. 0 when there is none,
// nothing on error.
std::optional<qint64> findEntry(Connection& c, const Recordset& entry);

// Writes the named columns of the current row of `from` as a new row of `table`, or over the row
// `id`; false on error (the connection's lastError says why).
bool insertRow(Connection& c, const QString& table, std::span<const QString> columns, const Recordset& from);
bool updateRow(Connection& c, const QString& table, std::span<const QString> columns, const Recordset& from, qint64 id);

} // namespace TransferKeys
