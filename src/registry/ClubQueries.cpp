#include "registry/ClubQueries.h"

#include "platform/Database.h"

namespace ClubQueries {

QString clubList()
{
    return QStringLiteral("SELECT * FROM Societa");
}

bool codeTaken(Connection& c, const QString& codSoc, qint64 exceptId)
{
    const QVariant n =
        c.scalar(QStringLiteral("SELECT count(*) FROM Societa WHERE CodSoc = ? AND ID <> ?"), {codSoc, exceptId});
    return n.toInt() > 0;
}

} // namespace ClubQueries
