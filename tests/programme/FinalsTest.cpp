#include "ProgrammeFixture.h"

#include "platform/Database.h"
#include "platform/ReadCheck.h"
#include "programme/frmCreazioneFinali.h"
#include "programme/frmProgrammaGare.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "support/HeldMeet.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

class Finals : public ProgrammeTest
{
protected:
    void SetUp() override
    {
        ProgrammeTest::SetUp();
        numeroFinalisti = TextOrNumber(8);
        numeroRiserve = 2;
        percentualeAssenti = TextOrNumber(0);
    }
    // The source event SL100 M Ragazzi with twelve results (rank 12 first in ID order), three
    // entries without one, and its final in the programme.
    void addSourceEvent()
    {
        Connection& db = deOrvex::Manifestazione();
        ASSERT_EQ(db.execute(QStringLiteral(
                      "INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara, "
                      "TipoGara, DurataGara, DataGara) VALUES (10, 'SL100', 'M', 'Ragazzi', '', 'Eliminatorie', 'B ', "
                      "0, '15/03/2026'), (20, 'SL100', 'M', 'Ragazzi', '', 'Finali', 'S ', 0, '16/03/2026')")),
                  2);
        QStringList times;
        for (int r = 12; r >= 1; --r)
            times.append(QStringLiteral("01.%1.00").arg(r, 2, 10, QLatin1Char('0')));
        times << QStringLiteral("99.99.99") << QStringLiteral("99.99.99") << QString();
        int n = 0;
        for (const QString& t : times)
            ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Categoria, Gara, SessoGara, "
                                                "CategoriaGara, AnnoGara, LivelloGara, FlagStaffetta, "
                                                "TempoIscrizione, TempoConseguito) VALUES (?, '000001', 'RAGAZZI', "
                                                "'SL100', 'M', 'Ragazzi', '', 'Eliminatorie', 'A', '01.00.00', ?)"),
                                 {QStringLiteral("A%1").arg(++n, 2, 10, QLatin1Char('0')),
                                  t.isNull() ? QVariant() : QVariant(t)}),
                      1);
    }
    void press(frmCreazioneFinali& w, QPushButton* b, const QString& finalists)
    {
        w.cboNumFinali->setCurrentIndex(w.cboNumFinali->findText(finalists));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QStringList finalists()
    {
        return rows(QStringLiteral("SELECT CodAtl, TempoIscrizione, TempoIscrizioneForm, FlagStaffetta FROM Iscrizioni "
                                   "WHERE LivelloGara = 'Finali' ORDER BY TempoIscrizione"));
    }
};

} // namespace

