// Times the entries export as the operator runs it ("Iscrizioni" > "Export Iscrizioni", progress
// window and closing box included) on a meet of many clubs, athletes, individual entries and
// relay teams, then the file writer alone.
//
//   build/bench/entries_export [entries]      (default 10000 entries, one in ten a relay team)

#include "BenchMeet.h"
#include "entryfiles/EntriesExport.h"
#include "entryfiles/EntriesFileWriter.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Progress.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Answers the closing box and keeps its text.
class BenchDialogs : public Dialogs::Service
{
public:
    // Only the text of the latest box survives, since each message overwrites it; main prints it
    // after the export with its line breaks turned into " / ".
    QString last;
    // Every box gets OK whatever its buttons, so no question can stop or branch the export.
    Dialogs::Answer message(const Dialogs::Message& m) override
    {
        last = m.text;
        return Dialogs::Answer::OK;
    }
    // Any prompt takes the text it proposes, unchanged.
    std::optional<QString> input(const QString&, const QString&, const QString& text) override { return text; }
    void beep() override {}
    // Modal windows are never shown, so none of them waits for a click during the timed command.
    void showModal(QWidget*) override {}
};

// Names with apostrophes and accented letters give the export text that is not plain ASCII to
// write.
const char* const kSurnames[] = {"ROSSI",    "D'ANGELO", "DELL'ORTO", "CANTÙ",  "LO GIUDICE", "DE LUCA",
                                 "BRUNETTI", "SANTORO",  "GALLÒ",     "MARINO", "GRECO",      "D'ALESSANDRO"};
const char* const kNames[] = {"Niccolò", "Andrea", "Zoë", "Mattia", "Gaia", "Noè", "Luca", "Chiara", "Anna Maria"};
const char* const kCategories[] = {"ESORDIENTI A", "ESORDIENTI B", "RAGAZZI", "JUNIORES", "CADETTI", "SENIORES"};
const char* const kIndividual[] = {"SL50", "SL100", "SL200", "SL400", "DO50",  "DO100", "DO200",
                                   "RA50", "RA100", "RA200", "FA50",  "FA100", "MI100", "MI200"};
const char* const kRelay[] = {"SL4X50", "SL4X100", "SL4X200", "MI4X50", "MI4X100"};

