/*
 * Reads and writes the club table Societa through a Connection, with every value bound as a
 * parameter. It also searches club lists already loaded in memory. The database functions keep a
 * failed read apart from an empty answer: allClubs and clubByCode report it through `ok`,
 * codeTaken returns nothing, and addClub returns 0. findByCode and findByName search the vector
 * that allClubs returns and give back a pointer into it, so the pointer is only good while that
 * vector lives unchanged.
 */
#include "registry/ClubQueries.h"

#include "platform/Database.h"
#include "platform/PlainText.h"
#include "platform/TextCase.h"

namespace ClubQueries {

QString clubList()
{
    // Only the bare query comes back, with no WHERE and no ORDER BY, so a caller can append its
    // own clauses.
    return QStringLiteral("SELECT * FROM Societa");
}

QVector<Club> allClubs(Connection& c, bool* ok)
{
    Recordset r(QString(), &c);
    const bool opened = r.open(QStringLiteral("SELECT ID, CodSoc, Societa FROM Societa ORDER BY ID"));
    // `ok` reports only whether the query opened, so a table that was read but holds no rows still
    // sets it true.
    if (ok)
        *ok = opened;
    QVector<Club> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out.append(Club{r.value(QStringLiteral("ID")).toLongLong(), r.text(QStringLiteral("CodSoc")),
                        r.text(QStringLiteral("Societa"))});
    return out;
}

std::optional<bool> codeTaken(Connection& c, const QString& codSoc, qint64 exceptId)
{
    // With exceptId 0, the condition ID <> 0 keeps every row whose ID is not 0, so the whole table
    // is counted.
    const QVariant n =
        c.scalar(QStringLiteral("SELECT count(*) FROM Societa WHERE CodSoc = ? AND ID <> ?"), {codSoc, exceptId});
    // A null count is read as a failed query, so the caller never takes an unread table for a free
    // code.
    if (n.isNull())
        return std::nullopt;
    return n.toInt() > 0;
}

std::optional<Club> clubByCode(Connection& c, const QString& codSoc, bool* ok)
{
    Recordset r(QString(), &c);
    const bool opened =
        r.open(QStringLiteral("SELECT ID, CodSoc, Societa FROM Societa WHERE CodSoc = ? ORDER BY ID LIMIT 1"), {codSoc});
    if (ok)
        *ok = opened;
    // A missing club returns nothing with `ok` true; a failed query returns nothing with `ok`
    // false.
    if (!opened || r.recordCount() == 0)
        return std::nullopt;
    r.moveFirst();
    return Club{r.value(QStringLiteral("ID")).toLongLong(), r.text(QStringLiteral("CodSoc")),
                r.text(QStringLiteral("Societa"))};
}

qint64 addClub(Connection& c, const QString& codSoc, const QString& societa)
{
    // execute's result is compared with 1, so any other count is treated as a failed insert.
    if (c.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?, ?, '')"),
                  {codSoc, societa}) != 1)
        return 0;
    // last_insert_rowid is SQLite's ID of the row this connection inserted last. A failed scalar
    // gives an invalid QVariant, whose toLongLong is 0.
    return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

const Club* findByCode(const QVector<Club>& clubs, const QString& codSoc)
{
    // The match is exact and case-sensitive, and the first club in vector order wins.
    for (const Club& c : clubs)
        if (c.codSoc == codSoc)
            return &c;
    return nullptr;
}

const Club* findByName(const QVector<Club>& clubs, const QString& text, PartOfName part)
{
    // Both sides in the one text form: blanks at both ends never count ("NUOTO " is the club
    // NUOTO, not the first whose name begins with it), nor do a decomposed accent or an invisible
    // character typed or stored by an older meet.
    const QString typed = PlainText::form(text);
    // A box holding only blanks gives nothing here; otherwise an empty text would begin every
    // name, and the second pass would return the first club.
    if (typed.isEmpty())
        return nullptr;
    // First pass, whole names only. For example, with "NUOTO CLUB" before "NUOTO" in the list and
    // "NUOTO" typed, this pass returns the second club.
    for (const Club& c : clubs)
        if (TextCase::compare(PlainText::form(c.societa), typed) == 0)
            return &c;
    // This pass is reached only when no whole name matched; it takes the first club in list order.
    for (const Club& c : clubs) {
        const QString stored = PlainText::form(c.societa);
        if (part == PartOfName::Beginning ? stored.startsWith(typed, Qt::CaseInsensitive)
                                          : stored.contains(typed, Qt::CaseInsensitive))
            return &c;
    }
    return nullptr;
}

} // namespace ClubQueries
