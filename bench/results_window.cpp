// Times the results window by event as the operator meets it, on a meet of 5,000 athletes and
// 20,000 entries: choosing an event, the next row with its athlete lookup, the save of a new
// result and a time typed into the grid and committed with Tab.
//
//   build/bench/results_window [athletes] [entries]      (default 5000 athletes, 20000 entries)

#include "BenchMeet.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/RecordsetModel.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Every box answers its default; the category warnings of the saves are only counted.
class BenchDialogs : public Dialogs::Service
{
public:
    int boxes = 0;
    Dialogs::Answer message(const Dialogs::Message& m) override
    {
        ++boxes;
        return Dialogs::buttonAnswer(m.buttons, m.defaultButton);
    }
    std::optional<QString> input(const QString&, const QString&, const QString& text) override { return text; }
    void beep() override {}
    // Modal windows are not shown and return at once.
    void showModal(QWidget*) override {}
};

const char* const kEvents[] = {"SL50", "SL100", "SL200", "DO50", "DO100", "RA50", "RA100", "FA50", "FA100", "MI200"};
// Athletes with a % 3 == 0 enter as Juniores, the rest as Ragazzi.
const char* const kCategories[] = {"Ragazzi", "Juniores"};

bool makeMeet(const QString& folder, int athletes, int entries)
{
    if (!createBenchMeet(folder))
        return false;
    Connection& db = deOrvex::Manifestazione();
    // Colour globals set before any window opens.
    coloreNormale = TextOrNumber(0xC0FFFF);
    coloreFocus = TextOrNumber(0xFFFF);

    Transaction t(db);
    for (int c = 0; c < 100; ++c)
        db.execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa, Regione) VALUES (?, ?, 'SRV')"),
                   {QStringLiteral("%1").arg(c + 1, 6, 10, QLatin1Char('0')), QStringLiteral("SOCIETA %1").arg(c + 1)});
    // Athlete a has code a + 1 in six digits, is F when a is odd, and is JUNIORES when a % 3 is 0.
    for (int a = 0; a < athletes; ++a)
        db.execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, Categoria) "
                                  "VALUES (?, ?, 'Nome', ?, 2008, ?, ?)"),
                   {QStringLiteral("%1").arg(a + 1, 6, 10, QLatin1Char('0')), QStringLiteral("COGNOME%1").arg(a),
                    a % 2 ? "F" : "M", QStringLiteral("%1").arg(a % 100 + 1, 6, 10, QLatin1Char('0')),
                    a % 3 ? "RAGAZZI" : "JUNIORES"});
    // Each athlete swims four events of his sex and category.
    for (int i = 0; i < entries; ++i) {
        const int a = i % athletes;
        // Pass p = i / athletes gives athlete a the event (p + a) % 10: athlete 3 swims DO50,
        // DO100, RA50 and RA100 over four passes.
        const int e = (i / athletes + a) % int(std::size(kEvents));
        // Every entry starts with time 99.99.99 and a unique Progr of i + 1.
        db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                  "LivelloGara, FlagStaffetta, TempoIscrizione, TempoConseguito, Progr) "
                                  "VALUES (?, ?, ?, ?, ?, '', '', 'A', '01.00.00', '99.99.99', ?)"),
                   {QStringLiteral("%1").arg(a + 1, 6, 10, QLatin1Char('0')),
                    QStringLiteral("%1").arg(a % 100 + 1, 6, 10, QLatin1Char('0')), QString::fromLatin1(kEvents[e]),
                    a % 2 ? "F" : "M", QString::fromLatin1(kCategories[a % 3 ? 0 : 1]), i + 1});
    }
    return t.commit();
}

// Collects times in ms; the limit is only printed, not checked.
struct Timing
{
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    // Best and median: a write's figure includes the disk's flush, which varies from run to run.
    void print(const char* what, double limit) const
    {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        // The median is the upper middle value: with 20 times, the 11th smallest.
        const double median = s.empty() ? 0 : s[s.size() / 2];
        std::printf("%-40s migliore %6.2f ms, mediana %6.2f ms, peggiore %6.2f ms su %d  (limite %.0f ms)\n", what,
                    s.empty() ? 0 : s.front(), median, s.empty() ? 0 : s.back(), int(s.size()), limit);
    }
};

