/*
 * Keeps the program's named data commands and, built once on first use, the connections and
 * recordsets they run on. Each command names one of five connections and carries either a query
 * text, a backquoted table name, or a grouped query with its grouping columns and a child name.
 * Every command except the grouped ones gets a recordset named "rs" plus the command's name, bound
 * to that command's connection with the command's text as its source. Callers reach connections
 * and recordsets by name, and run commands through execute or grouped. reset returns everything to
 * how the registry built it, while closeAll only closes the connections.
 */
#include "shell/deOrvex.h"

#include "platform/Paths.h"
#include "shell/FirstRowJoins.h"

#include <QHash>
#include <map>
#include <memory>

namespace deOrvex {

namespace {

// Entries with the first athlete and club row of each code: an entry is never read twice.
const QString kIscrizioniFirstRows = QStringLiteral("FROM Iscrizioni") +
                                     FirstRowJoins::atleta(QStringLiteral("Iscrizioni")) +
                                     FirstRowJoins::societa(QStringLiteral("Iscrizioni"));
// Stops before FROM: each use appends kIscrizioniFirstRows after a line break or a blank, so the
// two make one statement.
const QString kIscrizioniSelect = QStringLiteral(
    "SELECT Iscrizioni.*, Atleti.Cognome, Atleti.nome,  Atleti.Anno,  Atleti.sesso, Societa.societa");
// Athletes with the first club row of their code: an athlete is never listed twice.
const QString kAtletiFirstRows = QStringLiteral("SELECT Atleti.*, Societa.Societa, societa.regione\r\nFROM Atleti") +
                                 FirstRowJoins::societa(QStringLiteral("Atleti"));

// The order here is the order commandNames returns and the order recordsets are built in. A name
// used twice would make command return the first entry while the recordset map keeps the one built
// from the last.
QVector<Command> definitions()
{
    QVector<Command> c;
    // A query command: updatable unless told otherwise, with no grouping columns or child.
    auto q = [&c](const char* name, const char* conn, const QString& text, bool updatable = true) {
        c.append(Command{QString::fromUtf8(name), QString::fromUtf8(conn), Kind::Query, updatable, text, {}, {}});
    };
    // A table command whose text is the table name in backquotes.
    auto t = [&c](const char* name, const char* conn, const char* table, bool updatable) {
        c.append(Command{QString::fromUtf8(name), QString::fromUtf8(conn), Kind::Table, updatable,
                         u'`' + QString::fromUtf8(table) + u'`', {}, {}});
    };
    // A grouped command is never updatable; `by` lists its grouping columns and `child` names the
    // grouped child.
    auto g = [&c](const char* name, const char* conn, const QString& inner, QStringList by, const char* child) {
        c.append(Command{QString::fromUtf8(name), QString::fromUtf8(conn), Kind::Grouped, false, inner, by,
                         QString::fromUtf8(child)});
    };
    q("AtletiMan", "Manifestazione", kAtletiFirstRows + QStringLiteral(";\r\n"));
    t("InfGenMan", "Manifestazione", "InfGenMan", true);
    q("SocietaMan", "Manifestazione", QStringLiteral("select * from societa"));
    q("Iscrizioni", "Manifestazione",
      kIscrizioniSelect + QStringLiteral("\r\n") + kIscrizioniFirstRows + u';' + QStringLiteral("\r\n"));
    q("SelInfGen", "conSelManif", QStringLiteral("Select * from InfGenMan"));
    q("IscrizioniStaf", "Manifestazione",
      QStringLiteral("SELECT Iscrizioni.*, Societa.Societa\r\nFROM Iscrizioni") +
          FirstRowJoins::societa(QStringLiteral("Iscrizioni")) + QStringLiteral("\r\nWHERE flagstaffetta = 'A'"));
    q("ProgrammaGare", "Manifestazione", QStringLiteral("Select * from programma order by progressivogara"));
    q("tempIscrizioni", "Manifestazione", QStringLiteral("SELECT * from tempiscrizioni"));
    q("trasfAtletiMan", "trasfManif", kAtletiFirstRows + QStringLiteral(" ORDER BY Cognome, Nome"));
    q("trasfSocietaMan", "trasfManif", QStringLiteral("select * from societa ORDER BY Societa"));
    // The import walks these rows: an athlete or club listed twice must not bring an entry twice.
    q("trasfIscrizioni", "trasfManif",
      QStringLiteral("SELECT Iscrizioni.*, Atleti.Cognome, Atleti.nome,  Atleti.Anno, Societa.societa\r\n") +
          kIscrizioniFirstRows + QStringLiteral(" ORDER BY Societa, Cognome, Nome"));
    // Reads the same table as InfGenMan, but on the transfer connection and not updatable.
    t("trasfInfGenMan", "trasfManif", "InfGenMan", false);
    q("trasfProgrammaGare", "trasfManif", QStringLiteral("Select * from programma order by progressivogara"));
    g("IscrizioniPerSocieta_Grouping", "ManifestazioneStampa",
      kIscrizioniSelect + u' ' + kIscrizioniFirstRows + QStringLiteral(" ORDER BY  Cognome, Nome"),
      {QStringLiteral("CodSoc"), QStringLiteral("societa")}, "IscrizioniPerSocieta");
    q("tempRisultati", "Manifestazione", QStringLiteral("SELECT * FROM tempRisultati"));
    q("TempiLimite", "Manifestazione", QStringLiteral("SELECT * FROM Tempilimite"));
    q("Punteggi", "Manifestazione", QStringLiteral("select * from punteggi\r\n"));
    g("PunteggiPerSoc_Grouping", "ManifestazioneStampa",
      kIscrizioniSelect + u' ' + kIscrizioniFirstRows +
          QStringLiteral(" WHERE Punteggio > 0 ORDER BY societa, gara, sesso"),
      {QStringLiteral("societa"), QStringLiteral("CodSoc")}, "PunteggiPerSoc");
    q("Grafica", "Manifestazione", QStringLiteral("select * from Grafica"));
    q("tempGare", "Manifestazione",
      QStringLiteral("select * from tempgare order by gara, sessogara, categoriagara, annogara, livellogara"));
    q("Crono", "Manifestazione", QStringLiteral("SELECT * FROM Crono"));
    q("CronoRS232", "Manifestazione", QStringLiteral("select * from crono"));
    g("IscrizioniPerBatteria_Grouping", "ManifestazioneStampa",
      kIscrizioniSelect + u' ' + kIscrizioniFirstRows + QStringLiteral(" ORDER BY corsia"),
      {QStringLiteral("Gara"), QStringLiteral("SessoGara"), QStringLiteral("CategoriaGara"), QStringLiteral("AnnoGara"),
       QStringLiteral("LivelloGara"), QStringLiteral("Batteria")},
      "IscrizioniPerBatteria");
    // Plain entry rows with no joins, read-only.
    q("trasfIscrizioniInternet", "trasfManif", QStringLiteral("SELECT * FROM Iscrizioni"), false);
    q("PunteggiAgg", "Classifiche", QStringLiteral("select * from punteggiagg"));
    g("Punteggiagg1_Grouping", "Classifiche", QStringLiteral("select * from punteggiagg order by societa"),
      {QStringLiteral("CodSoc"), QStringLiteral("Societa")}, "Punteggiagg1");
    return c;
}

struct Registry
{
    // Declared first, so the list is built before the constructor body walks it to make
    // recordsets.
    QVector<Command> commands = definitions();
    std::map<QString, std::unique_ptr<Connection>> connections;
    std::map<QString, std::unique_ptr<Recordset>> recordsets;

