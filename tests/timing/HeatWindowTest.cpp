/*
 * Drives the per-heat results window frmRisultatiPerBatteria as an operator would: through
 * frmMain's menu actions, its grids, the heat box and its buttons. ScriptedDialogs answers and
 * records the message boxes. The HeatWindowTest fixture opens a meet with an individual event
 * (programme row 0), a relay event (row 1) and four athletes of one club. Its helpers seed
 * entries, read rows back as "a|b|c" text and type into grid cells. Starts and touches go into
 * Crono through TimingRecords::recordStart and are loaded with the two load buttons; ShownReports
 * captures printed sheets. Later sections run the window beside frmRisultatiPerCodice, beside the
 * console window on a pseudo-terminal, and beside the PC timing window on test clocks.
 */
#include "TimingFixture.h"

#include "platform/AnsiText.h"
#include "platform/Document.h"
#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "programme/frmProgrammaGare.h"
#include "resultprint/ResultLists.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/Wiring.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "startlists/StartLists.h"
#include "support/DocumentFiles.h"
#include "support/FakeSerialLine.h"
#include "support/HeldMeet.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedDialogs.h"
#include "timing/HeatQueries.h"
#include "timing/HeatSheets.h"
#include "timing/MasterProtocol.h"
#include "timing/TimingRecords.h"
#include "timing/frmControlloGrafica.h"
#include "timing/frmDigitechMaster.h"
#include "timing/frmRilevazioneTempi.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <optional>

namespace {

// The meet's connection, shared by the helpers and by the window under test.
Connection& db()
{
    return deOrvex::Manifestazione();
}

// One instance of the window serves the whole test; the helpers reach it through here once open()
// has shown it.
frmRisultatiPerBatteria& w()
{
    return frmRisultatiPerBatteria::instance();
}

// A programme with a 100 m event (type "B ") and a relay event (type "S ").
class HeatWindowTest : public TimingTest
{
protected:
    // intervalloPassaggi 50 puts the first 50 m split in Passaggio1; the LoadsFill cases show that
    // 100 moves it to Passaggio2. An empty fileAres keeps "Aggiorna" from importing a file. Event
    // 1 becomes programme row 0 and the relay row 1, the rows chooseEvent picks. The main window
    // is shown and activated because later key and focus steps need an active window.
    void SetUp() override
    {
        TimingTest::SetUp();
        openMeet();
        intervalloPassaggi = QStringLiteral("50");
        fileAres.clear();
        addEvent(1, "SL100M", "M", "B ");
        addEvent(2, "MX4X100", "M", "S ");
        deOrvex::execute(QStringLiteral("ProgrammaGare"));
        db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, CodSoc) VALUES"
                                    " ('1', 'ROSSI', 'Ugo', 'M', '01'), ('2', 'BIANCHI', 'Pio', 'M', '01'),"
                                    " ('3', 'VERDI', 'Ivo', 'M', '01'), ('4', 'NERI', 'Leo', 'M', '01')"));
        db().execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('01', 'NUOTO CLUB')"));
        frmMain& m = frmMain::instance();
        m.ImpostaMenuMain();
        m.show();
        m.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
    }
    // Closing the window here makes the next test's open() build it afresh. fileAres is a global
    // the tests set, so it is cleared again.
    void TearDown() override
    {
        if (frmRisultatiPerBatteria::isLoaded())
            frmMain::instance().closeChild(&w());
        fileAres.clear();
        TimingTest::TearDown();
    }

    static void addEvent(int progr, const char* gara, const char* sesso, const char* tipo)
    {
        ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara,"
                                              " AnnoGara, LivelloGara, TipoGara) VALUES (?, ?, ?, '', '', '', ?)"),
                               {progr, gara, sesso, tipo}),
                  1);
    }
    // Builds one INSERT with a ? for each column; the extra columns from more follow in the map's
    // key order. The returned MAX(ID) is the new row's ID as long as IDs only grow. Heat 0 with
    // lane 0 stands for an entry not yet seeded.
    static qint64 addEntry(const char* codAtl, int heat, int lane, const QVariantMap& more = {},
                           const char* gara = "SL100M")
    {
        QStringList cols{"Gara",          "SessoGara", "CategoriaGara", "AnnoGara", "LivelloGara",
                         "FlagStaffetta", "CodAtl",    "CodSoc",        "Batteria", "Corsia"};
        QVariantList values{gara, "M", "", "", "", "A", codAtl, "01", heat, lane};
        for (auto it = more.cbegin(); it != more.cend(); ++it) {
            cols.append(it.key());
            values.append(it.value());
        }
        EXPECT_EQ(db().execute(QStringLiteral("INSERT INTO Iscrizioni (") + cols.join(u',') +
                                   QStringLiteral(") VALUES (") +
                                   QStringList(QVector<QString>(cols.size(), QStringLiteral("?"))).join(u',') + u')',
                               values),
                  1)
            << db().lastError().toStdString();
        return db().scalar(QStringLiteral("SELECT MAX(ID) FROM Iscrizioni")).toLongLong();
    }
    // Joins the named columns of one entry with '|', showing NULL as "-" and an empty text as
    // nothing. So "|" means two empty values, and "IFNULL(TempoConseguito, '-')" giving "" shows
    // an empty text, not a NULL.
    static QString entry(qint64 id, const QString& columns)
    {
        Recordset r(QString(), &db());
        r.open(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Iscrizioni WHERE ID = ?"), {id});
        QStringList out;
        for (int i = 0; i < r.fieldCount(); ++i)
            out.append(r.valueAt(0, i).isNull() ? QStringLiteral("-") : r.valueAt(0, i).toString());
        return out.join(u'|');
    }

    // Opens the window the way the operator does, through the menu action, and expects it visible
    // afterwards.
    static frmRisultatiPerBatteria& open()
    {
        frmMain::instance().trigger(QStringLiteral("mnuRisPerBatterie"));
        EXPECT_TRUE(w().isVisible());
        return w();
    }
    // Column 3 of the programme grid holds the event code. The window follows the current index,
    // listing that event's heats.
    static void chooseEvent(int row, int column = 3)
    {
        w().grdProgramma->setCurrentIndex(w().grdProgramma->model()->index(row, column));
    }
    // The heat box's items in their listed order.
    static QStringList heats()
    {
        QStringList out;
        for (int i = 0; i < w().cboBatteria->count(); ++i)
            out.append(w().cboBatteria->itemText(i));
        return out;
    }
    // Column c of the heat grid as text. The tests use 0 for the lane, 1 for the code, 2 for the
    // surname, 4 for the club, 23 for the result and 25 for Passaggio1.
    static QStringList column(int c)
    {
        QStringList out;
        QAbstractItemModel* m = w().grdBatteria->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out.append(m->data(m->index(r, c)).toString());
        return out;
    }
    // Choosing a row of the starts grid chooses the start to load and shows its records in
    // txtCrono.
    static void chooseStart(int row) { w().grdCrono->setCurrentIndex(w().grdCrono->model()->index(row, 0)); }
    // A cell typed as the operator does: into the cell's editor, then Enter.
    static void typeCell(int row, int col, const QString& keys)
    {
        // F2 opens the cell's editor and gives it the focus, which the ASSERT_NE checks. An empty
        // text sends Backspace to clear the cell. Keys are sent one by one as Latin-1, so only
        // such characters can be typed.
        QTableView* g = w().grdBatteria;
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, col));
        QTest::keyClick(g, Qt::Key_F2);
        QWidget* e = QApplication::focusWidget();
        ASSERT_NE(e, g);
        if (keys.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        for (QChar ch : keys)
            QTest::keyClick(e, ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // a plain cell's editor closes from the event loop
    }

    // Scrolls first because far columns may lie off screen; the click lands 4 pixels inside the
    // section.
    static void clickHeader(int col)
    {
        QTableView* g = w().grdBatteria;
        g->scrollTo(g->model()->index(0, col));
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 4, 4));
    }

    // Records every message box and gives the scripted answer for as long as the fixture lives.
    ScriptedDialogs dlg;
};

// Listed in the same order enabledButtons walks the buttons, so comparing with this list also
// checks that order.
const QStringList kSixButtons{"cmdSalva",  "cmdCaricaTempiF",   "cmdCaricaTempi",
                              "cmdStampa", "cmdStampaBatteria", "cmdGrafica"};

QStringList enabledButtons()
{
    QStringList out;
    for (QPushButton* b :
         {w().cmdSalva, w().cmdCaricaTempiF, w().cmdCaricaTempi, w().cmdStampa, w().cmdStampaBatteria, w().cmdGrafica})
        if (b->isEnabled())
            out.append(b->objectName());
    return out;
}

} // namespace

// With a 100 m interval the interval shows in panels 1 and 3, and the file name in panel 2. Before
// any event is chosen the heat box already holds items but has none current. Triggering mnuDigi
// must clear fileAres and switch panel 2 to the other source.
TEST_F(HeatWindowTest, OpensWithEmptyListsAndTheTimingSource)
{
    intervalloPassaggi = QStringLiteral("100");
    fileAres = QStringLiteral("/tmp/ares1.txt");
    open();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Immissione risultati per batteria"));
    EXPECT_EQ(w().sbStato->panel(1), QStringLiteral("Passaggi ogni 100m"));
    EXPECT_EQ(w().sbStato->panel(2), QStringLiteral("Caricamento tempi da ARES - file: /tmp/ares1.txt"));
    EXPECT_EQ(w().sbStato->panel(3), QStringLiteral("Passaggi ogni 100m"));
    EXPECT_EQ(w().cboBatteria->count(), 51);
    EXPECT_EQ(w().cboBatteria->currentIndex(), -1);
    EXPECT_EQ(w().grdBatteria->model()->rowCount(), 0);
    EXPECT_EQ(w().grdProgramma->model()->rowCount(), 2);
    EXPECT_TRUE(enabledButtons().isEmpty());
    // The scoreboard windows and PC timing are installed at start-up.
    EXPECT_TRUE(w().mnuContrGraf->isEnabled());
    EXPECT_TRUE(w().mnuFinGraf->isEnabled());
    EXPECT_TRUE(w().mnuRilTempi->isEnabled());
    EXPECT_FALSE(w().mnudummy1->isEnabled());
    w().mnuDigi->trigger();
    EXPECT_TRUE(fileAres.isEmpty());
    EXPECT_EQ(w().sbStato->panel(2), QStringLiteral("Caricamento tempi da DIGITECH MASTER"));
}

