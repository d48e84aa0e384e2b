/*
 * Runs the one results window. It lists a meet's entries by event on two tabs, athletes at index 0
 * and relays at index 1, each with its own recordset, grid and model. A state word drives the
 * window: LEGGO while browsing, NUOVO and EDIT while a row is being typed, and other words set
 * during loading, deleting and closing. impostaBottoni turns that state and the current tab into
 * shown buttons, a locked tab and grid edit triggers. The shared buttons and keys act on whichever
 * tab is current through rsTab, caricaTab and mostraTab.
 */
#include "results/frmRisultatiPerCodice.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/ShownRow.h"
#include "platform/StatusPanels.h"
#include "registry/RelayClubMembers.h"
#include "results/ResultQueries.h"
#include "results/TimeCellDelegate.h"
#include "shell/Boxes.h"
#include "shell/Globals.h"
#include "shell/KeyPreview.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// LEGGO is browsing; NUOVO and EDIT are the two typing states that inModifica checks. The other
// state words used in this file ("LOADING", "CANCELLO", "ESCO") fall outside all three.
const QString LEGGO = QStringLiteral("LEGGO");
const QString NUOVO = QStringLiteral("NUOVO");
const QString EDIT = QStringLiteral("EDIT");

// The single window, made on first use by instance and held in a function-local static. closeEvent
// does not clear it.
frmRisultatiPerCodice*& current()
{
    static frmRisultatiPerCodice* w = nullptr;
    return w;
}

// The graphics actions are held outside the window, so they can be supplied before the window
// exists. An empty function leaves its menu item disabled, through aggiornaMenuGrafica.
std::function<void()>& apriControlloGrafica()
{
    static std::function<void()> f;
    return f;
}

std::function<void()>& apriFinestraGrafica()
{
    static std::function<void()> f;
    return f;
}

