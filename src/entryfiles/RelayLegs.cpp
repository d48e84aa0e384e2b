/*
 * Reads and patches the eight relay-leg columns of one Iscrizioni entry. read loads the four codes
 * and names. keepUnnamed rereads the entry after an import has written its legs, then fills each
 * still-empty leg from an earlier RelayLegs in a single UPDATE. listed formats leg numbers for the
 * logs.
 */
#include "entryfiles/RelayLegs.h"

#include "platform/Database.h"

#include <QStringList>
#include <QVariantList>

#include <algorithm>

namespace {

// Code column of each leg, indexed 0-3; keepUnnamed builds its SET clause from these names.
const char* const kCodes[4] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};

} // namespace

bool RelayLegs::read(Connection& db, qint64 id, RelayLegs* out)
{
    Recordset rs(QString(), &db);
    if (!rs.open(QStringLiteral("SELECT CodAtl, CodAtl1, CodAtl2, CodAtl3, Staff1, Staff2, Staff3, Staff4 "
                                "FROM Iscrizioni WHERE ID = ?1"),
                 {id}) ||
        rs.recordCount() != 1) {
        db.setError(rs.lastError());
        return false;
    }
    for (int l = 0; l < 4; ++l) {
        out->code[l] = rs.valueAt(0, l).toString();
        out->name[l] = rs.valueAt(0, 4 + l).toString();
    }
    return true;
}

bool RelayLegs::keepUnnamed(Connection& db, qint64 id, const RelayLegs& kept, QList<int>* keptLegs,
                            QList<int>* emptyLegs)
{
    RelayLegs now;
    if (!read(db, id, &now))
        return false;
    QStringList sets;
    QVariantList values;
    for (int l = 0; l < 4; ++l) {
        if (!now.code[l].isEmpty())
            continue;
        const QString& swimmer = kept.code[l];
        // A swimmer the entry already holds on another leg stays there. For example, if kept has X
        // on leg 2 but the file put X on leg 4, leg 2 goes to emptyLegs.
        if (swimmer.isEmpty() || std::find(std::begin(now.code), std::end(now.code), swimmer) != std::end(now.code)) {
            emptyLegs->append(l + 1);
            continue;
        }
        values << swimmer << kept.name[l];
        // Placeholders are numbered by position. The first kept leg's code and name are values 1
        // and 2, giving "CodAtlN = ?1, StaffN = ?2"; the next leg takes ?3 and ?4.
        sets << QStringLiteral("%1 = ?%2, Staff%3 = ?%4")
                    .arg(QString::fromLatin1(kCodes[l]))
                    .arg(values.size() - 1)
                    .arg(l + 1)
                    .arg(values.size());
        keptLegs->append(l + 1);
    }
    if (sets.isEmpty())
        return true;
    // The id goes last, so its placeholder number is the value count. Success means exactly one
    // row updated.
    values << id;
    return db.execute(QStringLiteral("UPDATE Iscrizioni SET ") + sets.join(QStringLiteral(", ")) +
                          QStringLiteral(" WHERE ID = ?%1").arg(values.size()),
                      values) == 1;
}

QString RelayLegs::listed(const QList<int>& legs)
{
    QStringList out;
    for (int l : legs)
        out << QString::number(l);
    return out.join(QStringLiteral(", "));
}