bool fillMeet(Connection& db, int entries)
{
    // A fixed seed, so every run fills the same meet and the figures compare run to run.
    QRandomGenerator g(20260315);
    // With the default 10000 entries this makes 250 clubs and 3333 athletes; the floors keep tiny
    // runs from dividing by zero below.
    const int clubs = std::max(2, entries / 40);
    const int athletes = std::max(8, entries / 3);
    Transaction tx(db);
    // Club 0 becomes "000100"; athlete 3 becomes 10000+21 padded to seven digits, "0010021".
    auto clubCode = [](int c) { return QString::number(100 + c).rightJustified(6, u'0'); };
    auto athleteCode = [](int a) { return QString::number(10000 + a * 7).rightJustified(7, u'0'); };
    // A seeding time as minutes 00-05, seconds and hundredths, e.g. "03.27.45".
    auto time = [&g]() {
        return twoDigits(g.bounded(6)) + u'.' + twoDigits(g.bounded(60)) + u'.' + twoDigits(g.bounded(100));
    };
    for (int c = 0; c < clubs; ++c)
        if (db.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?, ?, '')"),
                       {clubCode(c), QStringLiteral("NUOTO CLUB ") + QString::number(c + 1)}) != 1)
            return false;
    for (int a = 0; a < athletes; ++a) {
        // Year 2005-2014, month 1-12 and day 1-28, so every date exists; Anno takes its first four
        // digits.
        const QString birth =
            QString::number(2005 + g.bounded(10)) + twoDigits(1 + g.bounded(12)) + twoDigits(1 + g.bounded(28));
        if (db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, DataNascita, CodSoc, "
                                      "Categoria) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {athleteCode(a), pick(g, kSurnames), pick(g, kNames),
                        g.bounded(2) ? QStringLiteral("M") : QStringLiteral("F"), birth.left(4).toInt(), birth,
                        clubCode(a % clubs), pick(g, kCategories)}) != 1)
            return false;
    }
    for (int i = 0; i < entries; ++i) {
        const int a = g.bounded(athletes);
        // The entries cycle over three days: i=0 gives "15/03/2026", i=1 "16/03/2026", i=2
        // "17/03/2026".
        const QString date = QStringLiteral("1%1/03/2026").arg(5 + i % 3);
        int n = 0;
        // Every tenth entry (i = 9, 19, ...) is a relay team, 1000 of the default 10000.
        if (i % 10 == 9) {
            const int c = a % clubs;
            QVariantList legs;
            for (int k = 0; k < 4; ++k)
                legs << athleteCode((c + clubs * g.bounded(std::max(1, athletes / clubs))) % athletes);
            n = db.execute(
                QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta, CodAtl, CodAtl1, CodAtl2, CodAtl3, "
                               "CodSoc, ProgrStaf, Gara, SessoGara, CategoriaGara, TempoIscrizione, "
                               "DataGara, OraGara, CodParte) VALUES ('S', ?, ?, ?, ?, ?, ?, ?, 'M', "
                               "'Assoluti', ?, ?, '10.30', 'P1')"),
                legs + QVariantList{clubCode(c), QString::number(1 + g.bounded(3)), pick(g, kRelay), time(), date});
        } else {
            n = db.execute(QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta, CodAtl, CodSoc, Gara, SessoGara, "
                                          "CategoriaGara, TempoIscrizione, numerocartellino, DataGara, OraGara, "
                                          "CodParte) VALUES ('A', ?, ?, ?, 'M', 'Ragazzi', ?, ?, ?, '09.30', 'P1')"),
                           {athleteCode(a), clubCode(a % clubs), pick(g, kIndividual),
                            g.bounded(8) == 0 ? QStringLiteral("99.99.99") : time(),
                            QString::number(500000 + g.bounded(400000)), date});
        }
        // Any insert that does not report exactly one row ends the fill with false, before the
        // commit.
        if (n != 1)
            return false;
    }
    return tx.commit();
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenByDefault();
    QApplication app(argc, argv);
    // The first argument, raised to at least 1.
    const int entries = benchArgument(argc, argv, 1, 10000);

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // The trailing separator is needed because the folder is joined to file names by plain
    // concatenation here and below.
    const QString folder = dir.path() + QDir::separator();
    if (!createBenchMeet(folder))
        return 1;
    Connection& db = deOrvex::Manifestazione();
    if (!fillMeet(db, entries)) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    // The meets folder is set to the same folder, so the export's file is looked for there when
    // its size is printed.
    dirManifestazioni = TextOrNumber(folder);

    BenchDialogs dialogs;
    // Set before the command, so its progress and closing boxes reach BenchDialogs.
    Dialogs::setService(&dialogs);

    QElapsedTimer t;
    t.start();
    // The whole command as the menu runs it; only this time decides the exit code.
    mnuExportIsc_Click();
    const qint64 command = t.elapsed();
    std::printf("Export Iscrizioni: %d iscrizioni in %lld ms  (%s)\n", entries, command,
                qPrintable(dialogs.last.replace(u'\n', QStringLiteral(" / "))));

    // The writer alone, with a progress that shows nothing, to separate the file work from the
    // window work.
    NoProgress none;
    t.restart();
    const EntriesFileWriter::Outcome out =
        EntriesFileWriter::write(db, folder + QStringLiteral("Iscrizioni_SOLO.csv"), none);
    std::printf("Solo scrittura del file: %lld ms  (%d righe convertite)\n", t.elapsed(), out.converted);
    std::printf("File: %lld byte\n", QFile(folder + QStringLiteral("Iscrizioni_BENCH.csv")).size());

    Dialogs::setService(nullptr);
    deOrvex::reset();
    // Exit 0 under 500 ms, 2 when slower; 1 was kept for setup failures.
    return command < 500 ? 0 : 2;
}