// A list box takes an event key's value given from outside: the item that is the same key by the
// event index's rule (A-Z case aside, so "ÉLITE" is not "élite"), added when the list lacks it,
// so that no value is ever turned into another event's.
void scegliValore(QComboBox* box, const QString& value)
{
    // A value missing from the list is appended and selected; "SL4X400" given to cboGaraStaf would
    // become its new last item. currentIndexChanged fires only when the index changes, and then
    // the event handlers connected to these boxes reload the list.
    int i = Boxes::findKey(box, value);
    if (i < 0) {
        box->addItem(value);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

} // namespace

// Creates the window without a parent on the first call; later calls return the same one.
frmRisultatiPerCodice& frmRisultatiPerCodice::instance()
{
    if (!current())
        current() = new frmRisultatiPerCodice();
    return *current();
}

// False until the first showEvent runs Form_Load, and false again after closeEvent.
bool frmRisultatiPerCodice::isLoaded()
{
    return current() && current()->m_loaded;
}

void frmRisultatiPerCodice::mostra()
{
    frmMain::instance().showChild(&instance());
}

// A window that already exists enables or disables its menu item at once.
void frmRisultatiPerCodice::setApriControlloGrafica(std::function<void()> apri)
{
    apriControlloGrafica() = std::move(apri);
    if (current())
        current()->aggiornaMenuGrafica();
}

void frmRisultatiPerCodice::setApriFinestraGrafica(std::function<void()> apri)
{
    apriFinestraGrafica() = std::move(apri);
    if (current())
        current()->aggiornaMenuGrafica();
}

// Both recordsets use the meet's connection. costruisci must come before collega, which connects
// to the widgets it builds, and the key preview is set up once both have run.
frmRisultatiPerCodice::frmRisultatiPerCodice()
    : m_rs(std::make_unique<Recordset>(QStringLiteral("rsRisultatiPerCodice"), &deOrvex::Manifestazione())),
      m_rsStaf(std::make_unique<Recordset>(QStringLiteral("rsRisultatiPerCodiceStaf"), &deOrvex::Manifestazione())),
      m_colours(this)
{
    setObjectName(QStringLiteral("frmRisultatiPerCodice"));
    setWindowTitle(QStringLiteral("ImmissioneRisultati per Codice"));
    costruisci();
    collega();
    m_keys = new KeyPreview(this, [this](QKeyEvent* e) { return gestisciTasto(e); });
    // Another meet opened under the window: both lists are read again once the re-pointing is over.
    connect(&deOrvex::Manifestazione(), &Connection::aboutToClose, this, [this] {
        // Only a loaded window rereads. The zero-delay singleShot runs the reread from the event
        // loop, not inside the aboutToClose handler.
        if (m_loaded)
            QTimer::singleShot(0, this, [this] { rileggiPerNuovaManifestazione(); });
    });
}

// ------------------------------------------------------------------------------ building

void frmRisultatiPerCodice::costruisci()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->setNativeMenuBar(false);
    mnuControlloGrafica1 = menuBar->addAction(QStringLiteral("Controllo Grafica"));
    mnuControlloGrafica1->setObjectName(QStringLiteral("mnuControlloGrafica1"));
    mnuGrafica1 = menuBar->addAction(QStringLiteral("Finestra Grafica"));
    mnuGrafica1->setObjectName(QStringLiteral("mnuGrafica1"));
    // The menu items start enabled only for callbacks already supplied.
    aggiornaMenuGrafica();

    // The athletes tab is added first and the relays second; tabAtleti and impostaBottoni's
    // setTabEnabled count on index 1 being the relays.
    tabIscrizioni = new QTabWidget(this);
    tabIscrizioni->setObjectName(QStringLiteral("tabIscrizioni"));
    auto* atleti = new QWidget;
    atleti->setObjectName(QStringLiteral("tabAtleti"));
    costruisciAtleti(atleti);
    tabIscrizioni->addTab(atleti, QStringLiteral("Atleti"));
    auto* staffette = new QWidget;
    staffette->setObjectName(QStringLiteral("tabStaffette"));
    costruisciStaffette(staffette);
    tabIscrizioni->addTab(staffette, QStringLiteral("Staffette"));

    // Each button takes a standard icon from the current style, and with autoDefault off none
    // becomes a default button.
    auto button = [this](QPushButton*& b, const char* name, const QString& caption, const QString& tip,
                         QStyle::StandardPixmap icon) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        b->setIcon(style()->standardIcon(icon));
        if (!tip.isEmpty())
            b->setToolTip(tip);
    };
    button(cmdIndietro, "cmdIndietro", QString(), QString(), QStyle::SP_ArrowLeft);
    button(cmdAvanti, "cmdAvanti", QString(), QString(), QStyle::SP_ArrowRight);
    button(cmdModifica, "cmdModifica", QStringLiteral("&Modifica"), QStringLiteral("Tasto M"),
           QStyle::SP_FileDialogDetailedView);
    button(cmdNuovo, "cmdNuovo", QStringLiteral("&Nuovo"), QStringLiteral("Tasto N"), QStyle::SP_FileIcon);
    button(cmdCancella, "cmdCancella", QStringLiteral("&Cancella"), QStringLiteral("Tasto C"), QStyle::SP_TrashIcon);
    button(cmdAnnulla, "cmdAnnulla", QStringLiteral("Annulla"), QStringLiteral("Tasto Esc"),
           QStyle::SP_DialogCancelButton);
    button(cmdSalva, "cmdSalva", QStringLiteral("Salva"), QStringLiteral("Tasto PgDn"), QStyle::SP_DialogSaveButton);
    button(cmdFineInserimento, "cmdFineInserimento", QStringLiteral("Fine Inserimento"), QStringLiteral("Tasto Esc"),
           QStyle::SP_DialogApplyButton);
    button(cmdCancellaTutti, "cmdCancellaTutti", QStringLiteral("Cancella tutti"), QStringLiteral("Tasto Esc"),
           QStyle::SP_DialogDiscardButton);
    button(cmdEsci, "cmdEsci", QStringLiteral("Esci"), QStringLiteral("Tasto Esc"), QStyle::SP_DialogCloseButton);
    auto* buttons = new QHBoxLayout;
    // The buttons sit on the left in this order, and the stretch pushes Esci to the far right.
    for (QPushButton* b : {cmdIndietro, cmdAvanti, cmdModifica, cmdNuovo, cmdCancella, cmdAnnulla, cmdSalva,
                           cmdFineInserimento, cmdCancellaTutti})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdEsci);

    // Three panels: 1 for the row shown, 2 for messages from refusals and lookups, and 3 for the
    // mode word set by impostaBottoni.
    sbStato = new StatusPanels(3, this);
    sbStato->setObjectName(QStringLiteral("sbStato"));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 0, 4, 0);
    lay->setMenuBar(menuBar);
    lay->addWidget(tabIscrizioni, 1);
    lay->addLayout(buttons);
    lay->addWidget(sbStato);
    setMinimumSize(990, 640);
}

