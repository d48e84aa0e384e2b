// A club and an athlete made through their windows with the operator's slips (blanks pasted round
// codes and names, control characters pasted into names): the entries export writes them, and the
// program's own reader takes the file back whole, with the values the boxes stored.

#include "entryfiles/EntriesFileReader.h"
#include "platform/Database.h"
#include "registry/frmAtletiMan.h"
#include "registry/frmSocietaMan.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/MainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TableRows.h"
#include "support/TempStartup.h"
#include "support/TypeText.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture that opens a meet named TEST in a temporary startup and shows the main window before
// each test. TearDown closes both registry windows, including the athlete window that the test
// body never closes and the club window that a failed ASSERT leaves open.
class TypedBoxesExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts.openMeet(QStringLiteral("TEST"));
        showMainWindow();
    }
    void TearDown() override
    {
        for (QWidget* w :
             {static_cast<QWidget*>(&frmSocietaMan::instance()), static_cast<QWidget*>(&frmAtletiMan::instance())})
            w->close();
    }
    // Sends Page Down to whichever widget has focus. The test presses it after filling a window
    // and then expects the new row in the table, so this key is what saves the record.
    static void pageDown() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown); }
    // Runs the query on the given connection and flattens the rows into texts, fields joined by
    // '|' as the expected values show. A failed open is only a non-fatal failure, and rowTexts
    // still runs on the recordset.
    static QStringList rows(Connection& c, const QString& sql)
    {
        Recordset r(QString(), &c);
        EXPECT_TRUE(r.open(sql));
        return rowTexts(r);
    }
    // The entries file that the export writes for the TEST meet; the whole-file read and the raw
    // line check both use it.
    QString target() const { return ts.meetsFolder() + QStringLiteral("Iscrizioni_TEST.csv"); }

    TempStartup ts;
    ScriptedDialogs dlg;
};

} // namespace

TEST_F(TypedBoxesExport, WhatTheBoxesStoredIsWrittenAndReadBackWhole)
{
    frmMain::instance().trigger(QStringLiteral("MnuSocietaMan"));
    frmSocietaMan& clubs = frmSocietaMan::instance();
    clubs.cmdNuovo_Click();
    // " 1234 " is expected back as "001234": trimmed and padded with zeros to six digits.
    replaceText(clubs.txtCodSoc, QStringLiteral(" 1234 "), true);
    replaceText(clubs.txtSocieta, QStringLiteral("NUOTO") + QChar(1), true); // refused with a beep
    // Expected stored as "NUOTO CLUB", trimmed and upper-cased; the single row asserted below
    // shows the refused name left nothing behind.
    replaceText(clubs.txtSocieta, QStringLiteral("  nuoto club  "), true);
    pageDown();
    // Queries the table directly, so the check is on what was stored rather than on what the box
    // shows.
    ASSERT_EQ(rows(deOrvex::Manifestazione(), QStringLiteral("SELECT CodSoc, Societa FROM Societa")),
              QStringList{"001234|NUOTO CLUB"});
    clubs.close();

    frmMain::instance().trigger(QStringLiteral("MnuAtletiMan"));
    frmAtletiMan& w = frmAtletiMan::instance();
    w.cmdNuovo_Click();
    // Expected as "0000055": trimmed and padded to seven digits.
    replaceText(w.txtCodAtl, QStringLiteral(" 55 "), true);
    replaceText(w.txtCognome, QStringLiteral("ROSSI") + QChar(1), true); // refused with a beep
    replaceText(w.txtCognome, QStringLiteral("  rossi "), true);
    // Expected as "Mario": the tab is gone and only the first letter is upper case.
    replaceText(w.txtNome, QStringLiteral("mario\t"), true);
    w.cboSesso->setFocus();
    w.cboSesso->setCurrentIndex(0);
    replaceText(w.cboGiorno, QStringLiteral("5"), false);
    replaceText(w.cboMese, QStringLiteral("3"), false);
    replaceText(w.cboAnno, QStringLiteral(" 2009 "), true);
    // The trailing blank is dropped, so this matches the club code stored above.
    replaceText(w.cboCodSoc, QStringLiteral("001234 "), true);
    pageDown();
    ASSERT_EQ(rows(deOrvex::Manifestazione(), QStringLiteral("SELECT CodAtl, Cognome, Nome, Anno, CodSoc FROM Atleti")),
              QStringList{"0000055|ROSSI|Mario|2009|001234"});
    // The entry goes in by SQL rather than through a window, so the export has exactly one row to
    // write; at least one affected row is required.
    ASSERT_GE(
        deOrvex::Manifestazione().execute(QStringLiteral(
            "INSERT INTO Iscrizioni (CodAtl, CodSoc, Gara, SessoGara, CategoriaGara, AnnoGara, "
            "LivelloGara, FlagStaffetta, TempoIscrizione, DataGara, OraGara) VALUES ('0000055', '001234', 'SL50', "
            "'M', '', '', '', 'A', '00.30.00', '15/03/2026', '09.30')")),
        1);

    ASSERT_GE(deOrvex::Manifestazione().execute(QStringLiteral("UPDATE InfGenMan SET dataman = '15/03/26'")), 1);
    // The export runs through its menu action; the program's reader then takes the file back with
    // default options and must complete with one row, printing its message otherwise.
    frmMain::instance().trigger(QStringLiteral("mnuExportIsc"));
    const EntriesFileReader::Outcome read =
        EntriesFileReader::read(deOrvex::Manifestazione(), target(), EntriesFileReader::Options());
    EXPECT_TRUE(read.completed) << read.message.toStdString();
    EXPECT_EQ(read.rows, 1);

    // Beyond the whole-file read, line index 1 is converted on its own after trimming, which also
    // drops a trailing CR. Its fields must equal the stored values, not the typed ones.
    QFile f(target());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    const EntriesFileReader::Line line =
        EntriesFileReader::convert(QString::fromLatin1(lines[1]).trimmed(), 1, EntriesFileReader::Options());
    ASSERT_TRUE(line.hasRow) << line.message.toStdString();
    EXPECT_EQ(line.row.codSoc, QStringLiteral("001234"));
    EXPECT_EQ(line.row.societa, QStringLiteral("NUOTO CLUB"));
    EXPECT_EQ(line.row.cognome, QStringLiteral("ROSSI"));
    EXPECT_EQ(line.row.nome, QStringLiteral("Mario"));
    EXPECT_EQ(line.row.anno, QStringLiteral("2009"));
}
