/*
 * Implements the helpers declared in ResultsFixture.h. The free functions in ResultRows write and
 * read the meet database through the connection deOrvex::Manifestazione() returns. The ResultsTest
 * members drive the results window through its single instance, the way an operator would: opening
 * it from the main menu, picking the event box by box, selecting grid rows and typing into
 * whatever has the focus. They also read back what the grid and the buttons show. TearDown closes
 * the window before the base fixture's own teardown runs.
 */
#include "ResultsFixture.h"

#include "platform/Database.h"
#include "platform/RecordsetModel.h"
#include "results/frmRisultatiPerCodice.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/TableRows.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace ResultRows {

// Each helper goes through this connection, so rows added by a test are seen by the window the
// test opens.
Connection& db()
{
    return deOrvex::Manifestazione();
}

// One row inserted is expected, and a failure is reported without stopping the test.
void addAthlete(const QString& code, const QString& surname, const QString& name, const QString& sex, int year,
                const QString& club, const QString& category)
{
    EXPECT_EQ(db().execute(QStringLiteral("INSERT INTO Atleti (CodAtl, Cognome, Nome, Sesso, Anno, CodSoc, Categoria)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {code, surname, name, sex, year, club, category}),
              1);
}

// The default row is a non-relay entry ("A") with an empty text, not NULL, in AnnoGara. Columns in
// more override these defaults.
qint64 addEntry(const QString& gara, const QString& sesso, const QString& categoria, const QString& livello,
                const QVariantMap& more)
{
    // CategoriaGara and LivelloGara get the arguments, which default to empty texts, so an entry
    // with no category still matches an event chosen with an empty category box.
    QVariantMap values{{QStringLiteral("FlagStaffetta"), QStringLiteral("A")},
                       {QStringLiteral("Gara"), gara},
                       {QStringLiteral("SessoGara"), sesso},
                       {QStringLiteral("CategoriaGara"), categoria},
                       {QStringLiteral("AnnoGara"), QString()},
                       {QStringLiteral("LivelloGara"), livello}};
    // Keys present in both maps take the value from more: {{"FlagStaffetta", "S"}} turns the entry
    // into a relay entry.
    values.insert(more);
    EXPECT_EQ(insertRow(db(), QStringLiteral("Iscrizioni"), values), 1) << db().lastError().toStdString();
    // The highest ID in the table is returned and taken as the ID of the row just inserted.
    return db().scalar(QStringLiteral("SELECT MAX(ID) FROM Iscrizioni")).toLongLong();
}

// A query that fails is reported through EXPECT_TRUE, and the rows it read, if any, are still
// returned.
QStringList read(const QString& sql, const QVariantList& params)
{
    Recordset r(QString(), &db());
    EXPECT_TRUE(r.open(sql, params)) << r.lastError().toStdString();
    return rowTexts(r);
}

// The first column of the first row, converted with toInt.
int count(const QString& sql, const QVariantList& params)
{
    return db().scalar(sql, params).toInt();
}

} // namespace ResultRows

// isLoaded is checked first, so w(), which goes through instance(), is only reached when a window
// is loaded, and tests that closed it themselves pass through.
void ResultsTest::TearDown()
{
    if (frmRisultatiPerCodice::isLoaded())
        frmMain::instance().closeChild(&w());
    OpenMeetTest::TearDown();
}

// The window is opened through the menu action, as the operator does, not by building it directly.
// Visibility is checked but the instance is returned either way.
frmRisultatiPerCodice& ResultsTest::open()
{
    frmMain::instance().trigger(QStringLiteral("mnuRismanuale"));
    EXPECT_TRUE(w().isVisible());
    return w();
}

frmRisultatiPerCodice& ResultsTest::w()
{
    return frmRisultatiPerCodice::instance();
}

// The boxes are set in the fixed order event, sex, category, year, level, since each choice can
// refill the boxes after it. An empty value picks the box's empty item.
void ResultsTest::chooseEvent(const QString& gara, const QString& sesso, const QString& categoria, const QString& anno,
                              const QString& livello)
{
    const std::pair<QComboBox*, QString> boxes[] = {{w().cboGara, gara},
                                                    {w().cboSessoGara, sesso},
                                                    {w().cboCategoriaGara, categoria},
                                                    {w().cboAnnoGara, anno},
                                                    {w().cboLivelloGara, livello}};
    for (const auto& [box, value] : boxes) {
        const int i = box->findText(value);
        // A missing text stops this helper only: the boxes after it keep their values and the
        // calling test goes on.
        ASSERT_GE(i, 0) << value.toStdString();
        box->setCurrentIndex(i);
    }
}

// Reads the display text of the model the grid shows, so a test sees what the grid shows rather
// than what is stored.
QStringList ResultsTest::column(int c)
{
    QStringList out;
    QAbstractItemModel* m = w().grdRisultati->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out.append(m->data(m->index(r, c)).toString());
    return out;
}

// The result follows this fixed button order whatever the layout, which is why expected lists such
// as kBrowse are written in it. isHidden checks the button's own hidden flag.
QStringList ResultsTest::shownButtons()
{
    QStringList out;
    for (QPushButton* b : {w().cmdIndietro, w().cmdAvanti, w().cmdModifica, w().cmdNuovo, w().cmdCancella,
                           w().cmdAnnulla, w().cmdSalva, w().cmdFineInserimento, w().cmdCancellaTutti, w().cmdEsci})
        if (!b->isHidden())
            out.append(b->objectName());
    return out;
}

// The grid is given the focus before the current index moves, so the window reacts to the row
// change as it does to a click.
void ResultsTest::selectRow(int row, int column)
{
    QTableView* g = w().grdRisultati;
    g->setFocus();
    g->setCurrentIndex(g->model()->index(row, column));
}

// The focus widget is looked up again for each key, so a key that moves the focus sends the
// following keys to the new widget. A character outside Latin-1 would be sent as 0.
void ResultsTest::type(const QString& keys)
{
    for (QChar ch : keys) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, ch.toLatin1());
    }
}
