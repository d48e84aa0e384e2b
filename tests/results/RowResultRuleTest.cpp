// A row's result is a time, a status or none, and its cells agree, by every route that writes them:
// the heat grid, the results window and its grids, the timing loads. Each case is followed to the
// stored rows, the result list and the results file read back by the program's own import.

#include "ResultsFixture.h"

#include "entries/EntryQueries.h"
#include "platform/Database.h"
#include "platform/Document.h"
#include "platform/Progress.h"
#include "platform/RecordsetModel.h"
#include "resultfiles/ResultsFileReader.h"
#include "resultprint/ResultLists.h"
#include "resultprint/ResultRows.h"
#include "results/ResultQueries.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "startlists/EntryPrints.h"
#include "support/QStringPrinter.h"
#include "timing/TimingRecords.h"
#include "timing/frmRisultatiPerBatteria.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>

using namespace ResultRows;

namespace {

// Event code of every individual case; it matches the single Programma row SetUp inserts and the
// Gara filter in outputsAgree's query, so the entries, the result list and the results file all
// refer to the same event.
const QString kEvent = QStringLiteral("SL100");

// SL100 M, heat 1: ROSSI lane 3, BIANCHI lane 4 (29.00), VERDI lane 5 (31.20), all of NUOTO CLUB;
// MORO of ALTRO CLUB and CONTI Anna (F) are in the meet but not in the event.
class RowResults : public ResultsTest
{
protected:
    // Builds the meet each case starts from on top of the base fixture's SetUp, which must run
    // first because addClub, addAthlete and addEntry write through its database.
    void SetUp() override
    {
        ResultsTest::SetUp();
        // numeroCorsie is saved before being set to 8, and TearDown writes it back, so the value
        // this fixture needs does not carry over into later tests in the same process.
        m_lanes = numeroCorsie;
        numeroCorsie = 8;
        addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
        addClub(QStringLiteral("000002"), QStringLiteral("ALTRO CLUB"));
        // Exactly one programme row is expected. Its TipoGara 'E1' is the type resultList passes
        // to the print, and as the only row it is the one openHeat selects at row 0.
        ASSERT_EQ(db().execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                              "AnnoGara, LivelloGara, TipoGara) VALUES (1, 'SL100', 'M', '', '', '', "
                                              "'E1')")),
                  1);
        // MORO (M) and CONTI (F) exist in Atleti with club 000002 and category Cadetti but have no
        // entry, so they reach the event only when a case types their code into a row. The
        // expected "0000006|000002|Cadetti" comes from these two calls.
        addAthlete(QStringLiteral("0000006"), QStringLiteral("MORO"), QStringLiteral("Ciro"), QStringLiteral("M"), 2000,
                   QStringLiteral("000002"), QStringLiteral("Cadetti"));
        addAthlete(QStringLiteral("0000009"), QStringLiteral("CONTI"), QStringLiteral("Anna"), QStringLiteral("F"),
                   2000, QStringLiteral("000002"), QStringLiteral("Cadetti"));
        // Each tuple is code, surname, lane and achieved time. The time goes into both
        // TempoConseguito and TempoConseguitoForm, so each row starts with its stored and printed
        // result equal, e.g. BIANCHI with 00.29.00 in lane 4.
        const std::tuple<const char*, const char*, int, const char*> swimmers[] = {
            {"0000001", "ROSSI", 3, "00.30.00"},
            {"0000002", "BIANCHI", 4, "00.29.00"},
            {"0000003", "VERDI", 5, "00.31.20"}};
        for (const auto& [code, name, lane, time] : swimmers) {
            addAthlete(QString::fromLatin1(code), QString::fromLatin1(name), QStringLiteral("Ugo"), QStringLiteral("M"),
                       2000, QStringLiteral("000001"), QStringLiteral("Juniores"));
            // The entry ID is kept under the surname, which is how id, set and stored find a row.
            // CorsiaForm is the lane with one leading space, e.g. " 3" for lane 3, the same text
            // printedHeatOrLane(3, false) gives.
            m_ids[QString::fromLatin1(name)] = addEntry(kEvent, QStringLiteral("M"), QString(), QString(),
                                                        {{"CodAtl", code},
                                                         {"CodSoc", "000001"},
                                                         {"Categoria", "Juniores"},
                                                         {"FlagStaffetta", "A"},
                                                         {"Batteria", 1},
                                                         {"Corsia", lane},
                                                         {"BatteriaForm", " 1"},
                                                         {"CorsiaForm", QStringLiteral(" %1").arg(lane)},
                                                         {"TempoIscrizione", "01.05.00"},
                                                         {"TempoConseguito", time},
                                                         {"TempoConseguitoForm", time}});
        }
    }
    // The heat window is closed only when isLoaded reports it open, since several cases never open
    // it or close it themselves. numeroCorsie is restored before the base teardown runs.
    void TearDown() override
    {
        if (frmRisultatiPerBatteria::isLoaded())
            frmMain::instance().closeChild(&heat());
        numeroCorsie = m_lanes;
        ResultsTest::TearDown();
    }

    // An unknown name gives 0, the default QMap::value returns for a missing key.
    qint64 id(const char* name) const { return m_ids.value(QString::fromLatin1(name)); }
    // The row ID is appended after the caller's values, so `columns` must hold its placeholders
    // first and no WHERE of its own. An empty value list suits a literal assignment such as
    // "Corsia = 3". The assertion needs at least one updated row, and because this helper returns
    // void it stops only this call.
    void set(const char* name, const QString& columns, const QVariantList& values)
    {
        QVariantList params = values;
        params.append(id(name));
        ASSERT_GE(
            db().execute(QStringLiteral("UPDATE Iscrizioni SET ") + columns + QStringLiteral(" WHERE ID = ?"), params),
            1);
    }
    // Several columns come back as one text joined by '|', as the expectations show, e.g.
    // "0000006|000002|Cadetti" for "CodAtl, CodSoc, Categoria". "*" reads the whole row, which
    // cases use as a before-and-after snapshot.
    QString stored(const char* name, const QString& columns)
    {
        return read(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Iscrizioni WHERE ID = ?"), {id(name)})
            .value(0);
    }

    static frmRisultatiPerBatteria& heat() { return frmRisultatiPerBatteria::instance(); }
    // Shows the heat window and picks row 0 of its programme grid, the only programme row, which
    // loads the heat grid the cases then edit. The first test checks that this gives three rows.
    static void openHeat()
    {
        frmRisultatiPerBatteria::mostra();
        heat().grdProgramma->setCurrentIndex(heat().grdProgramma->model()->index(0, 3));
    }

    // The index of a grid's cell: the row whose `keyField` holds `key`, the column of `field`.
    static QModelIndex cellOf(QTableView* g, const QString& keyField, const QVariant& key, const QString& field)
    {
        // The model must be a RecordsetModel, because the cast is not checked. Every row is
        // scanned and the last match wins. With no match, row stays -1 and the returned index is
        // invalid, as it is when no column maps to `field`; typeInto's first assertion then
        // reports it.
        const auto* m = qobject_cast<const RecordsetModel*>(g->model());
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->recordset()->valueAt(r, keyField) == key)
                row = r;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->fieldOfColumn(c) == field)
                return m->index(row, c);
        return {};
    }
    QModelIndex heatCell(const char* name, const QString& field)
    {
        return cellOf(heat().grdBatteria, QStringLiteral("ID"), id(name), field);
    }
    // Types into a grid cell's editor over its text; Tab commits.
    static void typeInto(QTableView* g, const QModelIndex& at, const QString& text)
    {
        ASSERT_TRUE(at.isValid());
        g->setFocus();
        g->setCurrentIndex(at);
        g->edit(at);
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr);
        e->selectAll();
        e->del();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // The message boxes shown since `from`.
    QString saidSince(int from) const
    {
        // `from` is the message count taken before the action. Only later texts are joined, with
        // newlines, so an empty result means nothing was said. For example, 2 messages before and
        // 3 after gives just the third.
        const QStringList all = dlg.messageTexts();
        return all.mid(from).join(u'\n');
    }

    // The result list of the event, one text per printed line.
    QStringList resultList()
    {
        // The event's result list is printed into an in-memory Document with default options, and
        // the print must report success. Blank lines are dropped and the rest are simplified to
        // single spaces, so a placed swimmer's line begins with its place, e.g. "1." for the
        // winner.
        Document doc;
        ResultEvent e;
        e.key = EventKey{kEvent, QStringLiteral("M"), QString(), QString(), QString()};
        e.tipoGara = QStringLiteral("E1");
        EXPECT_TRUE(ResultLists::stampaOrdineArrivo(doc, db(), e, ResultPrintOptions()));
        QStringList out;
        for (const QString& l : doc.typedLines())
            if (!l.trimmed().isEmpty())
                out.append(l.simplified());
        return out;
    }
    static QString lineOf(const QStringList& lines, const QString& name)
    {
        for (const QString& l : lines)
            if (l.contains(name))
                return l;
        return QStringLiteral("<none>");
    }

    // The results file as the program's own import reads it back: "COGNOME|CodSoc|SessoGara|state|time"
    // per result row.
    QStringList resultsFile()
    {
        // The mnuCSV menu action is expected to write the file at the path built below. A missing
        // file returns "no file" instead of failing here, so it shows up as a wrong row in the
        // caller's expectation.
        frmMain::instance().trigger(QStringLiteral("mnuCSV"));
        const QString path = dirManifestazioni.toText() + QStringLiteral("Risultati_") + codiceManifestazione.toText() +
                             QStringLiteral(".csv");
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("no file")};
        // The raw lines are read before the import, split on CRLF with empty parts skipped, and
        // converted one by one below. The whole-file read separately checks that the import
        // completes.
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        f.close();
        NoProgress progress;
        const ResultsFileReader::Outcome back = ResultsFileReader::read(db(), path, progress);
        EXPECT_TRUE(back.completed) << back.message.toStdString();
        QStringList out;
        for (int i = 1; i < lines.size(); ++i) {
            const ResultsFileReader::Line l = ResultsFileReader::convert(db(), lines[i], i);
            EXPECT_TRUE(l.hasRow && l.message.isEmpty()) << lines[i].toStdString() << l.message.toStdString();
            if (l.row.tipoRisultato != QLatin1String("R"))
                continue;
            out.append(QStringList{l.row.cognome, l.row.codSoc, l.row.sessoGara, lines[i].split(u';').value(17),
                                   l.row.tempoConseguito.value_or(QStringLiteral("?"))}
                           .join(u'|'));
        }
        // The rows are sorted so they compare regardless of the order the file writes them.
        std::sort(out.begin(), out.end());
        return out;
    }
    static QString fileRowOf(const QStringList& rows, const QString& name)
    {
        // The '|' after the name anchors the match to the whole surname field, so one surname
        // never matches a longer one that starts with it.
        for (const QString& r : rows)
            if (r.startsWith(name + u'|'))
                return r;
        return QStringLiteral("<none>");
    }

    // A start with these touches (time, lane) at the finish of a 100 in a 50-m pool.
    static void recordStart(const QVector<std::pair<const char*, int>>& touches)
    {
        // Each touch becomes a TimingRecords::Touch of time, lane and 2. The start is recorded
        // under "10:00.00" and must succeed.
        QVector<TimingRecords::Touch> t;
        for (const auto& [time, lane] : touches)
            t.append({QString::fromLatin1(time), lane, 2});
        ASSERT_TRUE(TimingRecords::recordStart(db(), QStringLiteral("10:00.00"), t));
    }
    void loadFinalTimes()
    {
        // Heat "1" is chosen by its text, and row 0 of grdCrono, the start recordStart wrote, is
        // selected before the load button is clicked. Each case records a single start before its
        // load.
        openHeat();
        heat().cboBatteria->setCurrentIndex(heat().cboBatteria->findText(QStringLiteral("1")));
        heat().grdCrono->setCurrentIndex(heat().grdCrono->model()->index(0, 0));
        heat().cmdCaricaTempiF->click();
    }

    // Entry IDs by surname: filled in SetUp for the three swimmers and, in the walk fixture, for
    // NERI.
    QMap<QString, qint64> m_ids;
    // numeroCorsie as it was before SetUp, written back by TearDown.
    qint16 m_lanes = 0;
};

} // namespace

