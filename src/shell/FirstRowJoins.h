#pragma once

#include <QString>

// The athlete and the club an entry names, each joined on the first row (lowest ID) that holds the
// code: a code the meet holds twice never lists, counts or stores an entry twice. Every query that
// reads entries with their athlete or club joins them through here.
namespace FirstRowJoins {

// " LEFT JOIN Atleti <alias> ON <alias>.ID = (first Atleti row whose CodAtl is <entries>.CodAtl)"
QString atleta(const QString& entries, const QString& alias = QStringLiteral("Atleti"));
// " LEFT JOIN Societa <alias> ON <alias>.ID = (first Societa row whose CodSoc is <entries>.CodSoc)"
QString societa(const QString& entries, const QString& alias = QStringLiteral("Societa"));

// "<athletes>.ID = (first Atleti row whose CodAtl is <athletes>.CodAtl)": a condition that keeps
// one row per athlete code, for a list from which a code is picked.
QString firstAthleteRow(const QString& athletes = QStringLiteral("Atleti"));

// "SELECT Societa.Societa ...": the names of the clubs that entries name (first club row of each
// code), each name once by the letter rule ("NUOTO CANTÙ" is "Nuoto Cantù") and in dictionary
// order; empty names are left out. A filter on a listed name compares with "COLLATE CASEFREE".
QString clubNamesOfEntries();

} // namespace FirstRowJoins
