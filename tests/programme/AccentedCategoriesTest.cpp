// Categories that differ only in the letter case of an accented letter are different events by
// the event rule ("élite" and "ÉLITE"; "ÉLITE" and "Élite" are one). Every step from the entries
// to the results keeps each entry in its own event: the programme built from the entries, the
// seeding of list and heat events, the result lists and each results-management operation.

#include "ProgrammeFixture.h"

#include "platform/Database.h"
#include "platform/Progress.h"
#include "platform/TextCase.h"
#include "programme/frmProgrammaGare.h"
#include "resultprint/ResultRows.h"
#include "shell/deOrvex.h"
#include "standings/ResultsManagement.h"

#include <QSet>
#include <functional>

namespace {

Connection& meet()
{
    return deOrvex::Manifestazione();
}

// The entries: SL100 M "élite" x3 and "ÉLITE" + "Élite" (one event) x2, DO50 F "RAGAZZÌ" x4 and
// "RAGAZZI" x1, each with an entry time, a result and the athlete's own category.
struct Twin
{
    const char* gara;
    const char* sesso;
    const char* categoria;
    const char* codAtl;
    const char* entryTime;
    const char* result;
};
const Twin kEntries[] = {
    {"SL100", "M", "élite", "A1", "01.10.00", "01.09.00"},  {"SL100", "M", "ÉLITE", "B1", "01.11.00", "01.12.00"},
    {"SL100", "M", "élite", "A2", "01.05.00", "01.04.00"},  {"SL100", "M", "Élite", "B2", "01.03.00", "01.02.00"},
    {"SL100", "M", "élite", "A3", "01.20.00", "01.21.00"},  {"DO50", "F", "RAGAZZÌ", "C1", "00.40.00", "00.39.00"},
    {"DO50", "F", "RAGAZZÌ", "C2", "00.41.00", "00.42.00"}, {"DO50", "F", "RAGAZZI", "D1", "00.38.00", "00.37.00"},
    {"DO50", "F", "RAGAZZÌ", "C3", "00.43.00", "00.44.00"}, {"DO50", "F", "RAGAZZÌ", "C4", "00.45.00", "00.46.00"},
};

void addTwins()
{
    for (const Twin& t : kEntries) {
        ASSERT_EQ(meet().execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, CodGaraKTL, SessoGara, "
                                                "CategoriaGara, Categoria, AnnoGara, LivelloGara, FlagStaffetta, "
                                                "TempoIscrizione, TempoConseguito, DataGara) VALUES (?, ?, '', ?, ?, "
                                                "'RAGAZZI', '2010', '', 'A', ?, ?, '01/07/2026')"),
                                 {QString::fromUtf8(t.codAtl), QString::fromUtf8(t.gara), QString::fromUtf8(t.sesso),
                                  QString::fromUtf8(t.categoria), QString::fromUtf8(t.entryTime),
                                  QString::fromUtf8(t.result)}),
                  1);
        // The athlete: another year and sex than the entry's, so a separation changes them.
        ASSERT_EQ(meet().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc) "
                                                "VALUES (?, ?, 'Anna', 'X', 2011, '')"),
                                 {QString::fromUtf8(t.codAtl), QStringLiteral("ROSSI ") + QString::fromUtf8(t.codAtl)}),
                  1);
    }
}

// The athlete codes of the entries an event key selects by the event rule.
QStringList codesOf(const EventKey& k)
{
    Recordset r(QString(), &meet());
    EXPECT_TRUE(r.open(QStringLiteral("SELECT CodAtl FROM Iscrizioni WHERE Gara = ? COLLATE NOCASE AND SessoGara = ? "
                                      "COLLATE NOCASE AND CategoriaGara = ? COLLATE NOCASE AND AnnoGara = ? COLLATE "
                                      "NOCASE AND LivelloGara = ? COLLATE NOCASE ORDER BY CodAtl"),
                       {k.gara, k.sesso, k.categoria, k.anno, k.livello}));
    QStringList out;
    for (int i = 0; i < r.recordCount(); ++i)
        out << r.valueAt(i, 0).toString();
    return out;
}

