// Times the entries import as the operator runs it: "Carica" and "Salva" of the "Iscrizioni da
// file" window on a realistic federation entries file, the log window included.
//
//   build/bench/entries_import [lines]      (default 10000 lines)

#include "BenchMeet.h"
#include "entryfiles/frmIscrizioniDaFile.h"
#include "entryfiles/frmLogIscrizioni.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Answers every box with the operator's usual choice and hands the file to the picker.
class BenchDialogs : public Dialogs::Service
{
public:
    // The path handed to the file picker in place of a chosen file.
    QString file;
    // The answer to yes/no questions: true for the first "Salva", which replaces the entries,
    // false for the second, which updates them.
    bool replace = true;
    // What the log window showed, read before it is closed.
    int logLines = 0;
    QString logCaption;

    Dialogs::Answer message(const Dialogs::Message& m) override
    {
        // Yes/no boxes follow replace; OK/Cancel boxes go on; any other box is printed to stderr
        // and dismissed.
        if (m.buttons == Dialogs::Buttons::YesNo)
            return replace ? Dialogs::Answer::Yes : Dialogs::Answer::No;
        if (m.buttons == Dialogs::Buttons::OKCancel)
            return Dialogs::Answer::OK;
        std::fprintf(stderr, "messaggio: %s\n", qPrintable(m.text));
        return Dialogs::Answer::OK;
    }
    std::optional<QString> input(const QString&, const QString&, const QString& text) override { return text; }
    void beep() override {}
    // No window is shown: the file picker gets the bench file as its choice, the log window is
    // read and closed with its own exit button, and any other window is ignored.
    void showModal(QWidget* w) override
    {
        if (qobject_cast<frmFile*>(w)) {
            fileScelto = TextOrNumber(file);
        } else if (auto* log = qobject_cast<frmLogIscrizioni*>(w)) {
            logLines = int(frmLogIscrizioni::righe(log->txtLogOK).size());
            logCaption = log->lblLog1->text();
            log->cmdEsci_Click();
        }
    }
};

const char* const kSurnames[] = {
    "ROSSI",      "D'ANGELO", "DELL'ORTO", "CANTÙ",   "LO GIUDICE", "DE LUCA",     "BRUNETTI", "SANTORO", "D'AMICO",
    "GALLÒ",      "ESPOSITO", "RICCI",     "MARINO",  "GRECO",      "BRUNO",       "GALLO",    "CONTI",   "DELL'ACQUA",
    "MANCINI",    "COSTA",    "GIORDANO",  "RIZZO",   "LOMBARDI",   "MORETTI",     "BARBIERI", "FONTANA", "SANTINI",
    "MARIANI",    "RINALDI",  "CARUSO",    "FERRARA", "GALLI",      "MARTINI",     "LEONE",    "LONGO",   "GENTILE",
    "MARTINELLI", "VITALE",   "LOMBARDO",  "SERRA",   "COLOMBO",    "D'ALESSANDRO"};
const char* const kNames[] = {"Niccolò", "Andrea",     "Zoë",       "Mattia", "Gaia",    "Noè",     "Luca",
                              "Chiara",  "Elisa",      "Raffaele",  "Giosuè", "Martina", "Sofia",   "Giulia",
                              "Lorenzo", "Alessandro", "Francesco", "Aurora", "Ginevra", "Tommaso", "Anna Maria"};
const char* const kClubWords[] = {"NUOTO", "AQUATICS", "SPORTING", "CANOTTIERI", "POLISPORTIVA", "RARI NANTES"};
const char* const kPlaces[] = {"CITTÀ DI CASTELLO",
                               "L'AQUILA",
                               "SANT'ELPIDIO",
                               "FORLÌ",
                               "CANTÙ",
                               "ROMA",
                               "TORINO",
                               "NAPOLI",
                               "MILANO",
                               "PESARO",
                               "URBINO"};
const char* const kIndividual[] = {"00", "01", "02", "04", "20", "21", "22", "30", "31", "32", "40", "41", "51", "52"};
const char* const kRelay[] = {"80", "81", "82", "90", "91"};
const char* const kCategories[] = {"EA", "EB", "R", "J", "C", "S"};

// One made-up swimmer, reused on many lines; club indexes clubNames.
struct Athlete
{
    QString code, surname, name, sex, birth, category;
    int club;
};

// Pads the fields to at least 60 and joins them with ';'; a longer list is not trimmed.
QString fields(QStringList f)
{
    while (f.size() < 60)
        f.append(QString());
    return f.join(u';');
}

