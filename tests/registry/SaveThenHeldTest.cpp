// A save whose write reached the file, and whose reading of the list again then met another
// program's lock: the row is stored, and the operator is told so (never that nothing was saved),
// the list shown unread until it is read again.

#include "support/OpenMeetTest.h"

#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "programme/frmProgrammaGare.h"
#include "registry/frmAtletiMan.h"
#include "registry/frmSocietaMan.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "support/ConnectionProbe.h"
#include "support/HeldMeet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace {

// Another program takes the meet right after the save's row is in the file: at the first read
// the program starts once the row's INSERT has been run and no transaction of its is open.
class LockAfterTheWrite
{
public:
    // Hooks a statement trace onto the meet connection's sqlite handle, passing this object as
    // context. Copying is deleted because the callback holds this address.
    LockAfterTheWrite(const QString& path, const QString& table) : m_path(path), m_table(table)
    {
        sqlite3_trace_v2(ConnectionProbe::handle(deOrvex::Manifestazione()), SQLITE_TRACE_STMT, &LockAfterTheWrite::trace,
                         this);
    }
    ~LockAfterTheWrite()
    {
        // A mask of 0 removes the trace before the hold is dropped, so no callback can reach a
        // destroyed object. Resetting held ends the other program's hold.
        sqlite3_trace_v2(ConnectionProbe::handle(deOrvex::Manifestazione()), 0, nullptr, nullptr);
        held.reset();
    }
    LockAfterTheWrite(const LockAfterTheWrite&) = delete;
    LockAfterTheWrite& operator=(const LockAfterTheWrite&) = delete;

    // Stays empty until the trace sees the first qualifying SELECT; the test checks it once the
    // save returns.
    std::optional<HeldMeet> held;

private:
    // Runs for each statement the connection starts, reading the statement's SQL text to decide
    // when to take the meet.
    static int trace(unsigned, void* self, void* stmt, void*)
    {
        auto* me = static_cast<LockAfterTheWrite*>(self);
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).trimmed();
        sqlite3* db = sqlite3_db_handle(static_cast<sqlite3_stmt*>(stmt));
        // Only the text before the first '(' is searched for the table. For example, "INSERT INTO
        // Societa (CodSoc, ...)" gives "INSERT INTO Societa ", so column names or values cannot
        // match.
        if (sql.startsWith(QLatin1String("INSERT INTO"), Qt::CaseInsensitive) &&
            sql.section(u'(', 0, 0).contains(me->m_table, Qt::CaseInsensitive))
            me->m_written = true;
        else if (me->m_written && !me->held && sqlite3_get_autocommit(db) &&
                 sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            me->held.emplace(me->m_path);
        return 0;
    }

    QString m_path;
    QString m_table;
    // Set by the table's INSERT and never cleared.
    bool m_written = false;
};

class SaveThenHeld : public OpenMeetTest
{
protected:
    void TearDown() override
    {
        // Closes the three windows the cases open before the base TearDown runs.
        ReadCheck::newAction();
        for (QWidget* w :
             {static_cast<QWidget*>(&frmSocietaMan::instance()), static_cast<QWidget*>(&frmAtletiMan::instance()),
              static_cast<QWidget*>(&frmProgrammaGare::instance())})
            frmMain::instance().closeChild(w);
        OpenMeetTest::TearDown();
    }

    // Editable boxes take the typed text; fixed ones select by findText. If the text is missing,
    // that gives index -1, which leaves no item chosen.
    static void choose(QComboBox* box, const QString& text)
    {
        if (box->isEditable())
            box->setEditText(text);
        else
            box->setCurrentIndex(box->findText(text));
    }

    // Collects the message texts shown during a save, which the test inspects afterwards.
    ScriptedDialogs dlg;
};

} // namespace