// Wires the shared buttons, the menus and the athletes tab. collegaStaffette adds the relay tab's
// connections, and the colour helper learns from inModifica what browsing means.
void frmRisultatiPerCodice::collega()
{
    connect(cmdIndietro, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdIndietro_Click);
    connect(cmdAvanti, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdAvanti_Click);
    connect(cmdModifica, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdModifica_Click);
    connect(cmdNuovo, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdNuovo_Click);
    connect(cmdCancella, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdCancella_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdAnnulla_Click);
    ListRead::goesOnAfterRead(cmdAnnulla);
    connect(cmdSalva, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdSalva_Click);
    connect(cmdFineInserimento, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdFineInserimento_Click);
    ListRead::goesOnAfterRead(cmdFineInserimento);
    connect(cmdCancellaTutti, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdCancellaTutti_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);
    connect(cmdCercaAtleta, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdCercaAtleta_Click);
    // A tab switch before Form_Load has set m_loaded changes no buttons.
    connect(tabIscrizioni, &QTabWidget::currentChanged, this, [this] {
        if (m_loaded)
            impostaBottoni();
    });
    connect(mnuControlloGrafica1, &QAction::triggered, this, [] {
        if (apriControlloGrafica())
            apriControlloGrafica()();
    });
    // Shown from here the scoreboard keeps its closing flag as it is.
    connect(mnuGrafica1, &QAction::triggered, this, [] {
        if (apriFinestraGrafica())
            apriFinestraGrafica()();
    });
    for (QComboBox* box : {cboGara, cboSessoGara, cboCategoriaGara, cboAnnoGara, cboLivelloGara})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { cboEvento_Click(); });
    connect(cboPassaggi, &QComboBox::currentIndexChanged, this, [this] {
        // A new count shows its boxes at once, in the lock state the fields are in.
        if (m_loaded)
            bloccaCampi(!inModifica());
    });
    connect(grdRisultati->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        if (!m_syncing && now.isValid())
            grdRisultati_RowColChange(now.row());
    });
    connect(grdRisultati, &QTableView::doubleClicked, this, [this] { grdRisultati_DblClick(); });
    connect(grdRisultati->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmRisultatiPerCodice::grdRisultati_HeaderClick);
    connect(m_model, &RecordsetModel::commitFailed, this, [](const QString& error) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
    });
    collegaStaffette();
    // m_colours asks this every time: not typing means browsing.
    m_colours.browsing = [this] { return !inModifica(); };
    m_colours.onLeave = [this](QWidget* f) { lasciaCampo(f); };
}

void frmRisultatiPerCodice::aggiornaMenuGrafica()
{
    mnuControlloGrafica1->setEnabled(bool(apriControlloGrafica()));
    mnuGrafica1->setEnabled(bool(apriFinestraGrafica()));
}

// ------------------------------------------------------------------------------ opening, closing

void frmRisultatiPerCodice::showEvent(QShowEvent* e)
{
    // Loading runs on the first show after construction or after a close, since closeEvent resets
    // m_loaded.
    if (!m_loaded)
        Form_Load();
    // Fixed border, no minimise or maximise box.
    frmMain::fixFrame(this, Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint, QPoint(15, 7));
    QWidget::showEvent(e);
}