// ------------------------------------------------------------------------------ the athlete's own

TEST_F(RowResults, AnAthleteTypedIntoAHeatRowBringsHisClubAndOneOfTheOtherSexIsRefused)
{
    openHeat();
    ASSERT_EQ(heat().grdBatteria->model()->rowCount(), 3);
    int said = dlg.messageTexts().size();
    // Typing MORO's code over BIANCHI's takes MORO's club and category from Atleti without a
    // message. The row keeps BIANCHI's time, which is why MORO's file row below carries 00.29.00.
    typeInto(heat().grdBatteria, heatCell("BIANCHI", QStringLiteral("CodAtl")), QStringLiteral("0000006"));
    EXPECT_EQ(stored("BIANCHI", QStringLiteral("CodAtl, CodSoc, Categoria")), QStringLiteral("0000006|000002|Cadetti"));
    EXPECT_EQ(saidSince(said), QString());

    // The beep and message counts are taken before the refused entry, so one new beep and a
    // message naming CONTI Anna are exactly what the refusal adds.
    const int beeps = dlg.beeps();
    said = dlg.messageTexts().size();
    typeInto(heat().grdBatteria, heatCell("VERDI", QStringLiteral("CodAtl")), QStringLiteral("0000009"));
    EXPECT_EQ(dlg.beeps(), beeps + 1);
    EXPECT_TRUE(saidSince(said).contains(QStringLiteral("CONTI Anna"))) << saidSince(said).toStdString();
    // A refused athlete leaves the row's code, club and event sex as they were: VERDI's 0000003,
    // 000001 and M.
    EXPECT_EQ(stored("VERDI", QStringLiteral("CodAtl, CodSoc, SessoGara")), QStringLiteral("0000003|000001|M"));
    // The heat is saved before the list and the file are read from the stored rows.
    heat().cmdSalva->click();

    // The list and the file give MORO his own club; CONTI Anna is nowhere in the men's event.
    const QStringList list = resultList();
    EXPECT_TRUE(lineOf(list, QStringLiteral("MORO")).contains(QStringLiteral("ALTRO CLUB")))
        << list.join(u'\n').toStdString();
    EXPECT_EQ(lineOf(list, QStringLiteral("CONTI")), QStringLiteral("<none>"));
    const QStringList file = resultsFile();
    EXPECT_EQ(fileRowOf(file, QStringLiteral("MORO")), QStringLiteral("MORO|000002|M|_|00.29.00"));
    EXPECT_EQ(fileRowOf(file, QStringLiteral("CONTI")), QStringLiteral("<none>"));
}