// Heat 1 holds lanes 3 and 5, heats 2 and 3 one entry each, and the heat-0 entry adds no heat.
// Heat 1 is chosen at once and its rows come by lane. cboBattSu on heat 1 stays where it is, and
// three cmdBattGiu clicks stop at heat 3.
TEST_F(HeatWindowTest, HeatsListedHeatOneByLaneArrowsStopAtTheEnds)
{
    addEntry("1", 1, 5);
    addEntry("2", 1, 3);
    addEntry("3", 2, 4);
    addEntry("4", 3, 4);
    addEntry("9", 0, 0); // not seeded
    open();
    chooseEvent(0);
    EXPECT_EQ(heats(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(w().cboBatteria->currentText(), QStringLiteral("1"));
    EXPECT_EQ(column(0), (QStringList{"3", "5"}));
    EXPECT_EQ(column(2), (QStringList{"BIANCHI", "ROSSI"}));
    EXPECT_EQ(column(4), (QStringList{"NUOTO CLUB", "NUOTO CLUB"}));
    EXPECT_EQ(enabledButtons(), kSixButtons);

    w().cboBattSu->click();
    EXPECT_EQ(w().cboBatteria->currentText(), QStringLiteral("1"));
    for (int i = 0; i < 3; ++i)
        w().cmdBattGiu->click();
    EXPECT_EQ(w().cboBatteria->currentText(), QStringLiteral("3"));
    EXPECT_EQ(column(2), (QStringList{"NERI"}));
    w().cboBattSu->click();
    EXPECT_EQ(column(2), (QStringList{"VERDI"}));

    // An event with no seeded heat: empty box, empty list, the buttons as they were.
    chooseEvent(1);
    EXPECT_TRUE(heats().isEmpty());
    EXPECT_EQ(w().grdBatteria->model()->rowCount(), 0);
    EXPECT_EQ(enabledButtons(), kSixButtons);
}

TEST_F(HeatWindowTest, RecordListOfTheChosenStart)
{
    // The RESET is added after the two touches, yet the expected text prints it before them. The
    // start with an empty stamp carries no records.
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:00.00", {{"00.29.41", 2, 1}, {"00.31.20", 10, 12}}));
    ASSERT_TRUE(TimingRecords::addReset(db(), "10:00.00"));
    ASSERT_TRUE(TimingRecords::recordStart(db(), "", {}));
    open();
    const QString rule(45, QLatin1Char('-'));
    const QString expected = QStringLiteral("START                   10:00.00\r\n") + rule +
                             QStringLiteral("\r\nCorsia   Vasca         Tempo\r\n") + rule + QStringLiteral("\r\n") +
                             rule + QStringLiteral("\r\nRESET    \r\n") +
                             QStringLiteral("   2           1               00.29.41\r\n") +
                             QStringLiteral("   10          12              00.31.20\r\n");
    // The list by TimeStamp: the start without one first; choosing it leaves the text.
    ASSERT_EQ(w().grdCrono->model()->rowCount(), 2);
    chooseStart(1);
    // recordLines ends its lines with CRLF while the text box gives back LF, hence the replace
    // before comparing.
    EXPECT_EQ(w().txtCrono->toPlainText(), QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    chooseStart(0);
    EXPECT_EQ(w().txtCrono->toPlainText(), QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    Recordset r(QString(), &db());
    ASSERT_TRUE(TimingRecords::openRecordsOfStart(r, "10:00.00"));
    EXPECT_EQ(HeatQueries::recordLines(r), expected);
}

// Each case first seeds a result, a Passaggio1 of "x" and a Passaggio15, so the expected text
// shows what a load overwrites, empties or keeps. Lane 2's first length goes to Passaggio1 at 50 m
// and to Passaggio2 at 100 m. cmdCaricaTempiF empties Passaggio1 but keeps Passaggio15, while the
// full load empties both.
TEST_F(HeatWindowTest, LoadsFillResultsAndSplitsByInterval)
{
    struct Case
    {
        const char* interval;
        bool finalOnly;
        const char* lane2; // TempoConseguito|Passaggio1|Passaggio2|Passaggio15
    };
    const Case cases[] = {
        {"50", false, "01.01.20|00.29.41||"}, {"100", false, "01.01.20||00.29.41|"}, {"50", true, "01.01.20|||kept"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
        db().execute(QStringLiteral("DELETE FROM Crono"));
        intervalloPassaggi = QString::fromLatin1(c.interval);
        const QVariantMap old{{"TempoConseguito", "00.59.00"}, {"Passaggio1", "x"}, {"Passaggio15", "kept"}};
        const qint64 lane2 = addEntry("1", 1, 2, old);
        const qint64 lane3 = addEntry("2", 1, 3, old);
        const qint64 lane6 = addEntry("3", 1, 6, old);
        // Lane 3 has no touch, so its old result must end up empty. The touch in lane 9 has no
        // entry to go to.
        ASSERT_TRUE(TimingRecords::recordStart(
            db(), "10:00.00",
            {{"00.29.41", 2, 1}, {"01.01.20", 2, 2}, {"00.30.02", 6, 1}, {"01.02.75", 6, 2}, {"00.28.00", 9, 1}}));
        open();
        chooseEvent(0);
        chooseStart(0);
        (c.finalOnly ? w().cmdCaricaTempiF : w().cmdCaricaTempi)->click();
        EXPECT_EQ(entry(lane2, "TempoConseguito, Passaggio1, Passaggio2, Passaggio15"), QString::fromLatin1(c.lane2));
        EXPECT_EQ(entry(lane3, "TempoConseguito, Passaggio1, Passaggio15"),
                  c.finalOnly ? QStringLiteral("||kept") : QStringLiteral("||"));
        EXPECT_EQ(entry(lane6, "TempoConseguito"), QStringLiteral("01.02.75"));
        EXPECT_EQ(crono().first(), QStringLiteral("Start|10:00.00|-|-|-|OK"));
        // After a load the grid orders by time with the lane 3 entry, which has no result, last.
        // The start shows the "OK" mark both in crono() and in the starts grid.
        EXPECT_EQ(w().ordinamento(), QStringLiteral("Tempo"));
        EXPECT_EQ(column(0), (QStringList{"2", "6", "3"}));
        EXPECT_EQ(w().grdCrono->model()->data(w().grdCrono->model()->index(0, 2)).toString(), QStringLiteral("OK"));
        // Closed on each pass so the next case's open() rebuilds the window with the new interval.
        frmMain::instance().closeChild(&w());
    }
}

// Lane 5 reaches length 3, so 3 is the finish for every lane of this start. Lane 4's 01.05.80 at
// length 2 is only a split, its result stays empty, and the message names it.
TEST_F(HeatWindowTest, FullLoadFinishIsTheHighestLengthOfTheStart)
{
    const qint64 lane4 = addEntry("1", 1, 4);
    const qint64 lane5 = addEntry("2", 1, 5);
    ASSERT_TRUE(TimingRecords::recordStart(
        db(), "11:00.00",
        {{"00.31.20", 4, 1}, {"01.05.80", 4, 2}, {"00.32.00", 5, 1}, {"01.07.10", 5, 2}, {"01.40.00", 5, 3}}));
    open();
    chooseEvent(0);
    chooseStart(0);
    w().cmdCaricaTempi->click();
    EXPECT_EQ(entry(lane4, "IFNULL(TempoConseguito, '-'), Passaggio1, Passaggio2"),
              QStringLiteral("|00.31.20|01.05.80"));
    EXPECT_EQ(entry(lane5, "TempoConseguito, Passaggio1, Passaggio2"), QStringLiteral("01.40.00|00.32.00|01.07.10"));
    // The lane that gave touches but no result is told.
    EXPECT_EQ(
        dlg.messageTexts(),
        QStringList{"Tempi caricati.\nROSSI Ugo: nessun risultato, la corsia 4 non ha il tocco d'arrivo (vasca 3)"});
}

// The stamp's form tells its source: "20:33.00" with a dot for the console, all colons for Ares, a
// date and time for the PC, where "#2" marks a second start on the same second. A message appears
// only when the chosen source differs from the one the form shows, or when rows were left or
// emptied. A refused report has its own sentence.
TEST(HeatQueries, TheLoadsWordNamesAStartOfAnotherSourceTheRowsLeftAndTheResultsRemoved)
{
    using TimingRecords::StartSource;
    HeatQueries::LoadReport none, left, emptied, both, refused;
    left.left = QStringList{"ROSSI Ugo: risultato lasciato com'è (Squal. V)"};
    emptied.emptied = QStringList{"NERI Leo: 00.35.55 tolto, nessun tocco della corsia 3"};
    both.left = left.left;
    both.emptied = emptied.emptied;
    refused.refused = true;
    struct Case
    {
        HeatQueries::LoadReport report;
        const char* stamp;
        StartSource chosen;
        QString expected;
    };
    const Case cases[] = {
        {none, "20:33.00", StartSource::Console, QString()},
        {none, "09:41:07", StartSource::Ares, QString()},
        {none, "2026-12-16 20:33:00", StartSource::Console, "Tempi caricati dalla partenza 2026-12-16 20:33:00 (PC)"},
        {none, "20:33.00", StartSource::Ares, "Tempi caricati dalla partenza 20:33.00 (console)"},
        {none, "09:41:07", StartSource::Console, "Tempi caricati dalla partenza 09:41:07 (ARES)"},
        {left, "20:33.00", StartSource::Console,
         "Tempi caricati. Righe lasciate come sono:\nROSSI Ugo: risultato lasciato com'è (Squal. V)"},
        {emptied, "20:33.00", StartSource::Console,
         "Tempi caricati.\nNERI Leo: 00.35.55 tolto, nessun tocco della corsia 3"},
        {both, "2026-12-16 20:33:00 #2", StartSource::Console,
         "Tempi caricati dalla partenza 2026-12-16 20:33:00 #2 (PC). Righe lasciate come sono:\n"
         "ROSSI Ugo: risultato lasciato com'è (Squal. V)\nNERI Leo: 00.35.55 tolto, nessun tocco della corsia 3"},
        {refused, "10:15.00", StartSource::Console,
         "La partenza 10:15.00 non ha nessun tocco: la batteria ha dei risultati, lasciati come sono, e la partenza "
         "non è caricata"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeatQueries::loadWord(c.report, QString::fromLatin1(c.stamp), c.chosen), c.expected) << c.stamp;
}

// With no start chosen, the load writes nothing and the grid keeps its lane order.
TEST_F(HeatWindowTest, LoadWithNoStartChosenDoesNothing)
{
    const qint64 id = addEntry("1", 1, 4, {{"TempoConseguito", "00.59.00"}});
    open();
    chooseEvent(0);
    w().cmdCaricaTempi->click();
    EXPECT_EQ(entry(id, "TempoConseguito"), QStringLiteral("00.59.00"));
    EXPECT_EQ(w().ordinamento(), QStringLiteral("Corsia"));
}

// Eleven entries in one heat: lane 3 takes the touch, while lane 1, which has no touch, keeps its
// old result.
TEST_F(HeatWindowTest, LoadClearsOnlyHeatsOfOneToTenEntries)
{
    QVector<qint64> ids;
    for (int lane = 1; lane <= 11; ++lane)
        ids.append(addEntry("1", 1, lane, {{"TempoConseguito", "00.59.00"}}));
    ASSERT_TRUE(TimingRecords::recordStart(db(), "12:00.00", {{"00.40.00", 3, 1}}));
    open();
    chooseEvent(0);
    chooseStart(0);
    w().cmdCaricaTempi->click();
    EXPECT_EQ(entry(ids[0], "TempoConseguito"), QStringLiteral("00.59.00"));
    EXPECT_EQ(entry(ids[2], "TempoConseguito"), QStringLiteral("00.40.00"));
}

// "5987" completes to 00.59.87 in both result columns at once. An emptied result becomes
// "99.99.99", while an emptied split stays empty. The typed code "77" is stored as the code the
// meet holds, "0000077". The surname column is read-only.
TEST_F(HeatWindowTest, TypedTimesAreCompletedAndWrittenAtOnce)
{
    const qint64 id = addEntry("1", 1, 4, {{"TempoConseguito", "01.00.00"}, {"Passaggio1", "00.30.00"}});
    addEntry("2", 1, 5);
    open();
    chooseEvent(0);
    typeCell(0, 23, QStringLiteral("5987"));
    EXPECT_EQ(entry(id, "TempoConseguito, TempoConseguitoForm"), QStringLiteral("00.59.87|00.59.87"));
    typeCell(0, 23, QString());
    EXPECT_EQ(entry(id, "TempoConseguito, TempoConseguitoForm"), QStringLiteral("99.99.99|99.99.99"));
    typeCell(0, 25, QString());
    EXPECT_EQ(entry(id, "Passaggio1"), QString());
    // A code is an athlete the meet holds, as it holds it.
    ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, CodSoc, Cognome, Nome, Anno, Sesso) "
                                          "VALUES ('0000077', '01', 'VERDI', 'LUCA', 2000, 'M')")),
              1);
    typeCell(0, 1, QStringLiteral("77"));
    EXPECT_EQ(entry(id, "CodAtl"), QStringLiteral("0000077"));
    EXPECT_FALSE(w().grdBatteria->model()->flags(w().grdBatteria->model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(dlg.messageTexts().isEmpty());
}

// The result header (23) orders by time, with "99.99.99" and "" after the times. The surname
// header (2) leaves that order as it is, and the lane header (0) returns to lane order.
TEST_F(HeatWindowTest, HeaderClicksChooseTheOrderTimeOrderPutsNoTimeLast)
{
    addEntry("1", 1, 1, {{"TempoConseguito", "99.99.99"}});
    addEntry("2", 1, 2, {{"TempoConseguito", "01.00.12"}});
    addEntry("3", 1, 3, {{"TempoConseguito", ""}});
    addEntry("4", 1, 4, {{"TempoConseguito", "00.59.87"}});
    open();
    chooseEvent(0);
    clickHeader(23);
    // No result and an empty one both come after every time, then by surname (ROSSI, VERDI).
    EXPECT_EQ(column(0), (QStringList{"4", "2", "1", "3"}));
    clickHeader(2);
    EXPECT_EQ(column(0), (QStringList{"4", "2", "1", "3"}));
    clickHeader(0);
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(HeatWindowTest, AggiornaCronoStandsOnTheImportedOrTheLastStart)
{
    // A start recorded after the window opened stays unlisted until cmdAggiorna lists it and
    // stands on it.
    ASSERT_TRUE(TimingRecords::recordStart(db(), "09:00.00"));
    open();
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:00.00"));
    EXPECT_EQ(w().grdCrono->model()->rowCount(), 1);
    w().cmdAggiorna->click();
    EXPECT_EQ(w().grdCrono->model()->rowCount(), 2);
    EXPECT_EQ(w().start().text("TimeStamp"), QStringLiteral("10:00.00"));
    EXPECT_TRUE(w().txtCrono->toPlainText().startsWith(QStringLiteral("START                   10:00.00")));

    // A file that cannot be read: its message, nothing recorded.
    fileAres = ts.file(QStringLiteral("ares9.txt"));
    w().cmdAggiorna->click();
    ASSERT_EQ(dlg.messageTexts().size(), 1);
    EXPECT_TRUE(dlg.messageTexts().first().startsWith(QStringLiteral("Impossibile aprire il file")));
    EXPECT_EQ(w().grdCrono->model()->rowCount(), 2);
}

TEST_F(HeatWindowTest, AggiornaCronoImportsTheAresFileAndStandsOnItsStart)
{
    // The imported 09:41:07 start is listed at row 0, ahead of 10:00.00, and the list stands on it
    // with its touch shown.
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:00.00"));
    const QString lane1 = QStringLiteral("  1  :    ") + QStringLiteral("   32.45").leftJustified(12);
    ASSERT_TRUE(AnsiText::writeLines(ts.file("ares3.txt"),
                                     {"ARES 21", "Gara 12", "", "100 m Stile libero", "",
                                      "Partiti      09:41:07  del 14.12", "Corsia" + QString(24, u' ') + u'2', lane1}));
    open();
    fileAres = ts.file(QStringLiteral("ares3.txt"));
    w().cmdAggiorna->click();
    EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'/').toStdString();
    EXPECT_EQ(w().grdCrono->model()->rowCount(), 2);
    EXPECT_EQ(w().start().text("TimeStamp"), QStringLiteral("09:41:07"));
    EXPECT_EQ(w().grdCrono->currentIndex().row(), 0);
    EXPECT_TRUE(w().txtCrono->toPlainText().contains(QStringLiteral("   1           1               00.32.45")));
}

TEST_F(HeatWindowTest, CancellaTempiCronoAsksFirst)
{
    // Answering No leaves both records; the question's default button is the second. Answering Yes
    // empties Crono and the starts grid, while the text box still shows the last start's records.
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:00.00", {{"00.29.41", 2, 1}}));
    open();
    chooseStart(0);
    dlg.answer(Dialogs::Answer::No);
    w().mnuCancCrono->trigger();
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_EQ(dlg.messages().first().text,
              QStringLiteral("Cancellazione di TUTTI i tempi ricevuti dall'inizio gara. Confermi cancellazione?"));
    EXPECT_EQ(dlg.messages().first().defaultButton, 2);
    EXPECT_EQ(crono().size(), 2);
    dlg.answer(Dialogs::Answer::Yes);
    w().mnuCancCrono->trigger();
    EXPECT_TRUE(crono().isEmpty());
    EXPECT_EQ(w().grdCrono->model()->rowCount(), 0);
    EXPECT_TRUE(w().txtCrono->toPlainText().contains(QStringLiteral("00.29.41")));
}

// The three seams replace what the window calls. With no opener for the control window its menu is
// disabled, presets are collected, and each opening of the scoreboard window is counted. The two
// cmdGrafica presses only give presets; mnuFinGraf opens the window once, after
// flagChiusuraGrafica has gone from -1 back to 0. "B " events preset "Batteria" and "S " events
// "Serie".
TEST_F(HeatWindowTest, GraficaPresetsTheScoreboardFromEventAndHeat)
{
    addEntry("1", 2, 4);
    addEntry("2", 1, 4, {}, "MX4X100");
    QVector<frmRisultatiPerBatteria::PresetGrafica> got;
    int finestra = 0;
    frmRisultatiPerBatteria::setApriControlloGrafica({});
    frmRisultatiPerBatteria::setPresetGrafica([&](const frmRisultatiPerBatteria::PresetGrafica& p) { got.append(p); });
    frmRisultatiPerBatteria::setApriFinestraGrafica([&] {
        EXPECT_EQ(flagChiusuraGrafica, 0);
        ++finestra;
    });
    open();
    EXPECT_TRUE(w().mnuFinGraf->isEnabled());
    EXPECT_FALSE(w().mnuContrGraf->isEnabled());
    chooseEvent(0);
    w().cmdGrafica->click();
    chooseEvent(1);
    w().cmdGrafica->click();
    flagChiusuraGrafica = -1;
    w().mnuFinGraf->trigger();
    // The scoreboard's own seams again.
    wireTimingMenus(frmMain::instance());
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].gara, QStringLiteral("SL100M"));
    EXPECT_EQ(got[0].batteria, QStringLiteral("2"));
    EXPECT_EQ(got[0].tipo, QStringLiteral("Batteria"));
    EXPECT_EQ(got[1].gara, QStringLiteral("MX4X100"));
    EXPECT_EQ(got[1].tipo, QStringLiteral("Serie"));
    EXPECT_EQ(finestra, 1);
}

// Reopening rsProgrammaGare on the events from 2 onward must shrink the grid to that one event.
TEST_F(HeatWindowTest, ProgrammeGridFollowsTheProgrammeSelection)
{
    open();
    EXPECT_EQ(w().grdProgramma->model()->rowCount(), 2);
    deOrvex::rs(QStringLiteral("rsProgrammaGare"))
        .open(QStringLiteral("SELECT * FROM Programma WHERE ProgressivoGara >= ? ORDER BY ProgressivoGara"), {2});
    ASSERT_EQ(w().grdProgramma->model()->rowCount(), 1);
    EXPECT_EQ(w().grdProgramma->model()->data(w().grdProgramma->model()->index(0, 3)).toString(),
              QStringLiteral("MX4X100"));
}

TEST(HeatSheets, ArrivalNotesCountTheRowsWithAResultAndShareEqualResults)
{
    struct Case
    {
        QStringList results, notes, expected;
    };
    // The ten-row case shows that positions past 9 keep the same spacing, as in "-  10 -". An
    // empty notes list counts as no notes.
    const Case cases[] = {
        {{"00.41.27", "00.41.27", "00.43.00"}, {"", "", ""}, {"-  1 -", "-    -", "-  3 -"}},
        // A status is no time, whatever time the row keeps; a remark keeps the swimmer's place.
        {{"00.30.10", "00.30.20", "00.31.00"}, {"", "Squal. V", ""}, {"-  1 -", "Squal. V", "-  2 -"}},
        {{"00.30.10", "00.30.20", "00.31.00"}, {"", "bella gara", ""}, {"-  1 -", "bella gara", "-  3 -"}},
        // Without a result: no position, no tie mark, the note as it is.
        {{"00.30.10", "", "99.99.99"}, {"", "", ""}, {"-  1 -", "", ""}},
        {{"00.30.10", "00.30.10", "99.99.99", "99.99.99"},
         {"", "", "Non part.", ""},
         {"-  1 -", "-    -", "Non part.", ""}},
        {{"", "99.99.99"}, {"Squal. V", ""}, {"Squal. V", ""}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
         {},
         {"-  1 -", "-  2 -", "-  3 -", "-  4 -", "-  5 -", "-  6 -", "-  7 -", "-  8 -", "-  9 -", "-  10 -"}}};
    for (const Case& c : cases)
        EXPECT_EQ(HeatSheets::arrivalNotes(c.results, c.notes, false), c.expected);
}

// Manual timing cuts to the tenth without rounding: 00.30.17 prints as 00.30.10, and "99.99.99"
// stays as it is.
TEST(HeatSheets, ManualTimingPrintsTheTenth)
{
    EXPECT_EQ(HeatSheets::printedResult("00.30.17", "M"), QStringLiteral("00.30.10"));
    EXPECT_EQ(HeatSheets::printedResult("00.30.17", "A"), QStringLiteral("00.30.17"));
    EXPECT_EQ(HeatSheets::printedResult("99.99.99", "M"), QStringLiteral("99.99.99"));
}

namespace {

// The detail lines of every group of the reports shown, one list per group.
struct ShownReports
{
    // Installs the report hook for this object's lifetime and removes it in the destructor, so the
    // object belongs in the test's scope. Each group header starts a new list with the header line
    // first. Detail lines join the latest group, and any that come before a header are dropped.
    // Only the last page header is kept.
    ShownReports()
    {
        BandedReport::setHook([this](const BandedReport& r, const ReportLayout& l) {
            captions.append(r.caption);
            for (const ReportPage& p : l.pages)
                for (const PlacedBand& b : p.bands) {
                    if (b.kind == PlacedBand::Kind::GroupHeader)
                        groups.append(QStringList{b.line()});
                    else if (b.kind == PlacedBand::Kind::Detail && !groups.isEmpty())
                        groups.last().append(b.line());
                    else if (b.kind == PlacedBand::Kind::PageHeader)
                        header = b.line();
                }
        });
    }
    ~ShownReports() { BandedReport::setHook({}); }
    QStringList captions;
    QVector<QStringList> groups;
    QString header;
};

} // namespace

// Under manual timing lanes 4 and 5 both print 00.41.20 and tie. BIANCHI is listed first by name
// and shows its note, ROSSI shows the tie mark, and NERI, with no result, has neither column. The
// positions stay on the sheet, since Note is not written while TempoConseguitoForm is. The grid is
// left in result order.
TEST_F(HeatWindowTest, HeatPrintNumbersArrivalsOnTheSheetOnly)
{
    // A global the print reads, set to manual and cleared at the end of the test.
    tipoCronometraggio = TextOrNumber(QStringLiteral("M"));
    const qint64 a = addEntry("1", 1, 4, {{"TempoConseguito", "00.41.27"}});
    const qint64 b = addEntry("2", 1, 5, {{"TempoConseguito", "00.41.27"}, {"Note", "- vedi giudice"}});
    const qint64 c = addEntry("3", 1, 3, {{"TempoConseguito", "00.43.00"}});
    const qint64 d = addEntry("4", 1, 6);
    ShownReports shown;
    open();
    chooseEvent(0);
    w().cmdStampaBatteria->click();
    EXPECT_TRUE(dlg.messageTexts().isEmpty());
    ASSERT_EQ(shown.groups.size(), 1);
    EXPECT_EQ(shown.captions, QStringList{"Cartellini batteria"});
    EXPECT_TRUE(shown.header.contains(QStringLiteral("Crono | M"))) << shown.header.toStdString();
    EXPECT_EQ(shown.groups[0],
              (QStringList{shown.groups[0].first(), "5 | 2 | BIANCHI | Pio | NUOTO CLUB | - vedi giudice | 00.41.20",
                           "4 | 1 | ROSSI | Ugo | NUOTO CLUB | -    - | 00.41.20",
                           "3 | 3 | VERDI | Ivo | NUOTO CLUB | -  3 - | 00.43.00", "6 | 4 | NERI | Leo | NUOTO CLUB"}));
    EXPECT_EQ(entry(a, "IFNULL(Note, '-'), TempoConseguitoForm"), QStringLiteral("-|00.41.20"));
    EXPECT_EQ(entry(b, "Note, TempoConseguitoForm"), QStringLiteral("- vedi giudice|00.41.20"));
    EXPECT_EQ(entry(c, "TempoConseguitoForm"), QStringLiteral("00.43.00"));
    EXPECT_EQ(entry(d, "IFNULL(TempoConseguitoForm, '-')"), QStringLiteral("-"));
    EXPECT_EQ(column(0), (QStringList{"5", "4", "3", "6"}));
    tipoCronometraggio = TextOrNumber();
}

// Both codes are inserted a second time; a single detail line under the header shows that the
// entry is not repeated.
TEST_F(HeatWindowTest, AHeatSheetShowsAnEntryOfCodesHeldTwiceOnce)
{
    // The athlete and the club each held by a second row.
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, CodSoc) VALUES "
                                "('1', 'ROSSI', 'Ugo', 'M', '01')"));
    db().execute(QStringLiteral("INSERT INTO Societa (CodSoc, Societa) VALUES ('01', 'NUOTO CLUB')"));
    addEntry("1", 1, 4, {{"TempoConseguito", "00.41.27"}});
    ShownReports shown;
    open();
    chooseEvent(0);
    w().cmdStampaBatteria->click();
    ASSERT_EQ(shown.groups.size(), 1);
    EXPECT_EQ(shown.groups[0].size(), 2) << shown.groups[0].join(u'\n').toStdString();
}

