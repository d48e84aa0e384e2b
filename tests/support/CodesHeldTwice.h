#pragma once

#include <QString>

class Connection;

// Meet rows where a code or a name is held twice, as a registry file that lists an athlete twice,
// or a meet file written by another tool, leaves them. Codes and names are apart from those the
// subsystem fixtures use.
namespace CodesHeldTwice {

// Club "000010" "NUOTO DOPPIO" held by two rows, and athlete "0000100" ROSSI Mario (F, 2011, of
// club 000010) held by two rows: an entry of his read with plain joins comes four times.
inline const QString kClub = QStringLiteral("000010");
inline const QString kClubName = QStringLiteral("NUOTO DOPPIO");
inline const QString kAthlete = QStringLiteral("0000100");
void addCodesHeldTwice(Connection& c);

// Clubs "000021" "Nuoto Cantù" and "000022" "NUOTO CANTÙ": two codes whose names the letter rule
// finds equal; athletes "0000221" BIANCHI Anna of the first and "0000222" GALLI Lia of the second
// (F, 2011).
inline const QString kCantu = QStringLiteral("000021");
inline const QString kCantuCapitals = QStringLiteral("000022");
inline const QString kCantuName = QStringLiteral("Nuoto Cantù");
inline const QString kBianchi = QStringLiteral("0000221");
inline const QString kGalli = QStringLiteral("0000222");
void addClubsDifferingInCase(Connection& c);

} // namespace CodesHeldTwice