TEST_F(RowResults, TheResultsWindowRefusesAnAthleteOfTheOtherSexOnAStoredRow)
{
    // The whole row is read before the window opens; it is the snapshot the refused attempt must
    // leave unchanged.
    const QString before = stored("VERDI", QStringLiteral("*"));
    open();
    chooseEvent(kEvent, QStringLiteral("M"));
    const QModelIndex at = cellOf(w().grdRisultati, QStringLiteral("ID"), id("VERDI"), QStringLiteral("CodAtl"));
    selectRow(at.row());
    w().cmdModifica->click();
    ASSERT_EQ(w().statoEdit(), QStringLiteral("EDIT"));
    const int said = dlg.messageTexts().size();
    w().txtCodAtl->setFocus();
    w().txtCodAtl->selectAll();
    type(QStringLiteral("0000009"));
    // Moving focus out of txtCodAtl is the step after which the message and the empty lblCognome
    // are checked; typing alone is not followed by a check.
    w().txtTempo->setFocus();
    EXPECT_TRUE(saidSince(said).contains(QStringLiteral("CONTI Anna"))) << saidSince(said).toStdString();
    EXPECT_EQ(w().lblCognome->text(), QString());
    // After the refusal, PageDown must leave every stored column of VERDI's row as before.
    press(Qt::Key_PageDown);
    EXPECT_EQ(stored("VERDI", QStringLiteral("*")), before);

    // An athlete of the event's sex is taken with his club and category, by the same lookup.
    w().txtCodAtl->setFocus();
    w().txtCodAtl->selectAll();
    type(QStringLiteral("0000006"));
    w().txtTempo->setFocus();
    // MORO's club shows in lblCodSoc before anything is stored. PageDown then writes code, club
    // and category, and the event's sex M stays.
    EXPECT_EQ(w().lblCodSoc->text(), QStringLiteral("000002"));
    press(Qt::Key_PageDown);
    EXPECT_EQ(stored("VERDI", QStringLiteral("CodAtl, CodSoc, Categoria, SessoGara")),
              QStringLiteral("0000006|000002|Cadetti|M"));
}

TEST_F(RowResults, TheResultsSaveRefusesAnAthleteOfTheOtherSexOnTheStoredEvent)
{
    ResultQueries::ResultInput in;
    in.key = EventKey{kEvent, QStringLiteral("M"), QString(), QString(), QString()};
    in.codAtl = QStringLiteral("0000009");
    in.cognome = QStringLiteral("CONTI");
    in.nome = QStringLiteral("Anna");
    in.sesso = QStringLiteral("F");
    in.codSoc = QStringLiteral("000002");
    const QString before = stored("VERDI", QStringLiteral("*"));
    // The save is called directly, with the SL100 M key and CONTI's sex F, on VERDI's row. It must
    // fail, name the athlete in its error and write nothing.
    const auto o = ResultQueries::saveIndividualResult(db(), in, id("VERDI"));
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.error.contains(QStringLiteral("CONTI Anna"))) << o.error.toStdString();
    EXPECT_EQ(stored("VERDI", QStringLiteral("*")), before);
    // An "X" event takes either sex.
    EXPECT_EQ(ResultQueries::sexRefusal(QStringLiteral("CONTI Anna"), QStringLiteral("F"), QStringLiteral("X")),
              QString());
    EXPECT_EQ(ResultQueries::sexRefusal(QStringLiteral("CONTI Anna"), QStringLiteral("f"), QStringLiteral("F")),
              QString());
}

// ------------------------------------------------------------------------------ a status stays one

TEST_F(RowResults, AFinalTimesLoadLeavesStatusRowsAsTheyAreAndNamesThem)
{
    set("ROSSI", QStringLiteral("Note = ?, TempoConseguito = ?, temposqual = ?"),
        {QStringLiteral("Squal. V"), QStringLiteral("99.99.99"), QStringLiteral("00.28.00")});
    set("VERDI", QStringLiteral("Note = ?, TempoConseguito = ?"),
        {QStringLiteral("Non part."), QStringLiteral("99.99.99")});
    // ROSSI now holds Squal. V with the disqualification time 00.28.00, and VERDI holds Non part.,
    // both with 99.99.99. The touches fall in all three lanes, so only BIANCHI's 00.29.10 may be
    // written.
    recordStart({{"00.27.90", 3}, {"00.29.10", 4}, {"00.31.20", 5}});
    const int said = dlg.messageTexts().size();
    loadFinalTimes();

    EXPECT_EQ(stored("ROSSI", QStringLiteral("TempoConseguito, Note")), QStringLiteral("99.99.99|Squal. V"));
    EXPECT_EQ(stored("VERDI", QStringLiteral("TempoConseguito, Note")), QStringLiteral("99.99.99|Non part."));
    EXPECT_EQ(stored("BIANCHI", QStringLiteral("TempoConseguito")), QStringLiteral("00.29.10"));
    // The messages must name both status rows and their notes, e.g. "ROSSI Ugo" with "Squal. V".
    const QString word = saidSince(said);
    EXPECT_TRUE(word.contains(QStringLiteral("ROSSI Ugo")) && word.contains(QStringLiteral("Squal. V")) &&
                word.contains(QStringLiteral("VERDI Ugo")) && word.contains(QStringLiteral("Non part.")))
        << word.toStdString();

    const QStringList list = resultList();
    EXPECT_TRUE(lineOf(list, QStringLiteral("BIANCHI")).startsWith(QStringLiteral("1.")))
        << list.join(u'\n').toStdString();
    // ROSSI's touch of 00.27.90 would beat BIANCHI, but the list neither shows that time on
    // ROSSI's line nor places VERDI second.
    EXPECT_FALSE(lineOf(list, QStringLiteral("ROSSI")).contains(QStringLiteral("27.90")));
    EXPECT_FALSE(lineOf(list, QStringLiteral("VERDI")).startsWith(QStringLiteral("2.")));
    const QStringList file = resultsFile();
    EXPECT_EQ(fileRowOf(file, QStringLiteral("BIANCHI")), QStringLiteral("BIANCHI|000001|M|_|00.29.10"));
    // A disqualified row reaches the file with state S and its temposqual time 00.28.00, not
    // 99.99.99. The non-starter VERDI is not written at all.
    EXPECT_EQ(fileRowOf(file, QStringLiteral("ROSSI")), QStringLiteral("ROSSI|000001|M|S|00.28.00"));
    EXPECT_EQ(fileRowOf(file, QStringLiteral("VERDI")), QStringLiteral("<none>"));
}