// Positions follow the six times, starting with lane 4's 57.30. The empty result and "99.99.99"
// get no position and come last.
TEST_F(HeatWindowTest, HeatSheetRanksOnlyTheSwimmersWithAResult)
{
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, CodSoc) VALUES"
                                " ('5', 'GIALLI', 'Ada', 'M', '01'), ('6', 'ROSA', 'Eva', 'M', '01'),"
                                " ('7', 'BLU', 'Ida', 'M', '01'), ('8', 'VIOLA', 'Ugo', 'M', '01')"));
    // Eight lanes: six finish, lane 2 has no result at all and lane 7 the "no time" result.
    const char* const results[] = {"00.59.10", "",         "00.58.20", "00.57.30",
                                   "00.57.90", "01.00.00", "99.99.99", "00.59.40"};
    for (int lane = 1; lane <= 8; ++lane) {
        const QByteArray code = QByteArray::number(lane);
        addEntry(code.constData(), 1, lane, {{"TempoConseguito", results[lane - 1]}});
    }
    ShownReports shown;
    open();
    chooseEvent(0);
    w().cmdStampaBatteria->click();
    ASSERT_EQ(shown.groups.size(), 1);
    QStringList notes;
    // mid(1) skips the group's header line. Field 5 counts only when it starts with '-', so a line
    // without a note column gives "lane:".
    for (const QString& line : shown.groups[0].mid(1)) {
        const QStringList fields = line.split(QStringLiteral(" | "));
        notes.append(QStringLiteral("%1:%2").arg(fields[0], fields.value(5).startsWith(u'-') ? fields[5] : QString()));
    }
    EXPECT_EQ(notes, (QStringList{"4:-  1 -", "5:-  2 -", "3:-  3 -", "1:-  4 -", "8:-  5 -", "6:-  6 -", "2:", "7:"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE IFNULL(Note, '') <> ''")).toInt(), 0);
}

// "de Rossi" must come before "ZANETTI", although in plain code-unit order 'Z' sorts before 'd'.
TEST_F(HeatWindowTest, EqualTimesOnAHeatSheetListNamesAsADictionary)
{
    db().execute(QStringLiteral("UPDATE Atleti SET Cognome = 'ZANETTI' WHERE CodAtl = '1'"));
    db().execute(QStringLiteral("UPDATE Atleti SET Cognome = 'de Rossi' WHERE CodAtl = '2'"));
    addEntry("1", 1, 4, {{"TempoConseguito", "00.41.27"}});
    addEntry("2", 1, 5, {{"TempoConseguito", "00.41.27"}});
    ShownReports shown;
    open();
    chooseEvent(0);
    w().cmdStampaBatteria->click();
    ASSERT_EQ(shown.groups.size(), 1);
    ASSERT_EQ(shown.groups[0].size(), 3);
    EXPECT_TRUE(shown.groups[0][1].contains(QStringLiteral("| de Rossi |"))) << shown.groups[0][1].toStdString();
    EXPECT_TRUE(shown.groups[0][2].contains(QStringLiteral("| ZANETTI |"))) << shown.groups[0][2].toStdString();
}

// The heat-0 group comes first, then each heat by lane, with heat 2 holding its single entry. For
// the relay event the line carries lane, club, entry time and the two members set.
TEST_F(HeatWindowTest, EventPrintListsEveryHeatByLaneRelayLayoutForRelays)
{
    addEntry("1", 2, 4);
    addEntry("2", 1, 5);
    addEntry("3", 0, 0);
    addEntry("4", 1, 3);
    addEntry("", 1, 2, {{"Staff1", "ROSSI Ugo"}, {"Staff4", "NERI Leo"}, {"TempoIscrizione", "04.10.00"}}, "MX4X100");
    ShownReports shown;
    open();
    chooseEvent(0);
    w().cmdStampa->click();
    ASSERT_EQ(shown.groups.size(), 3);
    EXPECT_TRUE(shown.groups[0].first().contains(QStringLiteral("Serie / Batteria | 0 |")))
        << shown.groups[0].first().toStdString();
    EXPECT_EQ(shown.groups[1].mid(1),
              (QStringList{"3 | 4 | NERI | Leo | NUOTO CLUB", "5 | 2 | BIANCHI | Pio | NUOTO CLUB"}));
    EXPECT_EQ(shown.groups[2].size(), 2);
    chooseEvent(1);
    w().cmdStampa->click();
    ASSERT_EQ(shown.groups.size(), 4);
    EXPECT_EQ(shown.groups[3].mid(1), (QStringList{"2 | NUOTO CLUB | 04.10.00 | ROSSI Ugo | NERI Leo"}));
    EXPECT_TRUE(dlg.messageTexts().isEmpty());
}

// The entries are deleted after the event is chosen. The print then asks for a restart in an
// OK-only box instead of printing.
TEST_F(HeatWindowTest, PrintOfAnEventWithoutEntriesAsksForARestart)
{
    addEntry("1", 1, 4);
    open();
    chooseEvent(0);
    db().execute(QStringLiteral("DELETE FROM Iscrizioni"));
    w().cmdStampa->click();
    ASSERT_EQ(dlg.messages().size(), 1);
    EXPECT_EQ(dlg.messages().first().text,
              QStringLiteral("Per effettuare questa stampa occorre chiudere e riaprire Orvex"));
    EXPECT_EQ(dlg.messages().first().title, QStringLiteral("Richiesta riavvio applicazione"));
    EXPECT_EQ(dlg.messages().first().buttons, Dialogs::Buttons::OK);
}

// The serial line is faked and the wall clock fixed. Saving a timed race adds a start stamped from
// that clock; it is listed at row 0, ahead of 10:00:00, and stood on. Both seams are reset at the
// end.
TEST_F(HeatWindowTest, PcTimingOpensFromTheMenuAndItsSaveStandsTheStartsListOnItsStart)
{
    frmRilevazioneTempi::setLineFactory([] { return std::make_unique<FakeSerialLine>(); });
    frmRilevazioneTempi::setOra([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5)); });
    ASSERT_TRUE(TimingRecords::recordStart(db(), "2026-12-14 10:00:00"));
    open();
    ASSERT_TRUE(w().mnuRilTempi->isEnabled());
    w().mnuRilTempi->trigger();
    QPointer<frmRilevazioneTempi> pc = frmRilevazioneTempi::aperta();
    ASSERT_TRUE(pc);
    EXPECT_TRUE(pc->isVisible());
    EXPECT_EQ(pc->windowTitle(), QStringLiteral("Rilevamento tempi"));
    auto* sub = qobject_cast<QMdiSubWindow*>(pc->parentWidget());
    ASSERT_TRUE(sub);
    // The sub window has no close button, so the test leaves through cmdReset and cmdEsci.
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(pc->StatusLabel->text(), QStringLiteral("Connesso ( 1- 0)"));

    pc->cmdTest->click();
    pc->cmdStart->click();
    pc->cmdCorsia[2]->click();
    pc->cmdStop->click();
    pc->cmdSalva->click();
    EXPECT_EQ(w().grdCrono->model()->rowCount(), 2);
    EXPECT_EQ(w().start().text("TimeStamp"), QStringLiteral("2026-12-14 09:30:05"));
    EXPECT_EQ(w().grdCrono->currentIndex().row(), 0);
    EXPECT_TRUE(w().txtCrono->toPlainText().contains(QStringLiteral("00.00.00")));

    pc->cmdReset->click();
    pc->cmdEsci->click();
    // Flushing deferred deletes lets the QPointer see the window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pc);
    EXPECT_FALSE(frmRilevazioneTempi::aperta());
    frmRilevazioneTempi::setLineFactory(nullptr);
    frmRilevazioneTempi::setOra(nullptr);
}

