#pragma once

#include "registry/AthleteQueries.h"
#include "transfer/MeetTransfer.h"
#include "transfer/SharedColumns.h"

#include <optional>

class Connection;

// Adds to the open meet what another meet database holds and the open meet lacks: clubs,
// athletes, then entries with their results. Never changes a row the open meet has, and never
// writes the other meet.
class MeetImport
{
public:
    MeetImport(Connection& open, Connection& other)
        : m_open(open), m_other(other), m_shared(other, QStringLiteral("main"), open, QStringLiteral("main"))
    {
    }

    // Compares the columns the import carries with those both meets hold, before it writes
    // anything (see SharedColumns); false refuses the import and error() says why.
    bool compareColumns();

    bool copiaSocieta();
    bool copiaAtleti();
    bool copiaRisultati();
    // An empty line in both boxes, where a step's lines end.
    void rigaVuota();

    const TransferLog& log() const { return m_log; }
    QString error() const { return m_error; }

    // The log text of an entry of the other meet: event (9), club name (15), a blank and the
    // swimmer (20), blank for relay teams and athletes the other meet lacks.
    static QString testoIscrizione(const QString& gara, const QString& societa, bool individual, const QString& cognome,
                                   const QString& nome);

private:
    bool fail(Connection& c);
    // The open meet's form of an athlete code, leading zeros aside (AthleteQueries::HeldCodes):
    // Held with the code as held here, None, or Ambiguous for a number held here in two forms.
    // Nothing on a read error.
    std::optional<AthleteQueries::HeldCode> heldHere(const QString& codAtl);

    Connection& m_open;
    Connection& m_other;
    SharedColumns m_shared;
    // The open meet's athlete codes, read once per import and kept as athletes are added.
    std::optional<AthleteQueries::HeldCodes> m_codesHere;
    TransferLog m_log;
    QString m_error;
};

struct ImportOutcome
{
    bool ok = false;
    QString error;
    TransferLog log;
};

// The three steps, with an empty line in both boxes after the clubs and after the athletes, as
// one transaction on the open meet.
ImportOutcome runImport(Connection& open, Connection& other);