    Registry()
    {
        // The legacy fixed folders are the start-up folder here.
        const QString home = Paths::startupFolder();
        // All five connection names the commands use; a command naming any other would make
        // connections.at throw below.
        for (const char* n : {"Manifestazione", "conSelManif", "trasfManif", "ManifestazioneStampa", "Classifiche"}) {
            const QString name = QString::fromUtf8(n);
            // Classifiche gets its own file; the other four start on one common file name under
            // the start-up folder.
            const QString file = name == QLatin1String("Classifiche") ? QStringLiteral("Classifiche.mdb")
                                                                       : QStringLiteral("QXVuoto.mdb");
            connections[name] = std::make_unique<Connection>(name, Connection::textForFile(home + file));
            // The meet's connections, the open meet's and the transfer's other meet: nothing is
            // written to them after a failed read in the same action. The meet list and the
            // standings file are rebuilt from what could be read.
            connections[name]->setWritesGuarded(name != QLatin1String("conSelManif") &&
                                                name != QLatin1String("Classifiche"));
        }
        // Grouped commands are skipped: grouped() runs them afresh on each call, so they keep no
        // recordset.
        for (const Command& c : commands) {
            if (c.kind == Kind::Grouped)
                continue;
            const QString rsName = QStringLiteral("rs") + c.name;
            auto r = std::make_unique<Recordset>(rsName, connections.at(c.connection).get());
            r->setSource(c.text);
            recordsets[rsName] = std::move(r);
        }
    }
};

// Built on the first call to any function here; every later call shares the same registry.
Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

Connection& connection(const QString& name)
{
    auto& cs = registry().connections;
    auto it = cs.find(name);
    // An unknown name stops a debug build here.
    Q_ASSERT_X(it != cs.end(), "deOrvex::connection", qPrintable(name));
    return *it->second;
}

Connection& Manifestazione() { return connection(QStringLiteral("Manifestazione")); }
Connection& ManifestazioneStampa() { return connection(QStringLiteral("ManifestazioneStampa")); }
Connection& conSelManif() { return connection(QStringLiteral("conSelManif")); }
Connection& trasfManif() { return connection(QStringLiteral("trasfManif")); }
Connection& Classifiche() { return connection(QStringLiteral("Classifiche")); }

// Linear search; an unknown name ends the program through qFatal, so callers pass only names
// listed in definitions.
const Command& command(const QString& name)
{
    for (const Command& c : registry().commands)
        if (c.name == name)
            return c;
    qFatal("deOrvex: unknown command %s", qPrintable(name));
}

QStringList commandNames()
{
    QStringList out;
    for (const Command& c : registry().commands)
        out.append(c.name);
    return out;
}

// Takes the full recordset name, "rs" plus the command's name, e.g. "rsIscrizioni".
Recordset& rs(const QString& recordsetName)
{
    auto& rss = registry().recordsets;
    auto it = rss.find(recordsetName);
    if (it == rss.end())
        qFatal("deOrvex: unknown recordset %s", qPrintable(recordsetName));
    return *it->second;
}

// Rebinding before the open undoes any setConnection a caller made on the recordset. The open uses
// the command's own text, not the recordset's current source, and returns what open returns.
bool execute(const QString& commandName)
{
    const Command& c = command(commandName);
    Recordset& r = rs(QStringLiteral("rs") + c.name);
    r.setConnection(&connection(c.connection));
    return r.open(c.text);
}

// Runs the grouped command on its connection with its grouping columns; nothing is cached between
// calls.
GroupedResult grouped(const QString& commandName)
{
    const Command& c = command(commandName);
    return runGrouped(connection(c.connection), c.text, c.groupBy);
}

// Matches without regard to case, so "iscrizioni" gives rsIscrizioni. A grouped command's name
// gives nullptr, the same as an unknown name.
Recordset* recordsetForMember(const QString& member)
{
    for (const Command& c : registry().commands)
        if (c.kind != Kind::Grouped && c.name.compare(member, Qt::CaseInsensitive) == 0)
            return &rs(QStringLiteral("rs") + c.name);
    return nullptr;
}

// Restores the start-up state without rebuilding the maps: each connection is closed before its
// text is pointed back at the default file. Each recordset is then closed, rebound to its
// command's connection, given its command's text again, and has its sort cleared.
void reset()
{
    Registry& r = registry();
    const QString home = Paths::startupFolder();
    for (auto& [name, conn] : r.connections) {
        conn->close();
        const QString file = name == QLatin1String("Classifiche") ? QStringLiteral("Classifiche.mdb")
                                                                   : QStringLiteral("QXVuoto.mdb");
        conn->setConnectionText(Connection::textForFile(home + file));
    }
    for (const Command& c : r.commands)
        if (c.kind != Kind::Grouped) {
            Recordset& rec = rs(QStringLiteral("rs") + c.name);
            rec.close();
            rec.setConnection(&connection(c.connection));
            rec.setSource(c.text);
            rec.setSort(QString());
        }
}

// Closes the connections only; recordsets keep their state and bindings, unlike reset.
void closeAll()
{
    for (auto& [name, conn] : registry().connections)
        conn->close();
}

} // namespace deOrvex