TEST_F(RowResults, ADisqualificationWithNoResultInAnyFormIsInTheResultsFile)
{
    // "Carica tempi finali" with no touch in his lane, then each form of no result.
    set("ROSSI", QStringLiteral("Note = ?, TempoConseguito = ?, temposqual = ?"),
        {QStringLiteral("Squal. V"), QStringLiteral("99.99.99"), QStringLiteral("00.28.00")});
    // Only lane 4 is touched, so ROSSI's lane 3 gets nothing and keeps 99.99.99.
    recordStart({{"00.29.10", 4}});
    loadFinalTimes();
    EXPECT_EQ(stored("ROSSI", QStringLiteral("TempoConseguito")), QStringLiteral("99.99.99"));
    // Three forms of no result are tried: empty text, SQL NULL and 99.99.99. For each one the file
    // row stays the disqualification with temposqual. The trace labels the NULL case "null" and
    // the empty one with an empty text.
    for (const QVariant& none : {QVariant(QStringLiteral("")), QVariant(), QVariant(QStringLiteral("99.99.99"))}) {
        SCOPED_TRACE(none.isNull() ? "null" : none.toString().toStdString());
        set("ROSSI", QStringLiteral("TempoConseguito = ?"), {none});
        EXPECT_EQ(fileRowOf(resultsFile(), QStringLiteral("ROSSI")), QStringLiteral("ROSSI|000001|M|S|00.28.00"));
    }
}

TEST_F(RowResults, ATimeOnAStatusRowIsRefusedInEveryGridWithAWordNamingTheStatus)
{
    set("ROSSI", QStringLiteral("Note = ?, TempoConseguito = ?"),
        {QStringLiteral("Squal. V"), QStringLiteral("99.99.99")});
    set("VERDI", QStringLiteral("Note = ?, TempoConseguito = ?"),
        {QStringLiteral("non part."), QStringLiteral("99.99.99")});
    // A relay entry of SL4X50 disqualified with Squal. C gives the relay grid a status row to
    // refuse a time on. Its FlagStaffetta is "S", where the individual entries use "A".
    addEntry(QStringLiteral("SL4X50"), QStringLiteral("M"), QString(), QString(),
             {{"FlagStaffetta", "S"},
              {"CodSoc", "000001"},
              {"ProgrStaf", "1"},
              {"Note", "Squal. C"},
              {"TempoConseguito", "99.99.99"}});
    // Every row of Iscrizioni, read in ID order, forms the snapshot that all the refused times
    // below must leave unchanged.
    const QString before = read(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID")).join(u'\n');

    openHeat();
    for (const char* name : {"ROSSI", "VERDI"}) {
        const int beeps = dlg.beeps();
        const int said = dlg.messageTexts().size();
        // On a row without a status, "2750" would be stored as 00.27.50. On these two rows each
        // try must beep once and name a status.
        typeInto(heat().grdBatteria, heatCell(name, QStringLiteral("TempoConseguito")), QStringLiteral("2750"));
        EXPECT_EQ(dlg.beeps(), beeps + 1) << name;
        EXPECT_TRUE(saidSince(said).contains(QStringLiteral("Squal. V")) ||
                    saidSince(said).contains(QStringLiteral("non part.")))
            << saidSince(said).toStdString();
    }
    heat().cmdSalva->click();
    frmMain::instance().closeChild(&heat());

    open();
    chooseEvent(kEvent, QStringLiteral("M"));
    int said = dlg.messageTexts().size();
    typeInto(w().grdRisultati,
             cellOf(w().grdRisultati, QStringLiteral("ID"), id("ROSSI"), QStringLiteral("TempoConseguito")),
             QStringLiteral("2750"));
    EXPECT_TRUE(saidSince(said).contains(QStringLiteral("Squal. V"))) << saidSince(said).toStdString();
    // The relay grid is on the window's second tab, and its list is chosen by event and sex
    // through these two boxes.
    w().tabIscrizioni->setCurrentIndex(1);
    for (const auto& [box, value] :
         {std::pair{w().cboGaraStaf, QStringLiteral("SL4X50")}, std::pair{w().cboSessoStaf, QStringLiteral("M")}})
        box->setCurrentIndex(box->findText(value));
    said = dlg.messageTexts().size();
    typeInto(w().grdRisultatiStaf,
             cellOf(w().grdRisultatiStaf, QStringLiteral("CodSoc"), QStringLiteral("000001"),
                    QStringLiteral("TempoConseguito")),
             QStringLiteral("15000"));
    EXPECT_TRUE(saidSince(said).contains(QStringLiteral("Squal. C"))) << saidSince(said).toStdString();
    // No grid stored anything: not the heat grid after its save, and neither results window grid.
    EXPECT_EQ(read(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID")).join(u'\n'), before);

    // Emptying a status row's result is no time: it is taken.
    typeInto(w().grdRisultatiStaf,
             cellOf(w().grdRisultatiStaf, QStringLiteral("CodSoc"), QStringLiteral("000001"),
                    QStringLiteral("TempoConseguito")),
             QString());
    // Emptying the cell is accepted and leaves the relay row as it was, with note Squal. C and
    // 99.99.99, so exactly one such row exists.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE Note = 'Squal. C' AND "
                                   "TempoConseguito = '99.99.99'")),
              1);
}

TEST_F(RowResults, ARowHoldingAStatusAndATimeIsReadAsItsStatusAndKeepsItsTime)
{
    set("ROSSI", QStringLiteral("Note = ?, TempoConseguito = ?, temposqual = ?"),
        {QStringLiteral("Squal. V"), QStringLiteral("00.27.90"), QStringLiteral("00.28.00")});
    // ROSSI keeps 00.27.90 beside Squal. V. The list reads the row as its status, so BIANCHI, with
    // 00.29.00, is placed first.
    const QStringList list = resultList();
    EXPECT_TRUE(lineOf(list, QStringLiteral("BIANCHI")).startsWith(QStringLiteral("1.")))
        << list.join(u'\n').toStdString();
    EXPECT_FALSE(lineOf(list, QStringLiteral("ROSSI")).contains(QStringLiteral("27.90")));
    // The print writes no "99.99.99" over the kept time, nor a placing or points.
    EXPECT_EQ(stored("ROSSI", QStringLiteral("TempoConseguito, Note, IFNULL(Piazzamento, 0)")),
              QStringLiteral("00.27.90|Squal. V|0"));
    // The file writes ROSSI as disqualified with temposqual 00.28.00, not with the kept 00.27.90.
    EXPECT_EQ(fileRowOf(resultsFile(), QStringLiteral("ROSSI")), QStringLiteral("ROSSI|000001|M|S|00.28.00"));

    // Cleared in the results window, the status gives the time back.
    set("ROSSI", QStringLiteral("Note = ?"), {QString()});
    // With the note empty, ROSSI's 00.27.90 beats BIANCHI's 00.29.00, so ROSSI is first and is
    // written timed, with state "_".
    EXPECT_TRUE(lineOf(resultList(), QStringLiteral("ROSSI")).startsWith(QStringLiteral("1.")));
    EXPECT_EQ(fileRowOf(resultsFile(), QStringLiteral("ROSSI")), QStringLiteral("ROSSI|000001|M|_|00.27.90"));
}

// ------------------------------------------------------------------------------ one swimmer a lane