void frmRisultatiPerCodice::Form_Load()
{
    // m_loaded turns true first, so handlers that wait for it, such as the tab change and the
    // split count, act during the rest of the loading.
    m_loaded = true;
    setStato(QStringLiteral("LOADING"));
    // A new opening starts with no event chosen.
    for (QComboBox* box : {cboGara, cboSessoGara, cboCategoriaGara, cboAnnoGara, cboLivelloGara, cboPassaggi}) {
        // Each blocker lasts one pass of the loop, so only the reset to index -1 is silent and no
        // event handler reloads a list here.
        const QSignalBlocker b(box);
        box->setCurrentIndex(-1);
    }
    m_colours.paint(txtProgressivo, FieldColours::kWhite);
    // No row is shown until one is read: nothing is left from the last opening.
    sbStato->setPanel(1, QString());
    // The opening's reads: one box when the file cannot be read.
    ReadCheck reads;
    // The athletes list is sorted by surname, name and event, and the relays by club, sex and
    // event. Each order is set before its first load.
    ordinamentoIscrizioni = QStringLiteral("Cognome, Nome, Gara");
    caricaIscrizioni();
    pulisciCampi();
    mostraIscrizione();
    caricaSocietaStaf();
    ordinamentoIscrizioniStaf = QStringLiteral("Societa, SessoGara, gara");
    caricaIscrizioniStaf();
    pulisciCampiStaf();
    mostraIscrizioneStaf();
    // The state turns to LEGGO only after both lists and both forms are filled, and the buttons
    // and field locks then follow it.
    setStato(LEGGO);
    impostaBottoni();
    bloccaCampi(true);
    bloccaCampiStaf(true);
    // Returns to the athletes tab. With m_loaded set, switching away from the relay tab also runs
    // impostaBottoni.
    tabIscrizioni->setCurrentIndex(0);
}

void frmRisultatiPerCodice::closeEvent(QCloseEvent* e)
{
    // Closing drops a row in progress and a time still being typed, without a question.
    for (QTableView* grid : {grdRisultati, grdRisultatiStaf})
        if (QWidget* editor = grid->indexWidget(grid->currentIndex()))
            editor->hide();
    // Pending grid edits are dropped before the recordsets close.
    m_model->discardPending();
    m_modelStaf->discardPending();
    m_rs->close();
    m_rsStaf->close();
    // With m_loaded false and the state cleared, the next show loads everything again.
    m_loaded = false;
    m_statoEdit.clear();
    e->accept();
}

void frmRisultatiPerCodice::rileggiPerNuovaManifestazione()
{
    // This also runs from a queued call, so the window may have closed in between.
    if (!m_loaded)
        return;
    m_model->discardPending();
    m_modelStaf->discardPending();
    // The typing state is read before setStato overwrites it. Only a window that was typing has
    // its fields cleared and locked.
    const bool eraInModifica = inModifica();
    setStato(LEGGO);
    if (eraInModifica) {
        txtCodAtl->clear();
        sbStato->setPanel(2, QString());
        pulisciCampi();
        pulisciCampiStaf();
        bloccaCampi(true);
        bloccaCampiStaf(true);
    }
    // The lists are reread before impostaBottoni, which looks at the current tab's row count.
    caricaIscrizioni();
    caricaSocietaStaf();
    caricaIscrizioniStaf();
    impostaBottoni();
    mostraIscrizione();
    mostraIscrizioneStaf();
}

// ------------------------------------------------------------------------------ modes and buttons

void frmRisultatiPerCodice::setStato(const QString& s)
{
    m_statoEdit = s;
}

bool frmRisultatiPerCodice::inModifica() const
{
    // True only in NUOVO and EDIT.
    return m_statoEdit == NUOVO || m_statoEdit == EDIT;
}

bool frmRisultatiPerCodice::tabAtleti() const
{
    // Any index but 1 counts as the athletes tab, -1 included.
    return tabIscrizioni->currentIndex() != 1;
}

Recordset& frmRisultatiPerCodice::rsTab()
{
    return tabAtleti() ? *m_rs : *m_rsStaf;
}

void frmRisultatiPerCodice::caricaTab()
{
    if (tabAtleti())
        caricaIscrizioni();
    else
        caricaIscrizioniStaf();
}

void frmRisultatiPerCodice::mostraTab()
{
    if (tabAtleti())
        mostraIscrizione();
    else
        mostraIscrizioneStaf();
}

