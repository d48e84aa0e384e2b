/*
 * Keeps one window in which the operator enters, for each year, the slowest admitted time of each
 * event for males and for females. instance() builds the window on first use and mostra() shows it
 * inside the main window. A year typed into txtAnno is completed to four digits, and the ListRead
 * m_anno then calls caricaAnno. caricaAnno opens the shared recordset for that year, first
 * creating one empty row per event of gareAnno when the year has none, and gives it to the grid's
 * model. When focus leaves the grid, grdTempiLimite_Validate rewrites each typed limit through
 * tempoOperatore inside one transaction. m_loaded makes the next show start over from an empty
 * form after Esci or a close.
 */
#include "programme/frmTempiLimite.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "results/TimeCellDelegate.h"
#include "shell/KeyFilters.h"
#include "shell/KeyPreview.h"
#include "shell/SwimTimes.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The two limit field names serve both as model columns and as the fields grdTempiLimite_Validate
// rewrites, so they stay in step.
const QString kLimitM = QStringLiteral("TempoLimiteM");
const QString kLimitF = QStringLiteral("TempoLimiteF");

// The static pointer is returned by reference so instance() can both test it and set it. It is
// reachable only from this file, and nothing here sets it back to null.
frmTempiLimite*& current()
{
    static frmTempiLimite* w = nullptr;
    return w;
}

} // namespace

// The window is built on the first call, and its constructor ends in Form_Load. Later calls return
// the same object.
frmTempiLimite& frmTempiLimite::instance()
{
    if (!current())
        current() = new frmTempiLimite();
    return *current();
}

void frmTempiLimite::mostra()
{
    frmMain::instance().showChild(&instance());
}

// caricaAnno and grdTempiLimite_Validate act on this one named recordset, and so does whatever
// else reaches it through deOrvex.
Recordset& frmTempiLimite::rsTempiLimite()
{
    return deOrvex::rs(QStringLiteral("rsTempiLimite"));
}

// Built once by splitting on spaces: 22 codes. Their order is the insertion order, which the ORDER
// BY ID in caricaAnno then shows.
const QStringList& frmTempiLimite::gareAnno()
{
    static const QStringList events = QStringLiteral("SL25 SL50 SL100 SL200 SL400 SL800 SL1500 DO25 DO50 DO100 DO200 "
                                                     "RA25 RA50 RA100 RA200 FA25 FA50 FA100 FA200 MI100 MI200 MI400")
                                          .split(u' ');
    return events;
}

// The branches run in sequence, and each one that fires yields four characters, so no later branch
// fires. "85" becomes "1985" because 85 > 20, "20" becomes "2020", "7" becomes "2007" and "985"
// becomes "1985". Empty text stays empty.
QString frmTempiLimite::completaAnno(const QString& typed)
{
    QString y = typed;
    if (y.size() == 2)
        y = (y.toInt() > 20 ? QStringLiteral("19") : QStringLiteral("20")) + y;
    if (y.size() == 1)
        y = QStringLiteral("200") + y;
    if (y.size() == 3)
        y = QStringLiteral("1") + y;
    return y;
}

