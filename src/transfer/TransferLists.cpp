/*
 * Builds the lists and captions the transfer windows show: the other meet files of a folder, and
 * the programme, clubs, athletes, entry clubs and gathering codes of a connected meet. Each
 * meet-table list runs one query through eachRow and turns every row into an Item holding the
 * display text and, for club lists, the stored club code. sourceItems and targetItems choose which
 * of these lists each side of the window shows for a Target kind. Other meets come from file
 * headers instead, filtered by head width, sameness with the open file and layout, then sorted by
 * text without regard to case.
 */
#include "transfer/TransferLists.h"

#include "platform/Database.h"
#include "platform/Paths.h"
#include "shell/FirstRowJoins.h"
#include "shell/MeetList.h"
#include "transfer/TransferKeys.h"

#include <QFileInfo>
#include <algorithm>

namespace TransferLists {

namespace {

// Stable, so texts that differ only in letter case keep the order they arrived in.
void sortAsList(QStringList& texts)
{
    // A sorted list box orders without regard to letter case.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

// canonicalFilePath is empty for a file that does not exist, so the absolute path stands in and
// two spellings of one path still compare equal; an empty path gives empty text, which matches no
// file.
QString canonical(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

// Reads every row of a query; values without a value read as empty text.
template <typename F> bool eachRow(Connection& c, const QString& sql, F&& f)
{
    // Returns false only when the query fails to open; rows already visited stay with the caller.
    Recordset r(QString(), &c);
    if (!r.open(sql))
        return false;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        f(r);
    r.close();
    return true;
}

} // namespace

QString meetItemText(const QString& head, const QString& name, const QString& date, const QString& place)
{
    // leftJustified pads but does not cut, so a head "GARA1" (5 characters) gets 6 blanks to reach
    // 11 and the names line up; longer heads never arrive, as otherMeets drops them.
    return head.leftJustified(kHeadWidth) + QStringLiteral(" - ") + name + u' ' + date + u' ' + place;
}

QVector<OtherMeet> otherMeets(const QString& folder, const QString& openPath)
{
    const QString open = canonical(openPath);
    QVector<OtherMeet> out;
    for (const QString& file : MeetList::meetFiles(folder)) {
        // Drops the last four characters, the dot and extension, e.g. "GARA1.mdb" gives "GARA1".
        const QString head = file.left(file.size() - 4);
        if (head.size() > kHeadWidth)
            continue;
        const QString path = Paths::join(folder, file);
        // Canonical paths are compared, so a link or another spelling of the open file is skipped,
        // while a copy has its own path and is kept.
        if (!open.isEmpty() && canonical(path) == open)
            continue;
        const MeetList::Entry e = MeetList::readHeader(path, head);
        // Unreadable files and meets of another layout are left out without a message.
        if (!e.readable || !e.currentLayout)
            continue;
        out.append(OtherMeet{meetItemText(head, e.name, e.date, e.place), head, path});
    }
    // The text begins with the padded head, so the list comes out ordered by head, case aside.
    std::stable_sort(out.begin(), out.end(), [](const OtherMeet& a, const OtherMeet& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QVector<Item> programmeItems(Connection& c)
{
    QVector<Item> out;
    eachRow(c, QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara"), [&out](const Recordset& r) {
        // The programme item carries no code; its text is the event name.
        out.append(Item{r.text(QStringLiteral("Gara")), QString()});
    });
    return out;
}

QVector<Item> clubItems(Connection& c)
{
    QVector<Item> out;
    eachRow(c, QStringLiteral("SELECT * FROM Societa ORDER BY Societa"), [&out](const Recordset& r) {
        const QString code = r.text(QStringLiteral("CodSoc"));
        out.append(Item{code + QStringLiteral(" - ") + r.text(QStringLiteral("Societa")), code});
    });
    return out;
}

QVector<Item> athleteItems(Connection& c)
{
    QVector<Item> out;
    eachRow(c, QStringLiteral("SELECT * FROM Atleti ORDER BY Cognome, Nome"), [&out](const Recordset& r) {
        out.append(Item{r.text(QStringLiteral("Cognome")) + u' ' + r.text(QStringLiteral("Nome")), QString()});
    });
    return out;
}

QVector<Item> entryClubItems(Connection& c)
{
    QVector<Item> out;
    // A club code held by two club rows is listed once, under its first row's name.
    eachRow(c,
            QStringLiteral("SELECT Iscrizioni.codsoc, Societa.societa FROM (SELECT DISTINCT CodSoc FROM Iscrizioni) "
                           "Iscrizioni") +
                FirstRowJoins::societa(QStringLiteral("Iscrizioni")) + QStringLiteral(" ORDER BY Societa.societa"),
            [&out](const Recordset& r) {
                const QString code = r.text(QStringLiteral("codsoc"));
                const QString name = r.text(QStringLiteral("societa"));
                // An empty code, or a name left empty because no club row joined the code, drops
                // the item.
                if (!code.isEmpty() && !name.isEmpty())
                    out.append(Item{code + QStringLiteral(" - ") + name, code});
            });
    return out;
}

QVector<Item> sourceItems(Connection& open, Target kind)
{
    // For Atleti the source side lists clubs, as for Societa; only targetItems lists athletes; a
    // value outside the four kinds gives an empty list.
    switch (kind) {
    case Target::Programma:
        return programmeItems(open);
    case Target::Societa:
    case Target::Atleti:
        return clubItems(open);
    case Target::Iscrizioni:
        return entryClubItems(open);
    }
    return {};
}

QVector<Item> targetItems(Connection& other, Target kind)
{
    switch (kind) {
    case Target::Programma:
        return programmeItems(other);
    case Target::Societa:
        return clubItems(other);
    case Target::Atleti:
        return athleteItems(other);
    case Target::Iscrizioni:
        return entryClubItems(other);
    }
    return {};
}

QString sourceCaption(Target kind)
{
    switch (kind) {
    case Target::Programma:
        return QStringLiteral("Gare in programma:");
    case Target::Societa:
    case Target::Atleti:
        return QStringLiteral("Società in anagrafe manifestazione:");
    case Target::Iscrizioni:
        return QStringLiteral("Iscrizioni gara delle società:");
    }
    return QString();
}

QString targetCaption(Target kind)
{
    // The two captions differ only for athletes, where the target side lists athletes rather than
    // clubs.
    if (kind == Target::Atleti)
        return QStringLiteral("Atleti in anagrafe manifestazione:");
    return sourceCaption(kind);
}

QStringList gatheringCodes(Connection& c, bool* ok)
{
    QStringList out;
    // One item per code as the transfers count it, in the spelling that comes first by bytes
    // ("G1" for "G1" and "g1"), so a job filtered by it takes every entry the item stands for.
    const bool read = eachRow(c,
                              QStringLiteral("SELECT min(PlainForm(Concentramento)) AS Concentramento FROM Iscrizioni GROUP BY ") +
                                  TransferKeys::gatheringCodeGroup(QStringLiteral("Concentramento")),
                              [&out](const Recordset& r) {
                                  const QString code = r.text(QStringLiteral("Concentramento"));
                                  if (!code.isEmpty())
                                      out.append(code);
                              });
    // `ok` may be null; on a failed query the list comes back empty and `ok` false.
    if (ok)
        *ok = read;
    // Sorted here, after the query, so the order matches a sorted list box rather than the GROUP
    // BY.
    sortAsList(out);
    return out;
}

} // namespace TransferLists