void frmRisultatiPerCodice::impostaBottoni()
{
    // The first block runs only in LEGGO, NUOVO and EDIT. In any other state only the checks after
    // it apply, and those only hide buttons.
    const bool leggo = m_statoEdit == LEGGO;
    if (leggo || inModifica()) {
        for (QPushButton* b : {cmdIndietro, cmdAvanti, cmdNuovo, cmdModifica, cmdCancella, cmdCancellaTutti, cmdEsci})
            b->setVisible(leggo);
        cmdAnnulla->setVisible(!leggo);
        cmdSalva->setVisible(!leggo);
        cmdFineInserimento->setVisible(false);
        // While typing, the other tab is disabled, so the operator cannot switch away in the
        // middle of a row.
        const int other = tabAtleti() ? 1 : 0;
        tabIscrizioni->setTabEnabled(other, leggo);
        // In EDIT both grids are disabled; in NUOVO they stay enabled but take no edit triggers.
        const bool grids = m_statoEdit != EDIT;
        grdRisultati->setEnabled(grids);
        grdRisultatiStaf->setEnabled(grids);
        // Times are typed into the grid only while browsing.
        const auto triggers = leggo ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                    : QAbstractItemView::NoEditTriggers;
        grdRisultati->setEditTriggers(triggers);
        grdRisultatiStaf->setEditTriggers(triggers);
        for (QPushButton* b : {cmdTrovaAtletaStaf, cmdTrovaAtletaStaf1, cmdTrovaAtletaStaf2, cmdTrovaAtletaStaf3})
            b->setEnabled(!leggo);
        sbStato->setPanel(3, leggo                  ? QStringLiteral("Consultazione")
                             : m_statoEdit == NUOVO ? QStringLiteral("Nuova Iscrizione")
                                                    : QStringLiteral("Modifica Dati"));
    }
    // An empty list hides navigation and deletion in every state.
    if (rsTab().recordCount() == 0)
        for (QPushButton* b : {cmdAvanti, cmdIndietro, cmdModifica, cmdCancella, cmdCancellaTutti})
            b->setVisible(false);
    // Nuovo needs both an event and a sex on the current tab. A relay code chosen with an empty
    // sex box keeps it hidden.
    const bool eventoScelto = tabAtleti()
                                  ? !cboGara->currentText().isEmpty() && !cboSessoGara->currentText().isEmpty()
                                  : !cboGaraStaf->currentText().isEmpty() && !cboSessoStaf->currentText().isEmpty();
    if (!eventoScelto)
        cmdNuovo->setVisible(false);
}

// ------------------------------------------------------------------------------ buttons

void frmRisultatiPerCodice::cmdNuovo_Click()
{
    // The fields are cleared before the state changes, and then only the current tab's fields are
    // unlocked.
    if (tabAtleti())
        pulisciCampi();
    else
        pulisciCampiStaf();
    setStato(NUOVO);
    if (tabAtleti())
        bloccaCampi(false);
    else
        bloccaCampiStaf(false);
    impostaBottoni();
    sbStato->setPanel(1, QString());
    if (tabAtleti())
        txtCodAtl->clear();
}

void frmRisultatiPerCodice::cmdModifica_Click()
{
    // With no current row, nothing changes.
    if (!rsTab().hasCurrent())
        return;
    // The row's ID and its shown position are kept before the state turns to EDIT.
    m_idInModifica = rsTab().value(QStringLiteral("ID")).toLongLong();
    m_rigaMostrata = ShownRow::shownRow(rsTab());
    setStato(EDIT);
    if (tabAtleti())
        bloccaCampi(false);
    else
        bloccaCampiStaf(false);
    impostaBottoni();
    if (!tabAtleti())
        cboCodSocStaf->setFocus();
}

void frmRisultatiPerCodice::cmdAnnulla_Click()
{
    txtCodAtl->clear();
    sbStato->setPanel(2, QString());
    // Read before setStato(LEGGO) overwrites it: cancelling a new row reloads the list, while
    // cancelling an edit does not.
    const bool nuovo = m_statoEdit == NUOVO;
    if (tabAtleti()) {
        if (nuovo)
            caricaIscrizioni();
        setStato(LEGGO);
        impostaBottoni();
        pulisciCampi();
        bloccaCampi(true);
        mostraIscrizione();
        // As after a save: never on a delete button, where a Space would ask to delete.
        txtProgressivo->setFocus();
    } else {
        if (nuovo)
            caricaIscrizioniStaf();
        setStato(LEGGO);
        impostaBottoni();
        pulisciCampiStaf();
        bloccaCampiStaf(true);
        impostaBottoni();
        mostraIscrizioneStaf();
        txtCercaSoc->setFocus();
    }
}

void frmRisultatiPerCodice::cmdFineInserimento_Click()
{
    cmdAnnulla_Click();
}

