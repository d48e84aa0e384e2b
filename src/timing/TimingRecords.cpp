#include "timing/TimingRecords.h"

#include "platform/Database.h"

namespace TimingRecords {

namespace {

bool fail(Connection& c, QString* error)
{
    if (error)
        *error = c.isOpen() ? c.lastError() : QStringLiteral("Nessuna manifestazione aperta");
    return false;
}

bool insertTouch(Connection& c, const QString& timeStamp, const Touch& t)
{
    return c.execute(
               QStringLiteral("INSERT INTO Crono (Tipo, TimeStamp, Tempo, Corsia, Vasca) VALUES ('Tempo', ?, ?, ?, ?)"),
               {timeStamp, t.tempo, t.corsia, t.vasca}) == 1;
}

} // namespace

bool recordStart(Connection& c, const QString& timeStamp, const QVector<Touch>& touches, QString* error)
{
    Transaction tr(c);
    if (!tr.isActive())
        return fail(c, error);
    if (c.execute(QStringLiteral("DELETE FROM Crono WHERE TimeStamp = ?"), {timeStamp}) < 0 ||
        c.execute(QStringLiteral("INSERT INTO Crono (Tipo, TimeStamp) VALUES ('Start', ?)"), {timeStamp}) != 1)
        return fail(c, error);
    for (const Touch& t : touches)
        if (!insertTouch(c, timeStamp, t))
            return fail(c, error);
    return tr.commit() || fail(c, error);
}

bool addTime(Connection& c, const QString& timeStamp, const Touch& touch, QString* error)
{
    return insertTouch(c, timeStamp, touch) || fail(c, error);
}

bool addReset(Connection& c, const QString& timeStamp, QString* error)
{
    return c.execute(QStringLiteral("INSERT INTO Crono (Tipo, TimeStamp) VALUES ('Reset', ?)"), {timeStamp}) == 1 ||
           fail(c, error);
}

bool deleteAll(Connection& c, QString* error)
{
    Transaction tr(c);
    if (!tr.isActive() || c.execute(QStringLiteral("DELETE FROM Crono")) < 0)
        return fail(c, error);
    return tr.commit() || fail(c, error);
}

bool markLoaded(Connection& c, qint64 id, QString* error)
{
    return c.execute(QStringLiteral("UPDATE Crono SET Caricato = 'OK' WHERE ID = ?"), {id}) >= 0 || fail(c, error);
}

bool openStarts(Recordset& rs)
{
    return rs.open(QStringLiteral("SELECT * FROM Crono WHERE Tipo = 'Start' ORDER BY TimeStamp, ID"));
}

bool openRecordsOfStart(Recordset& rs, const QString& timeStamp)
{
    return rs.open(QStringLiteral("SELECT * FROM Crono WHERE TimeStamp = ? ORDER BY Tempo, ID"), {timeStamp});
}

bool openTouchesByLength(Recordset& rs, const QString& timeStamp)
{
    return rs.open(QStringLiteral("SELECT * FROM Crono WHERE TimeStamp = ? AND Vasca > 0 ORDER BY Vasca, ID"),
                   {timeStamp});
}

bool openTouches(Recordset& rs, const QString& timeStamp)
{
    return rs.open(QStringLiteral("SELECT * FROM Crono WHERE TimeStamp = ? AND Vasca > 0 ORDER BY ID"), {timeStamp});
}

} // namespace TimingRecords