TEST_F(Finals, FastestAchievedTimesBecomeTheFinalWhichIsSeeded)
{
    addSourceEvent();
    frmProgrammaGare& p = open();
    frmCreazioneFinali& w = frmCreazioneFinali::instance();
    dlg.onModal([&](QWidget*) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Creazione Finali"));
        EXPECT_EQ(w.cboNumFinali->currentText(), QStringLiteral("8"));
        EXPECT_FALSE(w.cboNumRiserve->isVisibleTo(&w));
        EXPECT_EQ(w.cboGara->currentText(), QStringLiteral("SL100"));
        EXPECT_EQ(w.cboLivelloGara->currentText(), QStringLiteral("Finali"));
        EXPECT_FALSE(w.cmdCreaNuovaGara->isEnabled());
        EXPECT_EQ(w.lblDescrizioneGara->text(), QStringLiteral("100 m Stile libero Maschi Ragazzi  - Eliminatorie"));
        press(w, w.cmdFinali, QStringLiteral("6"));
    });
    QTest::mouseClick(p.cmdFinali, Qt::LeftButton);
    EXPECT_EQ(numeroRiserve, 0);
    EXPECT_EQ(numeroFinalisti.toText(), QStringLiteral("6"));
    EXPECT_EQ(finalists(),
              (QStringList{"A12|01.01.00|01.01.00|A", "A11|01.02.00|01.02.00|A", "A10|01.03.00|01.03.00|A",
                           "A09|01.04.00|01.04.00|A", "A08|01.05.00|01.05.00|A", "A07|01.06.00|01.06.00|A"}));
    // The final's row had no entries at the last reload: counted now, seeded by the next run.
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroIscrizioni, NumeroBatterie FROM Programma WHERE ProgressivoGara = 20")),
              (QStringList{"6|1"}));

    // A second time asks: No keeps the final, Yes makes it again (and now seeds it).
    deOrvex::Manifestazione().execute(QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '00.59.00' WHERE "
                                                     "CodAtl = 'A12' AND LivelloGara = 'Finali'"));
    dlg.answer(Dialogs::Answer::No);
    dlg.onModal([&](QWidget*) { press(w, w.cmdFinali, QStringLiteral("4")); });
    p.cmdFinali_Click();
    // The final holds a result (A12's 00.59.00): the question says Yes deletes it.
    EXPECT_EQ(dlg.messages().last().text,
              QStringLiteral("La finale esiste già. Cancello e creo nuovamente la finale?\n\nSì cancella anche 1 "
                             "risultato già inserito."));
    EXPECT_EQ(dlg.messages().last().defaultButton, 2);
    EXPECT_EQ(finalists().size(), 6);
    EXPECT_EQ(numeroFinalisti.toText(), QStringLiteral("6"));
    dlg.answer(Dialogs::Answer::Yes);
    dlg.onModal([&](QWidget*) {
        EXPECT_EQ(w.cboNumFinali->currentText(), QStringLiteral("6"));
        press(w, w.cmdFinali, QStringLiteral("4"));
    });
    p.cmdFinali_Click();
    EXPECT_EQ(finalists().size(), 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE LivelloGara = 'Finali' AND Batteria = 1 AND "
                                  "Progr > 0 AND DataGara = '16/03/2026'")),
              (QStringList{"4"}));
}