TEST_F(SaveThenHeld, ASaveWhoseListCouldNotBeReadAgainIsToldAsSaved)
{
    addClub(QStringLiteral("000001"), QStringLiteral("NUOTO CLUB"));
    struct Case
    {
        const char* name;
        const char* table;
        std::function<QTableView*()> newRow; // opens the window and types a new row
        std::function<QPushButton*()> salva;
        const char* stored;                  // the query that finds the row
    };
    // One case per window; each table name is what the trace matches in the INSERT.
    const Case cases[] = {
        {"club", "Societa",
         [] {
             frmMain::instance().trigger(QStringLiteral("MnuSocietaMan"));
             frmSocietaMan& w = frmSocietaMan::instance();
             w.cmdNuovo->click();
             w.txtCodSoc->setText(QStringLiteral("000012"));
             w.txtSocieta->setText(QStringLiteral("DELFINI"));
             return w.grdSocieta;
         },
         [] { return frmSocietaMan::instance().cmdSalva; },
         "SELECT Societa FROM Societa WHERE CodSoc = '000012'"},
        {"athlete", "Atleti",
         [] {
             frmMain::instance().trigger(QStringLiteral("MnuAtletiMan"));
             frmAtletiMan& w = frmAtletiMan::instance();
             w.cmdNuovo->click();
             w.txtCodAtl->setText(QStringLiteral("0000088"));
             w.txtCognome->setText(QStringLiteral("VERDI"));
             w.txtNome->setText(QStringLiteral("Luca"));
             choose(w.cboSesso, QStringLiteral("M"));
             choose(w.cboGiorno, QStringLiteral("05"));
             choose(w.cboMese, QStringLiteral("06"));
             choose(w.cboAnno, QStringLiteral("2009"));
             choose(w.cboCodSoc, QStringLiteral("000001"));
             choose(w.cboSocieta, QStringLiteral("NUOTO CLUB"));
             return w.grdAtleti;
         },
         [] { return frmAtletiMan::instance().cmdSalva; }, "SELECT Cognome FROM Atleti WHERE CodAtl = '0000088'"},
        {"programme", "Programma",
         [] {
             frmMain::instance().trigger(QStringLiteral("mnuProgrammaGare"));
             frmProgrammaGare& w = frmProgrammaGare::instance();
             w.cmdNuovo->click();
             w.txtProgressivoGara->setText(QStringLiteral("15"));
             choose(w.cboGara, QStringLiteral("SL200"));
             choose(w.cboSessoGara, QStringLiteral("F"));
             return w.grdProgramma;
         },
         [] { return frmProgrammaGare::instance().cmdSalva; }, "SELECT Gara FROM Programma WHERE ProgressivoGara = 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTableView* grid = c.newRow();
        // Starts a fresh action and empties the dialog log, so only messages from this save are
        // counted.
        ReadCheck::newAction();
        dlg.clear();
        {
            // The lock's scope ends before the row query below, so the trace is removed and the
            // hold released before the test reads the file.
            LockAfterTheWrite lock(meetPath, QString::fromLatin1(c.table));
            c.salva()->click();
            // On failure, the dialog texts and status panel 2 are printed to show what the save
            // reported.
            ASSERT_TRUE(lock.held && lock.held->isHeld())
                << "the lock came after the write " << dlg.messageTexts().join(u'/').toStdString() << " "
                << frmAtletiMan::instance().sbStato->panel(2).toStdString();
        }
        EXPECT_EQ(rows(QString::fromLatin1(c.stored)).size(), 1) << "the row is stored";
        // The save must show exactly one message, the one checked next.
        ASSERT_EQ(dlg.messageTexts().size(), 1) << dlg.messageTexts().join(u'/').toStdString();
        EXPECT_TRUE(dlg.messageTexts().first().startsWith(QStringLiteral("Dati salvati; impossibile rileggere "
                                                                         "l'elenco: ")))
            << dlg.messageTexts().first().toStdString();
        EXPECT_FALSE(dlg.messageTexts().first().contains(QStringLiteral("Nessun dato")));
        // The grid is marked as unread until the list is read again.
        EXPECT_TRUE(ListRead::shownUnread(grid));
    }
}