QStringList entriesFile(int lines)
{
    QRandomGenerator g(20260315);
    // The same proportions as a meet of entries: 10000 lines give 250 clubs and 3333 athletes.
    const int clubs = std::max(2, lines / 40);
    const int athletes = std::max(8, lines / 3);
    QStringList clubNames;
    for (int c = 0; c < clubs; ++c)
        clubNames << pick(g, kClubWords) + u' ' + pick(g, kPlaces) + u' ' + QString::number(c + 1);
    QVector<Athlete> people;
    for (int a = 0; a < athletes; ++a) {
        const QString sex = g.bounded(2) ? QStringLiteral("M") : QStringLiteral("F");
        // Codes 1000000 + 7·a, all seven digits: a=2 gives "1000014".
        people.append(
            Athlete{QString::number(1000000 + a * 7), pick(g, kSurnames), pick(g, kNames), sex,
                    QString::number(2005 + g.bounded(10)) + twoDigits(1 + g.bounded(12)) + twoDigits(1 + g.bounded(28)),
                    pick(g, kCategories), a % clubs});
    }
    auto clubCode = [](int c) { return QString::number(100 + c).rightJustified(6, u'0'); };
    // Unlike the meet's times this has no dots, e.g. "032745".
    auto time = [&g]() { return twoDigits(g.bounded(6)) + twoDigits(g.bounded(60)) + twoDigits(g.bounded(100)); };

    QStringList out;
    for (int i = 0; i < lines; ++i) {
        // Sixty empty fields, so every index written below exists and fields() only joins.
        QStringList f(60, QString());
        f[3] = QString();
        f[13] = QStringLiteral("ITA");
        f[25] = QStringLiteral("1");
        f[26] = f[27] = QStringLiteral("____");
        f[28] = QStringLiteral("NoRapp.");
        // Session and day follow the line: i=0 gives "P1" and "20260315", i=2 gives "P3" and
        // "20260317".
        f[31] = QStringLiteral("P") + QString::number(1 + i % 3);
        f[32] = QStringLiteral("2026031") + QString::number(5 + i % 3);
        f[33] = QStringLiteral("0930");
        f[59] = QStringLiteral("SORVANTIA");
        // Every tenth line (i = 9, 19, ...) is a relay team; its club is drawn at random.
        if (i % 10 == 9) {
            // A relay team: four swimmers of one club.
            const int c = g.bounded(clubs);
            f[3] = pick(g, kRelay);
            f[10] = clubCode(c);
            f[11] = clubNames[c];
            f[14] = time();
            // One relay in three gets "X" here, the others "M".
            f[22] = g.bounded(3) == 0 ? QStringLiteral("X") : QStringLiteral("M");
            f[23] = pick(g, kCategories);
            for (int k = 0; k < 4; ++k) {
                // As the index stays below athletes, all four legs belong to club c; a leg may
                // repeat.
                const Athlete& a = people[(c + clubs * g.bounded(std::max(1, athletes / clubs))) % athletes];
                // Six fields a leg: k=0 fills 34-39, k=3 fills 52-57, leaving 58 for the team
                // number.
                const int b = 34 + 6 * k;
                f[b] = a.code;
                f[b + 1] = a.surname;
                f[b + 2] = a.name;
                f[b + 3] = a.sex;
                f[b + 4] = a.birth;
                f[b + 5] = a.category;
            }
            f[58] = QString::number(1 + g.bounded(3));
        } else {
            const Athlete& a = people[g.bounded(athletes)];
            f[0] = QStringLiteral("A");
            f[1] = a.sex;
            f[2] = a.category;
            f[3] = pick(g, kIndividual);
            f[6] = a.code;
            f[7] = a.surname;
            f[8] = a.name;
            f[9] = a.birth;
            f[10] = clubCode(a.club);
            f[11] = clubNames[a.club];
            f[12] = QStringLiteral("ITA");
            // One line in eight has no entry time.
            f[14] = g.bounded(8) == 0 ? QString() : time();
            f[15] = f[16] = f[20] = f[21] = f[24] = QStringLiteral("N");
            f[19] = QString::number(500000 + g.bounded(400000));
            f[22] = a.sex;
            f[23] = a.category;
        }
        out << fields(f);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenByDefault();
    QApplication app(argc, argv);
    const int lines = benchArgument(argc, argv, 1, 10000);

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // The header row follows the meet because the window reads the meet's name and date from it.
    if (!createBenchMeet(dir.path() + QDir::separator()))
        return 1;
    writeBenchMeetHeader();
    const QString file = dir.filePath(QStringLiteral("Iscrizioni_BENCH.csv"));
    // A header line first, then the entries.
    QStringList all{QStringLiteral("Tipo_Atleta;intestazione")};
    all += entriesFile(lines);
    AnsiText::writeLines(file, all);

    BenchDialogs dialogs;
    // Set before "Sel file", whose picker reads it in showModal.
    dialogs.file = file;
    Dialogs::setService(&dialogs);

    frmIscrizioniDaFile::mostra();
    frmIscrizioniDaFile& w = frmIscrizioniDaFile::instance();
    // Choosing the file is left out of the timing.
    w.cmdSelFile_Click();

    QElapsedTimer t;
    t.start();
    // Only "Carica" is timed here; the line count and the window's message are printed with it.
    w.cmdCarica_Click();
    const qint64 carica = t.elapsed();
    std::printf("Carica: %d righe in %lld ms  (%s)\n", w.numeroRighe(), carica,
                qPrintable(w.lblMsgErrore->text().replace(QStringLiteral("\r\n"), QStringLiteral(" "))));

    t.restart();
    // The first "Salva" answers Yes and so replaces the entries; the log window's caption and line
    // count are caught by showModal.
    w.cmdSalva_Click();
    const qint64 salva = t.elapsed();
    std::printf("Salva, sostituendo le iscrizioni: %lld ms  (%s, %d righe nel log)\n", salva,
                qPrintable(dialogs.logCaption), dialogs.logLines);

    // The same file again, answering No: the entries are updated instead of replaced.
    dialogs.replace = false;
    t.restart();
    w.cmdSalva_Click();
    std::printf("Salva, aggiornando le stesse iscrizioni: %lld ms\n", t.elapsed());

    Connection& db = deOrvex::Manifestazione();
    // The counts show what the two saves left in the meet.
    std::printf("Nella manifestazione: %d societa, %d atleti, %d iscrizioni\n",
                db.scalar(QStringLiteral("SELECT count(*) FROM Societa")).toInt(),
                db.scalar(QStringLiteral("SELECT count(*) FROM Atleti")).toInt(),
                db.scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni")).toInt());
    w.cmdEsci_Click();
    Dialogs::setService(nullptr);
    deOrvex::reset();
    // Exit 0 whatever the times: this bench sets no limit.
    return 0;
}
