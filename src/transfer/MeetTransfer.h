#pragma once

#include "registry/AthleteQueries.h"
#include "transfer/SharedColumns.h"
#include "transfer/TransferKeys.h"
#include "transfer/TransferLists.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>
#include <span>

class Connection;

// The lines a transfer or an import leaves for the log window: rows written in one box, rows
// already there (or left behind) in the other.
struct TransferLog
{
    QStringList ok;
    QStringList ko;
};

// Carries data of the open meet into another meet database: clubs, athletes, entries (copied or
// moved) and the programme. It works on one connection that holds both files, the open meet under
// the schema name `from` and the other meet under `to` (one of them "main", the other attached), so
// one transaction holds both. Each operation appends its log lines; a write error stops it with
// false and error() says why. The caller holds the transaction (see runTransfer).
class MeetTransfer
{
public:
    MeetTransfer(Connection& c, const QString& from, const QString& to)
        : m_c(c), m_from(from), m_to(to), m_entries(c, in(QStringLiteral("Iscrizioni"))), m_shared(c, from, c, to)
    {
    }

    // Compares the columns a job of that kind carries with those both meets hold, before it
    // writes anything (see SharedColumns); false refuses the job and error() says why.
    bool compareColumns(TransferLists::Target kind);

    enum class Club { Copied, Missing, Failed };
    // Adds the club to the other meet unless it holds its code already. Missing: the open meet no
    // longer has the club, and nothing of it is to be copied.
    Club copiaSocieta(const QString& tempCodSoc);
    // Adds the club's athletes the other meet lacks (by code, whatever their club there), then an
    // empty line in both boxes.
    bool copiaAtleti(const QString& tempCodSoc);
    // Adds or updates the club's entries (of one gathering code when `concentramento` is not
    // empty) in the other meet; moving also deletes them from the open meet, except entries that
    // hold a result, which stay. A row there holding a result keeps who swam it (the athlete's
    // club, a team's legs); an entry here naming others stays here when moved. An entry updates
    // only the row that holds the same entry, never one
    // another entry of the same job has found or written (see TransferKeys::EntryMatcher), and an
    // entry this job has written already is not written again.
    bool copiaIscrizioni(bool tempSpostamento, const QString& tempCodSoc, const QString& concentramento);
    // Replaces the other meet's programme by the open meet's.
    bool copiaProgrammaGare();

    const TransferLog& log() const { return m_log; }
    QString error() const { return m_error; }

    // The 50-character log fields of an athlete and of an entry.
    static QString campoAtleta(const QString& codAtl, const QString& cognome, const QString& nome);
    static QString campoIscrizione(const QString& codAtl, const QString& gara);
    // "Società    " + code + " " + the name cut or padded to 20.
    static QString rigaSocieta(const QString& codSoc, const QString& nome);

private:
    bool fail();
    // Whether the other meet's row `id` holds a result of other swimmers or of another club than
    // `entry` names (see TransferKeys::namesWhoSwam); `kept` gets the columns of `columns` that may
    // still be carried over it. Nothing on error.
    std::optional<bool> othersSwamThere(const Recordset& entry, qint64 id, std::span<const QString> columns,
                                        QVector<QString>& kept);
    // The other meet's form of an athlete code, leading zeros aside (AthleteQueries::codeAmong):
    // Held with the code as held there, None, or Ambiguous for a number held there in two forms.
    // Nothing on a read error.
    std::optional<AthleteQueries::HeldCode> heldThere(const QString& codAtl);
    // A table of the open meet, and one of the other meet.
    QString of(const QString& table) const { return m_from + u'.' + table; }
    QString in(const QString& table) const { return m_to + u'.' + table; }

    Connection& m_c;
    QString m_from;
    QString m_to;
    TransferKeys::EntryMatcher m_entries;
    SharedColumns m_shared;
    QSet<qint64> m_written; // the open meet's entries this job has written
    // The other meet's athlete codes by number, read once per job and kept as athletes are added.
    std::optional<AthleteQueries::HeldCodes> m_codesThere;
    TransferLog m_log;
    QString m_error;
};

// One job of the transfer window.
struct TransferRequest
{
    struct Choice
    {
        QString text; // the list item, shown while it is visited
        QString code; // the club code as stored
        bool ticked = false;
    };
    TransferLists::Target kind = TransferLists::Target::Iscrizioni;
    bool spostamento = false;
    QString concentramento;
    QVector<Choice> items; // in list order; unused for the programme
    std::function<void(const QString&)> visiting;
    // Called once every row of the job is written in both meets, before the one commit; false
    // abandons the job as a write error would.
    std::function<bool()> beforeCommit;
};

struct TransferOutcome
{
    bool ok = false;
    QString error;
    TransferLog log;
};

// Runs a job as one transaction across both files: the other meet's rows and, with a move, the
// open meet's deletions commit together or not at all. A move runs on the open meet's connection
// with the file of `other` attached; a copy, which writes only the other meet, runs on that meet's
// connection with the open meet's file attached, so a read-only open meet can be copied from. A
// job that would write a file marked read-only is refused before anything is written. Each club
// code is handled once, however many ticked items carry it.
TransferOutcome runTransfer(Connection& open, Connection& other, const TransferRequest& request);
