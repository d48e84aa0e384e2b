#pragma once

// Expected swimmers, heats and minutes of one event of the programme, from its entries and the
// open meet's lanes, absentee share and minutes per heat.

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

class Connection;
class Recordset;

// The five values that name an event; an entry belongs to the event whose five values equal its
// own, letter case ignored, empty matching empty.
struct EventKey
{
    QString gara, sesso, categoria, anno, livello;

    static EventKey fromRow(const Recordset& r);
    bool isRelay() const { return gara.mid(3, 1).compare(QLatin1String("X"), Qt::CaseInsensitive) == 0; }
    bool operator==(const EventKey&) const = default;
};

struct CountSettings
{
    double absentPercent = 0;
    int lanes = 0;
    // Minutes per heat: 25, 50, 100, 200, 400, 800, 1500, 4x100, 4x200.
    std::array<double, 9> minutes{};

    // The open meet's values and the settings' absentee share.
    static CountSettings fromGlobals();
};

struct EventCounts
{
    double expected = 0;
    qint16 heats = 0;
    double duration = 0;
};

// Minutes per heat by the third to fifth characters of the code; none for a distance the meet
// header has no value for (3000 m, 5000 m, 6x50, an empty code ...).
std::optional<double> minutiPerBatteria(const QString& gara, const CountSettings& s);

// The counts of an event with `entries` entries; `ownDuration` is the event's own minutes, kept
// when no heat is needed or the distance has no minutes per heat.
EventCounts contaGara(int entries, const QString& gara, double ownDuration, const CountSettings& s);

// Entries of the event, letter case ignored; -1 when the database fails (lastError of c).
int iscrizioniGara(Connection& c, const EventKey& key);
