/*
 * Inserts meet rows that repeat a club and athlete code, or give two clubs names that differ only
 * in case. Each insert must add exactly one row; otherwise the database error is shown with the
 * failed assertion.
 */
#include "support/CodesHeldTwice.h"

#include "platform/Database.h"

#include <gtest/gtest.h>

namespace CodesHeldTwice {

namespace {

void addClub(Connection& c, const QString& code, const QString& name)
{
    // A failed ASSERT here returns from this helper only; the caller carries on with its next
    // insert.
    ASSERT_EQ(c.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES (?, ?)"), {code, name}), 1)
        << c.lastError().toStdString();
}

void addAthlete(Connection& c, const QString& code, const QString& cognome, const QString& nome, const QString& club)
{
    ASSERT_EQ(c.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, Categoria) "
                                       "VALUES (?, ?, ?, 'F', 2011, ?, 'RAGAZZI')"),
                        {code, cognome, nome, club}),
              1)
        << c.lastError().toStdString();
}

} // namespace

void addCodesHeldTwice(Connection& c)
{
    // Both passes insert the same codes, so the tables must accept a repeated code for both rows
    // to be added.
    for (int i = 0; i < 2; ++i) {
        addClub(c, kClub, kClubName);
        addAthlete(c, kAthlete, QStringLiteral("ROSSI"), QStringLiteral("Mario"), kClub);
    }
}

void addClubsDifferingInCase(Connection& c)
{
    addClub(c, kCantu, kCantuName);
    addClub(c, kCantuCapitals, QStringLiteral("NUOTO CANTÙ"));
    addAthlete(c, kBianchi, QStringLiteral("BIANCHI"), QStringLiteral("Anna"), kCantu);
    addAthlete(c, kGalli, QStringLiteral("GALLI"), QStringLiteral("Lia"), kCantuCapitals);
}

} // namespace CodesHeldTwice
