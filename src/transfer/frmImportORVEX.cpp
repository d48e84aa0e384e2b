/*
 * Builds and drives the one window that imports clubs, athletes and results from another meet into
 * the open meet. The window owns a connection of its own with three recordsets built on it.
 * Choosing a meet in the combo opens that connection and the three recordsets through commands
 * named in deOrvex, then binds them to the grids through their RecordsetModels. Save passes the
 * open meet and the other connection to runImport and shows the OK and KO lines in the entries log
 * window. Both Form_Load and closeEvent unbind the grids and close the connection, so each new
 * showing starts with no meet chosen and Save disabled.
 */
#include "transfer/frmImportORVEX.h"

#include "entryfiles/frmLogIscrizioni.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/RecordsetModel.h"
#include "shell/Globals.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "transfer/MeetImport.h"
#include "transfer/OtherMeetCombo.h"
#include "transfer/TransferWindowFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One grid column: its heading, the recordset field it shows, and whether it starts hidden.
struct GridColumn
{
    const char* heading;
    const char* field;
    bool hidden;
};

// Makes a read-only table that selects whole rows. Its model is created here and handed back
// through `model`. Columns keep the order of `columns`, so the indexes used later for widths count
// from the first entry of that list.
QTableView* grid(QWidget* parent, const char* name, RecordsetModel*& model, std::initializer_list<GridColumn> columns)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromUtf8(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->hide();
    model = new RecordsetModel(parent);
    QVector<RecordsetModel::Column> cols;
    for (const GridColumn& c : columns)
        cols.append({QString::fromUtf8(c.field), QString::fromUtf8(c.heading), {}});
    model->setColumns(cols);
    g->setModel(model);
    // Hiding comes after setModel, because the header has its columns only once the model with its
    // column list is attached.
    int i = 0;
    for (const GridColumn& c : columns)
        g->setColumnHidden(i++, c.hidden);
    return g;
}

// A centred, framed heading placed above a grid.
QLabel* caption(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    return l;
}

} // namespace

frmImportORVEX& frmImportORVEX::instance()
{
    // Created on the first call and kept in a static, so every caller gets the same window.
    static frmImportORVEX* w = new frmImportORVEX();
    return *w;
}

