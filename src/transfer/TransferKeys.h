#pragma once

#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>
#include <span>

class Connection;
class Recordset;

// The row look-ups and writes that the transfers and the import share. Every look-up is a
// condition an index of the meet file serves, so a job costs the same per row at any size.
namespace TransferKeys {

// `column` equal to `value` (appended to `params`); an empty value matches an empty column or one
// without a value. With `ignoreCase` letter case does not count.
QString equal(const QString& column, const QString& value, QVariantList& params, bool ignoreCase = false);
// `column` holding the club code `code` once blanks around either are dropped (the window hands a
// code on with a blank after it).
QString clubCode(const QString& column, const QString& code, QVariantList& params);

// Gathering codes follow one rule wherever they are listed, filtered or matched: letter case
// counts for no letter the meet file's NOCASE folds (A-Z), so "G1" and "g1" are one code, while an
// accented letter in another case makes another code ("É1", "é1"), as an index of the file tells
// them. An empty code is no code.
// `column` holding the gathering code `code`.
QString gatheringCode(const QString& column, const QString& code, QVariantList& params);
// Whether two gathering codes are one.
bool sameGatheringCode(const QString& a, const QString& b);
// The term that groups `column` by gathering code, for a GROUP BY.
QString gatheringCodeGroup(const QString& column);

// Rows of `table` whose `column` equals `value` (as equal() compares); -1 on error.
int count(Connection& c, const QString& table, const QString& column, const QString& value);

// Finds, for each entry of one job, the row of `table` that holds the same entry: for an
// individual entry ("A") the athlete, for any other the club and team number, and the event key
// without regard to letter case; the gathering code, by the gathering-code rule (no code matches
// only no code). A numbered relay team is its row whatever its swimmers; of a club's teams without a
// number, the one of the same four swimmers is preferred, and a row holding a result is the team's
// only when it holds the same four swimmers (leg order aside): a result never passes to other
// swimmers of the club. A row of another gathering code is another
// entry's, even when nothing else tells the two apart, so a twin moved in an earlier job keeps its
// row. A row that an entry of this job has found or written is never found again, so two entries
// with one key keep a row each and no row receives two entries of one job.
class EntryMatcher
{
public:
    EntryMatcher(Connection& c, const QString& table) : m_c(c), m_table(table) {}

    // The lowest-ID such row not yet taken, preferring (for a team without a number) the same
    // swimmers, then a gathering code spelled as the entry's, and takes it; 0 when there is none,
    // nothing on error.
    std::optional<qint64> find(const Recordset& entry);
    // A row the job has just written: no later entry of the job finds it.
    void take(qint64 id) { m_taken.insert(id); }
    // Whether the last find() passed over a team of the club without a number that holds a
    // result of other swimmers: the entry is added beside it, and the log says it stays.
    bool passedSwumTeam() const { return m_passedSwumTeam; }
    // The log word of an entry added after the last find(): "  inserita", and that team stays
    // when one was passed over.
    QString insertedWord() const;

private:
    Connection& m_c;
    QString m_table;
    QSet<qint64> m_taken;
    bool m_passedSwumTeam = false;
};

// Who swam a result: the athlete's club, and a team's four legs (codes and names). A job that
// updates a row holding a result never rewrites these, so a result stays with who swam it.
bool namesWhoSwam(const QString& column);

// The columns an entry carries to another meet: an individual entry ("A") its own columns; a relay
// team its legs' names too, so a leg whose swimmer the other meet lacks is printed there as it was
// here.
class EntryColumns
{
public:
    explicit EntryColumns(std::span<const QString> columns);
    // The columns of the current row of `entry`.
    std::span<const QString> of(const Recordset& entry) const;
    // Every column any entry carries.
    std::span<const QString> all() const { return m_team; }

private:
    std::span<const QString> m_individual;
    QVector<QString> m_team;
};

// Writes the named columns of the current row of `from` as a new row of `table` and returns its
// ID, or over the row `id`; nothing / false on error (the connection's lastError says why).
std::optional<qint64> insertRow(Connection& c, const QString& table, std::span<const QString> columns,
                                const Recordset& from);
bool updateRow(Connection& c, const QString& table, std::span<const QString> columns, const Recordset& from, qint64 id);

} // namespace TransferKeys