TEST_F(RowResults, ALaneAnotherRowHoldsIsTakenWithAWordAndALoadWritesItToNeither)
{
    openHeat();
    int said = dlg.messageTexts().size();
    // Lane 4 is BIANCHI's. The grid still takes it for ROSSI, with a message naming both rows, and
    // writes CorsiaForm " 4" alongside.
    typeInto(heat().grdBatteria, heatCell("ROSSI", QStringLiteral("Corsia")), QStringLiteral("4"));
    QString word = saidSince(said);
    EXPECT_TRUE(word.contains(QStringLiteral("ROSSI Ugo")) && word.contains(QStringLiteral("BIANCHI Ugo")))
        << word.toStdString();
    EXPECT_EQ(stored("ROSSI", QStringLiteral("Corsia, CorsiaForm")), QStringLiteral("4| 4"));
    heat().cmdSalva->click();
    frmMain::instance().closeChild(&heat());

    // The touches are in lane 4, now held by both ROSSI and BIANCHI, and in lane 5, VERDI's. The
    // load names the lane and both swimmers and writes the time to neither of them.
    recordStart({{"00.28.50", 4}, {"00.31.00", 5}});
    said = dlg.messageTexts().size();
    loadFinalTimes();
    word = saidSince(said);
    EXPECT_TRUE(word.contains(QStringLiteral("Corsia 4")) && word.contains(QStringLiteral("ROSSI Ugo")) &&
                word.contains(QStringLiteral("BIANCHI Ugo")))
        << word.toStdString();
    // ROSSI and BIANCHI keep their SetUp times, and VERDI takes his lane's touch of 00.31.00.
    EXPECT_EQ(stored("ROSSI", QStringLiteral("TempoConseguito")), QStringLiteral("00.30.00"));
    EXPECT_EQ(stored("BIANCHI", QStringLiteral("TempoConseguito")), QStringLiteral("00.29.00"));
    EXPECT_EQ(stored("VERDI", QStringLiteral("TempoConseguito")), QStringLiteral("00.31.00"));
    EXPECT_EQ(fileRowOf(resultsFile(), QStringLiteral("BIANCHI")), QStringLiteral("BIANCHI|000001|M|_|00.29.00"));

    // The results window says it too, naming both rows.
    open();
    chooseEvent(kEvent, QStringLiteral("M"));
    // In the results window VERDI is moved to lane 4 as well. The save takes it and names VERDI
    // and BIANCHI.
    selectRow(cellOf(w().grdRisultati, QStringLiteral("ID"), id("VERDI"), QStringLiteral("CodAtl")).row());
    w().cmdModifica->click();
    w().cboCorsia->setCurrentIndex(w().cboCorsia->findText(QStringLiteral("4")));
    said = dlg.messageTexts().size();
    w().cmdSalva->click();
    word = saidSince(said);
    EXPECT_TRUE(word.contains(QStringLiteral("VERDI Ugo")) && word.contains(QStringLiteral("BIANCHI Ugo")))
        << word.toStdString();
    EXPECT_EQ(stored("VERDI", QStringLiteral("Corsia, CorsiaForm")), QStringLiteral("4| 4"));
}

// ------------------------------------------------------------------------------ the printed copies

TEST_F(RowResults, EveryWriteOfAHeatOrLaneWritesItsPrintedCopy)
{
    // Worked values: 3 gives " 3"; 12 with the flag set gives " 12"; 0 gives two spaces without
    // the flag and four with it.
    EXPECT_EQ(EntryQueries::printedHeatOrLane(3, false), QStringLiteral(" 3"));
    EXPECT_EQ(EntryQueries::printedHeatOrLane(12, true), QStringLiteral(" 12"));
    EXPECT_EQ(EntryQueries::printedHeatOrLane(0, false), QStringLiteral("  "));
    EXPECT_EQ(EntryQueries::printedHeatOrLane(0, true), QStringLiteral("    "));

    openHeat();
    // VERDI moved to heat 2 keeps lane 5, and ROSSI's lane 0 is stored with the two-space copy
    // that printedHeatOrLane(0, false) gives.
    typeInto(heat().grdBatteria, heatCell("VERDI", QStringLiteral("Batteria")), QStringLiteral("2"));
    typeInto(heat().grdBatteria, heatCell("ROSSI", QStringLiteral("Corsia")), QStringLiteral("0"));
    heat().cmdSalva->click();
    EXPECT_EQ(stored("VERDI", QStringLiteral("Batteria, BatteriaForm, Corsia, CorsiaForm")),
              QStringLiteral("2| 2|5| 5"));
    EXPECT_EQ(stored("ROSSI", QStringLiteral("Corsia, CorsiaForm")), QStringLiteral("0|  "));
    frmMain::instance().closeChild(&heat());
    // The race card of a stamped entry prints the copies: VERDI is sent to heat 2, lane 5.
    ASSERT_GE(db().execute(QStringLiteral("UPDATE Iscrizioni SET ProgressivoStampa = 1 WHERE ID = ?"), {id("VERDI")}),
              1);
    const GroupedResult cards = EntryPrints::cartellini(db(), QString());
    ASSERT_TRUE(cards.ok) << cards.error.toStdString();
    ASSERT_EQ(cards.detail.size(), 1);
    const int batteria = int(cards.fields.indexOf(QStringLiteral("BatteriaForm")));
    const int corsia = int(cards.fields.indexOf(QStringLiteral("CorsiaForm")));
    ASSERT_GE(batteria, 0);
    ASSERT_GE(corsia, 0);
    EXPECT_EQ(cards.detail[0][batteria].toString() + u'|' + cards.detail[0][corsia].toString(), QStringLiteral(" 2| 5"));

    // The results window's two saves.
    open();
    chooseEvent(kEvent, QStringLiteral("M"));
    selectRow(cellOf(w().grdRisultati, QStringLiteral("ID"), id("BIANCHI"), QStringLiteral("CodAtl")).row());
    w().cmdModifica->click();
    // The results window's individual save of BIANCHI to heat 3, lane 6 writes the copies " 3" and
    // " 6".
    w().cboBatteria->setCurrentIndex(w().cboBatteria->findText(QStringLiteral("3")));
    w().cboCorsia->setCurrentIndex(w().cboCorsia->findText(QStringLiteral("6")));
    w().cmdSalva->click();
    EXPECT_EQ(stored("BIANCHI", QStringLiteral("BatteriaForm, CorsiaForm")), QStringLiteral(" 3| 6"));

    // A relay team in heat 1, lane 2 is saved through saveRelayResult into heat 2 and lane 0. The
    // copies become " 2" and four spaces.
    const qint64 team = addEntry(QStringLiteral("SL4X50"), QStringLiteral("M"), QString(), QString(),
                                 {{"FlagStaffetta", "S"},
                                  {"CodSoc", "000001"},
                                  {"ProgrStaf", "1"},
                                  {"Batteria", 1},
                                  {"Corsia", 2},
                                  {"BatteriaForm", " 1"},
                                  {"CorsiaForm", " 2"}});
    ResultQueries::RelayInput in;
    in.key = EventKey{QStringLiteral("SL4X50"), QStringLiteral("M"), QString(), QString(), QString()};
    in.codSoc = QStringLiteral("000001");
    in.progrStaf = QStringLiteral("1");
    in.batteria = 2;
    in.corsia = 0;
    ASSERT_TRUE(ResultQueries::saveRelayResult(db(), in, team).ok);
    EXPECT_EQ(read(QStringLiteral("SELECT BatteriaForm, CorsiaForm FROM Iscrizioni WHERE ID = ?"), {team}),
              QStringList{" 2|    "});
}