void frmRisultatiPerCodice::cmdSalva_Click()
{
    // Saving works only in NUOVO or EDIT, and a box refused by beforeSave stops it.
    if (!inModifica())
        return;
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    if (tabAtleti()) {
        salvaRisultato();
        return;
    }
    // After a relay save, a new team leaves focus on the club code, ready for the next team; an
    // edited team leaves it on the club search.
    salvaRisultatoStaf();
    if (m_statoEdit == NUOVO)
        cboCodSocStaf->setFocus();
    else
        txtCercaSoc->setFocus();
}

void frmRisultatiPerCodice::cmdEsci_Click()
{
    // This state is none of the three handled by impostaBottoni's first block.
    setStato(QStringLiteral("ESCO"));
    frmMain::instance().closeChild(this);
}

void frmRisultatiPerCodice::cmdAvanti_Click()
{
    // At either end of the list the step fails and nothing else runs.
    if (!rsTab().stepForward())
        return;
    if (tabAtleti())
        seguiRiga();
    else
        seguiRigaStaf();
    mostraTab();
}

void frmRisultatiPerCodice::cmdIndietro_Click()
{
    if (!rsTab().stepBack())
        return;
    if (tabAtleti())
        seguiRiga();
    else
        seguiRigaStaf();
    mostraTab();
}

void frmRisultatiPerCodice::cmdCancella_Click()
{
    Recordset& r = rsTab();
    qint64 trova = 0;
    // A row is deleted only on Yes with a current row. On No, the list is still reloaded and the
    // state reset below.
    if (Dialogs::msgBox(QStringLiteral("Confermi cancellazione?"), Dialogs::Buttons::YesNo, Dialogs::Icon::Question,
                        QString(), 2) == Dialogs::Answer::Yes &&
        r.hasCurrent()) {
        setStato(QStringLiteral("CANCELLO"));
        const qint64 id = r.value(QStringLiteral("ID")).toLongLong();
        const int pos = r.position();
        // The row before it becomes current once it is deleted; a refused deletion moves nothing.
        trova = pos > 0 ? r.valueAt(pos - 1, QStringLiteral("ID")).toLongLong() : 0;
        // Worked case: deleting the row at position 3 keeps the ID at position 2 to find after the
        // reload. Deleting position 0 leaves trova at 0, so no search is made.
        if (!ResultQueries::deleteEntries(deOrvex::Manifestazione(), {id})) {
            Dialogs::msgBox(QStringLiteral("Impossibile cancellare: ") + deOrvex::Manifestazione().lastError(),
                            Dialogs::Buttons::OK, Dialogs::Icon::Critical);
            trova = 0;
        }
    }
    caricaTab();
    // When the remembered row is not found, the first row is taken; an empty list is left as it
    // is.
    if (trova > 0 && !r.findId(trova) && r.recordCount() > 0)
        r.moveFirst();
    if (tabAtleti())
        seguiRiga();
    else
        seguiRigaStaf();
    setStato(LEGGO);
    impostaBottoni();
    mostraTab();
}

void frmRisultatiPerCodice::cmdCancellaTutti_Click()
{
    Recordset& r = rsTab();
    Dialogs::beep();
    Dialogs::beep();
    // The count is the current tab's whole list, and it is shown in the question.
    QString testo = QStringLiteral("SEI SICURO DI VOLER CANCELLARE ") + u' ' + QString::number(r.recordCount()) +
                    QStringLiteral(" ISCRIZIONI E RISULTATI DELLA GARA ");
    if (r.hasCurrent())
        testo += r.text(QStringLiteral("Gara")) + u' ' + r.text(QStringLiteral("SessoGara")) + u' ' +
                 r.text(QStringLiteral("CategoriaGara")) + u' ' + r.text(QStringLiteral("LivelloGara"));
    if (Dialogs::msgBox(testo, Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QString(), 2) ==
        Dialogs::Answer::Yes) {
        setStato(QStringLiteral("CANCELLO"));
        // Every row's ID goes into one deleteEntries call.
        QVector<qint64> ids;
        for (int row = 0; row < r.recordCount(); ++row)
            ids.append(r.valueAt(row, QStringLiteral("ID")).toLongLong());
        if (!ResultQueries::deleteEntries(deOrvex::Manifestazione(), ids))
            Dialogs::msgBox(QStringLiteral("Impossibile cancellare, nessuna iscrizione è stata cancellata: ") +
                                deOrvex::Manifestazione().lastError(),
                            Dialogs::Buttons::OK, Dialogs::Icon::Critical);
    }
    // Reloads and returns to LEGGO whatever the answer was.
    caricaTab();
    setStato(LEGGO);
    impostaBottoni();
    mostraTab();
}