frmTempiLimite::frmTempiLimite()
{
    setObjectName(QStringLiteral("frmTempiLimite"));
    setWindowTitle(QStringLiteral("Tempi Limite"));

    txtAnno = new QLineEdit(this);
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    // Four characters is the width completaAnno produces, so a completed year always fits.
    txtAnno->setMaxLength(4);
    txtAnno->setFixedWidth(60);
    DigitKeyFilter::install(txtAnno);
    // A year of four digits after the completion ("12" is 2012); an empty box chooses no year.
    ValueKinds::BoxKind anno = ValueKinds::BoxKind::year(QStringLiteral("Anno"));
    anno.required = false;
    anno.complete = [](const QString& typed) { return completaAnno(typed.trimmed()); };
    ValueKinds::attach(txtAnno, anno);
    lblSuggerimento = new QLabel(QStringLiteral("Inserire 9999 per tempo limite assoluto"), this);
    lblSuggerimento->setObjectName(QStringLiteral("lblSuggerimento"));

    grdTempiLimite = new QTableView(this);
    grdTempiLimite->setObjectName(QStringLiteral("grdTempiLimite"));
    m_model = new RecordsetModel(this);
    m_model->setColumns({{QStringLiteral("Anno"), QStringLiteral("Anno"), {}},
                         {QStringLiteral("Gara"), QStringLiteral("Gara"), {}},
                         {kLimitM, QStringLiteral("Maschi"), {}, true},
                         {kLimitF, QStringLiteral("Femmine"), {}, true}});
    grdTempiLimite->setModel(m_model);
    m_model->attachView(grdTempiLimite);
    grdTempiLimite->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTempiLimite->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // A limit is a time or nothing: a text that is no time empties the cell.
    for (int c : {2, 3})
        grdTempiLimite->setItemDelegateForColumn(
            c, new TimeCellDelegate(QString(), grdTempiLimite, false, TimeCellDelegate::NotATime::EmptyCell));
    grdTempiLimite->verticalHeader()->setDefaultSectionSize(20);
    grdTempiLimite->setColumnWidth(0, 60);
    grdTempiLimite->setColumnWidth(1, 80);
    grdTempiLimite->setColumnWidth(2, 100);
    grdTempiLimite->setColumnWidth(3, 100);
    grdTempiLimite->setMinimumSize(400, 300);

    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Anno"), this));
    top->addWidget(txtAnno);
    top->addWidget(lblSuggerimento);
    top->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdEsci);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(grdTempiLimite, 1);
    root->addLayout(bottom);

    // The year's rows that could not be read show so and are read again at the operator's touch.
    m_anno = new ListRead(grdTempiLimite, [this] {
        if (!txtAnno->text().isEmpty())
            caricaAnno();
    });
    connect(txtAnno, &QLineEdit::editingFinished, this, &frmTempiLimite::txtAnno_Validate);
    connect(cmdEsci, &QPushButton::clicked, this, &frmTempiLimite::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);
    connect(m_model, &RecordsetModel::commitFailed, this, [](const QString& error) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
    });
    // The limits are completed when the focus leaves the grid, its editors included.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (inGriglia(old) && !inGriglia(now))
            grdTempiLimite_Validate();
    });
    // Return and Enter become a Tab, so the operator moves on to the next field. Returning false
    // lets every other key through unchanged.
    m_keys = new KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return false;
        KeyPreview::sendTab(this);
        return true;
    });
    Form_Load();
}

// Null counts as outside the grid. Cell editors are children of the grid, so isAncestorOf counts
// them as inside.
bool frmTempiLimite::inGriglia(QWidget* w) const
{
    return w && (w == grdTempiLimite || grdTempiLimite->isAncestorOf(w));
}

void frmTempiLimite::Form_Load()
{
    txtAnno->clear();
    // With no recordset, grdTempiLimite_Validate returns at once.
    m_model->setRecordset(nullptr);
    m_anno->fill(); // no year, nothing unread
    m_loaded = true;
}

void frmTempiLimite::txtAnno_Validate()
{
    if (txtAnno->text().isEmpty())
        return;
    // A text that is no year (the box's kind has beeped) makes no rows.
    if (!ValueKinds::kindOf(txtAnno)->storedForm(txtAnno->text()))
        return;
    // The completed text is written back before fill, so caricaAnno's toInt reads the full year
    // (for example 2013, not 13).
    txtAnno->setText(completaAnno(txtAnno->text()));
    m_anno->fill();
}