// The clock set back an hour (summer time ends) shows the second of an earlier start again: the
// later start is saved beside the earlier, each with its own touches, and each loads into its heat.
TEST_F(HeatWindowTest, PcStartsGivenAtASecondTheClockShowsAgainKeepTheirOwnTouches)
{
    // Static so the captureless clock lambda can read it while the test moves it.
    static qint64 ms = 0;
    frmRilevazioneTempi::setLineFactory([] { return std::make_unique<FakeSerialLine>(); });
    frmRilevazioneTempi::setOrologio([] { return ms; });
    frmRilevazioneTempi::setOra([] { return QDateTime(QDate(2026, 10, 25), QTime(2, 30, 0)); });
    const qint64 heat1lane2 = addEntry("1", 1, 2);
    const qint64 heat1lane3 = addEntry("2", 1, 3);
    const qint64 heat2lane2 = addEntry("3", 2, 2);
    open();
    chooseEvent(0);
    w().mnuRilTempi->trigger();
    QPointer<frmRilevazioneTempi> pc = frmRilevazioneTempi::aperta();
    ASSERT_TRUE(pc);
    pc->cmdTest->click();
    // Timer1_Timer lets the window read the moved clock before the lane button is pressed.
    auto touch = [&pc](int lane, qint64 at) {
        ms = at;
        pc->Timer1_Timer();
        pc->cmdCorsia[lane]->click();
    };
    // The first touches come 61.2 s and 62.75 s after the start and are expected as 01.01.20 and
    // 01.02.70.
    ms = 1000000;
    pc->cmdStart->click();
    touch(2, 1061200);
    touch(3, 1062750);
    pc->cmdStop->click();
    pc->cmdSalva->click();
    pc->cmdReset->click();
    // An hour later by the monotonic clock, the same time of day by the wall clock.
    ms = 4600000;
    pc->cmdStart->click();
    touch(2, 4665000);
    pc->cmdStop->click();
    pc->cmdSalva->click();
    // Saved again, the start replaces its own records only.
    pc->cmdSalva->click();
    EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'|').toStdString();
    // The second start, on the same wall-clock second, is stored as "#2" with its own touch, and
    // the repeated save leaves no copies.
    EXPECT_EQ(crono(), (QStringList{"Start|2026-10-25 02:30:00|-|-|-|-", "Tempo|2026-10-25 02:30:00|01.01.20|2|1|-",
                                    "Tempo|2026-10-25 02:30:00|01.02.70|3|1|-",
                                    "Start|2026-10-25 02:30:00 #2|-|-|-|-",
                                    "Tempo|2026-10-25 02:30:00 #2|01.05.00|2|1|-"}));

    // Start 0 loads heat 1, cmdBattGiu moves to heat 2, and start 1 loads it, so each heat keeps
    // its own start's times.
    ASSERT_EQ(w().grdCrono->model()->rowCount(), 2);
    chooseStart(0);
    w().cmdCaricaTempi->click();
    w().cmdBattGiu->click();
    ASSERT_EQ(w().cboBatteria->currentText(), QStringLiteral("2"));
    chooseStart(1);
    w().cmdCaricaTempi->click();
    EXPECT_EQ(entry(heat1lane2, "TempoConseguito"), QStringLiteral("01.01.20"));
    EXPECT_EQ(entry(heat1lane3, "TempoConseguito"), QStringLiteral("01.02.70"));
    EXPECT_EQ(entry(heat2lane2, "TempoConseguito"), QStringLiteral("01.05.00"));

    pc->cmdReset->click();
    pc->cmdEsci->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmRilevazioneTempi::setLineFactory(nullptr);
    frmRilevazioneTempi::setOrologio(nullptr);
    frmRilevazioneTempi::setOra(nullptr);
}

// With the real seams, cmdGrafica opens the control window preset to the event, heat 2 and
// "Batteria".
TEST_F(HeatWindowTest, GraficaShowsTheScoreboardControlWindowWithTheHeatChosen)
{
    addEntry("1", 2, 4);
    open();
    chooseEvent(0);
    w().cmdGrafica->click();
    frmControlloGrafica& c = frmControlloGrafica::instance();
    EXPECT_TRUE(c.isLoaded());
    EXPECT_EQ(c.cboGara->currentText(), QStringLiteral("SL100M"));
    EXPECT_EQ(c.cboBatteria->currentText(), QStringLiteral("2"));
    EXPECT_EQ(c.cboTipo->currentText(), QStringLiteral("Batteria"));
    frmMain::instance().closeChild(&c);
}

TEST_F(HeatWindowTest, ATouchGoesOnlyToTheEntrySeededInItsLane)
{
    // An entry with Corsia NULL. The lane-0 touches do not reach it, and both loads must leave its
    // result and first split empty, with the old 00.59.00 gone.
    const qint64 noLane = addEntry("1", 1, 0, {{"TempoConseguito", "00.59.00"}});
    db().execute(QStringLiteral("UPDATE Iscrizioni SET Corsia = NULL WHERE ID = ?"), {noLane});
    const qint64 lane2 = addEntry("2", 1, 2);
    ASSERT_TRUE(TimingRecords::recordStart(
        db(), "10:00.00", {{"00.28.00", 0, 1}, {"00.58.00", 0, 2}, {"00.30.00", 2, 1}, {"01.01.00", 2, 2}}));
    open();
    chooseEvent(0);
    for (QPushButton* load : {w().cmdCaricaTempi, w().cmdCaricaTempiF}) {
        SCOPED_TRACE(load->objectName().toStdString());
        chooseStart(0);
        load->click();
        EXPECT_EQ(entry(noLane, "TempoConseguito, Passaggio1"), QStringLiteral("|"));
        EXPECT_EQ(entry(lane2, "TempoConseguito"), QStringLiteral("01.01.00"));
    }
}

