#pragma once

#include "transfer/TransferLists.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class Connection;

// The lines a transfer or an import leaves for the log window: rows written in one box, rows
// already there (or left behind) in the other.
struct TransferLog
{
    QStringList ok;
    QStringList ko;
};

// Carries data of the open meet into another meet database: clubs, athletes, entries (copied or
// moved) and the programme. Each operation appends its log lines; a write error stops it with
// false and error() says why. The caller holds the transactions (see runTransfer).
class MeetTransfer
{
public:
    MeetTransfer(Connection& open, Connection& other) : m_open(open), m_other(other) {}

    enum class Club { Copied, Missing, Failed };
    // Adds the club to the other meet unless it holds its code already. Missing: the open meet no
    // longer has the club, and nothing of it is to be copied.
    Club copiaSocieta(const QString& tempCodSoc);
    // Adds the club's athletes the other meet lacks (by code, whatever their club there), then an
    // empty line in both boxes.
    bool copiaAtleti(const QString& tempCodSoc);
    // Adds or updates the club's entries (of one gathering code when `concentramento` is not
    // empty) in the other meet; moving also deletes them from the open meet, except entries that
    // hold a result, which stay.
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
    bool fail(Connection& c);

    Connection& m_open;
    Connection& m_other;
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
};

struct TransferOutcome
{
    bool ok = false;
    // The other meet got the entries but the open meet kept them: nothing was lost.
    bool copiedNotRemoved = false;
    QString error;
    TransferLog log;
};

// Runs a job as one transaction on the other meet; with a move the deletions are one
// transaction on the open meet, committed only after the other meet's.
TransferOutcome runTransfer(Connection& open, Connection& other, const TransferRequest& request);