void frmTempiLimite::caricaAnno()
{
    // Edits still pending on the previous year's rows are committed before the shared recordset is
    // reopened for another year.
    m_model->commitPending();
    Recordset& rs = rsTempiLimite();
    rs.setConnection(&deOrvex::Manifestazione());
    const int year = txtAnno->text().toInt();
    const QString sql = QStringLiteral("SELECT * FROM Tempilimite WHERE Anno = ? ORDER BY ID");
    ReadCheck reads;
    if (!reads.note(rs.open(sql, {year}), rs))
        return;
    // For a new year, one row per event is inserted with both limits set to ''. The first failing
    // insert stops the loop, and a commit is attempted only when every insert succeeded.
    if (rs.recordCount() == 0) {
        Connection& db = deOrvex::Manifestazione();
        QString error;
        {
            Transaction t(db);
            for (const QString& gara : gareAnno()) {
                if (db.execute(QStringLiteral("INSERT INTO Tempilimite (Anno, Gara, TempoLimiteM, TempoLimiteF) "
                                              "VALUES (?, ?, '', '')"),
                               {year, gara}) < 0) {
                    error = db.lastError();
                    break;
                }
            }
            if (error.isEmpty() && !t.commit())
                error = db.lastError();
        }
        if (!error.isEmpty())
            Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + error, Dialogs::Buttons::OK,
                            Dialogs::Icon::Critical);
        // The recordset is queried again even after an error, so the grid shows whatever the table
        // really holds.
        reads.note(rs.requery(), rs);
    }
    m_model->setRecordset(&rs);
}

// Only non-empty limits are looked at. A result of tempoOperatore that differs from the typed text
// replaces it. A text it rejects yields a null string, which is stored as '' to match the rows
// caricaAnno creates. Only rows that changed are updated.
void frmTempiLimite::grdTempiLimite_Validate()
{
    Recordset& rs = rsTempiLimite();
    if (!m_model->recordset())
        return; // no year chosen yet: the grid shows nothing to complete
    m_model->commitPending();
    Connection& db = deOrvex::Manifestazione();
    // The loop leaves the cursor at eof, so the current row is saved and restored afterwards.
    const int back = rs.position();
    QString error;
    {
        Transaction t(db);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            bool changed = false;
            for (const QString& f : {kLimitM, kLimitF}) {
                const QString typed = rs.text(f);
                if (typed.isEmpty())
                    continue;
                const QString done = tempoOperatore(typed).value_or(QString());
                if (done != typed) {
                    rs.setValue(f, done.isNull() ? QStringLiteral("") : done);
                    changed = true;
                }
            }
            // The first failing update is cancelled and ends the loop. The requery below then
            // shows the stored values again before the message appears.
            if (changed && !rs.update()) {
                error = rs.lastError();
                rs.cancelUpdate();
                break;
            }
        }
        if (error.isEmpty() && !t.commit())
            error = db.lastError();
    }
    if (!error.isEmpty()) {
        ReadCheck reads;
        reads.note(rs.requery(), rs);
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
    }
    // A requery may change the row count, so the saved position is restored only while it is still
    // in range.
    if (back >= 0 && back < rs.recordCount())
        rs.setPosition(back);
}

void frmTempiLimite::cmdEsci_Click()
{
    // With focus still in the grid, the limits are completed before the window closes; otherwise
    // pending edits are only committed.
    if (inGriglia(QApplication::focusWidget()))
        grdTempiLimite_Validate();
    else
        m_model->commitPending();
    // Clearing m_loaded makes showEvent run Form_Load again, so the next opening starts with no
    // year.
    m_loaded = false;
    // Inside the main window the form sits in an MDI subwindow, which is what must close.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmTempiLimite::showEvent(QShowEvent* e)
{
    if (!m_loaded)
        Form_Load();
    // Fixed border and no box of any kind: only "Esci" closes the window.
    frmMain::fixFrame(this, {}, QPoint(60, 60));
    QWidget::showEvent(e);
}

void frmTempiLimite::closeEvent(QCloseEvent* e)
{
    // The main window closing its children: what is typed is kept.
    m_model->commitPending();
    // Also cleared here, so a window closed by the main window reopens empty like one closed with
    // Esci.
    m_loaded = false;
    e->accept();
}