// The first start ranks lane 2 first. The second start has no touch in lane 2, so loading it
// empties ROSSI's result and the message names it. The sheets after that print only what is stored
// now.
TEST_F(HeatWindowTest, SheetsPrintTheResultStoredNowAfterAStartIsLoadedAgain)
{
    const qint64 a = addEntry("1", 1, 2);
    const qint64 b = addEntry("2", 1, 3);
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:00.00", {{"00.30.17", 2, 1}, {"00.31.00", 3, 1}}));
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:05.00", {{"00.29.90", 3, 1}}));
    ShownReports shown;
    open();
    chooseEvent(0);
    chooseStart(0);
    w().cmdCaricaTempi->click();
    w().cmdStampaBatteria->click();
    ASSERT_EQ(shown.groups.size(), 1);
    EXPECT_EQ(shown.groups[0].mid(1), (QStringList{"2 | 1 | ROSSI | Ugo | NUOTO CLUB | -  1 - | 00.30.17",
                                                   "3 | 2 | BIANCHI | Pio | NUOTO CLUB | -  2 - | 00.31.00"}));
    // The second start has no touch in lane 2: that swimmer has no result now.
    chooseStart(1);
    w().cmdCaricaTempi->click();
    EXPECT_EQ(entry(a, "TempoConseguito, TempoConseguitoForm"), QStringLiteral("|"));
    EXPECT_EQ(entry(b, "TempoConseguito, TempoConseguitoForm"), QStringLiteral("00.29.90|00.29.90"));
    w().cmdStampa->click();
    ASSERT_EQ(shown.groups.size(), 2);
    EXPECT_EQ(shown.groups[1].mid(1),
              (QStringList{"2 | 1 | ROSSI | Ugo | NUOTO CLUB", "3 | 2 | BIANCHI | Pio | NUOTO CLUB | 00.29.90"}));
    w().cmdStampaBatteria->click();
    ASSERT_EQ(shown.groups.size(), 3);
    EXPECT_EQ(shown.groups[2].mid(1), (QStringList{"3 | 2 | BIANCHI | Pio | NUOTO CLUB | -  1 - | 00.29.90",
                                                   "2 | 1 | ROSSI | Ugo | NUOTO CLUB"}));
    EXPECT_EQ(dlg.messageTexts(),
              QStringList{"Tempi caricati.\nROSSI Ugo: 00.30.17 tolto, nessun tocco della corsia 2"});
    dlg.clear();

    // A copy left stale by any other writer never reaches a sheet; manual timing prints the tenth.
    db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguitoForm = '00.31.00' WHERE ID = ?"), {b});
    tipoCronometraggio = TextOrNumber(QStringLiteral("M"));
    w().cmdStampa->click();
    tipoCronometraggio = TextOrNumber();
    ASSERT_EQ(shown.groups.size(), 4);
    EXPECT_EQ(shown.groups[3].mid(1),
              (QStringList{"2 | 1 | ROSSI | Ugo | NUOTO CLUB", "3 | 2 | BIANCHI | Pio | NUOTO CLUB | 00.29.90"}));
}

// The relay event has only an unseeded entry, so the heat box is empty while the button stays
// enabled. The press asks for a heat, prints nothing and writes nothing.
TEST_F(HeatWindowTest, HeatPrintWithoutAHeatAsksForOne)
{
    addEntry("1", 1, 4);
    const qint64 unseeded = addEntry("2", 0, 0, {}, "MX4X100");
    ShownReports shown;
    open();
    chooseEvent(0);
    chooseEvent(1);
    ASSERT_EQ(w().cboBatteria->currentText(), QString());
    ASSERT_TRUE(w().cmdStampaBatteria->isEnabled());
    w().cmdStampaBatteria->click();
    EXPECT_TRUE(shown.captions.isEmpty());
    EXPECT_EQ(dlg.messageTexts(), QStringList{"Scegliere la batteria da stampare nella casella Batteria"});
    EXPECT_EQ(entry(unseeded, "IFNULL(Note, '-'), IFNULL(TempoConseguitoForm, '-')"), QStringLiteral("-|-"));
}

// Four stamps in three forms, one of them carrying today's date. The list orders them by time of
// day, and Aggiorna stands on the latest, 13:05.10.
TEST_F(HeatWindowTest, AggiornaCronoStandsOnTheLatestStartWhenSourcesMix)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    ASSERT_TRUE(TimingRecords::recordStart(db(), "09:15.30"));
    ASSERT_TRUE(TimingRecords::recordStart(db(), today + " 12:36:28"));
    ASSERT_TRUE(TimingRecords::recordStart(db(), "09:41:07"));
    open();
    ASSERT_TRUE(TimingRecords::recordStart(db(), "13:05.10"));
    w().cmdAggiorna->click();
    EXPECT_EQ(w().start().text("TimeStamp"), QStringLiteral("13:05.10"));
    QStringList listed;
    for (int r = 0; r < w().grdCrono->model()->rowCount(); ++r)
        listed.append(w().grdCrono->model()->data(w().grdCrono->model()->index(r, 1)).toString());
    EXPECT_EQ(listed, (QStringList{"09:15.30", "09:41:07", today + " 12:36:28", "13:05.10"}));
}

