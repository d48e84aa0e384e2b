// Times the federation results file as the operator uses it: "Export risultati" > "CSV" on a meet
// of many results with splits and relay legs, then "Carica" and "Salva" (replacing the entries,
// log window included) of "Import risultati da file" on the file just written.
//
// "Carica" then runs again on the same file once the meet holds 20,000 athletes: each row finds its
// athlete by code, so its time a row must stay close to the first load's.
//
//   build/bench/results_files [results]      (default 3100 results, one in ten a relay team, which
//                                             with their splits make a file of about 10,000 rows)

#include "BenchMeet.h"
#include "entryfiles/frmLogIscrizioni.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "resultfiles/ResultsExport.h"
#include "resultfiles/frmRisultatiDaFile.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Answers every box with the operator's usual choice and hands the file to the picker.
class BenchDialogs : public Dialogs::Service
{
public:
    // Path that showModal puts into fileScelto whenever a frmFile window is shown.
    QString file;
    // Text of the latest message box, printed after the export with its line breaks joined.
    QString last;
    // Caption of the log window, kept before the window is closed and printed after Salva.
    QString logCaption;
    Dialogs::Answer message(const Dialogs::Message& m) override
    {
        last = m.text;
        // Yes/No boxes get Yes and every other box OK, whatever its default.
        return m.buttons == Dialogs::Buttons::YesNo ? Dialogs::Answer::Yes : Dialogs::Answer::OK;
    }
    std::optional<QString> input(const QString&, const QString&, const QString& text) override { return text; }
    void beep() override {}
    // A frmFile window sets fileScelto to file; a frmLogIscrizioni window has its caption read and
    // is closed with its exit button; any other window returns at once.
    void showModal(QWidget* w) override
    {
        if (qobject_cast<frmFile*>(w)) {
            fileScelto = TextOrNumber(file);
        } else if (auto* log = qobject_cast<frmLogIscrizioni*>(w)) {
            logCaption = log->lblLog1->text();
            log->cmdEsci_Click();
        }
    }
};

// Surnames and names with apostrophes, accented letters and spaces, so the CSV carries them
// through export and import.
const char* const kSurnames[] = {"ROSSI", "D'ANGELO", "CANTÙ", "LO GIUDICE", "DE LUCA", "GALLÒ", "MARINO", "GRECO"};
const char* const kNames[] = {"Niccolò", "Andrea", "Zoë", "Mattia", "Gaia", "Noè", "Luca", "Chiara"};
const char* const kIndividual[] = {"SL50", "SL100", "SL200", "DO100", "RA100", "FA100", "MI200", "MI400"};
const char* const kRelay[] = {"SL4X50", "SL4X100", "MI4X100", "SL4X200", "MI4X50"};

// Club c has code 100 + c padded to six digits: club 5 is 000105.
QString clubCode(int c)
{
    return QString::number(100 + c).rightJustified(6, u'0');
}

// Athlete a has code 10000 + 7a padded to seven digits: athlete 3 is 0010021.
QString athleteCode(int a)
{
    return QString::number(10000 + a * 7).rightJustified(7, u'0');
}

// One club per 40 results, at least two: 3,100 results give 77 clubs.
int clubsFor(int results)
{
    return std::max(2, results / 40);
}

// One athlete per three results, at least eight: 3,100 results give 1,033 athletes, and main
// relies on this to know where addAthletes starts.
int athletesFor(int results)
{
    return std::max(8, results / 3);
}

// The meet's athletes made up to `total`, the new ones in no entry.
bool addAthletes(Connection& db, int from, int total, int clubs)
{
    // All inserts share one transaction; the first that writes other than one row returns false
    // before commit.
    Transaction tx(db);
    // New codes continue the athleteCode sequence from `from`, so they never reuse an existing
    // code.
    for (int a = from; a < total; ++a)
        if (db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, Categoria) "
                                      "VALUES (?, 'BIANCHI', 'Luca', 'M', 2008, ?, 'JUNIORES')"),
                       {athleteCode(a), clubCode(a % clubs)}) != 1)
            return false;
    return tx.commit();
}

