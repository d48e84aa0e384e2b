/*
 * Gives a column no declared type in four steps: rename it aside with a "_typed" suffix, add an
 * untyped column under the old name, copy the values across, and drop the renamed column. The
 * first failing step stops the rest and hands back the connection's error.
 */
#include "support/ColumnTypes.h"

#include "platform/Database.h"

bool declareWithoutType(Connection& c, const QString& table, const QString& column, QString* error)
{
    const QString old = column + QStringLiteral("_typed");
    const QStringList steps{
        QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(table, column, old),
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, column),
        QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, column, old),
        QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, old),
    };
    for (const QString& s : steps) {
        if (c.executeUncached(s) < 0) {
            if (error)
                *error = c.lastError();
            return false;
        }
    }
    return true;
}