// Runs f once and returns elapsed nanoseconds as fractional ms: 1,250,000 ns gives 1.25.
double timed(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void choose(QComboBox* box, const QString& text)
{
    // A text not in the list gives index -1, which leaves the box with no selection.
    box->setCurrentIndex(box->findText(text));
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenByDefault();
    QApplication app(argc, argv);
    const int athletes = benchArgument(argc, argv, 1, 5000, 10);
    const int entries = benchArgument(argc, argv, 2, 20000, 10);

    BenchDialogs dialogs;
    // The service is in place before the meet and windows are made, so no box waits for a click.
    Dialogs::setService(&dialogs);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    if (!makeMeet(dir.path() + QDir::separator(), athletes, entries))
        return 1;
    frmMain::instance().show();
    frmRisultatiPerCodice::mostra();
    frmRisultatiPerCodice& w = frmRisultatiPerCodice::instance();
    // Sex and category are set before timing, so each event choice below works within M Ragazzi.
    choose(w.cboSessoGara, QStringLiteral("M"));
    choose(w.cboCategoriaGara, QStringLiteral("Ragazzi"));

    Timing event, next, save, grid;
    // Twenty event choices cycling through the ten events; each time covers whatever the window
    // does on the index change.
    for (int i = 0; i < 20; ++i)
        event.add(timed([&] { choose(w.cboGara, QString::fromLatin1(kEvents[i % std::size(kEvents)])); }));
    choose(w.cboGara, QStringLiteral("SL100"));
    // Rows of SL100 M Ragazzi, read for the report.
    const int rows = w.rsIscrizioni().recordCount();

    for (int i = 0; i < 50; ++i)
        next.add(timed([&] { w.cmdAvanti_Click(); }));

    // New results for athletes of the other category, who have no row in the event.
    w.cmdNuovo_Click();
    // Codes 6i + 1 name athlete 6i, even and a multiple of three, so male Juniores: i = 2 gives
    // 000013.
    for (int i = 0; i < 20; ++i) {
        w.txtCodAtl->setText(QStringLiteral("%1").arg(3 * i * 2 + 1, 6, 10, QLatin1Char('0')));
        bool cancel = false;
        // The code is validated before the time is typed; cancel is not read.
        w.txtCodAtl_Validate(cancel);
        w.txtTempo->setText(QStringLiteral("01.02.%1").arg(i, 2, 10, QLatin1Char('0')));
        // Only the save is timed.
        save.add(timed([&] { w.cmdSalva_Click(); }));
    }
    w.cmdFineInserimento_Click();

    QTableView* g = w.grdRisultati;
    for (int i = 0; i < 50; ++i) {
        // Column 11, rows cycling over all but the last; with one row or none the modulus is 1 and
        // row 0 is used.
        const QModelIndex cell = g->model()->index(i % std::max(1, g->model()->rowCount() - 1), 11);
        g->setCurrentIndex(cell);
        g->edit(cell);
        // Without a line editor on the cell the program stops with exit 1.
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(cell));
        if (!editor) {
            std::fprintf(stderr, "nessun editor sulla cella del tempo\n");
            return 1;
        }
        // Times begin 59.; the final report counts rows whose time begins 00.59.
        editor->setText(QStringLiteral("59.%1.").arg(i, 2, 10, QLatin1Char('0')));
        grid.add(timed([&] {
            // Tab goes straight to the editor, and the timing covers its commit.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(editor, &tab);
        }));
    }

    std::printf("Manifestazione: %d atleti, %d iscrizioni; gara SL100 M Ragazzi: %d iscrizioni\n", athletes, entries,
                rows);
    event.print("Scelta della gara:", 50);
    next.print("Riga successiva con ricerca atleta:", 5);
    save.print("Salva di un risultato nuovo:", 50);
    grid.print("Tempo nella griglia confermato con Tab:", 20);
    // The first count picks JUNIORES athletes in Ragazzi SL100; generated Ragazzi entries belong
    // to Ragazzi athletes.
    std::printf("Righe scritte: %d risultati nuovi, %d tempi nella griglia\n",
                deOrvex::Manifestazione()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE Categoria = 'JUNIORES' AND "
                                           "CategoriaGara = 'Ragazzi' AND Gara = 'SL100'"))
                    .toInt(),
                deOrvex::Manifestazione()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE TempoConseguito LIKE '00.59.%'"))
                    .toInt());
    // Closes the window, removes the service and resets deOrvex; the exit code is 0 whatever the
    // times.
    w.cmdEsci_Click();
    Dialogs::setService(nullptr);
    deOrvex::reset();
    return 0;
}