bool fillMeet(Connection& db, int results)
{
    // A fixed seed makes every run write the same meet and file.
    QRandomGenerator g(20240420);
    const int clubs = clubsFor(results);
    const int athletes = athletesFor(results);
    Transaction tx(db);
    // A time as minutes, seconds 0-59 and hundredths 0-99, each two digits: time(2) gives
    // 02.ss.hh.
    auto time = [&g](int minutes) {
        return twoDigits(minutes) + u'.' + twoDigits(g.bounded(60)) + u'.' + twoDigits(g.bounded(100));
    };
    for (int c = 0; c < clubs; ++c)
        if (db.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?, ?, '')"),
                       {clubCode(c), QStringLiteral("NUOTO CLUB ") + QString::number(c + 1)}) != 1)
            return false;
    for (int a = 0; a < athletes; ++a)
        if (db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, Categoria) "
                                      "VALUES (?, ?, ?, ?, 2008, ?, 'JUNIORES')"),
                       {athleteCode(a), pick(g, kSurnames), pick(g, kNames),
                        a % 2 ? QStringLiteral("F") : QStringLiteral("M"), clubCode(a % clubs)}) != 1)
            return false;
    for (int i = 0; i < results; ++i) {
        // A random athlete per result; one athlete may get several.
        const int a = g.bounded(athletes);
        // Results 0, 25, 50 and so on are disqualified, with time 99.99.99 and the note Squal. V.
        const bool disqualified = i % 25 == 0;
        // Value order follows the column lists of both inserts: club, time, note, two splits, then
        // the rest.
        QVariantList v{clubCode(a % clubs), disqualified ? QStringLiteral("99.99.99") : time(1 + g.bounded(4)),
                       disqualified ? QStringLiteral("Squal. V") : QString(), time(0), time(1)};
        int n = 0;
        // Results 9, 19, 29 and so on are relay teams; legs a, a + clubs, a + 2 clubs and a + 3
        // clubs share the team's club while the sum stays below the athlete count.
        if (i % 10 == 9) {
            for (int k = 0; k < 4; ++k)
                v << athleteCode((a + k * clubs) % athletes);
            v << pick(g, kRelay) << time(2) << time(3);
            n = db.execute(QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta, CodSoc, TempoConseguito, Note, "
                                          "Passaggio1, Passaggio2, CodAtl, CodAtl1, CodAtl2, CodAtl3, Gara, "
                                          "Passaggio3, Passaggio4, ProgrStaf, SessoGara, CategoriaGara, DataGara, "
                                          "OraGara) VALUES ('S', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', 'M', "
                                          "'Juniores', '20/04/2024', '10.00')"),
                           v);
        } else {
            v << athleteCode(a) << pick(g, kIndividual);
            n = db.execute(QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta, CodSoc, TempoConseguito, Note, "
                                          "Passaggio1, Passaggio2, CodAtl, Gara, SessoGara, CategoriaGara, "
                                          "numerocartellino, DataGara) VALUES ('A', ?, ?, ?, ?, ?, ?, ?, 'M', "
                                          "'Juniores', '00789', '')"),
                           v);
        }
        // Any insert not writing exactly one row stops the fill before commit.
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
    const int results = benchArgument(argc, argv, 1, 3100);

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString folder = dir.path() + QDir::separator();
    if (!createBenchMeet(folder))
        return 1;
    Connection& db = deOrvex::Manifestazione();
    if (!fillMeet(db, results)) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    // Meet globals for name, date, place, pool length, timing and folder, set before the export.
    nomeManifestazione = TextOrNumber(QStringLiteral("COPPA ESTATE"));
    dataManifestazione = TextOrNumber(QStringLiteral("20/04/24"));
    luogoManifestazione = TextOrNumber(QStringLiteral("LIVORNO"));
    lunghezzaVasca = QStringLiteral("50");
    tipoCronometraggio = TextOrNumber(QStringLiteral("A"));
    dirManifestazioni = TextOrNumber(folder);

    BenchDialogs dialogs;
    dialogs.file = folder + QStringLiteral("Risultati_BENCH.csv");
    // The service is installed before the export, so its boxes and windows go to BenchDialogs.
    Dialogs::setService(&dialogs);

    // The export runs through the menu handler; its final message is printed with line breaks as
    // slashes.
    const BenchTime exported = timeOnce([] { mnuCSV_Click(); });
    std::printf("Export CSV: %d risultati in %lld ms, %lld ms di processore  (%s)\n", results, exported.ms,
                exported.cpuMs, qPrintable(dialogs.last.replace(u'\n', QStringLiteral(" / "))));

    frmRisultatiDaFile::mostra();
    frmRisultatiDaFile& w = frmRisultatiDaFile::instance();
    // The file is picked before Carica, which is then timed alone.
    w.cmdSelFile_Click();
    const BenchTime loaded = timeOnce([&] { w.cmdCarica_Click(); });
    std::printf("Carica: %d righe in %lld ms, %lld ms di processore  (%s)\n", w.numeroRighe(), loaded.ms, loaded.cpuMs,
                qPrintable(w.lblMsgErrore->text().replace(QStringLiteral("\r\n"), QStringLiteral(" "))));

    // Salva is timed with Yes answered to its questions; the log window is closed by showModal and
    // its caption printed.
    const BenchTime saved = timeOnce([&] { w.cmdSalva_Click(); });
    std::printf("Salva, sostituendo le iscrizioni: %lld ms, %lld ms di processore  (%s)\n", saved.ms, saved.cpuMs,
                qPrintable(dialogs.logCaption));
    std::printf("Nella manifestazione: %d iscrizioni\n",
                db.scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni")).toInt());

    // The same file into a meet of 20,000 athletes: "Carica" looks each row's athlete up by code.
    constexpr int kManyAthletes = 20000;
    // fillMeet made athletesFor(results) athletes, so the new ones start right after them.
    const int fewAthletes = athletesFor(results);
    if (!addAthletes(db, fewAthletes, kManyAthletes, clubsFor(results))) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    // Row count of the first load, read before Carica runs again.
    const int rowsFew = w.numeroRighe();
    const BenchTime loadedMany = timeOnce([&] { w.cmdCarica_Click(); });
    const int rowsMany = w.numeroRighe();
    // Times and row counts are clamped to at least 1, so a 0 ms load or empty file still divides:
    // 500 ms over 10,000 rows is 0.05 ms a row.
    const double perRowFew = double(std::max<qint64>(loaded.ms, 1)) / std::max(rowsFew, 1);
    const double perRowMany = double(std::max<qint64>(loadedMany.ms, 1)) / std::max(rowsMany, 1);
    const double ratio = perRowMany / perRowFew;
    std::printf("Carica con %d atleti: %d righe in %lld ms, %lld ms di processore; con %d atleti %.3f ms a riga, "
                "con %d atleti %.3f ms a riga (%.2f volte)\n",
                kManyAthletes, rowsMany, loadedMany.ms, loadedMany.cpuMs, fewAthletes, perRowFew, kManyAthletes,
                perRowMany, ratio);

    // Closes the window, removes the service and resets deOrvex before the verdict.
    w.cmdEsci_Click();
    Dialogs::setService(nullptr);
    deOrvex::reset();
    // A few ms of either load are noise on a busy machine: the ratio counts from 3 times.
    const bool scales = ratio <= 3.0 || loadedMany.ms < 100;
    // Exit 0 needs export, first load and save each under one second and the scaling check passed;
    // otherwise 2.
    return exported.ms < 1000 && loaded.ms < 1000 && saved.ms < 1000 && scales ? 0 : 2;
}