// The recordsets take m_other.get(). This works because m_other is declared before them in the
// class, so it is built first.
frmImportORVEX::frmImportORVEX()
    : m_other(std::make_unique<Connection>(QStringLiteral("importORVEX"))),
      m_societa(std::make_unique<Recordset>(QStringLiteral("rsSocietaImport"), m_other.get())),
      m_atleti(std::make_unique<Recordset>(QStringLiteral("rsAtletiImport"), m_other.get())),
      m_risultati(std::make_unique<Recordset>(QStringLiteral("rsRisultatiImport"), m_other.get()))
{
    // Another meet's file.
    m_other->setWritesGuarded(true);
    setObjectName(QStringLiteral("frmImportORVEX"));
    setWindowTitle(QStringLiteral("Import Risultati da altra manifestazione"));

    Label1 = new QLabel(QStringLiteral("Import risultati da:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboManifestazione = new QComboBox(this);
    cboManifestazione->setObjectName(QStringLiteral("cboManifestazione"));
    OtherMeetCombo::configure(cboManifestazione);
    fileManif = new QListWidget(this);
    fileManif->setObjectName(QStringLiteral("fileManif"));
    // Kept hidden; it is only handed to OtherMeetCombo::fill together with the combo in Form_Load.
    fileManif->hide();

    lblSocieta = caption(this, "lblSocieta", QStringLiteral("Societa"));
    grdSocieta = grid(
        this, "grdSocieta", m_modelSocieta,
        {{"ID", "ID", true}, {"CodSoc", "CodSoc", false}, {"Societa", "Societa", false}, {"Regione", "Regione", true}});
    lblAtleti = caption(this, "lblAtleti", QStringLiteral("Atleti"));
    grdAtleti = grid(this, "grdAtleti", m_modelAtleti,
                     {{"ID", "ID", true},
                      {"CodAtl", "CodAtl", false},
                      {"Cognome", "Cognome", false},
                      {"Nome", "Nome", false},
                      {"Sesso", "Sesso", true},
                      {"Anno", "Anno", true},
                      {"CodSoc", "CodSoc", true},
                      {"Categoria", "Categoria", true},
                      {"Societa", "Societa", true},
                      {"regione", "regione", true}});
    lblRisultati = caption(this, "lblRisultati", QStringLiteral("Risultati"));
    // Nome and Societa read lowercase fields. The hidden trailing Cognome, nome, Anno and societa
    // repeat fields already shown. Only columns 1 to 10 are visible, and the blank heading belongs
    // to the event's sex.
    grdRisultati = grid(this, "grdRisultati", m_modelRisultati,
                        {{"ID", "ID", true},
                         {"CodAtl", "CodAtl", false},
                         {"Cognome", "Cognome", false},
                         {"Nome", "nome", false},
                         {"Societa", "societa", false},
                         {"Gara", "Gara", false},
                         {"", "SessoGara", false},
                         {"Categoria Gara", "CategoriaGara", false},
                         {"Livello", "LivelloGara", false},
                         {"Tempo", "TempoConseguito", false},
                         {"Note", "Note", false},
                         {"Concentramento", "Concentramento", true},
                         {"CodAtl1", "CodAtl1", true},
                         {"CodAtl2", "CodAtl2", true},
                         {"CodAtl3", "CodAtl3", true},
                         {"FlagStaffetta", "FlagStaffetta", true},
                         {"ProgrStaf", "ProgrStaf", true},
                         {"Cognome", "Cognome", true},
                         {"nome", "nome", true},
                         {"Anno", "Anno", true},
                         {"societa", "societa", true}});
    // The results grid is left out and keeps the fixed widths set below.
    for (QTableView* g : {grdSocieta, grdAtleti})
        g->horizontalHeader()->setStretchLastSection(true);
    // Index 1 is CodSoc or CodAtl, since column 0 is the hidden ID.
    grdSocieta->setColumnWidth(1, 70);
    grdAtleti->setColumnWidth(1, 70);
    grdAtleti->setColumnWidth(2, 130);
    // CodAtl, Cognome, Nome, Societa, Gara, sex, category, level, time, note.
    const int widths[] = {70, 95, 80, 120, 60, 28, 100, 65, 65, 60};
    // c + 1 skips the hidden ID: widths[0] = 70 goes to CodAtl at column 1, and widths[9] = 60
    // goes to Note at column 10.
    for (int c = 0; c < 10; ++c)
        grdRisultati->setColumnWidth(c + 1, widths[c]);

    cmdSalva = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdEsci = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    for (QPushButton* b : {cmdSalva, cmdEsci}) {
        b->setMinimumSize(96, 40);
        b->setAutoDefault(false);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(cboManifestazione, 1);
    auto* grids = new QGridLayout;
    grids->addWidget(lblSocieta, 0, 0);
    grids->addWidget(grdSocieta, 1, 0);
    grids->addWidget(lblAtleti, 0, 1);
    grids->addWidget(grdAtleti, 1, 1);
    grids->addWidget(lblRisultati, 2, 0, 1, 2);
    grids->addWidget(grdRisultati, 3, 0, 1, 2);
    grids->setRowStretch(1, 1);
    grids->setRowStretch(3, 1);
    grids->setVerticalSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSalva);
    buttons->addWidget(cmdEsci);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(grids, 1);
    lay->addLayout(buttons);
    setFixedSize(782, 508);

    // Choosing a meet is what loads the grids; there is no separate open button.
    connect(cboManifestazione, &QComboBox::currentIndexChanged, this, &frmImportORVEX::cboManifestazione_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmImportORVEX::cmdSalva_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmImportORVEX::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);
    // The callback passed to closeWithOpenMeet runs Esci only while the window is loaded; a window
    // that is not loaded is left alone.
    TransferWindowFrame::closeWithOpenMeet(this, [this] {
        if (m_loaded)
            cmdEsci_Click();
    });
}

// Form_Load runs only when the window is not already loaded, so an open window keeps its chosen
// meet and grids. wasOpen is also passed to showChild.
void frmImportORVEX::mostra()
{
    frmImportORVEX& w = instance();
    const bool wasOpen = w.m_loaded;
    if (!wasOpen)
        w.Form_Load();
    // 500 twips from the left and the top
    TransferWindowFrame::showChild(&w, wasOpen, QPoint(33, 33));
}

void frmImportORVEX::Form_Load()
{
    // The flag is set first, so isLoaded and the close callback see the window as loaded. The
    // grids are detached before the connection closes, and Save stays off until a meet opens.
    m_loaded = true;
    legaGriglie(false);
    m_other->close();
    OtherMeetCombo::fill(cboManifestazione, fileManif);
    cmdSalva->setEnabled(false);
}

// Binds all three models to their recordsets, or with false detaches them by passing nullptr.
// Callers detach before the connection is closed or reopened.
void frmImportORVEX::legaGriglie(bool bound)
{
    m_modelSocieta->setRecordset(bound ? m_societa.get() : nullptr);
    m_modelAtleti->setRecordset(bound ? m_atleti.get() : nullptr);
    m_modelRisultati->setRecordset(bound ? m_risultati.get() : nullptr);
}

void frmImportORVEX::cboManifestazione_Click()
{
    // An empty text, such as the one left by the reset to -1 below, loads nothing.
    if (cboManifestazione->currentText().isEmpty())
        return;
    legaGriglie(false);
    // The grids show the rows of the other meet's own commands, read through this window's
    // connection.
    const bool ok = OtherMeetCombo::openChosen(*m_other, OtherMeetCombo::path(cboManifestazione), [this] {
        // The && chain stops at the first recordset that fails to open, in the order athletes,
        // clubs, results. Its result is what openChosen receives.
        return m_atleti->open(deOrvex::command(QStringLiteral("trasfAtletiMan")).text) &&
               m_societa->open(deOrvex::command(QStringLiteral("trasfSocietaMan")).text) &&
               m_risultati->open(deOrvex::command(QStringLiteral("trasfIscrizioni")).text);
    });
    // On failure the grids stay detached, no meet stays chosen and Save is disabled.
    if (!ok) {
        {
            // The blocker stops the reset to -1 from firing currentIndexChanged and calling this
            // handler again.
            const QSignalBlocker quiet(cboManifestazione);
            cboManifestazione->setCurrentIndex(-1);
        }
        cmdSalva->setEnabled(false);
        return;
    }
    legaGriglie(true);
    cmdSalva->setEnabled(true);
}

void frmImportORVEX::cmdSalva_Click()
{
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    // The import runs only when the other connection is open, a meet is still chosen and
    // requireOpenMeet agrees.
    if (!m_other->isOpen() || cboManifestazione->currentIndex() < 0 || !requireOpenMeet())
        return;
    // During runImport the window is disabled and the cursor shows waiting. Both are restored
    // before any message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    const ImportOutcome out = runImport(deOrvex::Manifestazione(), *m_other);
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    // A failed import shows its error and no log. A successful one fills the log window's OK and
    // KO boxes from out.log and shows that window.
    if (!out.ok) {
        Dialogs::msgBox(QStringLiteral("Import non riuscito: nessun dato è stato importato.\r\n\r\n") + out.error,
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        return;
    }
    frmLogIscrizioni& log = frmLogIscrizioni::instance();
    frmLogIscrizioni::impostaRighe(log.txtLogOK, out.log.ok);
    frmLogIscrizioni::impostaRighe(log.txtLogKO, out.log.ko);
    log.mostra();
}

void frmImportORVEX::cmdEsci_Click()
{
    // With a main window, the child is closed through it; otherwise the widget is closed directly,
    // which runs closeEvent.
    if (frmMain::exists())
        frmMain::instance().closeChild(this);
    else
        close();
}

void frmImportORVEX::closeEvent(QCloseEvent* e)
{
    // However the window closes, it is marked as not loaded, so the next mostra reloads it. The
    // grids are detached before the other meet's connection is closed.
    m_loaded = false;
    legaGriglie(false);
    m_other->close();
    e->accept();
}