// ------------------------------------------------------------------------------ the walk

namespace {

// What another cell or row of the heat can contradict in each editable cell or box of a row, by its
// field; the cells no other cell contradicts are listed as such. A cell the walk finds in neither
// list fails it: a new route into a row is judged here before it ships.
enum class Clash { TimeOnStatus, SharedLane, SharedHeat, Athlete, None };

// Each heat grid field the walk may meet, paired with the clash it is tested for. A field found
// editable but absent here fails the walk test.
const QMap<QString, Clash> kGridFields{{"TempoConseguito", Clash::TimeOnStatus},
                                       {"Corsia", Clash::SharedLane},
                                       {"Batteria", Clash::SharedHeat},
                                       {"CodAtl", Clash::Athlete},
                                       {"TempoIscrizione", Clash::None},
                                       {"Concentramento", Clash::None},
                                       {"CodAtl1", Clash::None},
                                       {"CodAtl2", Clash::None},
                                       {"CodAtl3", Clash::None},
                                       {"ProgrStaf", Clash::None},
                                       {"Punteggio", Clash::None}};

// The same pairing for the results window's boxes, keyed by object name. The relay boxes are
// listed so the collection check knows them, even though the individual loop skips them.
const QMap<QString, Clash> kWindowBoxes{{"txtTempo", Clash::TimeOnStatus},
                                        {"cboCorsia", Clash::SharedLane},
                                        {"cboBatteria", Clash::SharedHeat},
                                        {"txtCodAtl", Clash::Athlete},
                                        {"txtTempoIscrizione", Clash::None},
                                        {"txtTempoSqual", Clash::None},
                                        {"cboNote", Clash::None},
                                        {"cboCodAtl", Clash::None},
                                        {"txtTempoStaf", Clash::TimeOnStatus},
                                        {"cboCorsiaStaf", Clash::SharedLane},
                                        {"cboBatteriaStaf", Clash::SharedHeat},
                                        {"txtTempoIscrizioneStaf", Clash::None},
                                        {"txtTempoSqualStaf", Clash::None},
                                        {"cboNoteStaf", Clash::None},
                                        {"cboCodAtlStaf", Clash::None},
                                        {"cboCodAtlStaf1", Clash::None},
                                        {"cboCodAtlStaf2", Clash::None},
                                        {"cboCodAtlStaf3", Clash::None},
                                        {"txtCognomeNomeStaf", Clash::None},
                                        {"txtCognomeNomeStaf1", Clash::None},
                                        {"txtCognomeNomeStaf2", Clash::None},
                                        {"txtCognomeNomeStaf3", Clash::None},
                                        {"cboProgrStaf", Clash::None},
                                        {"cboCodSocStaf", Clash::None},
                                        {"cboSocietaStaf", Clash::None},
                                        {"txtCercaSoc", Clash::None}};

// The relay tab's event-key boxes, which choose its list. They are left out of the boxes collected
// from that tab.
const QStringList kRelayFilter{"cboGaraStaf", "cboSessoStaf", "cboCategoriaGaraStaf", "cboAnnoGaraStaf",
                               "cboLivelloGaraStaf"};

class RowResultWalk : public RowResults
{
protected:
    void SetUp() override
    {
        RowResults::SetUp();
        // NERI holds lane 3 of heat 2: a row moved there by its heat meets him.
        addAthlete(QStringLiteral("0000004"), QStringLiteral("NERI"), QStringLiteral("Ugo"), QStringLiteral("M"), 2000,
                   QStringLiteral("000001"), QStringLiteral("Juniores"));
        // NERI is in heat 2, lane 3, with 00.33.00 and no note. outputsAgree therefore checks him
        // as a timed row in every step.
        m_ids[QStringLiteral("NERI")] = addEntry(kEvent, QStringLiteral("M"), QString(), QString(),
                                                 {{"CodAtl", "0000004"},
                                                  {"CodSoc", "000001"},
                                                  {"FlagStaffetta", "A"},
                                                  {"Batteria", 2},
                                                  {"Corsia", 3},
                                                  {"TempoConseguito", "00.33.00"}});
    }

    // ROSSI disqualified, BIANCHI with a result, VERDI with none; all back in heat 1 lanes 3-5.
    void baseline()
    {
        // All three rows go back to club 000001, heat 1, their SetUp lane and a temposqual of
        // 00.28.00. Each walk step thus starts from the same status, result and no-result rows,
        // whatever the previous step changed, including a code swapped for MORO's.
        const std::tuple<const char*, const char*, int, const char*, const char*> rows[] = {
            {"ROSSI", "0000001", 3, "99.99.99", "Squal. V"},
            {"BIANCHI", "0000002", 4, "00.29.00", ""},
            {"VERDI", "0000003", 5, "99.99.99", ""}};
        for (const auto& [name, code, lane, time, note] : rows)
            set(name,
                QStringLiteral(
                    "CodAtl = ?, CodSoc = '000001', Batteria = 1, Corsia = ?, TempoConseguito = ?, Note = ?, "
                    "temposqual = '00.28.00'"),
                {QString::fromLatin1(code), lane, QString::fromLatin1(time), QString::fromLatin1(note)});
    }

    // Every stored row of the event and what the result list and the results file make of it agree:
    // a timed row is placed and written with its club and time, a disqualified one written as such,
    // any other neither placed nor written.
    void outputsAgree()
    {
        // The list and the file are built once per call. The query joins Atleti on CodAtl, so a
        // row whose code was changed, e.g. to MORO, is checked under the new surname and club.
        const QStringList list = resultList();
        const QStringList file = resultsFile();
        Recordset rs(QString(), &db());
        ASSERT_TRUE(rs.open(QStringLiteral("SELECT a.Cognome, i.CodSoc, i.TempoConseguito, i.Note FROM Iscrizioni i "
                                           "JOIN Atleti a ON a.CodAtl = i.CodAtl WHERE i.Gara = 'SL100'")));
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QString name = rs.valueAt(r, 0).toString();
            const QString club = rs.valueAt(r, 1).toString();
            const QVariant time = rs.valueAt(r, 2);
            const QString note = rs.valueAt(r, 3).toString();
            SCOPED_TRACE((name + u' ' + time.toString() + u' ' + note).toStdString());
            // A row counts as timed when its note starts with neither "Squal" nor "Non" and its
            // time is neither empty nor 99.99.99; NULL reads as empty. For example, BIANCHI with
            // 00.29.00 and no note is timed, and ROSSI with Squal. V is not.
            const bool timed = !note.startsWith(QLatin1String("Squal")) && !note.startsWith(QLatin1String("Non")) &&
                               !time.toString().isEmpty() && time.toString() != QLatin1String("99.99.99");
            const QString line = lineOf(list, name);
            EXPECT_EQ(!line.isEmpty() && line.at(0).isDigit(), timed) << line.toStdString();
            const QString row = fileRowOf(file, name);
            // A timed row must appear with state "_" and its own time, and a disqualified one with
            // "S" and the baseline's 00.28.00. Any other row must be absent.
            if (timed)
                EXPECT_EQ(row, name + u'|' + club + QStringLiteral("|M|_|") + time.toString());
            else if (note.startsWith(QLatin1String("Squal")))
                EXPECT_EQ(row, name + u'|' + club + QStringLiteral("|M|S|00.28.00"));
            else
                EXPECT_EQ(row, QStringLiteral("<none>"));
        }
    }