// ------------------------------------------------------------------------------ keys

bool frmRisultatiPerCodice::gestisciTasto(QKeyEvent* e)
{
    // Returning true means the key was handled and goes no further; false lets it go on.
    switch (e->key()) {
    case Qt::Key_PageDown:
        if (!inModifica())
            return false;
        // The save leaves the focused box by its rule first: a code typed after the last lookup
        // is looked up.
        cmdSalva_Click();
        return true;
    case Qt::Key_Escape:
        // Presses the first of Fine Inserimento, Annulla and Esci that is shown, in that order.
        for (QPushButton* b : {cmdFineInserimento, cmdAnnulla, cmdEsci})
            if (!b->isHidden()) {
                b->click();
                return true;
            }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter move the focus as Tab does.
        KeyPreview::sendTab(this);
        return true;
    case Qt::Key_Tab:
        // Shift-Tab and Tab with Control or Alt go on untouched.
        if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return false;
        // With no row to jump to Tab goes on, as from any box.
        if (m_statoEdit == LEGGO && focusWidget() == txtProgressivo && tabAtleti() && m_rs->recordCount() > 0) {
            saltaAProgressivo();
            return true;
        }
        // Tab in the club search opens the team it found, as a double click on the grid does.
        if (focusWidget() == txtCercaSoc && !tabAtleti()) {
            grdRisultatiStaf_DblClick();
            return true;
        }
        // Tab on a time cell that is not being typed into: on to the next row's time cell.
        for (QTableView* grid : {grdRisultati, grdRisultatiStaf})
            if (m_statoEdit == LEGGO && focusWidget() == grid && grid->currentIndex().column() == 11) {
                // Column 11 is the relay grid's Tempo column (kColTempo). The row is clamped to
                // the last one, so Tab on the last row keeps it current.
                const QModelIndex at = grid->currentIndex();
                const int row = qMin(at.row() + 1, grid->model()->rowCount() - 1);
                grid->setCurrentIndex(grid->model()->index(row, 11));
                return true;
            }
        return false;
    default:
        return false;
    }
}

// ------------------------------------------------------------------------------ preset

void frmRisultatiPerCodice::preimposta(const QString& Gara, const QString& SessoGara, const QString& CategoriaGara,
                                       const QString& AnnoGara, const QString& LivelloGara)
{
    // Without an open meet nothing is shown.
    if (!requireOpenMeet())
        return;
    // The window is brought up even when a typing state then refuses the preset.
    mostra();
    // A row being typed would be filed under another event.
    if (inModifica()) {
        Dialogs::beep();
        return;
    }
    const EventKey key{Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara};
    // A relay event goes to the relay tab's boxes, and the window switches to that tab.
    if (key.isRelay()) {
        preimpostaStaf(key);
        tabIscrizioni->setCurrentIndex(1);
        return;
    }
    // Every box takes the programme's value, an empty one included: a box keeping an earlier
    // choice would list another event.
    scegliValore(cboGara, Gara);
    scegliValore(cboSessoGara, SessoGara);
    scegliValore(cboCategoriaGara, CategoriaGara);
    scegliValore(cboAnnoGara, AnnoGara);
    scegliValore(cboLivelloGara, LivelloGara);
}

// ------------------------------------------------------------------------------ relay preset

void frmRisultatiPerCodice::preimpostaStaf(const EventKey& key)
{
    // Each value acts as a choice in its box; category and year only when given, the level never.
    scegliValore(cboGaraStaf, key.gara);
    // The sex is set even when empty, as the code is.
    scegliValore(cboSessoStaf, key.sesso);
    if (!key.categoria.isEmpty())
        scegliValore(cboCategoriaGaraStaf, key.categoria);
    if (!key.anno.isEmpty())
        scegliValore(cboAnnoGaraStaf, key.anno);
}