TEST_F(HeatWindowTest, HeatSheetsRenderedToPdfStartEveryHeatOnAPageOfItsOwn)
{
    // Three heats of six lanes and 22 unseeded entries (more than a page holds), each entry
    // marked by its code: H<heat>L<lane or number>.
    for (int heat = 1; heat <= 3; ++heat)
        for (int lane = 1; lane <= 6; ++lane)
            addEntry(QStringLiteral("H%1L%2").arg(heat).arg(lane).toLatin1().constData(), heat, lane);
    for (int n = 1; n <= 22; ++n)
        addEntry(QStringLiteral("H0L%1").arg(n).toLatin1().constData(), 0, 0);
    // Keeps only the last report passed to the hook. It is rendered to PDF and its text extracted,
    // and the test is skipped where no text can be extracted.
    std::optional<BandedReport> shown;
    BandedReport::setHook([&](const BandedReport& r, const ReportLayout&) { shown = r; });
    open();
    chooseEvent(0);
    w().cmdStampa->click();
    BandedReport::setHook({});
    ASSERT_TRUE(shown);

    const QString pdf = ts.file(QStringLiteral("cartellini.pdf"));
    DocumentFiles::printReportPdf(*shown, pdf);
    const std::optional<QString> text = DocumentFiles::pdfText(pdf);
    if (!text)
        GTEST_SKIP() << "pdftotext is not available";
    // Pages split at form feeds, and a trailing empty page is dropped.
    QStringList pages = text->split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();

    // Captures the heat digit of each marker; every page must hold one heat only. Heat 0 spans two
    // pages and each other heat one page. The "Annotazioni" box is missing from page 0 because
    // heat 0 goes on to page 1.
    static const QRegularExpression mark(QStringLiteral("\\bH(\\d)L(\\d+)\\b"));
    QStringList heatOfPage;
    QMap<int, int> entriesOfHeat;
    for (const QString& page : pages) {
        QSet<QString> heatsHere;
        for (auto it = mark.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            heatsHere.insert(m.captured(1));
            ++entriesOfHeat[m.captured(1).toInt()];
        }
        ASSERT_EQ(heatsHere.size(), 1) << page.toStdString();
        heatOfPage.append(*heatsHere.begin());
        // Every page of a heat carries the heat's heading.
        EXPECT_TRUE(page.contains(QStringLiteral("Serie / Batteria"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("SL100M"))) << page.toStdString();
    }
    EXPECT_EQ(heatOfPage, (QStringList{"0", "0", "1", "2", "3"}));
    EXPECT_EQ(entriesOfHeat, (QMap<int, int>{{0, 22}, {1, 6}, {2, 6}, {3, 6}}));
    // The referee's box closes each heat, on its last page.
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_EQ(pages[p].count(QStringLiteral("Annotazioni")), p == 0 ? 0 : 1) << p;
}

// The window opened while another program holds the meet, which lets go at the box: the starts
// list is shown unread (its line, no row), not as a meet without starts; the operator's first
// click on it reads it.
TEST_F(HeatWindowTest, StartsReadDuringALockShowThemselvesUnreadAndAreReadAtTheTouch)
{
    // letGoAtFirstBox opens the window while the meet is held and releases it when the first
    // message box shows, so the starts list is read during the hold.
    addEntry("1", 1, 2);
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:00.00", {{"00.29.41", 2, 1}, {"01.01.20", 2, 2}}));
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:05.00", {{"00.30.41", 2, 1}}));
    const QStringList boxes = HeldMeet::letGoAtFirstBox(db().dataSource(), dlg, [] { open(); });
    EXPECT_EQ(boxes.filter(QStringLiteral(" in uso da un altro programma")).size(), 1);
    EXPECT_TRUE(ListRead::shownUnread(w().grdCrono)) << "unread, not a meet without starts";
    EXPECT_EQ(ListRead::shownLine(w().grdCrono), QStringLiteral("(elenco non letto)"));
    EXPECT_EQ(w().grdCrono->model()->rowCount(), 0);

    dlg.clear();
    // newAction marks the click as a new operator action. The click then reads the list: two rows
    // and no message.
    ReadCheck::newAction();
    QTest::mouseClick(w().grdCrono->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_FALSE(ListRead::shownUnread(w().grdCrono));
    EXPECT_EQ(ListRead::shownLine(w().grdCrono), QString());
    EXPECT_EQ(w().grdCrono->model()->rowCount(), 2);
}

namespace {

// The operator's next press of a button: the program's loop has run what the last one left.
void pressAgain(QPushButton* b)
{
    // Runs the event loop before and after the press so whatever the last press queued is done.
    // newAction makes ReadCheck count this press as a new one.
    QApplication::processEvents();
    ReadCheck::newAction();
    b->click();
    QApplication::processEvents();
}

} // namespace

// "Carica tempi" refused while another program holds the meet, its box answered before the lock
// goes: the heat grid shows itself unread (never a blank heat), and no press marks the start
// loaded without loading its times. The first press after the lock only reads the lists; the
// next loads the times and marks the start.
TEST_F(HeatWindowTest, ALoadRefusedWhileHeldLeavesTheHeatUnreadAndTheRetryLoadsTheTimes)
{
    // Lane 4's old 00.33.90 must survive the refused load. Row 1 is the 10:05.00 start, whose
    // touches the retry loads.
    const qint64 lane4 = addEntry("1", 1, 4, {{"TempoConseguito", "00.33.90"}});
    const qint64 lane5 = addEntry("2", 1, 5);
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:00.00", {{"00.20.00", 1, 1}}));
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:05.00", {{"01.01.74", 4, 2}, {"01.01.59", 5, 2}}));
    open();
    chooseEvent(0);
    chooseStart(1);
    ASSERT_EQ(w().grdBatteria->model()->rowCount(), 2);
    {
        // The meet is held only inside this scope. The refused press gives one "in uso" box, and
        // the hold ends with the scope.
        HeldMeet held(db().dataSource());
        ASSERT_TRUE(held.isHeld());
        ReadCheck::newAction();
        dlg.clear();
        w().cmdCaricaTempi->click();
        EXPECT_EQ(dlg.messageTexts().filter(QStringLiteral(" in uso da un altro programma")).size(), 1)
            << dlg.messageTexts().join(u'/').toStdString();
    }
    // After the hold both grids are shown unread, lane 4 is unchanged and no start is marked.
    EXPECT_TRUE(ListRead::shownUnread(w().grdCrono));
    EXPECT_TRUE(ListRead::shownUnread(w().grdBatteria)) << "unread, not a heat without entries";
    EXPECT_EQ(ListRead::shownLine(w().grdBatteria), ListRead::unreadText());
    EXPECT_EQ(entry(lane4, "TempoConseguito"), QStringLiteral("00.33.90"));
    EXPECT_EQ(crono().filter(QStringLiteral("OK")), QStringList());

    // The first press reads both lists, and only that.
    dlg.clear();
    pressAgain(w().cmdCaricaTempi);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_FALSE(ListRead::shownUnread(w().grdCrono));
    EXPECT_FALSE(ListRead::shownUnread(w().grdBatteria));
    EXPECT_EQ(w().grdBatteria->model()->rowCount(), 2);
    EXPECT_EQ(crono().filter(QStringLiteral("OK")), QStringList());
    EXPECT_EQ(entry(lane4, "TempoConseguito"), QStringLiteral("00.33.90"));
    EXPECT_EQ(w().sbStato->panel(2), ListRead::onlyReadText());

    // The next loads the times of the start chosen and marks it.
    pressAgain(w().cmdCaricaTempi);
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_EQ(entry(lane4, "TempoConseguito"), QStringLiteral("01.01.74"));
    EXPECT_EQ(entry(lane5, "TempoConseguito"), QStringLiteral("01.01.59"));
    EXPECT_EQ(crono().filter(QStringLiteral("OK")).size(), 1);
    EXPECT_TRUE(crono().filter(QStringLiteral("OK")).value(0).contains(QStringLiteral("10:05.00")));
}

// The load run from the code on a heat list left unread reads the heat first and loads into it;
// a heat that was read and holds no entry still marks the start loaded.
TEST_F(HeatWindowTest, TheLoadReadsAnUnreadHeatFirstAndMarksAStartOfAnEmptyHeat)
{
    // Requerying the heat while the meet is held, then dismissing the ReadCheck, leaves
    // grdBatteria shown unread, as asserted after the block.
    const qint64 lane4 = addEntry("1", 1, 4);
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:00.00", {{"01.01.74", 4, 2}}));
    open();
    chooseEvent(0);
    chooseStart(0);
    {
        HeldMeet held(db().dataSource());
        ASSERT_TRUE(held.isHeld());
        ReadCheck::newAction();
        ReadCheck reads;
        reads.note(w().iscrizioni().requery(), w().iscrizioni());
        reads.dismiss();
    }
    ASSERT_TRUE(ListRead::shownUnread(w().grdBatteria));
    ReadCheck::newAction();
    // Called directly, the load first reads the heat, then writes 01.01.74 and marks the start.
    w().cmdCaricaTempi_Click();
    EXPECT_EQ(entry(lane4, "TempoConseguito"), QStringLiteral("01.01.74"));
    EXPECT_EQ(crono().filter(QStringLiteral("OK")).size(), 1);

    // Heat 1 now holds no entry: read empty, the start is still marked loaded.
    ASSERT_EQ(w().cboBatteria->currentText(), QStringLiteral("1"));
    // Clearing Caricato and moving every entry to heat 2 leaves heat 1 read and empty; the load
    // must still mark the start.
    db().execute(QStringLiteral("UPDATE Crono SET Caricato = NULL"));
    db().execute(QStringLiteral("UPDATE Iscrizioni SET Batteria = 2"));
    w().cboBatteria_Click();
    ASSERT_FALSE(ListRead::shownUnread(w().grdBatteria));
    ASSERT_EQ(w().grdBatteria->model()->rowCount(), 0);
    w().cmdCaricaTempi_Click();
    EXPECT_EQ(crono().filter(QStringLiteral("OK")).size(), 1);
}

// The window worked by the keyboard alone: Tab leaves the programme grid at once without changing
// the event and goes on, in screen order, to the heat box, the lane grid and the buttons, and from
// the last one round to the start; Shift+Tab goes back the same way; Ctrl+Tab leaves the lane grid;
// Escape leaves the window as "Esci" does.
TEST_F(HeatWindowTest, TheKeyboardAloneTypesAHeatReachesEveryButtonAndLeaves)
{
    // Three entries give the heat box and the heat grid something to walk through.
    addEntry("1", 1, 3);
    addEntry("2", 1, 5);
    addEntry("3", 2, 4);
    open();
    chooseEvent(0);
    QTableView* programme = w().grdProgramma;
    // The main window is made the active window so key clicks reach the focused widget.
    w().activateWindow();
    QApplication::setActiveWindow(&frmMain::instance());
    programme->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(programme->hasFocus());
    const auto focusName = [] {
        QWidget* f = QApplication::focusWidget();
        // A drop-down's line box answers for the drop-down.
        while (f && f->objectName().isEmpty())
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    };

    QStringList reached;
    // The loop is capped at 400 Tabs in case the chain never returns to the programme grid, and
    // each step checks that the programme row stays 0. unique collapses the repeats from walking
    // the heat grid's cells, so each named stop must appear once, with the heat box before the
    // grid.
    for (int i = 0; i < 400 && (reached.isEmpty() || !programme->hasFocus()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(focusName());
        EXPECT_EQ(programme->currentIndex().row(), 0) << "Tab changed the event";
    }
    EXPECT_TRUE(programme->hasFocus()) << reached.join(u' ').toStdString();
    // The lane grid is typed into: Tab walks its cells before going on.
    reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
    for (const char* name :
         {"grdProgramma", "cboBatteria", "grdBatteria", "cmdSalva", "cmdCaricaTempi", "cmdStampa", "cmdEsci"})
        EXPECT_EQ(reached.count(QLatin1String(name)), 1) << name << ": " << reached.join(u' ').toStdString();
    EXPECT_LT(reached.indexOf(QStringLiteral("cboBatteria")), reached.indexOf(QStringLiteral("grdBatteria")));

    // Back the other way, out of the programme grid at once.
    QStringList back;
    // Shift+Tab must give the forward list reversed: without its first entry, the programme grid,
    // and ending on the programme grid.
    for (int i = 0; i < 400 && (back.isEmpty() || !programme->hasFocus()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back.append(focusName());
    }
    back.erase(std::unique(back.begin(), back.end()), back.end());
    QStringList forward = reached;
    std::reverse(forward.begin(), forward.end());
    forward.removeFirst();
    forward.append(QStringLiteral("grdProgramma"));
    EXPECT_EQ(back, forward);

    // Ctrl+Tab always leaves a grid, even one whose cells Tab walks.
    w().grdBatteria->setFocus(Qt::OtherFocusReason);
    // A current cell is set first, since Tab would walk that grid's cells.
    w().grdBatteria->setCurrentIndex(w().grdBatteria->model()->index(0, 0));
    QTest::keyClick(w().grdBatteria, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(w().grdBatteria->hasFocus());

    // Escape while browsing: the window closes as by "Esci".
    programme->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(programme, Qt::Key_Escape);
    EXPECT_FALSE(w().isVisible());
}

// ---- a row open in one window while another window writes it

namespace {

// An event of the results window's own list, and two swimmers whose codes its lookups find.
void resultsEvent()
{
    // The SL100 event becomes programme row 2. The codes are the padded ones the results window's
    // lookups find.
    ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara,"
                                          " AnnoGara, LivelloGara, TipoGara) VALUES (3, 'SL100', 'M', '', '', '', 'B ')")),
              1);
    deOrvex::execute(QStringLiteral("ProgrammaGare"));
    ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, CodSoc, Anno) VALUES"
                                          " ('0000031', 'ROSSI', 'Ugo', 'M', '01', 2000),"
                                          " ('0000032', 'BIANCHI', 'Pio', 'M', '01', 2000)")),
              2);
}

// Sets the five event boxes by text, then picks ROSSI's row by scanning every cell; with no match,
// row 0 is taken.
frmRisultatiPerCodice& resultsWindowOn(const char* gara)
{
    frmMain::instance().trigger(QStringLiteral("mnuRismanuale"));
    frmRisultatiPerCodice& r = frmRisultatiPerCodice::instance();
    const std::pair<QComboBox*, QString> boxes[] = {{r.cboGara, QString::fromLatin1(gara)},
                                                    {r.cboSessoGara, QStringLiteral("M")},
                                                    {r.cboCategoriaGara, QString()},
                                                    {r.cboAnnoGara, QString()},
                                                    {r.cboLivelloGara, QString()}};
    for (const auto& [box, value] : boxes) {
        const int i = box->findText(value);
        EXPECT_GE(i, 0) << value.toStdString();
        box->setCurrentIndex(i);
    }
    // ROSSI's row.
    QAbstractItemModel* m = r.grdRisultati->model();
    int row = 0;
    for (int i = 0; i < m->rowCount(); ++i)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->data(m->index(i, c)).toString() == QLatin1String("ROSSI"))
                row = i;
    r.grdRisultati->setFocus();
    r.grdRisultati->setCurrentIndex(m->index(row, 1));
    return r;
}

} // namespace

// cmdModifica puts the results window in edit mode with lane 3 and 00.30.00, and the heat grid
// then writes lane 6 and 00.29.50 into the same row. A save that changed no box writes nothing and
// shows the row as stored, back in "LEGGO".
TEST_F(HeatWindowTest, AResultsWindowSaveKeepsWhatTheGridStoredMeanwhileAndRefusesAChangeOverIt)
{
    resultsEvent();
    const qint64 id =
        addEntry("0000031", 1, 3, {{"TempoConseguito", "00.30.00"}, {"TempoIscrizione", "00.35.00"}}, "SL100");
    frmRisultatiPerCodice& r = resultsWindowOn("SL100");
    r.cmdModifica->click();
    ASSERT_EQ(r.cboCorsia->currentText(), QStringLiteral("3"));
    ASSERT_EQ(r.txtTempo->text(), QStringLiteral("00.30.00"));
    // The heat grid moves him to lane 6 and gives him 29.50.
    open();
    chooseEvent(2);
    typeCell(0, 23, QStringLiteral("2950"));
    typeCell(0, 0, QStringLiteral("6"));
    ASSERT_EQ(entry(id, "Corsia, TempoConseguito"), QStringLiteral("6|00.29.50"));
    // "Salva" without touching a box writes nothing back.
    r.cmdSalva->click();
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_EQ(entry(id, "Corsia, TempoConseguito, TempoIscrizione"), QStringLiteral("6|00.29.50|00.35.00"));
    EXPECT_EQ(r.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(r.cboCorsia->currentText(), QStringLiteral("6"));

    // A note typed beside a lane the grid changed: the note is written, the lane stands.
    r.cmdModifica->click();
    // The grid moves the lane again while the results window changes only the note, and both
    // changes must be kept.
    typeCell(0, 0, QStringLiteral("2"));
    r.cboNote->setEditText(QStringLiteral("Squalificato"));
    r.cmdSalva->click();
    EXPECT_EQ(dlg.messageTexts(), QStringList());
    EXPECT_EQ(entry(id, "Corsia, TempoConseguito, Note"), QStringLiteral("2|00.29.50|Squalificato"));

    // A time typed over a time the grid changed meanwhile: refused, named, and the row shown as it stands.
    r.cmdModifica->click();
    // Both windows change the time. The grid's 00.29.00 stands, the typed 00.28.00 is refused and
    // named in the message, and the box shows the stored time.
    typeCell(0, 23, QStringLiteral("2900"));
    r.txtTempo->setText(QStringLiteral("00.28.00"));
    r.cmdSalva->click();
    ASSERT_EQ(dlg.messageTexts().size(), 1);
    const QString word = dlg.messageTexts().value(0);
    EXPECT_TRUE(
        word.startsWith(QStringLiteral("Impossibile salvare i dati: l'iscrizione di ROSSI Ugo è stata cambiata")))
        << word.toStdString();
    EXPECT_TRUE(word.contains(QStringLiteral("TempoConseguito 00.28.00"))) << word.toStdString();
    EXPECT_EQ(entry(id, "Corsia, TempoConseguito"), QStringLiteral("2|00.29.00"));
    EXPECT_EQ(r.statoEdit(), QStringLiteral("LEGGO"));
    EXPECT_EQ(r.txtTempo->text(), QStringLiteral("00.29.00"));
    frmMain::instance().closeChild(&r);
}

// The results window deletes ROSSI's row after a Yes, while the grid still shows it. A time typed
// into the grid gets one message naming the typed value; BIANCHI's row is the only one left and no
// 00.27.00 is written.
TEST_F(HeatWindowTest, ATimeTypedIntoARowTheResultsWindowDeletedIsRefusedWithAWord)
{
    resultsEvent();
    const qint64 id = addEntry("0000031", 1, 3, {}, "SL100");
    addEntry("0000032", 1, 4, {}, "SL100");
    open();
    chooseEvent(2);
    ASSERT_EQ(column(2), (QStringList{QStringLiteral("ROSSI"), QStringLiteral("BIANCHI")}));
    frmRisultatiPerCodice& r = resultsWindowOn("SL100");
    ASSERT_EQ(r.lblCognome->text(), QStringLiteral("ROSSI"));
    dlg.answer(Dialogs::Answer::Yes);
    r.cmdCancella_Click();
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE ID = ?"), {id}).toInt(), 0)
        << dlg.messageTexts().join(u'/').toStdString();
    const int asked = dlg.messageTexts().size();
    // The grid still lists him.
    typeCell(0, 23, QStringLiteral("2700"));
    ASSERT_EQ(dlg.messageTexts().size(), asked + 1);
    const QString word = dlg.messageTexts().value(asked);
    EXPECT_EQ(word, QStringLiteral("Impossibile salvare i dati: L'iscrizione di ROSSI Ugo in SL100 non esiste più: "
                                   "nulla è stato salvato. Valori scritti, non salvati: TempoConseguito 00.27.00."));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Iscrizioni WHERE TempoConseguito = '00.27.00'")).toInt(),
              0);
    frmMain::instance().closeChild(&r);
}

