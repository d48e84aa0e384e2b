// A meet made the way an operator makes one: entries typed in the entry window before and after
// the seeding, a relay team, entries brought in by an import, accented names, six- and
// seven-digit athlete codes. The entries export then makes a file the program's own import reads
// back whole, each entry with the date the seeding gives it; an entry whose event and meet give
// no date is named, not counted as converted.

#include "support/OpenMeetTest.h"

#include "entries/frmIscrizioneAtleti.h"
#include "entryfiles/EntriesFileReader.h"
#include "entryfiles/EntriesSaver.h"
#include "platform/Database.h"
#include "programme/frmProgrammaGare.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/ProgrammeWindow.h"
#include "support/TableRows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

class ExportAfterSeeding : public OpenMeetTest
{
protected:
    void SetUp() override
    {
        OpenMeetTest::SetUp();
        maxGareAtleta = TextOrNumber(99);
        numeroCorsie = 6;
        dataManifestazione = TextOrNumber(QStringLiteral("15/03/26"));
        sql(QStringLiteral("UPDATE InfGenMan SET dataman = '15/03/26', numcorsieman = 6"));
        addClub(QStringLiteral("001234"), QStringLiteral("NUOTO CLUB"));
        addClub(QStringLiteral("012345"), QStringLiteral("CANTÙ NUOTO"));
        // As the registry import stores them: seven digits, and six from an older registry.
        athlete("0000010", "DELL'ORTO", "Niccolò", "M", "001234");
        athlete("0000030", "ROSSI", "Luca", "M", "001234");
        athlete("0000040", "BIANCHI", "Mario", "M", "001234");
        athlete("0000050", "VERDI", "Giosuè", "M", "001234");
        athlete("123456", "GALLÒ", "Zoë", "F", "012345");
        athlete("0000070", "NERI", "Ada", "F", "012345");
    }
    void TearDown() override
    {
        frmMain::instance().closeChild(&frmIscrizioneAtleti::instance());
        if (frmProgrammaGare::isLoaded())
            frmMain::instance().closeChild(&frmProgrammaGare::instance());
        OpenMeetTest::TearDown();
    }
    void sql(const QString& statement, const QVariantList& params = {})
    {
        ASSERT_GE(deOrvex::Manifestazione().execute(statement, params), 0)
            << deOrvex::Manifestazione().lastError().toStdString();
    }
    void athlete(const char* code, const char* surname, const char* name, const char* sex, const char* club)
    {
        sql(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, DataNascita, CodSoc, Categoria) "
                           "VALUES (?, ?, ?, ?, 2005, '20050607', ?, 'SENIORES')"),
            {QString::fromUtf8(code), QString::fromUtf8(surname), QString::fromUtf8(name), QString::fromUtf8(sex),
             QString::fromUtf8(club)});
    }
    static void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    frmIscrizioneAtleti& entryWindow(int tab)
    {
        frmMain::instance().trigger(QStringLiteral("mnuIscrizioneAtleti"));
        frmIscrizioneAtleti& w = frmIscrizioneAtleti::instance();
        w.tabIscrizioni->setCurrentIndex(tab);
        return w;
    }
    int entryCount() { return rows(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")).value(0).toInt(); }
    // One individual entry typed and saved in the entry window.
    void typeEntry(const QString& code, const QString& event, const QString& sex, const QString& time)
    {
        frmIscrizioneAtleti& w = entryWindow(0);
        const int before = entryCount();
        if (w.statoEdit() != QLatin1String("NUOVO"))
            w.cmdNuovo_Click();
        w.txtCodAtl->setText(code);
        w.txtCodAtl_Validate();
        choose(w.cboGara, event);
        choose(w.cboSessoGara, sex);
        choose(w.cboCategoriaGara, QStringLiteral("Assoluti"));
        w.txtTempo->setText(time);
        w.cmdSalva_Click();
        ASSERT_EQ(entryCount(), before + 1) << code.toStdString() << ' ' << event.toStdString();
        w.cmdFineInserimento_Click();
    }
    void typeRelay()
    {
        frmIscrizioneAtleti& w = entryWindow(1);
        const int before = entryCount();
        w.cmdNuovo_Click();
        choose(w.cboCodSocStaf, QStringLiteral("001234"));
        choose(w.cboGaraStaf, QStringLiteral("SL4X50"));
        choose(w.cboProgrStaf, QStringLiteral("1"));
        const QStringList legs{"0000010", "0000030", "0000040", "0000050"};
        QComboBox* boxes[] = {w.cboCodAtlStaf, w.cboCodAtlStaf1, w.cboCodAtlStaf2, w.cboCodAtlStaf3};
        for (int k = 0; k < 4; ++k)
            choose(boxes[k], legs[k]);
        w.txtTempoStaf->setText(QStringLiteral("02.01.00"));
        w.cmdSalva_Click();
        ASSERT_EQ(entryCount(), before + 1) << "the relay team";
        w.cmdFineInserimento_Click();
        w.tabIscrizioni->setCurrentIndex(0);
    }
    // "Carica gare da iscrizioni" and "Ricalcola Batterie" in the programme window, both confirmed.
    void buildAndSeed(bool build)
    {
        frmProgrammaGare& w = openProgrammeWindow();
        if (build) {
            dlg.answer(Dialogs::Answer::OK);
            w.cmdCaricaGare_Click();
        }
        dlg.answer(Dialogs::Answer::OK);
        w.cmdRicalcolaBatterie_Click();
        frmMain::instance().closeChild(&w);
    }
    QString exported() const { return ts.meetsFolder() + QStringLiteral("Iscrizioni_TEST.csv"); }
    QString exportReport()
    {
        dlg.clear();
        frmMain::instance().trigger(QStringLiteral("mnuExportIsc"));
        const QStringList texts = dlg.messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }
    QStringList meetState()
    {
        return rows(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID")) +
               rows(QStringLiteral("SELECT * FROM Programma ORDER BY ID"));
    }
    // The entries, by who and which event, with their dates.
    static QStringList datedEntries(Connection& c)
    {
        Recordset r(QString(), &c);
        EXPECT_TRUE(r.open(QStringLiteral("SELECT FlagStaffetta, Gara, SessoGara, ltrim(CodAtl, '0'), CodSoc, "
                                          "DataGara FROM Iscrizioni ORDER BY 1, 2, 3, 4")));
        return rowTexts(r);
    }
};

} // namespace

TEST_F(ExportAfterSeeding, EveryLineReadsBackWithTheSeedingsDateAndAnUndatedOneIsNamed)
{
    // Entries before the seeding: typed, a relay team, and one an import brought with its date.
    typeEntry(QStringLiteral("0000010"), QStringLiteral("SL100"), QStringLiteral("M"), QStringLiteral("01.05.30"));
    typeEntry(QStringLiteral("0000030"), QStringLiteral("SL100"), QStringLiteral("M"), QStringLiteral("01.02.00"));
    typeEntry(QStringLiteral("0000040"), QStringLiteral("DO50"), QStringLiteral("M"), QStringLiteral("00.35.10"));
    typeRelay();
    sql(QStringLiteral("INSERT INTO Iscrizioni (FlagStaffetta, CodAtl, CodSoc, Gara, CodGaraKTL, SessoGara, "
                       "CategoriaGara, AnnoGara, LivelloGara, TempoIscrizione, DataGara, OraGara) VALUES "
                       "('A', '123456', '012345', 'SL50', '00', 'F', 'Assoluti', '', '', '00.31.00', '16/03/2026', "
                       "'09.30')"));
    buildAndSeed(true);
    ASSERT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE IFNULL(DataGara, '') = ''")),
              QStringList{"0"})
        << "the seeding dated every entry";

    // Late entries: in an event whose row has a date (the import's day), in one whose row the
    // operator left without a date (the meet's day), in one already dated by the meet.
    sql(QStringLiteral("UPDATE Programma SET DataGara = NULL WHERE Gara = 'DO50'"));
    typeEntry(QStringLiteral("0000070"), QStringLiteral("SL50"), QStringLiteral("F"), QStringLiteral("00.33.00"));
    typeEntry(QStringLiteral("0000050"), QStringLiteral("DO50"), QStringLiteral("M"), QStringLiteral("00.40.00"));
    typeEntry(QStringLiteral("0000050"), QStringLiteral("SL100"), QStringLiteral("M"), QStringLiteral("01.10.00"));
    ASSERT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE IFNULL(DataGara, '') = ''")),
              QStringList{"3"});

    const QStringList before = meetState();
    const QString report = exportReport();
    EXPECT_EQ(meetState(), before) << "the export only reads the meet";
    EXPECT_EQ(report, QStringLiteral("Creato il file %1\nN. 8 righe convertite\nN. 0 righe NON convertite")
                          .arg(exported()));

    Connection target(QStringLiteral("export-after-seeding"));
    ASSERT_TRUE(target.openFile(ts.makeMeet(QStringLiteral("DST"))));
    const EntriesFileReader::Outcome read = EntriesFileReader::read(target, exported(), {});
    ASSERT_TRUE(read.completed) << read.message.toStdString();
    EXPECT_EQ(read.rows, 8);
    const EntriesSaver::Outcome saved = EntriesSaver::save(target, true);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();

    // The dates the file carried are those a new seeding now writes into the late entries.
    buildAndSeed(false);
    EXPECT_EQ(datedEntries(target), datedEntries(deOrvex::Manifestazione()));
    EXPECT_EQ(rows(QStringLiteral("SELECT DataGara FROM Iscrizioni WHERE CodAtl = '0000050' ORDER BY Gara")),
              (QStringList{"15/03/2026", "15/03/2026"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DataGara FROM Iscrizioni WHERE CodAtl = '0000070'")),
              QStringList{"16/03/2026"});

    // The operator's late entry into an event the programme lacks: no date anywhere. The file
    // is still made, the line named; the program's own import stops exactly there.
    typeEntry(QStringLiteral("0000010"), QStringLiteral("SL50"), QStringLiteral("M"), QStringLiteral("00.33.33"));
    const QString named = exportReport();
    EXPECT_TRUE(named.startsWith(QStringLiteral("Creato il file %1\nN. 8 righe convertite\nN. 0 righe NON "
                                                "convertite\nN. 1 righe senza data della gara")
                                     .arg(exported())))
        << named.toStdString();
    const int line = named.section(QStringLiteral("riga "), 1).section(u':', 0, 0).toInt();
    EXPECT_TRUE(named.endsWith(QStringLiteral(": DELL'ORTO Niccolò - SL50 M Assoluti"))) << named.toStdString();
    EXPECT_EQ(dlg.messages().last().icon, Dialogs::Icon::Exclamation);
    Connection again(QStringLiteral("export-after-seeding-2"));
    ASSERT_TRUE(again.openFile(ts.makeMeet(QStringLiteral("DST2"))));
    const EntriesFileReader::Outcome refused = EntriesFileReader::read(again, exported(), {});
    EXPECT_FALSE(refused.completed);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("Campo 32"))) << refused.message.toStdString();
    EXPECT_TRUE(refused.message.simplified().endsWith(QStringLiteral("alla riga ") + QString::number(line)))
        << refused.message.toStdString() << " named " << line;

    // A row left without a date in a meet with no date either: its late entry is named as well.
    sql(QStringLiteral("UPDATE Programma SET DataGara = '' WHERE Gara = 'DO50'"));
    sql(QStringLiteral("UPDATE InfGenMan SET dataman = ''"));
    typeEntry(QStringLiteral("0000030"), QStringLiteral("DO50"), QStringLiteral("M"), QStringLiteral("00.41.00"));
    const QString noMeetDate = exportReport();
    EXPECT_TRUE(noMeetDate.contains(QStringLiteral("N. 8 righe convertite\nN. 0 righe NON convertite\nN. 2 righe "
                                                   "senza data della gara")))
        << noMeetDate.toStdString();
    EXPECT_TRUE(noMeetDate.contains(QStringLiteral(": ROSSI Luca - DO50 M Assoluti"))) << noMeetDate.toStdString();
}