    // Whether a word was said since `from` naming every text given.
    bool saidNaming(int from, const QStringList& texts) const
    {
        // True only when something was said and every given text appears in it, so even an empty
        // `texts` needs a message.
        const QString said = saidSince(from);
        return !said.isEmpty() &&
               std::all_of(texts.cbegin(), texts.cend(), [&](const QString& t) { return said.contains(t); });
    }
};

} // namespace

TEST_F(RowResultWalk, EveryEditableHeatGridCellOnRowsWithAStatusAResultAndNoneIsStoredSoundOrRefusedWithAWord)
{
    openHeat();
    const auto* model = qobject_cast<const RecordsetModel*>(heat().grdBatteria->model());
    QStringList fields;
    // Collects the editable fields of row 0, each once, leaving out the Passaggio columns.
    for (int c = 0; c < model->columnCount(); ++c)
        if ((model->flags(model->index(0, c)) & Qt::ItemIsEditable) && !fields.contains(model->fieldOfColumn(c)) &&
            !model->fieldOfColumn(c).startsWith(QLatin1String("Passaggio")))
            fields.append(model->fieldOfColumn(c));
    // Time and lane must be among the collected fields, otherwise the walk would test neither
    // clash.
    ASSERT_TRUE(fields.contains(QStringLiteral("TempoConseguito")) && fields.contains(QStringLiteral("Corsia")));
    // The window is closed here because each step reopens it after its baseline.
    frmMain::instance().closeChild(&heat());

    for (const char* name : {"ROSSI", "BIANCHI", "VERDI"}) {
        for (const QString& field : fields) {
            SCOPED_TRACE((QString::fromLatin1(name) + u' ' + field).toStdString());
            // A field missing from kGridFields is reported and skipped, so the loop still walks
            // the known ones.
            if (!kGridFields.contains(field)) {
                ADD_FAILURE() << "a heat grid cell the walk does not know: " << field.toStdString();
                continue;
            }
            baseline();
            // A row moved to heat 2 by its heat meets NERI in lane 3.
            if (kGridFields.value(field) == Clash::SharedHeat)
                set(name, QStringLiteral("Corsia = 3"), {});
            // The window is opened only after baseline, so the grid shows the reset rows.
            openHeat();
            // The status comes from the stored row: Squal. V for ROSSI and empty for BIANCHI and
            // VERDI after baseline.
            const QString status = stored(name, QStringLiteral("Note"));
            const QString self = QString::fromLatin1(name) + QStringLiteral(" Ugo");
            const int said = dlg.messageTexts().size();
            const int beeps = dlg.beeps();
            switch (kGridFields.value(field)) {
            case Clash::TimeOnStatus:
                typeInto(heat().grdBatteria, heatCell(name, field), QStringLiteral("2750"));
                // A status row refuses and keeps 99.99.99. Without a status, "2750" is stored as
                // 00.27.50 in both time columns.
                if (!status.isEmpty()) {
                    EXPECT_EQ(dlg.beeps(), beeps + 1);
                    EXPECT_TRUE(saidNaming(said, {status}));
                    EXPECT_EQ(stored(name, field), QStringLiteral("99.99.99"));
                } else {
                    EXPECT_EQ(stored(name, QStringLiteral("TempoConseguito, TempoConseguitoForm")),
                              QStringLiteral("00.27.50|00.27.50"));
                }
                break;
            case Clash::SharedLane: {
                // The other row is VERDI for BIANCHI and BIANCHI otherwise; e.g. ROSSI gets "4".
                // The shared lane is taken with a message naming both, and the Form copy is
                // written.
                const QString other = QString::fromLatin1(qstrcmp(name, "BIANCHI") == 0 ? "VERDI" : "BIANCHI");
                const QString lane = stored(other.toLatin1().constData(), QStringLiteral("Corsia"));
                typeInto(heat().grdBatteria, heatCell(name, field), lane);
                EXPECT_TRUE(saidNaming(said, {self, other + QStringLiteral(" Ugo")})) << saidSince(said).toStdString();
                EXPECT_EQ(stored(name, QStringLiteral("Corsia, CorsiaForm")), lane + QStringLiteral("| ") + lane);
                break;
            }
            case Clash::SharedHeat:
                // Heat 2, lane 3 is NERI's, so the moved row must meet him in the message.
                typeInto(heat().grdBatteria, heatCell(name, field), QStringLiteral("2"));
                EXPECT_TRUE(saidNaming(said, {self, QStringLiteral("NERI Ugo")})) << saidSince(said).toStdString();
                EXPECT_EQ(stored(name, QStringLiteral("Batteria, BatteriaForm")), QStringLiteral("2| 2"));
                break;
            case Clash::Athlete:
                // On the same cell, CONTI is refused first and MORO is then taken with his club
                // and category.
                typeInto(heat().grdBatteria, heatCell(name, field), QStringLiteral("0000009"));
                EXPECT_EQ(dlg.beeps(), beeps + 1);
                EXPECT_TRUE(saidNaming(said, {QStringLiteral("CONTI Anna")}));
                typeInto(heat().grdBatteria, heatCell(name, field), QStringLiteral("0000006"));
                EXPECT_EQ(stored(name, QStringLiteral("CodAtl, CodSoc, Categoria")),
                          QStringLiteral("0000006|000002|Cadetti"));
                break;
            case Clash::None:
                break;
            }
            // Each step saves and closes before outputsAgree reads the stored rows, so the next
            // step reopens the window fresh.
            heat().cmdSalva->click();
            frmMain::instance().closeChild(&heat());
            outputsAgree();
        }
    }
}

