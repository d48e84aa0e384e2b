/*
 * Builds a fixed table of relay teams and writes it into a meet file. The clubs and the athletes
 * for every leg go in first, then one entry row per team, with its results when asked. Athlete
 * surnames and the teams' swimmer names follow the same pattern, so the two match. teamColumns and
 * resultColumns give SQL expressions that turn each row into one text, for comparing tables after
 * a round trip.
 */
#include "RelayTeams.h"

#include "platform/Database.h"
#include "support/TableRows.h"

#include <gtest/gtest.h>

namespace RelayTeams {

namespace {

// Four consecutive codes padded to seven digits: legs(4001) gives "0004001" to "0004004".
QStringList legs(int first)
{
    QStringList codes;
    for (int i = 0; i < 4; ++i)
        codes << QStringLiteral("%1").arg(first + i, 7, 10, QLatin1Char('0'));
    return codes;
}

// upTo(3) is {1, 2, 3}; upTo(0) is empty.
QList<int> upTo(int last)
{
    QList<int> ks;
    for (int k = 1; k <= last; ++k)
        ks << k;
    return ks;
}

} // namespace

QString splitTime(int k)
{
    // splitTime(8) is 240 seconds, "04.00.00"; splitTime(3) is 90 seconds, "01.30.00".
    const int seconds = 30 * k;
    return QStringLiteral("%1.%2.00")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

const QVector<Team>& table()
{
    // Built once. The fields follow Team's order: what, club, number, event, sex, legs, splits,
    // time, note, disqualification time. A finish equal to the last split stored, such as splits
    // up to 8 with the time splitTime(8), is the finish kept as a split.
    static const QVector<Team> teams{
        {"A team, numbered, every split and the finish", "001200", "1", "SL4X100", "M", legs(4001), upTo(8),
         splitTime(8), "", ""},
        {"B team of the same club, every split but the finish", "001200", "2", "SL4X100", "M", legs(4005), upTo(7),
         splitTime(8), "", ""},
        {"first team without a number, leg changes only",
         "001201",
         "",
         "SL4X100",
         "M",
         legs(4011),
         {2, 4, 6},
         splitTime(8),
         "",
         ""},
        {"second team without a number of the same club", "001201", "", "SL4X100", "M", legs(4015), upTo(8),
         splitTime(8), "", ""},
        {"team without swimmers yet", "001202", "1", "SL4X50", "M", {}, {}, splitTime(4), "", ""},
        {"mixed team", "001202", "2", "SL4X50", "X", legs(4021), upTo(4), splitTime(4), "", ""},
        {"4x25", "001203", "1", "SL4X25", "F", legs(4031), upTo(4), splitTime(4), "", ""},
        {"4x200 with every split", "001203", "1", "SL4X200", "M", legs(4035), upTo(15), splitTime(16), "", ""},
        {"hand-timed team without splits", "001203", "1", "MI4X100", "M", legs(4041), {}, splitTime(8), "", ""},
        {"disqualified team with splits to 100 m",
         "001203",
         "2",
         "SL4X100",
         "M",
         legs(4045),
         {1, 2},
         "99.99.99",
         "Squal. V",
         splitTime(8)},
    };
    return teams;
}

QStringList clubs()
{
    return {"001200", "001201", "001202", "001203"};
}

void addClubsAndAthletes(Connection& db)
{
    // The names run parallel to clubs(): the first name goes with "001200".
    const char* const names[] = {"NUOTO UNO", "NUOTO DUE", "NUOTO TRE", "NUOTO QUATTRO"};
    for (int c = 0; c < 4; ++c)
        ASSERT_EQ(insertRow(db, "Societa", {{"CodSoc", clubs()[c]}, {"Societa", names[c]}, {"Regione", ""}}), 1);
    for (const Team& t : table()) {
        for (int l = 0; l < t.legs.size(); ++l) {
            // In a mixed team, legs 1 and 3 are men and legs 2 and 4 are women.
            const QString sex = t.sesso == "X" ? (l % 2 ? "F" : "M") : t.sesso;
            ASSERT_EQ(insertRow(db, "Atleti",
                                {{"CodAtl", t.legs[l]},
                                 {"Cognome", QStringLiteral("NUOTATORE %1").arg(t.legs[l].right(4))},
                                 {"Nome", QStringLiteral("Leg%1").arg(l + 1)},
                                 {"Sesso", sex},
                                 {"Anno", 2008},
                                 {"DataNascita", "20080101"},
                                 {"CodSoc", t.club},
                                 {"Categoria", "JUNIORES"},
                                 {"CategoriaKtl", "JUNIORES"}}),
                      1);
        }
    }
}

void addTeams(Connection& db, bool results)
{
    for (const Team& t : table()) {
        // The fields every team shares; only the event, sex, club and number vary.
        QVariantMap v{{"FlagStaffetta", "S"},
                      {"Gara", t.gara},
                      {"SessoGara", t.sesso},
                      {"CategoriaGara", "Assoluti"},
                      {"CodSoc", t.club},
                      {"ProgrStaf", t.number},
                      {"TempoIscrizione", "04.30.00"},
                      {"DataGara", "20/04/2024"},
                      {"OraGara", "09.00"},
                      {"CodParte", "P1"}};
        const char* const columns[] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};
        for (int l = 0; l < 4; ++l) {
            // value(l) gives an empty code for a team without swimmers, while the names are set to
            // a null text for that team.
            v.insert(QString::fromLatin1(columns[l]), t.legs.value(l));
            v.insert(QStringLiteral("Staff%1").arg(l + 1),
                     t.legs.isEmpty() ? QString()
                                      : QStringLiteral("NUOTATORE %1 Leg%2").arg(t.legs[l].right(4)).arg(l + 1));
        }
        // Without results, the time, note, disqualification time and splits are never written.
        if (results) {
            v.insert("TempoConseguito", t.tempo);
            v.insert("Note", t.note);
            v.insert("temposqual", t.temposqual);
            // Only the listed splits are written; the rest stay unset, which is what tells part
            // splits from full ones.
            for (int k : t.splits)
                v.insert(QStringLiteral("Passaggio%1").arg(k), splitTime(k));
        }
        ASSERT_EQ(insertRow(db, "Iscrizioni", v), 1) << t.what;
    }
}

QString teamColumns()
{
    // IFNULL keeps a team without a number or swimmers from turning the whole text NULL, since SQL
    // concatenation with NULL yields NULL.
    return QStringLiteral("Gara || '|' || SessoGara || '|' || CodSoc || '|' || IFNULL(ProgrStaf, '') || '|' || "
                          "IFNULL(CodAtl, '') || '|' || IFNULL(CodAtl1, '') || '|' || IFNULL(CodAtl2, '') || '|' || "
                          "IFNULL(CodAtl3, '')");
}

QString resultColumns()
{
    // TempoConseguito has no IFNULL, so a row without a time gives NULL as a whole.
    QString s = QStringLiteral("TempoConseguito || '|' || IFNULL(Note, '') || '|' || IFNULL(temposqual, '')");
    // Every one of the 29 split columns goes in, set or not, so a split moved to another column
    // changes the text.
    for (int k = 1; k <= 29; ++k)
        s += QStringLiteral(" || '|' || IFNULL(Passaggio%1, '')").arg(k);
    return s;
}

} // namespace RelayTeams