TEST_F(Finals, RefusedSourcesAndTargets)
{
    addSourceEvent();
    Connection& db = deOrvex::Manifestazione();
    ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, "
                                        "AnnoGara, LivelloGara) VALUES (30, 'SL4X50', 'M', '', '', '')")),
              1);
    frmProgrammaGare& p = open();
    frmCreazioneFinali& w = frmCreazioneFinali::instance();

    // A relay has no finals.
    p.grdProgramma->selectRow(2);
    p.cmdFinali_Click();
    EXPECT_EQ(dlg.messages().last().text, QStringLiteral("Finali non previste per le staffette"));
    // A row of a final is no source: nothing happens.
    const int shown = int(dlg.records().size());
    p.grdProgramma->selectRow(1);
    p.cmdFinali_Click();
    EXPECT_EQ(dlg.records().size(), shown);

    // A new event needs its code, and may not be the source event itself.
    p.grdProgramma->selectRow(0);
    dlg.onModal([&](QWidget*) {
        QTest::mouseClick(w.cmdNuovaGara, Qt::LeftButton);
        EXPECT_TRUE(w.cmdCreaNuovaGara->isEnabled());
        w.cboGara->setCurrentIndex(0);
        QTest::mouseClick(w.cmdCreaNuovaGara, Qt::LeftButton);
        EXPECT_EQ(dlg.messages().last().text, QStringLiteral("Inserire gara"));
        EXPECT_TRUE(w.isVisible());
        w.cboGara->setCurrentIndex(w.cboGara->findText(QStringLiteral("SL100")));
        w.cboLivelloGara->setCurrentIndex(w.cboLivelloGara->findText(QStringLiteral("Eliminatorie")));
        QTest::mouseClick(w.cmdCreaNuovaGara, Qt::LeftButton);
    });
    p.cmdFinali_Click();
    EXPECT_EQ(dlg.messages().last().text, QStringLiteral("La gara da creare coincide con la gara di origine"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni")), (QStringList{"15"}));

    // A new event carries exactly the typed key.
    dlg.onModal([&](QWidget*) {
        w.cmdNuovaGara_Click();
        w.cboGara->setCurrentIndex(w.cboGara->findText(QStringLiteral("DO100")));
        w.cboSessoGara->setCurrentIndex(w.cboSessoGara->findText(QStringLiteral("F")));
        w.cboAnnoGara->setCurrentIndex(w.cboAnnoGara->findText(QStringLiteral("2010")));
        w.cboLivelloGara->setCurrentIndex(w.cboLivelloGara->findText(QStringLiteral("Eliminatorie")));
        press(w, w.cmdCreaNuovaGara, QStringLiteral("3"));
    });
    p.cmdFinali_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara FROM "
                                  "Iscrizioni WHERE Gara = 'DO100'")),
              (QStringList{"DO100|F|Ragazzi|2010|Eliminatorie"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Iscrizioni WHERE Gara = 'DO100'")), (QStringList{"3"}));
}

TEST_F(Finals, EqualAchievedTimesGoInTheOrderOfEntry)
{
    addSourceEvent();
    deOrvex::Manifestazione().execute(
        QStringLiteral("UPDATE Iscrizioni SET TempoConseguito = '01.00.00' WHERE CodAtl IN ('A05', 'A03', 'A04')"));
    frmProgrammaGare& p = open();
    frmCreazioneFinali& w = frmCreazioneFinali::instance();
    dlg.onModal([&](QWidget*) { press(w, w.cmdSemiFinali, QStringLiteral("2")); });
    p.cmdFinali_Click();
    EXPECT_EQ(rows(QStringLiteral("SELECT CodAtl FROM Iscrizioni WHERE LivelloGara = 'Semi-Finali' ORDER BY ID")),
              (QStringList{"A03", "A04"}));
}

// "Crea FINALI" whose look for an existing final could not read the meet makes nothing, even when
// the other program has let the file go by the time the box is closed; the window stays open and
// the same button then asks about the final and makes it again.
TEST_F(Finals, AFinalWhoseExistenceCouldNotBeReadIsNotMadeAgain)
{
    addSourceEvent();
    frmProgrammaGare& p = open();
    frmCreazioneFinali& w = frmCreazioneFinali::instance();
    dlg.onModal([&](QWidget*) { press(w, w.cmdFinali, QStringLiteral("2")); });
    p.cmdFinali_Click();
    ASSERT_EQ(finalists().size(), 2);

    const QString path = deOrvex::Manifestazione().dataSource();
    dlg.onModal([&](QWidget*) {
        EXPECT_EQ(HeldMeet::letGoAtFirstBox(path, dlg, [&] { press(w, w.cmdFinali, QStringLiteral("2")); }),
                  QStringList{HeldMeet::readRefused(path)});
        EXPECT_EQ(finalists().size(), 2);
        EXPECT_TRUE(w.isVisible()) << "the operator may try again";

        dlg.clear();
        dlg.answer(Dialogs::Answer::Yes);
        press(w, w.cmdFinali, QStringLiteral("2"));
        EXPECT_EQ(dlg.messageTexts(),
                  QStringList{QStringLiteral("La finale esiste già. Cancello e creo nuovamente la finale?")});
    });
    ReadCheck::newAction();
    p.cmdFinali_Click();
    EXPECT_EQ(finalists(), (QStringList{"A12|01.01.00|01.01.00|A", "A11|01.02.00|01.02.00|A"}));
}

// Another program takes the meet as the finals window closes and lets go right after the programme
// window's look for the final failed to read: the box of that read is the only one. What the
// window would store of its own accord afterwards (the counts of its reload) is no save the
// operator asked for, so no "nothing was saved" is told about it: the counts are shown, and the
// next reading stores them.
TEST_F(Finals, OnAHeldMeetTheReadsBoxIsTheOnlyOneAndTheCountsWaitForTheNextReading)
{
    addSourceEvent();
    frmProgrammaGare& p = open();
    Connection& db = deOrvex::Manifestazione();
    // An entry of the final that came after the window's reading: its count is not stored yet.
    ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, CodSoc, Categoria, Gara, SessoGara, "
                                        "CategoriaGara, AnnoGara, LivelloGara, FlagStaffetta, TempoIscrizione) VALUES "
                                        "('B01', '000001', 'RAGAZZI', 'SL100', 'M', 'Ragazzi', '', 'Finali', 'A', "
                                        "'01.00.00')")),
              1);
    const auto finalRow = [this] {
        return rows(
            QStringLiteral("SELECT NumeroIscrizioni, NumeroBatterie FROM Programma WHERE ProgressivoGara = 20"));
    };
    ASSERT_EQ(finalRow(), (QStringList{"0|0"}));
    const QString before = rows(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID")).join(u'/');
    const QString path = db.dataSource();
    std::unique_ptr<HeldMeet> held;
    dlg.onModal([&](QWidget* w) {
        held = std::make_unique<HeldMeet>(path);
        held->releaseAtFailedRead();
        w->close();
    });
    ReadCheck::newAction();
    dlg.clear();
    p.cmdFinali_Click();
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->isHeld()) << "no read of the file failed";
    held.reset();
    EXPECT_EQ(dlg.messageTexts(), QStringList{HeldMeet::readRefused(path)});
    EXPECT_EQ(finalRow(), (QStringList{"0|0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Iscrizioni ORDER BY ID")).join(u'/'), before);

    ReadCheck::newAction();
    dlg.clear();
    p.Form_Load();
    EXPECT_EQ(finalRow(), (QStringList{"1|1"}));
    EXPECT_TRUE(dlg.messageTexts().isEmpty()) << dlg.messageTexts().join(u'/').toStdString();
}