TEST_F(RowResultWalk, EveryResultsWindowBoxOfARowOnRowsWithAStatusAResultAndNoneIsStoredSoundOrRefusedWithAWord)
{
    open();
    chooseEvent(kEvent, QStringLiteral("M"));
    selectRow(0);
    w().cmdModifica->click();
    ASSERT_EQ(w().statoEdit(), QStringLiteral("EDIT"));
    QStringList boxes;
    // Every tab page is searched while the row is open, so the isEnabled test below reflects the
    // first tab in edit mode.
    for (int tab = 0; tab < w().tabIscrizioni->count(); ++tab) {
        QWidget* page = w().tabIscrizioni->widget(tab);
        for (QWidget* b : page->findChildren<QWidget*>()) {
            // A grid's cell editor is the grid's, walked with the grids.
            bool inGrid = false;
            // The parents are walked up to the page; any item view on the way marks the widget as
            // a cell editor.
            for (QWidget* p = b->parentWidget(); p && p != page; p = p->parentWidget())
                inGrid = inGrid || qobject_cast<QAbstractItemView*>(p);
            // A line edit whose parent is a combo box is that combo's own editor, so it is counted
            // through the combo only.
            const bool box = !inGrid && (qobject_cast<QComboBox*>(b) ||
                                         (qobject_cast<QLineEdit*>(b) && !qobject_cast<QComboBox*>(b->parentWidget())));
            // The open row's boxes are those enabled with it; on the relay tab every box but the
            // event's key, the list's filter.
            const bool filter = kRelayFilter.contains(b->objectName());
            if (box && !b->objectName().startsWith(QLatin1String("txtPassaggio")) &&
                (tab == 0 ? b->isEnabled() : !filter))
                boxes.append(b->objectName());
        }
    }
    // Edit mode is cancelled before the walk, which then opens each row itself.
    w().cmdAnnulla->click();
    for (const QString& b : boxes)
        if (!kWindowBoxes.contains(b))
            ADD_FAILURE() << "a results window box the walk does not know: " << b.toStdString();
    ASSERT_TRUE(boxes.contains(QStringLiteral("txtCodAtl")) && boxes.contains(QStringLiteral("cboCorsia")));

    for (const char* name : {"ROSSI", "BIANCHI", "VERDI"}) {
        for (const QString& b : boxes) {
            // Every relay box name contains "Staf", and txtCercaSoc is the other relay-tab box.
            // All of them are covered by the team save at the end.
            if (b.endsWith(QLatin1String("Staf")) || b.contains(QLatin1String("Staf")) ||
                b == QLatin1String("txtCercaSoc"))
                continue; // the relay tab: its team save below
            SCOPED_TRACE((QString::fromLatin1(name) + u' ' + b).toStdString());
            baseline();
            // The list is read again, as choosing the event does.
            chooseEvent(kEvent, QStringLiteral("F"));
            chooseEvent(kEvent, QStringLiteral("M"));
            // The row is selected by its ID, since baseline and the reload can change the list's
            // order.
            selectRow(cellOf(w().grdRisultati, QStringLiteral("ID"), id(name), QStringLiteral("CodAtl")).row());
            w().cmdModifica->click();
            const QString status = stored(name, QStringLiteral("Note"));
            const QString self = QString::fromLatin1(name) + QStringLiteral(" Ugo");
            const int said = dlg.messageTexts().size();
            switch (kWindowBoxes.value(b)) {
            case Clash::TimeOnStatus:
                // The window shows the note beside the time: both are stored, the row read as its status.
                w().txtTempo->setFocus();
                w().txtTempo->selectAll();
                type(QStringLiteral("2750"));
                w().cmdSalva->click();
                // For example, ROSSI stores "00.27.50|Squal. V", while BIANCHI and VERDI store
                // "00.27.50|" with no note.
                EXPECT_EQ(stored(name, QStringLiteral("TempoConseguito, Note")), QStringLiteral("00.27.50|") + status);
                break;
            case Clash::SharedLane: {
                const QString other = QString::fromLatin1(qstrcmp(name, "BIANCHI") == 0 ? "VERDI" : "BIANCHI");
                const QString lane = stored(other.toLatin1().constData(), QStringLiteral("Corsia"));
                // The lane is chosen in cboCorsia by its text, e.g. "5" when BIANCHI takes VERDI's
                // lane.
                w().cboCorsia->setCurrentIndex(w().cboCorsia->findText(lane));
                w().cmdSalva->click();
                EXPECT_TRUE(saidNaming(said, {self, other + QStringLiteral(" Ugo")})) << saidSince(said).toStdString();
                EXPECT_EQ(stored(name, QStringLiteral("Corsia, CorsiaForm")), lane + QStringLiteral("| ") + lane);
                break;
            }
            case Clash::SharedHeat:
                // The lane is set to 3 first, so the move to heat 2 meets NERI there.
                w().cboCorsia->setCurrentIndex(w().cboCorsia->findText(QStringLiteral("3")));
                w().cboBatteria->setCurrentIndex(w().cboBatteria->findText(QStringLiteral("2")));
                w().cmdSalva->click();
                EXPECT_TRUE(saidNaming(said, {self, QStringLiteral("NERI Ugo")})) << saidSince(said).toStdString();
                EXPECT_EQ(stored(name, QStringLiteral("Batteria, BatteriaForm")), QStringLiteral("2| 2"));
                break;
            case Clash::Athlete: {
                // The current code is kept so the refused save can be checked to leave it and the
                // sex M unchanged.
                const QString code = stored(name, QStringLiteral("CodAtl"));
                w().txtCodAtl->setFocus();
                w().txtCodAtl->selectAll();
                type(QStringLiteral("0000009"));
                w().txtTempo->setFocus();
                EXPECT_TRUE(saidNaming(said, {QStringLiteral("CONTI Anna")}));
                w().cmdSalva->click();
                EXPECT_EQ(stored(name, QStringLiteral("CodAtl, SessoGara")), code + QStringLiteral("|M"));
                w().txtCodAtl->setFocus();
                w().txtCodAtl->selectAll();
                type(QStringLiteral("0000006"));
                w().txtTempo->setFocus();
                w().cmdSalva->click();
                EXPECT_EQ(stored(name, QStringLiteral("CodAtl, CodSoc, Categoria")),
                          QStringLiteral("0000006|000002|Cadetti"));
                break;
            }
            case Clash::None:
                w().cmdSalva->click();
                break;
            }
            // Any step that leaves the window outside LEGGO is cancelled, so the next step's
            // selectRow and cmdModifica start from a read state.
            if (w().statoEdit() != QLatin1String("LEGGO"))
                w().cmdAnnulla->click();
            outputsAgree();
        }
    }

    // The relay tab's team save: a lane another team holds is taken with a word naming both teams.
    addClub(QStringLiteral("000003"), QStringLiteral("TERZO CLUB"));
    // Two teams, of clubs 000001 and 000003, are placed in heat 1, lanes 2 and 3.
    for (const char* club : {"000001", "000003"})
        addEntry(QStringLiteral("SL4X50"), QStringLiteral("M"), QString(), QString(),
                 {{"FlagStaffetta", "S"},
                  {"CodSoc", club},
                  {"ProgrStaf", "1"},
                  {"Batteria", 1},
                  {"Corsia", qstrcmp(club, "000001") == 0 ? 2 : 3}});
    ResultQueries::RelayInput in;
    in.key = EventKey{QStringLiteral("SL4X50"), QStringLiteral("M"), QString(), QString(), QString()};
    in.codSoc = QStringLiteral("000001");
    in.progrStaf = QStringLiteral("1");
    in.batteria = 1;
    in.corsia = 3;
    // The 000001 team is moved to lane 3, TERZO's. The save succeeds, and laneShared names each
    // team as club name plus ProgrStaf: "NUOTO CLUB 1" and "TERZO CLUB 1".
    const auto o = ResultQueries::saveRelayResult(
        db(), in,
        db().scalar(QStringLiteral("SELECT ID FROM Iscrizioni WHERE CodSoc = '000001' AND Gara = 'SL4X50'"))
            .toLongLong());
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.laneShared.contains(QStringLiteral("NUOTO CLUB 1")) &&
                o.laneShared.contains(QStringLiteral("TERZO CLUB 1")))
        << o.laneShared.toStdString();
}