// ------------------------------------------------------------------ the console and the PC module on their lines

namespace {

// The heat window beside the console window on a real port ("COM1" of the start-up folder links
// to a pseudo-terminal whose master side plays the console), and the PC timing window in its test
// mode on a test clock, its lane buttons for the pads.
class HeatWindowLinesTest : public HeatWindowTest
{
protected:
    // The console window's first poll is read and dropped, so each later read sees only replies.
    // The PC timing seams read ms and ora from this fixture. Four entries: heats 1 and 2, lanes 2
    // and 3 each.
    void SetUp() override
    {
        HeatWindowTest::SetUp();
        console = std::make_unique<PseudoTerminal>();
        ASSERT_TRUE(console->isValid());
        ASSERT_TRUE(console->linkAs(ts.file("COM1")));
        frmMain::instance().trigger(QStringLiteral("mnuRS232Master"));
        ASSERT_TRUE(frmDigitechMaster::instance().linea()->isOpen());
        console->read(2000, 4); // the window's first poll
        frmRilevazioneTempi::setLineFactory([] { return std::make_unique<FakeSerialLine>(); });
        frmRilevazioneTempi::setOrologio([this] { return ms; });
        frmRilevazioneTempi::setOra([this] { return ora; });
        addEntry("1", 1, 2);
        addEntry("2", 1, 3);
        addEntry("3", 2, 2);
        addEntry("4", 2, 3);
    }
    // The PC window is reset before Esci and deferred deletes are flushed. Then the console window
    // closes and the seams are reset, all before the base TearDown.
    void TearDown() override
    {
        if (QPointer<frmRilevazioneTempi> pc = frmRilevazioneTempi::aperta()) {
            pc->cmdReset->click();
            pc->cmdEsci->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (frmDigitechMaster::instance().isLoaded())
            frmDigitechMaster::instance().cmdEsci_Click();
        frmRilevazioneTempi::setLineFactory(nullptr);
        frmRilevazioneTempi::setOrologio(nullptr);
        frmRilevazioneTempi::setOra(nullptr);
        HeatWindowTest::TearDown();
    }

    // The console sends a message; the window has stored it once it answers.
    void send(const QByteArray& message)
    {
        // Waits up to 2000 ms for the reply, 8 bytes after a reset and 4 otherwise, and requires
        // the usual ending before going on.
        ASSERT_TRUE(console->write(message));
        const QByteArray reply = console->read(2000, message == MasterProtocol::resetMessage() ? 8 : 4);
        ASSERT_TRUE(reply.endsWith("+d\r\n")) << reply.toStdString();
    }
    // A race of one length as the console sends it: its start at hhmmss, then each lane's touch.
    void race(const char* hhmmss, const QVector<std::pair<int, const char*>>& touches)
    {
        send(MasterProtocol::startMessage(QString::fromLatin1(hhmmss)));
        for (const auto& [lane, mmsscc] : touches)
            send(MasterProtocol::timeMessage(lane, 1, QString::fromLatin1(mmsscc)));
    }
    // The PC module timing a race: started by the same start when its clock shows `at`, each
    // lane's pad pressed `after` ms from the start, then "Stop", "Salva", "Reset".
    void pcRace(const QDateTime& at, const QVector<std::pair<int, qint64>>& pads)
    {
        QPointer<frmRilevazioneTempi> pc = frmRilevazioneTempi::aperta();
        if (!pc) {
            w().mnuRilTempi->trigger();
            pc = frmRilevazioneTempi::aperta();
            ASSERT_TRUE(pc);
            pc->cmdTest->click();
        }
        ora = at;
        ms += 1000000;
        const qint64 start = ms;
        pc->cmdStart->click();
        for (const auto& [lane, after] : pads) {
            ms = start + after;
            pc->Timer1_Timer();
            pc->cmdCorsia[lane]->click();
        }
        pc->cmdStop->click();
        pc->cmdSalva->click();
        pc->cmdReset->click();
    }
    static QString standing() { return w().start().text("TimeStamp"); }
    // Lane and result of each entry of one heat, in lane order; an empty result shows as "3=".
    static QString heatTimes(int heat)
    {
        Recordset r(QString(), &db());
        r.open(QStringLiteral("SELECT Corsia, TempoConseguito FROM Iscrizioni WHERE Batteria = ? ORDER BY Corsia"),
               {heat});
        QStringList out;
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out.append(r.text("Corsia") + u'=' + r.text("TempoConseguito"));
        return out.join(u' ');
    }
    // The heat shown on the heat sheet and on the scoreboard table, its result lines.
    QStringList sheet()
    {
        ShownReports shown;
        w().cmdStampaBatteria->click();
        return shown.groups.isEmpty() ? QStringList() : shown.groups.last().mid(1);
    }
    // Opens the control window, shows the event on the scoreboard, reads back the rows that carry
    // a time, then closes the control window.
    static QStringList board()
    {
        w().cmdGrafica->click();
        frmControlloGrafica::instance().cmdVisualizzaGara->click();
        Recordset r(QString(), &db());
        r.open(QStringLiteral("SELECT cognomenome, tempo FROM Grafica WHERE tempo <> '' ORDER BY ID"));
        QStringList out;
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out.append(r.text("cognomenome").trimmed() + u'|' + r.text("tempo").trimmed());
        frmMain::instance().closeChild(&frmControlloGrafica::instance());
        return out.mid(1); // the title row first
    }

    std::unique_ptr<PseudoTerminal> console;
    qint64 ms = 0;
    QDateTime ora;
};

} // namespace

// The console's stamp is a time of day only: after midnight and on a meet's second day the newest
// race lists first, and "Aggiorna Crono" still stands on it, with or without the PC module
// backing up every race.
TEST_F(HeatWindowLinesTest, EachHeatGetsItsOwnRaceAfterMidnightAndOnASecondDay)
{
    // Each case clears Crono and every result first. After the second race, Aggiorna stands on it
    // even when its time of day is earlier, as with 09:20.00 after 18:30.00. Where a PC backup is
    // given it times the same races with slightly different times, and the heats still get the
    // console's times.
    struct Case
    {
        const char* what;
        const char *first, *second;
        QDateTime pcFirst, pcSecond; // invalid: no PC backup
    };
    const QDateTime none;
    const Case cases[] = {
        {"midnight", "235810", "000110", none, none},
        {"a second day", "183000", "092000", none, none},
        {"midnight, PC backup", "235810", "000110", QDateTime(QDate(2026, 12, 16), QTime(23, 58, 10)),
         QDateTime(QDate(2026, 12, 17), QTime(0, 1, 10))},
        {"a second day, PC backup", "183000", "092000", QDateTime(QDate(2026, 12, 16), QTime(18, 30, 0)),
         QDateTime(QDate(2026, 12, 17), QTime(9, 20, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(QStringLiteral("DELETE FROM Crono"));
        db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '', TempoConseguitoForm = ''"));
        open();
        chooseEvent(0);
        race(c.first, {{2, "002859"}, {3, "002896"}});
        if (c.pcFirst.isValid())
            pcRace(c.pcFirst, {{2, 28700}, {3, 29300}});
        w().cmdAggiorna->click();
        const QString first = QString::fromLatin1(c.first);
        // "hhmmss" is rebuilt as "hh:mm.ss", the form a console stamp is listed in: "235810"
        // becomes "23:58.10".
        EXPECT_EQ(standing(), first.left(2) + u':' + first.mid(2, 2) + u'.' + first.mid(4));
        w().cmdCaricaTempi->click();

        race(c.second, {{2, "003010"}, {3, "003122"}});
        if (c.pcSecond.isValid())
            pcRace(c.pcSecond, {{2, 30200}, {3, 31300}});
        w().cmdAggiorna->click();
        const QString second = QString::fromLatin1(c.second);
        EXPECT_EQ(standing(), second.left(2) + u':' + second.mid(2, 2) + u'.' + second.mid(4));
        w().cmdBattGiu->click();
        ASSERT_EQ(w().cboBatteria->currentText(), QStringLiteral("2"));
        w().cmdCaricaTempi->click();

        EXPECT_EQ(heatTimes(1), QStringLiteral("2=00.28.59 3=00.28.96"));
        EXPECT_EQ(heatTimes(2), QStringLiteral("2=00.30.10 3=00.31.22"));
        EXPECT_EQ(sheet(), (QStringList{"2 | 3 | VERDI | Ivo | NUOTO CLUB | -  1 - | 00.30.10",
                                        "3 | 4 | NERI | Leo | NUOTO CLUB | -  2 - | 00.31.22"}));
        // The scoreboard shows 00.30.10 as 30.10 and the first name as an initial.
        EXPECT_EQ(board(), (QStringList{"2  VERDI I.|30.10", "3  NERI L.|31.22"}));
        EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'/').toStdString();
        frmMain::instance().closeChild(&w());
    }
}

// The PC module backing up the console's race, its clock a second behind, in the same second or
// a second ahead: the heat gets the console's hundredths. A race the console missed is loaded
// from the PC, told so, and "Aggiorna Crono" leaves the list on it.
TEST_F(HeatWindowLinesTest, TheConsolesRaceIsLoadedOverThePcsBackupAndAMissedRaceFromThePc)
{
    // The PC's clock is one second behind, equal to, or one second ahead of the console's 20:33:00
    // start. Right after the PC's save the list stands on the PC start; Aggiorna moves it to the
    // console's, whose hundredths are loaded (28.59, not 28.70).
    for (int offset : {-1, 0, 1}) {
        SCOPED_TRACE(offset);
        db().execute(QStringLiteral("DELETE FROM Crono"));
        db().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '', TempoConseguitoForm = ''"));
        dlg.clear();
        open();
        chooseEvent(0);
        race("203300", {{2, "002859"}, {3, "002896"}});
        const QDateTime start(QDate(2026, 12, 16), QTime(20, 33, 0));
        pcRace(start.addSecs(offset), {{2, 28700}, {3, 29300}});
        EXPECT_EQ(standing(), start.addSecs(offset).toString("yyyy-MM-dd HH:mm:ss")); // after the save
        w().cmdAggiorna->click();
        EXPECT_EQ(standing(), QStringLiteral("20:33.00"));
        w().cmdCaricaTempi->click();
        EXPECT_EQ(heatTimes(1), QStringLiteral("2=00.28.59 3=00.28.96"));
        EXPECT_EQ(board(), (QStringList{"2  ROSSI U.|28.59", "3  BIANCHI P.|28.96"}));
        EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'/').toStdString();

        // Heat 2's race never reached the console.
        pcRace(QDateTime(QDate(2026, 12, 16), QTime(20, 36, 0)), {{2, 30200}, {3, 31300}});
        // With no console race, Aggiorna stands on the PC's start and the load names that source
        // in its message.
        w().cmdAggiorna->click();
        EXPECT_EQ(standing(), QStringLiteral("2026-12-16 20:36:00"));
        w().cmdBattGiu->click();
        w().cmdCaricaTempi->click();
        EXPECT_EQ(heatTimes(2), QStringLiteral("2=00.30.20 3=00.31.30"));
        EXPECT_EQ(dlg.messageTexts(), QStringList{"Tempi caricati dalla partenza 2026-12-16 20:36:00 (PC)"});
        w().cmdAggiorna->click();
        EXPECT_EQ(standing(), QStringLiteral("2026-12-16 20:36:00"));
        EXPECT_EQ(sheet(), (QStringList{"2 | 3 | VERDI | Ivo | NUOTO CLUB | -  1 - | 00.30.20",
                                        "3 | 4 | NERI | Leo | NUOTO CLUB | -  2 - | 00.31.30"}));
        EXPECT_EQ(board(), (QStringList{"2  VERDI I.|30.20", "3  NERI L.|31.30"}));
        frmMain::instance().closeChild(&w());
    }
}

// Lane 3's pad missed, its time typed from the backup watch: a load never takes it away without
// a word, and a start with no touch never empties the heat.
TEST_F(HeatWindowLinesTest, ALoadNeverTakesAResultAwayWithoutSayingSo)
{
    // GIALLI in lane 4 gives lane 3, BIANCHI's, a touching lane on each side. typeLane3 finds lane
    // 3's row, types 35.55 and saves.
    db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, CodSoc) VALUES"
                                " ('5', 'GIALLI', 'Ada', 'M', '01')"));
    addEntry("5", 1, 4);
    open();
    chooseEvent(0);
    race("101000", {{2, "002859"}, {4, "002901"}});
    w().cmdAggiorna->click();
    w().cmdCaricaTempi->click();
    EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'/').toStdString();
    const auto typeLane3 = [] {
        const int row = int(column(0).indexOf(QStringLiteral("3")));
        ASSERT_GE(row, 0);
        typeCell(row, 23, QStringLiteral("3555"));
        w().cmdSalva->click();
    };
    typeLane3();
    ASSERT_EQ(heatTimes(1), QStringLiteral("2=00.28.59 3=00.35.55 4=00.29.01"));

    // (a) The race sent again at the operator's request, then loaded again.
    dlg.answer(Dialogs::Answer::Yes);
    // Yes answers the retransmission question, the console side receives the request, and the same
    // race is sent again.
    frmDigitechMaster::instance().cmdRitrasmissione->click();
    EXPECT_TRUE(console->read(2000, 4).endsWith("+F\r\n"));
    race("101000", {{2, "002859"}, {4, "002901"}});
    w().cmdAggiorna->click();
    dlg.clear();
    // Loading the same race again empties the typed 00.35.55, and the message names it.
    w().cmdCaricaTempi->click();
    EXPECT_EQ(dlg.messageTexts(),
              QStringList{"Tempi caricati.\nBIANCHI Pio: 00.35.55 tolto, nessun tocco della corsia 3"});
    EXPECT_EQ(heatTimes(1), QStringLiteral("2=00.28.59 3= 4=00.29.01"));
    typeLane3();

    // (b) A false start recalled: a start and a reset, no touch. Nothing cleared, nothing marked.
    send(MasterProtocol::startMessage(QStringLiteral("101500")));
    send(MasterProtocol::resetMessage());
    w().cmdAggiorna->click();
    ASSERT_EQ(standing(), QStringLiteral("10:15.00"));
    dlg.clear();
    w().cmdCaricaTempi->click();
    // Both load buttons must leave the heat as it is, and the start stays listed without a mark.
    const auto refused = [](const char* stamp) {
        return QStringLiteral("La partenza %1 non ha nessun tocco: la batteria ha dei risultati, lasciati come sono, "
                              "e la partenza non è caricata")
            .arg(QString::fromLatin1(stamp));
    };
    EXPECT_EQ(dlg.messageTexts(), QStringList{refused("10:15.00")});
    EXPECT_EQ(heatTimes(1), QStringLiteral("2=00.28.59 3=00.35.55 4=00.29.01"));
    EXPECT_TRUE(crono().contains(QStringLiteral("Start|10:15.00|-|-|-|-")));
    w().cmdCaricaTempiF->click();
    EXPECT_EQ(heatTimes(1), QStringLiteral("2=00.28.59 3=00.35.55 4=00.29.01"));

    // (c) The console's records deleted; the heat window still lists the race.
    dlg.answer(Dialogs::Answer::Yes);
    // Deleting every record from the console window empties Crono, yet the grid still lists
    // 10:10.00, and loading it is refused the same way.
    frmDigitechMaster::instance().cmdCancella->click();
    ASSERT_TRUE(crono().isEmpty());
    chooseStart(0);
    ASSERT_EQ(standing(), QStringLiteral("10:10.00"));
    dlg.clear();
    w().cmdCaricaTempi->click();
    EXPECT_EQ(dlg.messageTexts(), QStringList{refused("10:10.00")});
    EXPECT_EQ(heatTimes(1), QStringLiteral("2=00.28.59 3=00.35.55 4=00.29.01"));

    // A re-swim still leaves the second run only; lane 3's typed time is named as it goes.
    race("102000", {{2, "002950"}, {4, "002990"}});
    w().cmdAggiorna->click();
    dlg.clear();
    w().cmdCaricaTempi->click();
    EXPECT_EQ(dlg.messageTexts(),
              QStringList{"Tempi caricati.\nBIANCHI Pio: 00.35.55 tolto, nessun tocco della corsia 3"});
    EXPECT_EQ(heatTimes(1), QStringLiteral("2=00.29.50 3= 4=00.29.90"));
    // Lane 3 has no result, so it prints last without a position.
    EXPECT_EQ(sheet(), (QStringList{"2 | 1 | ROSSI | Ugo | NUOTO CLUB | -  1 - | 00.29.50",
                                    "4 | 5 | GIALLI | Ada | NUOTO CLUB | -  2 - | 00.29.90",
                                    "3 | 2 | BIANCHI | Pio | NUOTO CLUB"}));
}