// The new event's category is taken as the programme window takes one: blanks round it dropped,
// cut to the column's twelve characters; the event then has the programme's key.
TEST_F(Finals, ANewEventsTypedCategoryIsStoredAsTheProgrammeStoresIt)
{
    addSourceEvent();
    frmProgrammaGare& p = open();
    frmCreazioneFinali& w = frmCreazioneFinali::instance();
    const struct
    {
        const char* gara;
        const char* pasted;
        const char* stored;
    } cases[] = {{"DO100", " Ragazzi ", "Ragazzi"}, {"DO50", "Ragazzi e Juniores ", "Ragazzi e Ju"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        p.grdProgramma->selectRow(0);
        dlg.onModal([&](QWidget*) {
            w.cmdNuovaGara_Click();
            w.cboGara->setCurrentIndex(w.cboGara->findText(QString::fromUtf8(c.gara)));
            w.cboSessoGara->setCurrentIndex(w.cboSessoGara->findText(QStringLiteral("F")));
            w.cboLivelloGara->setCurrentIndex(w.cboLivelloGara->findText(QStringLiteral("Eliminatorie")));
            w.activateWindow();
            w.cboCategoriaGara->setFocus();
            w.cboCategoriaGara->lineEdit()->selectAll();
            QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
            QTest::keyClick(w.cboCategoriaGara, Qt::Key_Insert, Qt::ShiftModifier);
            EXPECT_EQ(w.cboCategoriaGara->currentText(), QString::fromUtf8(c.pasted));
            w.cboNumFinali->setCurrentIndex(w.cboNumFinali->findText(QStringLiteral("3")));
            w.cmdCreaNuovaGara_Click(); // as Enter on the focused button, the focus still in the box
        });
        p.cmdFinali_Click();
        EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT CategoriaGara FROM Iscrizioni WHERE Gara = ?"),
                       {QString::fromUtf8(c.gara)}),
                  (QStringList{QString::fromUtf8(c.stored)}));
    }
}
