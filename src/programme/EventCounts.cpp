/*
 * Turns one event's entries and the open meet's settings into expected swimmers, heats and
 * minutes, and counts the entries that belong to an event. The settings are read once from the
 * globals into a CountSettings; contaGara subtracts the absentee share, divides by the lanes, and
 * takes the heat minutes from minutiPerBatteria, which picks them by the distance in the event
 * code.
 */
#include "programme/EventCounts.h"

#include "platform/Database.h"
#include "platform/Numbers.h"
#include "shell/Durations.h"
#include "shell/Globals.h"

#include <cmath>

EventKey EventKey::fromRow(const Recordset& r)
{
    return {r.text(QStringLiteral("Gara")), r.text(QStringLiteral("SessoGara")),
            r.text(QStringLiteral("CategoriaGara")), r.text(QStringLiteral("AnnoGara")),
            r.text(QStringLiteral("LivelloGara"))};
}

CountSettings CountSettings::fromGlobals()
{
    CountSettings s;
    s.absentPercent = percentualeAssenti.toNumber();
    s.lanes = numeroCorsie;
    const auto values = Durations::meetValues();
    for (int i = 0; i < Durations::kCount; ++i)
        s.minutes[i] = values[i]->toNumber();
    return s;
}

std::optional<double> minutiPerBatteria(const QString& gara, const CountSettings& s)
{
    // Only three characters are read, so "150" stands for 1500 and matches the seventh slot of the
    // minutes.
    const QString d = gara.mid(2, 3).toUpper();
    static const char* const kPlain[] = {"25", "50", "100", "200", "400", "800", "150"};
    for (int i = 0; i < 7; ++i)
        if (d == QLatin1String(kPlain[i]))
            return s.minutes[i];
    const double relay100 = s.minutes[7];
    if (d == QLatin1String("4X1"))
        return relay100;
    // "4X2" is either 4x25, which takes half the 4x100 minutes, or else the 4x200 minutes in the
    // ninth slot.
    if (d == QLatin1String("4X2"))
        return gara.mid(2, 4).toUpper() == QLatin1String("4X25") ? relay100 / 2 : s.minutes[8];
    if (d == QLatin1String("4X5"))
        return relay100 / 2;
    return std::nullopt;
}

EventCounts contaGara(int entries, const QString& gara, double ownDuration, const CountSettings& s)
{
    EventCounts c;
    // For example, 17 entries at 10 % gives 1.7 absent, rounded to 2, so 15 are expected.
    const double absent = Numbers::roundHalfEven(entries * s.absentPercent / 100.0);
    // A share above 100 % would leave fewer than no swimmers.
    c.expected = std::max(0.0, entries - absent);
    if (s.lanes > 0 && c.expected > 0) {
        const double perLane = c.expected / s.lanes;
        // Rounding half-even and then adding one when the result falls short gives the ceiling: 15
        // swimmers in 6 lanes is 2.5, rounded to 2, raised to 3 heats.
        double heats = Numbers::roundHalfEven(perLane);
        if (heats < perLane)
            heats += 1;
        c.heats = Numbers::toInt16(heats);
    }
    if (c.heats > 0) {
        const std::optional<double> perHeat = minutiPerBatteria(gara, s);
        // For example, 3 heats at 2.5 minutes is 7.5, rounded half-even to 8.
        c.duration = Numbers::roundHalfEven(perHeat ? c.heats * *perHeat : ownDuration);
    } else {
        c.duration = ownDuration;
    }
    return c;
}

int iscrizioniGara(Connection& c, const EventKey& key)
{
    // The comparisons carry the collation of the event index, so the count is one index range.
    const QVariant n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE Gara = ? COLLATE NOCASE "
                                               "AND SessoGara = ? COLLATE NOCASE AND CategoriaGara = ? COLLATE NOCASE "
                                               "AND AnnoGara = ? COLLATE NOCASE AND LivelloGara = ? COLLATE NOCASE"),
                                {key.gara, key.sesso, key.categoria, key.anno, key.livello});
    // A null count means the query failed.
    if (n.isNull())
        return -1;
    return n.toInt();
}