// The programme's events in running order, with the entries each counted.
QVector<std::pair<EventKey, QString>> programme()
{
    QVector<std::pair<EventKey, QString>> out;
    Recordset p(QString(), &meet());
    EXPECT_TRUE(p.open(QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara")));
    for (int i = 0; i < p.recordCount(); ++i) {
        p.setPosition(i);
        out.append({EventKey::fromRow(p), p.text(QStringLiteral("NumeroIscrizioni"))});
    }
    return out;
}

class AccentedCategories : public ProgrammeTest
{
protected:
    // Per programme row: "category: codes of its entries (its count)".
    QStringList eventsWithEntries()
    {
        QStringList out;
        for (const auto& [k, count] : programme())
            out << k.gara + u' ' + k.categoria + QStringLiteral(": ") + codesOf(k).join(u',') + QStringLiteral(" (") +
                       count + u')';
        return out;
    }
};

} // namespace

TEST_F(AccentedCategories, TheProgrammeSeedingAndResultListsKeepEveryEventsEntries)
{
    addTwins();
    const QStringList expected{"DO50 Ragazzi: D1 (1)", "DO50 RagazzÌ: C1,C2,C3,C4 (4)", "SL100 Élite: B1,B2 (2)",
                               "SL100 élite: A1,A2,A3 (3)"};

    frmProgrammaGare& w = open();
    dlg.answer(Dialogs::Answer::OK);
    w.cmdCaricaGare_Click();
    // One row per event, each counting its own entries; a category of A-Z letters in proper case.
    EXPECT_EQ(eventsWithEntries(), expected);

    // Lists ("E1", "E2") rewrite their entries' category; heats ("B") leave it as it is. Every entry
    // holds a result, so each keeps the heat it stands in (none).
    ASSERT_EQ(meet().execute(QStringLiteral("UPDATE Programma SET TipoGara = CASE CategoriaGara WHEN 'élite' THEN 'E1' "
                                            "WHEN 'RagazzÌ' THEN 'E2' WHEN 'Ragazzi' THEN 'E1' ELSE 'B' END")),
              4);
    closeWindow();
    frmProgrammaGare& again = open();
    dlg.answer(Dialogs::Answer::OK);
    again.cmdRicalcolaBatterie_Click();
    closeWindow();
    open();
    EXPECT_EQ(eventsWithEntries(), expected);
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl, CategoriaGara, Batteria FROM Iscrizioni ORDER BY CodAtl")),
              (QStringList{"A1|élite|<null>", "A2|élite|<null>", "A3|élite|<null>", "B1|ÉLITE|<null>",
                           "B2|Élite|<null>", "C1|RagazzÌ|<null>", "C2|RagazzÌ|<null>", "C3|RagazzÌ|<null>",
                           "C4|RagazzÌ|<null>", "D1|Ragazzi|<null>"}));

    // The result list of each event holds the results of its own entries, fastest first.
    QStringList lists;
    for (const auto& [k, count] : programme()) {
        const auto listed = ResultRows::eventRows(meet(), k, ResultOrder::Individual);
        ASSERT_TRUE(listed.has_value());
        QStringList line;
        for (const ResultRow& r : *listed)
            line << r.cognome.mid(6) + u' ' + r.tempo;
        lists << k.categoria + QStringLiteral(": ") + line.join(QStringLiteral(", "));
    }
    EXPECT_EQ(lists, (QStringList{"Ragazzi: D1 00.37.00", "RagazzÌ: C1 00.39.00, C2 00.42.00, C3 00.44.00, C4 00.46.00",
                                  "Élite: B2 01.02.00, B1 01.12.00", "élite: A2 01.04.00, A1 01.09.00, A3 01.21.00"}));
}

// ------------------------------------------------------------------------------ results management

