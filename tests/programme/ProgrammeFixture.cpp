/*
 * Sets up and tears down the programme-window tests. SetUp opens a temporary meet with 8 lanes and
 * nine per-distance minutes, sets the absentee, rotation and colour globals, and shows the main
 * window. TearDown closes the programme window when it is loaded. The helpers write Programma and
 * Iscrizioni rows straight through the meet connection, read query results and the window's shared
 * recordset back as text, and pass typing and key presses to the test support.
 */
#include "ProgrammeFixture.h"

#include "platform/Database.h"
#include "programme/frmProgrammaGare.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "support/MainWindow.h"
#include "support/ProgrammeWindow.h"
#include "support/TableRows.h"
#include "support/TypeText.h"

#include <QMdiSubWindow>

void ProgrammeTest::SetUp()
{
    // The template folder is the temporary folder, so a test can drop template files there with
    // ts.file before it opens the window.
    dirModelli = ts.folder();
    TempStartup::Header h;
    h.lanes = 8;
    const double minutes[9] = {1, 2, 3, 4, 6, 8, 15, 5, 10};
    std::copy(std::begin(minutes), std::end(minutes), std::begin(h.durations));
    ts.openMeet(h);
    // An ASSERT in SetUp ends the test before its body runs, so no test works on a meet that did
    // not open.
    ASSERT_TRUE(meetIsOpen());
    percentualeAssenti = TextOrNumber(10);
    numeroBatterieRotazione = 3;
    coloreNormale = TextOrNumber(0xC0FFFF);
    coloreFocus = TextOrNumber(0xFFFF);
    showMainWindow();
}

void ProgrammeTest::TearDown()
{
    closeWindow();
}

void ProgrammeTest::closeWindow()
{
    // Returns at once when no window was ever created, so that TearDown does not create one only
    // to close it.
    if (!frmProgrammaGare::isLoaded())
        return;
    frmProgrammaGare& w = frmProgrammaGare::instance();
    // Cancels any open row first, and then forces read mode, because the window refuses to close
    // while a row is new or being edited.
    w.cmdAnnulla_Click();
    w.statoEditProgramma = QStringLiteral("LEGGO");
    // When the window is hosted in an MDI area, its sub-window is closed, which also removes it
    // from the area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget()))
        sub->close();
    else
        w.close();
}

void ProgrammeTest::addEvent(int progr, const QString& gara, int durata, const QString& livello, const QString& data,
                             const QString& ora)
{
    // A null date or time becomes SQL NULL, while a null level becomes an empty string. An ASSERT
    // failure here returns only from this helper, not from the calling test.
    ASSERT_EQ(deOrvex::Manifestazione().execute(
                  QStringLiteral("INSERT INTO Programma (ProgressivoGara, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                 "LivelloGara, DurataGara, TipoGara, DataGara, OraGara) "
                                 "VALUES (?, ?, '', '', '', ?, ?, 'E1', ?, ?)"),
                  {progr, gara, livello.isNull() ? QStringLiteral("") : livello, durata,
                   data.isNull() ? QVariant() : QVariant(data), ora.isNull() ? QVariant() : QVariant(ora)}),
              1);
}

void ProgrammeTest::addEntries(const QString& gara, int count)
{
    Connection& db = deOrvex::Manifestazione();
    // Each entry gets its loop index as its athlete code, so the codes within one call are
    // distinct: 3 entries get "0", "1" and "2".
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(db.execute(QStringLiteral("INSERT INTO Iscrizioni (CodAtl, Gara, SessoGara, CategoriaGara, AnnoGara, "
                                            "LivelloGara, FlagStaffetta) VALUES (?, ?, '', '', '', '', 'A')"),
                             {QString::number(i), gara}),
                  1);
}

QStringList ProgrammeTest::rows(const QString& sql, const QVariantList& params)
{
    Recordset r(QString(), &deOrvex::Manifestazione());
    r.open(sql, params);
    return rowTexts(r);
}

QStringList ProgrammeTest::listed()
{
    QStringList out;
    // Reads the recordset that the window itself lists, so the result follows the window's filters
    // and not the whole table.
    Recordset& rs = frmProgrammaGare::rsProgrammaGare();
    for (int i = 0; i < rs.recordCount(); ++i)
        out.append(rs.valueAt(i, QStringLiteral("ProgressivoGara")).toString());
    return out;
}

frmProgrammaGare& ProgrammeTest::open()
{
    return openProgrammeWindow();
}

void ProgrammeTest::typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    typeText(box, text);
}

void ProgrammeTest::press(int key)
{
    pressKey(key);
}