namespace {

// The names (surnames "ATLnn") a document lists under one heat's caption, up to the next caption.
QStringList namesUnderHeat(const QStringList& lines, int heat)
{
    // Lines after a caption belong to that heat until the next caption. The names are sorted so
    // their printed order does not matter.
    static const QRegularExpression name(QStringLiteral("ATL\\d\\d"));
    const QString caption = QString::number(heat) + QStringLiteral("° batteria");
    QStringList out;
    bool inside = false;
    for (const QString& l : lines) {
        if (l.contains(QStringLiteral("° batteria"))) {
            inside = l.contains(caption);
            continue;
        }
        if (inside)
            for (auto m = name.globalMatch(l); m.hasNext();)
                out.append(m.next().captured());
    }
    out.sort();
    return out;
}

} // namespace

TEST_F(HeatWindowTest, ALateEntrySeededByRicalcolaLeavesHeatOneAsSwumThroughTheListsAndTheNextLoad)
{
    // Eight lanes and no share of absentees. The sixteen entries have entry times 01.11.00 to
    // 01.26.00 and none is seeded, so the first recompute seeds two full heats without asking.
    numeroCorsie = 8;
    percentualeAssenti = TextOrNumber(0);
    QHash<QString, qint64> ids;
    for (int r = 1; r <= 17; ++r) {
        const QString cod = QStringLiteral("A%1").arg(r, 2, 10, QLatin1Char('0'));
        db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, CodSoc) VALUES (?, ?, 'Ugo', "
                                    "'M', '01')"),
                     {cod, QStringLiteral("ATL%1").arg(r, 2, 10, QLatin1Char('0'))});
        // The seventeenth is the late entry, faster than all.
        if (r < 17)
            ids.insert(cod, addEntry(cod.toLatin1().constData(), 0, 0,
                                     {{"TempoIscrizione", QStringLiteral("01.%1.00").arg(r + 10)}}));
    }
    frmProgrammaGare& p = frmProgrammaGare::instance();
    frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare"));
    ASSERT_TRUE(p.isVisible());
    ASSERT_EQ(frmProgrammaGare::rsProgrammaGare().text(QStringLiteral("Gara")), QStringLiteral("SL100M"));
    p.cmdRicalcolaSingolaGara_Click();
    EXPECT_TRUE(dlg.messageTexts().isEmpty()) << "no results: runs at once";
    const auto heatRows = [](int heat) {
        Recordset r(QString(), &db());
        r.open(QStringLiteral("SELECT CodAtl, Batteria, Corsia, Progr, TempoConseguito FROM Iscrizioni WHERE "
                              "Batteria = ? ORDER BY Corsia"),
               {heat});
        QStringList out;
        for (int i = 0; i < r.recordCount(); ++i)
            out.append(QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(r.valueAt(i, 0).toString(), r.valueAt(i, 1).toString(), r.valueAt(i, 2).toString(),
                                r.valueAt(i, 3).toString(), r.valueAt(i, 4).toString()));
        return out;
    };
    ASSERT_EQ(heatRows(1).size(), 8);
    ASSERT_EQ(heatRows(2).size(), 8);

    // Heat 1 swum and loaded from the console.
    QVector<TimingRecords::Touch> heat1, heat2;
    // Heat 1's touches run from 01.01.00 in lane 1 to 01.08.00 in lane 8; heat 2's start at
    // 01.21.00.
    for (int lane = 1; lane <= 8; ++lane) {
        heat1.append({QStringLiteral("01.0%1.00").arg(lane), lane, 1});
        heat2.append({QStringLiteral("01.2%1.00").arg(lane), lane, 1});
    }
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:00.00", heat1));
    open();
    chooseEvent(0);
    ASSERT_EQ(w().cboBatteria->currentText(), QStringLiteral("1"));
    chooseStart(0);
    w().cmdCaricaTempi->click();
    const QStringList swum = heatRows(1);
    for (const QString& r : swum)
        ASSERT_FALSE(r.section(u'|', 4).isEmpty()) << r.toStdString();
    QStringList swumNames;
    for (const QString& r : swum)
        swumNames.append(QStringLiteral("ATL") + r.section(u'|', 0, 0).mid(1));
    swumNames.sort();

    // The late entry, then "Ricalcola ": the question says who stays, heat 1 stands as swum.
    addEntry("A17", 0, 0, {{"TempoIscrizione", "01.00.00"}});
    dlg.answer(Dialogs::Answer::OK);
    p.cmdRicalcolaSingolaGara_Click();
    ASSERT_EQ(dlg.messageTexts().size(), 1);
    EXPECT_EQ(dlg.messageTexts().first(),
              QStringLiteral("Confermi ricalcolo serie/batterie della gara?\n\nSL100M M: 8 atleti hanno già un "
                             "risultato e restano nella batteria e corsia nuotate; le altre iscrizioni sono "
                             "ricalcolate."));
    EXPECT_EQ(heatRows(1), swum);
    EXPECT_EQ(heatRows(2).size() + heatRows(3).size(), 9u);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Batteria FROM Iscrizioni WHERE CodAtl = 'A17'")).toInt(), 3);

    // The start list calls heat 1 as it swam and counts the three heats written.
    Document start;
    ProgrammeEvent event = ProgrammeEvent::fromRow(frmProgrammaGare::rsProgrammaGare(),
                                                   frmProgrammaGare::rsProgrammaGare().position());
    QString error;
    ASSERT_TRUE(StartLists::stampaGara(start, db(), event, {false, true, false}, &error)) << error.toStdString();
    EXPECT_TRUE(start.lines().join(u'\n').contains(QStringLiteral("n. 3 batterie")))
        << start.lines().join(u'\n').toStdString();
    EXPECT_EQ(namesUnderHeat(start.lines(), 1), swumNames);

    // The next heat's load reaches only the swimmers of heat 2.
    ASSERT_TRUE(TimingRecords::recordStart(db(), "10:10.00", heat2));
    chooseEvent(0);
    w().cmdBattGiu->click();
    ASSERT_EQ(w().cboBatteria->currentText(), QStringLiteral("2"));
    w().cmdAggiorna->click();
    ASSERT_EQ(w().start().text("TimeStamp"), QStringLiteral("10:10.00"));
    ASSERT_EQ(w().cboBatteria->currentText(), QStringLiteral("2"));
    w().cmdCaricaTempi->click();
    EXPECT_EQ(heatRows(1), swum);
    ASSERT_FALSE(heatRows(2).isEmpty());
    // Each heat-2 row must hold its own lane's time, for example lane 3's 01.23.00.
    for (const QString& r : heatRows(2))
        EXPECT_EQ(r.section(u'|', 4), QStringLiteral("01.2%1.00").arg(r.section(u'|', 2, 2))) << r.toStdString();

    // The result list per heat prints heat 1's swimmers under heat 1, with their times.
    Document results;
    ResultPrintOptions o;
    o.fromOpenMeet();
    ASSERT_TRUE(ResultLists::stampaOrdineArrivoBatterie(results, db(),
                                                        ResultEvent::fromRow(frmProgrammaGare::rsProgrammaGare()),
                                                        QStringLiteral("BATTERIE"), o, &error))
        << error.toStdString();
    EXPECT_EQ(namesUnderHeat(results.lines(), 1), swumNames);
    // Each time is looked for from its second character, so "01.03.00" is searched as "1.03.00".
    for (const QString& r : swum)
        EXPECT_TRUE(results.lines().join(u'\n').contains(r.section(u'|', 4).mid(1))) << r.toStdString() << "\n"
                                                                                      << results.lines().join(u'\n').toStdString();
    frmMain::instance().closeChild(&p);
}