namespace {

using namespace ResultsManagement;

// One operation of the results management window, run on a row of its event table.
struct Operation
{
    const char* name;
    std::function<Outcome(Connection&, Recordset& table)> run;
    // The operation acts on the whole event code (a merge of the whole event, the separation by
    // category) rather than on the row's own event.
    bool wholeEvent = false;
};

Outcome selected(Regroup op, bool singolaRiga, Recordset& table)
{
    NoProgress quiet;
    return regroup(meet(), op, Scope::SelectedEvent, singolaRiga, keyOf(table), quiet);
}

const Operation kOperations[] = {
    {"trim by entry time",
     [](Connection& c, Recordset& t) {
         NoProgress quiet;
         return eliminaNonAmmessi(c, Scope::SelectedEvent, TrimBy::EntryTime, keyOf(t), 1, quiet);
     }},
    {"trim by achieved time",
     [](Connection& c, Recordset& t) {
         NoProgress quiet;
         return eliminaNonAmmessi(c, Scope::SelectedEvent, TrimBy::AchievedTime, keyOf(t), 1, quiet);
     }},
    {"trim of every event with an admitted count",
     [](Connection& c, Recordset& t) {
         NoProgress quiet;
         EXPECT_EQ(c.execute(QStringLiteral("UPDATE tempGare SET NumeroAmmessi = 1 WHERE ID = ?"),
                             {t.value(QStringLiteral("ID"))}),
                   1);
         return eliminaNonAmmessi(c, Scope::AllEvents, TrimBy::EntryTime, ResultsManagement::EventKey(), QVariant(),
                                  quiet);
     }},
    {"time move",
     [](Connection& c, Recordset& t) {
         NoProgress quiet;
         return spostaTempo(c, Scope::SelectedEvent, keyOf(t), quiet);
     }},
    {"category deletion", [](Connection& c, Recordset& t) { return eliminaCategoria(c, keyOf(t).categoria, true); }},
    {"merge by year, single row", [](Connection&, Recordset& t) { return selected(Regroup::MergeYear, true, t); }},
    {"merge by category, single row",
     [](Connection&, Recordset& t) { return selected(Regroup::MergeCategory, true, t); }},
    {"merge by sex, single row", [](Connection&, Recordset& t) { return selected(Regroup::MergeSex, true, t); }},
    {"separation by year", [](Connection&, Recordset& t) { return selected(Regroup::SplitYear, false, t); }},
    {"separation by sex", [](Connection&, Recordset& t) { return selected(Regroup::SplitSex, false, t); }},
    {"merge by year, whole event", [](Connection&, Recordset& t) { return selected(Regroup::MergeYear, false, t); },
     true},
    {"merge by category, whole event",
     [](Connection&, Recordset& t) { return selected(Regroup::MergeCategory, false, t); }, true},
    {"merge by sex, whole event", [](Connection&, Recordset& t) { return selected(Regroup::MergeSex, false, t); },
     true},
    {"separation by category", [](Connection&, Recordset& t) { return selected(Regroup::SplitCategory, false, t); },
     true},
};

// Every entry, each as one text of the columns the operations read and write, by athlete code.
QHash<QString, QString> entries()
{
    QHash<QString, QString> out;
    Recordset r(QString(), &meet());
    EXPECT_TRUE(r.open(QStringLiteral("SELECT CodAtl, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, "
                                      "TempoIscrizione, TempoIscrizioneForm, TempoConseguito FROM Iscrizioni")));
    for (int i = 0; i < r.recordCount(); ++i) {
        QStringList cells;
        for (int c = 1; c < 9; ++c)
            cells << (r.valueAt(i, c).isNull() ? QStringLiteral("<null>") : r.valueAt(i, c).toString());
        out.insert(r.valueAt(i, 0).toString(), cells.join(u'|'));
    }
    return out;
}

// Operation x the row it runs on: "élite" (3 entries) or its twin "ÉLITE"/"Élite" (2 entries).
class ResultsManagementOnTwins : public ProgrammeTest, public ::testing::WithParamInterface<std::tuple<int, int>>
{
};

} // namespace

TEST_P(ResultsManagementOnTwins, AnOperationChangesTheEntriesOfItsRowOnly)
{
    const Operation& op = kOperations[std::get<0>(GetParam())];
    const int count = std::get<1>(GetParam());
    addTwins();
    ASSERT_TRUE(ricaricaTempGare(meet()).ok);

    Recordset table(QString(), &meet());
    ASSERT_TRUE(table.open(tempGareQuery()));
    // One row per event, shown as the event holds its key, each with its own count.
    QStringList shown;
    int row = -1;
    for (int i = 0; i < table.recordCount(); ++i) {
        shown << table.valueAt(i, QStringLiteral("Gara")).toString() + u' ' +
                     table.valueAt(i, QStringLiteral("CategoriaGara")).toString() + u' ' +
                     table.valueAt(i, QStringLiteral("NumeroIscrizioni")).toString();
        if (table.valueAt(i, QStringLiteral("Gara")).toString() == u"SL100" &&
            table.valueAt(i, QStringLiteral("NumeroIscrizioni")).toInt() == count)
            row = i;
    }
    EXPECT_EQ(shown, (QStringList{"DO50 Ragazzi 1", "DO50 RagazzÌ 4", "SL100 Élite 2", "SL100 élite 3"}));
    ASSERT_GE(row, 0);
    table.setPosition(row);
    const QSet<QString> own = count == 3 ? QSet<QString>{"A1", "A2", "A3"} : QSet<QString>{"B1", "B2"};
    const QSet<QString> event = QSet<QString>{"A1", "A2", "A3", "B1", "B2"};

    const QHash<QString, QString> before = entries();
    const Outcome o = op.run(meet(), table);
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const QHash<QString, QString> after = entries();
    QSet<QString> changed;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (after.value(it.key()) != it.value())
            changed.insert(it.key());
    QStringList changedList(changed.begin(), changed.end());
    changedList.sort();
    // A trim keeps the fastest entry of the row; every other operation changes each of its entries.
    const QSet<QString>& wanted = op.wholeEvent ? event : own;
    if (QByteArray(op.name).startsWith("trim")) {
        EXPECT_TRUE(wanted.contains(changed) && changed.size() == wanted.size() - 1)
            << changedList.join(u',').toStdString();
    } else {
        EXPECT_EQ(changed, wanted) << changedList.join(u',').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, ResultsManagementOnTwins,
                         ::testing::Combine(::testing::Range(0, int(std::size(kOperations))), ::testing::Values(3, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             QString name = QString::fromLatin1(kOperations[std::get<0>(info.param)].name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("_"));
                             return name.toStdString() + (std::get<1>(info.param) == 3 ? "_OnElite" : "_OnItsTwin");
                         });
