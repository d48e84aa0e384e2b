/*
 * Lets the operator list, add, change and delete the open meet's entries, individual ones on the
 * first tab and relay teams on the second, in one window built once by instance(). The mode string
 * m_statoEdit gates every handler: LEGGO for browsing, NUOVO for a new entry, EDIT for changing
 * one, and LOADING, CANCELLO or ESCO while loading, deleting or leaving. impostaBottoni and
 * bloccaCampi turn that mode into visible buttons and unlocked boxes. aggiornaElenco re-opens the
 * recordset with the filters and the chosen order, and aggiornaPosizione copies its current row
 * into the boxes and the grid. Form_Load runs on the first show and again when another meet is
 * opened.
 */
#include "entries/frmIscrizioneAtleti.h"

#include "entries/EntryQueries.h"
#include "entries/PickLists.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/Numbers.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "platform/ShownRow.h"
#include "registry/AthleteQueries.h"
#include "registry/ClubQueries.h"
#include "registry/RelayClubMembers.h"
#include "registry/frmAtletiMan.h"
#include "registry/frmAtletiManNew.h"
#include "shell/Boxes.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "platform/GridColumns.h"
#include "shell/KeyFilters.h"
#include "shell/KeyPreview.h"
#include "shell/ResultRule.h"
#include "shell/Routines.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The mode values the handlers compare against. LOADING, CANCELLO and ESCO are set as literals and
// match none of these three, so every handler gated on them does nothing while they hold.
const QString kLeggo = QStringLiteral("LEGGO");
const QString kNuovo = QStringLiteral("NUOVO");
const QString kEdit = QStringLiteral("EDIT");
// Set by instance() on its first call. exists() reads it to tell whether the window has been
// built, without building it.
frmIscrizioneAtleti* g_instance = nullptr;

// The event codes offered in cboGara, in this order. A stored row's Gara is shown by finding its
// trimmed text among these.
QStringList individualEvents()
{
    return {"SL25",  "SL50",  "SL100", "SL200", "SL400", "SL800", "SL1500", "SL3000", "SL5000", "DO25",  "DO50",
            "DO100", "DO200", "RA25",  "RA50",  "RA100", "RA200", "FA25",   "FA50",   "FA100",  "FA200", "MI100",
            "MI200", "MI400", "PSmat", "PSpom", "PD1",   "PD2",   "PD3",    "PD4",    "PD5",    "OS50",  "OS100",
            "OS200", "TA50",  "TR50",  "TP50",  "PI50",  "MX100", "PT100",  "MP50",   "MP100",  "LS200", "LT25"};
}

} // namespace

using PickLists::mostraVoce;
using PickLists::nessunaVoce;

frmIscrizioneAtleti& frmIscrizioneAtleti::instance()
{
    // Built on first request only, so the constructor's connections to the meet connection and the
    // athlete window are made once.
    if (!g_instance)
        g_instance = new frmIscrizioneAtleti();
    return *g_instance;
}

bool frmIscrizioneAtleti::exists()
{
    return g_instance != nullptr;
}

// Both lists start with no query and the meet connection. Form_Load sets the connection again at
// every opening.
frmIscrizioneAtleti::frmIscrizioneAtleti()
    : m_lista(QString(), &deOrvex::Manifestazione()), m_listaStaf(QString(), &deOrvex::Manifestazione())
{
    setObjectName(QStringLiteral("frmIscrizioneAtleti"));
    setWindowTitle(QStringLiteral("Iscrizione Atleti"));
    build();
    new KeyPreview(this, [this](QKeyEvent* e) { return Form_KeyDown(e); });
    ValueKinds::attach(txtConcentramento, ValueKinds::BoxKind::gathering(QStringLiteral("Concentramento")));
    ValueKinds::attach(txtConcentramentoStaf, ValueKinds::BoxKind::gathering(QStringLiteral("Concentramento")));
    // The surname filter only narrows the list.
    ValueKinds::attach(cboFiltroCognome, ValueKinds::BoxKind::search());
    // How ValueKinds reports a bad value: focus if asked, then red in the palette that owns the
    // box (relay fields in m_coloursStaf, all others in m_colours), a beep and the message in
    // panel 2. It matches segnala, except that segnala always uses the individual palette.
    ValueKinds::setReporter(this, [this](QWidget* box, const QString& message, bool moveFocus) {
        if (moveFocus)
            box->setFocus(Qt::OtherFocusReason);
        (m_coloursStaf->fields().contains(box) ? m_coloursStaf : m_colours)->paintRed(box);
        Dialogs::beep();
        sbStato->setPanel(2, message);
    });
    // What the operator sets in the key's boxes while changing an entry is all that may move it
    // to another event; what showing the row and its athlete put there is not his choice.
    const std::pair<QComboBox*, bool EntryKey::Choices::*> chiave[] = {
        {cboGara, &EntryKey::Choices::gara},
        {cboSessoGara, &EntryKey::Choices::sesso},
        {cboCategoriaGara, &EntryKey::Choices::categoria},
        {cboAnnoGara, &EntryKey::Choices::anno},
        {cboLivelloGara, &EntryKey::Choices::livello}};
    for (const auto& [box, scelta] : chiave)
        connect(box, &QComboBox::currentIndexChanged, this, [this, scelta = scelta] {
            // impostaCampi and txtCodAtl_Validate raise m_mostrando while they fill these boxes,
            // so only the operator's own changes in EDIT set a flag. cmdModifica_Click clears the
            // flags when the edit starts.
            if (m_statoEdit == kEdit && !m_mostrando)
                m_chiaveScelta.*scelta = true;
        });
    // Another meet opened (or the meet closed) under the open window: what was being typed
    // belongs to the meet that went, so the window starts again on the meet now open.
    connect(&deOrvex::Manifestazione(), &Connection::aboutToClose, this, [this] {
        // The connection is still closing here, so the reload is deferred to the event loop, where
        // the newly opened meet is readable.
        if (!m_loaded)
            return;
        QTimer::singleShot(0, this, [this] {
            // Checked again because the window may have closed before the deferred call runs, and
            // closeEvent clears m_loaded.
            if (!m_loaded)
                return;
            if (meetIsOpen())
                Form_Load();
            else
                cmdEsci_Click();
        });
    });
    // The athlete window's pick writes into the code box while a new entry is typed.
    frmAtletiMan::setPickCaller(
        QStringLiteral("IscrizioneAtleti"),
        {[this]() -> QWidget* { return m_loaded ? this : nullptr; }, [this] { return txtCodAtl->isEnabled(); },
         [this](const QString& code) {
             txtCodAtl->setText(code);
             // Validating fills the athlete labels and narrows the list to his entries, as if the
             // code had been typed.
             txtCodAtl_Validate();
             cboGara->setFocus(Qt::OtherFocusReason);
         }});
}

// ------------------------------------------------------------------------------ building

void frmIscrizioneAtleti::build()
{
    tabIscrizioni = new QTabWidget(this);
    tabIscrizioni->setObjectName(QStringLiteral("tabIscrizioni"));
    // Created before the tabs, because buildIndividualTab registers its fields with this palette.
    m_colours = new FieldColours(this);
    tabIscrizioni->addTab(buildIndividualTab(), QStringLiteral("Atleti"));
    tabIscrizioni->addTab(buildRelayTab(), QStringLiteral("Staffette"));

    // Makes one named button. The hint shows the key that triggers it.
    auto button = [this](QPushButton*& b, const char* name, const QString& caption, const QString& hint) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setToolTip(hint);
    };
    button(cmdIndietro, "cmdIndietro", QString(), QString());
    button(cmdAvanti, "cmdAvanti", QString(), QString());
    cmdIndietro->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    cmdAvanti->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    button(cmdModifica, "cmdModifica", QStringLiteral("&Modifica"), QStringLiteral("Tasto M"));
    button(cmdNuovo, "cmdNuovo", QStringLiteral("&Nuovo"), QStringLiteral("Tasto N"));
    button(cmdCancella, "cmdCancella", QStringLiteral("&Cancella"), QStringLiteral("Tasto C"));
    button(cmdAnnulla, "cmdAnnulla", QStringLiteral("Annulla"), QStringLiteral("Tasto Esc"));
    button(cmdSalva, "cmdSalva", QStringLiteral("Salva"), QStringLiteral("Tasto PgDn"));
    button(cmdFineInserimento, "cmdFineInserimento", QStringLiteral("Fine Inserimento"), QStringLiteral("Tasto Esc"));
    button(cmdEsci, "cmdEsci", QStringLiteral("Esci"), QStringLiteral("Tasto Esc"));
    connect(cmdIndietro, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdIndietro_Click);
    connect(cmdAvanti, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdAvanti_Click);
    connect(cmdModifica, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdModifica_Click);
    connect(cmdNuovo, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdNuovo_Click);
    connect(cmdCancella, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdCancella_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdAnnulla_Click);
    ListRead::goesOnAfterRead(cmdAnnulla);
    connect(cmdSalva, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdSalva_Click);
    connect(cmdFineInserimento, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdFineInserimento_Click);
    ListRead::goesOnAfterRead(cmdFineInserimento);
    connect(cmdEsci, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);

    cboFiltroSocieta = new QComboBox(this);
    cboFiltroSocieta->setObjectName(QStringLiteral("cboFiltroSocieta"));
    cboFiltroSocieta->setMinimumWidth(240);
    cboFiltroCognome = new QComboBox(this);
    cboFiltroCognome->setObjectName(QStringLiteral("cboFiltroCognome"));
    cboFiltroCognome->setEditable(true);
    cboFiltroCognome->setInsertPolicy(QComboBox::NoInsert);
    cboFiltroCognome->setCompleter(nullptr);
    // This lambda is how the two filter boxes get their items. Form_Load asks for it through
    // fill().
    m_filtri = new ListRead(QList<QWidget*>{cboFiltroSocieta, cboFiltroCognome}, [this] { caricaFiltri(); });
    cboFiltroCognome->setMinimumWidth(200);
    connect(cboFiltroSocieta, &QComboBox::activated, this, [this] { cboFiltroSocieta_Click(); });
    connect(cboFiltroCognome, &QComboBox::editTextChanged, this, [this] { cboFiltroCognome_Change(); });
    // currentChanged gives the tab now shown. With two tabs, 1 - index is the tab just left:
    // moving to Staffette (1) passes 0.
    connect(tabIscrizioni, &QTabWidget::currentChanged, this, [this](int index) { tabIscrizioni_Click(1 - index); });

    // Panel 1 holds the position or "Archivio Vuoto", panel 2 the messages and panel 3 the mode.
    sbStato = new StatusPanels(3, this);
    sbStato->setObjectName(QStringLiteral("sbStato"));

    auto* buttons = new QHBoxLayout();
    for (QPushButton* b : {cmdIndietro, cmdAvanti})
        b->setFixedWidth(40);
    for (QPushButton* b : {cmdIndietro, cmdAvanti, cmdModifica, cmdNuovo, cmdCancella, cmdAnnulla, cmdSalva,
                           cmdFineInserimento})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* filters = new QGridLayout();
    filters->addWidget(new QLabel(QStringLiteral("Solo iscrizioni della"), this), 0, 0);
    filters->addWidget(new QLabel(QStringLiteral("Cognome"), this), 0, 1);
    filters->addWidget(cboFiltroSocieta, 1, 0);
    filters->addWidget(cboFiltroCognome, 1, 1);
    buttons->addLayout(filters);
    buttons->addSpacing(12);
    buttons->addWidget(cmdEsci, 0, Qt::AlignBottom);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 0);
    root->addWidget(tabIscrizioni, 1);
    root->addLayout(buttons);
    root->addWidget(sbStato);
    // The window cannot be shrunk below the size its layout first asks for.
    setMinimumSize(sizeHint());
}

QWidget* frmIscrizioneAtleti::buildIndividualTab()
{
    auto* tab = new QWidget(this);
    auto label = [tab](QLabel*& l, const char* name, int width) {
        l = new QLabel(tab);
        l->setObjectName(QString::fromUtf8(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(width);
    };
    auto pickList = [tab](QComboBox*& c, const char* name, const QStringList& items, int width) {
        c = new QComboBox(tab);
        c->setObjectName(QString::fromUtf8(name));
        c->addItems(items);
        c->setCurrentIndex(-1);
        c->setFixedWidth(width);
    };

    grdIscrizioni = new QTableView(tab);
    grdIscrizioni->setObjectName(QStringLiteral("grdIscrizioni"));
    m_model = new RecordsetModel(this);
    // Columns in display order. SessoGara and AnnoGara have no caption, and societa appears twice.
    m_model->setColumns({{QStringLiteral("CodAtl"), QStringLiteral("Cod. Atleta"), {}},
                         {QStringLiteral("Cognome"), QStringLiteral("Cognome"), {}},
                         {QStringLiteral("nome"), QStringLiteral("Nome"), {}},
                         {QStringLiteral("sesso"), QStringLiteral("Sesso"), {}},
                         {QStringLiteral("Anno"), QStringLiteral("Anno"), {}},
                         {QStringLiteral("societa"), QStringLiteral("Società"), {}},
                         {QStringLiteral("Gara"), QStringLiteral("Gara"), {}},
                         {QStringLiteral("SessoGara"), QString(), {}},
                         {QStringLiteral("CategoriaGara"), QStringLiteral("Cat. Gara"), {}},
                         {QStringLiteral("AnnoGara"), QString(), {}},
                         {QStringLiteral("LivelloGara"), QStringLiteral("Livello"), {}},
                         {QStringLiteral("TempoIscrizioneForm"), QStringLiteral("Tempo"), {}},
                         {QStringLiteral("BatteriaForm"), QStringLiteral("Batt."), {}},
                         {QStringLiteral("CorsiaForm"), QStringLiteral("Corsia"), {}},
                         {QStringLiteral("societa"), QStringLiteral("societa"), {}}});
    m_model->setRecordset(&m_lista);
    grdIscrizioni->setModel(m_model);
    // Read again, the list shows its current row and the buttons its rows allow, as at the opening.
    new ListRead(grdIscrizioni, m_lista, [this] {
        aggiornaElenco();
        aggiornaPosizione();
        impostaBottoni();
    });
    grdIscrizioni->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdIscrizioni->setSelectionMode(QAbstractItemView::SingleSelection);
    grdIscrizioni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIscrizioni->verticalHeader()->setDefaultSectionSize(20);
    grdIscrizioni->setMinimumSize(700, 220);
    // One width per model column in the same order. The second societa column gets 0.
    fitColumns(grdIscrizioni, {70, 120, 100, 40, 45, 150, 60, 30, 85, 45, 80, 70, 40, 45, 0});
    connect(grdIscrizioni->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                // Only a row the operator picks while browsing moves the list. The grid moves made
                // by mostraPosizione raise m_syncingGrid, and reselecting the list's own row is
                // ignored, so the two never chase each other.
                if (m_syncingGrid || !cur.isValid() || m_statoEdit != kLeggo || cur.row() == m_lista.position())
                    return;
                m_lista.setPosition(cur.row());
                aggiornaPosizione();
            });
    connect(grdIscrizioni->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmIscrizioneAtleti::grdIscrizioni_HeadClick);

    chkSenzaRisultato = new QCheckBox(QStringLiteral("Visualizza solo gare senza risultato"), tab);
    chkSenzaRisultato->setObjectName(QStringLiteral("chkSenzaRisultato"));
    connect(chkSenzaRisultato, &QCheckBox::clicked, this, [this] { chkSenzaRisultato_Click(); });
    lblNumGareMan = new QLabel(tab);
    lblNumGareMan->setObjectName(QStringLiteral("lblNumGareMan"));
    // Sized for the text plus two digits, so the label keeps its width whatever the maximum.
    lblNumGareMan->setMinimumWidth(lblNumGareMan->fontMetrics().horizontalAdvance(testoNumeroGare() + "99"));

    txtCodAtl = new QLineEdit(tab);
    txtCodAtl->setObjectName(QStringLiteral("txtCodAtl"));
    txtCodAtl->setMaxLength(7);
    txtCodAtl->setReadOnly(true);
    txtCodAtl->setFixedWidth(80);
    DigitKeyFilter::install(txtCodAtl);
    // Hidden, with one empty item. svuotaCampi selects that item to clear it.
    cboCodAtl = new QComboBox(tab);
    cboCodAtl->setObjectName(QStringLiteral("cboCodAtl"));
    cboCodAtl->addItem(QString());
    cboCodAtl->hide();
    cmdCercaAtleta = new QPushButton(QStringLiteral("..."), tab);
    cmdCercaAtleta->setObjectName(QStringLiteral("cmdCercaAtleta"));
    cmdCercaAtleta->setFixedWidth(30);
    connect(cmdCercaAtleta, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdCercaAtleta_Click);
    label(lblCognome, "lblCognome", 130);
    label(lblNome, "lblNome", 110);
    label(lblSesso, "lblSesso", 30);
    label(lblAnno, "lblAnno", 45);
    label(lblCodSoc, "lblCodSoc", 65);
    label(lblSocieta, "lblSocieta", 170);
    label(lblCategoria, "lblCategoria", 110);

    pickList(cboGara, "cboGara", individualEvents(), 90);
    pickList(cboSessoGara, "cboSessoGara", {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X")}, 50);
    pickList(cboCategoriaGara, "cboCategoriaGara", PickLists::categorieGara(), 130);
    // Years from 1980 up to the current one.
    pickList(cboAnnoGara, "cboAnnoGara", Boxes::yearsToThisYear(1980), 70);
    chkCategoriaGara = new QCheckBox(QStringLiteral("Imposta Categoria Gara da Categoria Atleta"), tab);
    chkCategoriaGara->setObjectName(QStringLiteral("chkCategoriaGara"));
    connect(chkCategoriaGara, &QCheckBox::clicked, this, [this] { chkCategoriaGara_Click(); });
    pickList(cboLivelloGara, "cboLivelloGara", PickLists::livelliGara(), 110);
    txtTempo = new QLineEdit(tab);
    txtTempo->setObjectName(QStringLiteral("txtTempo"));
    txtTempo->setMaxLength(8);
    txtTempo->setAlignment(Qt::AlignRight);
    txtTempo->setFixedWidth(80);
    TimeKeyFilter::install(txtTempo);
    pickList(cboBatteria, "cboBatteria", PickLists::numeri(1, 50, true), 60);
    pickList(cboCorsia, "cboCorsia", PickLists::numeri(1, 10, true), 60);
    txtConcentramento = new QLineEdit(tab);
    txtConcentramento->setObjectName(QStringLiteral("txtConcentramento"));
    txtConcentramento->setMaxLength(10);
    txtConcentramento->setFixedWidth(100);

    // Focus colours: these keep red when they get the focus, those take the focus colour
    // whatever, and the sex and gathering boxes keep the colour the locking gave them.
    FieldColours::Options keepRed;
    // keepRedOnFocus is turned off here, so these boxes lose their red when focused.
    FieldColours::Options plain;
    plain.keepRedOnFocus = false;
    FieldColours::Options none;
    none.focusColour = false;
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodAtl, cboCodAtl, cboGara, txtTempo})
        m_colours->add(w, keepRed);
    for (QWidget* w : std::initializer_list<QWidget*>{cboCategoriaGara, cboLivelloGara, cboBatteria, cboCorsia,
                                                      cboAnnoGara})
        m_colours->add(w, plain);
    m_colours->add(cboSessoGara, none);
    m_colours->add(txtConcentramento, none);
    // The time is checked on leaving its box only while typing. A browsed row's time is never
    // checked.
    m_colours->onLeave = [this](QWidget* f) {
        if (f == txtTempo && m_statoEdit != kLeggo)
            txtTempo_Validate();
    };

    auto* fields = new QGridLayout();
    auto caption = [tab](const QString& text) { return new QLabel(text, tab); };
    int col = 0;
    // The empty caption sits over the search button, because the code row spans two columns.
    for (const char* c : {"Codice Atleta", "", "Cognome", "Nome", "Sesso", "Anno", "Cod. Società", "Società",
                          "Categoria"})
        fields->addWidget(caption(QString::fromUtf8(c)), 0, col++);
    auto* code = new QHBoxLayout();
    code->addWidget(txtCodAtl);
    code->addWidget(cmdCercaAtleta);
    fields->addLayout(code, 1, 0, 1, 2);
    col = 2;
    for (QLabel* l : {lblCognome, lblNome, lblSesso, lblAnno, lblCodSoc, lblSocieta, lblCategoria})
        fields->addWidget(l, 1, col++);

    auto* event = new QGridLayout();
    col = 0;
    for (const char* c : {"Gara", "Sesso", "Categoria Gara", "Anno", "Livello", "Tempo", "Serie/Batteria", "Corsia",
                          "Concentramento"})
        event->addWidget(caption(QString::fromUtf8(c)), 0, col++);
    col = 0;
    // The boxes in the caption order, one per column. col ends at 9, and that free column takes
    // the stretch.
    for (QWidget* w : std::initializer_list<QWidget*>{cboGara, cboSessoGara, cboCategoriaGara, cboAnnoGara,
                                                      cboLivelloGara, txtTempo, cboBatteria, cboCorsia,
                                                      txtConcentramento})
        event->addWidget(w, 1, col++);
    // Under the category, year, level and time columns.
    event->addWidget(chkCategoriaGara, 2, 2, 1, 4);
    event->setColumnStretch(col, 1);

    auto* top = new QHBoxLayout();
    top->addWidget(chkSenzaRisultato);
    top->addSpacing(60);
    top->addWidget(lblNumGareMan);
    top->addStretch(1);
    auto* lay = new QVBoxLayout(tab);
    lay->addLayout(top);
    lay->addWidget(grdIscrizioni, 1);
    lay->addLayout(fields);
    lay->addLayout(event);
    return tab;
}

// ------------------------------------------------------------------------------ opening

QString frmIscrizioneAtleti::testoNumeroGare()
{
    // The maximum comes from the global maxGareAtleta, and leadingBlankForm sets the number's
    // form.
    return QStringLiteral("Numero massimo gare per atleta: ") + Numbers::leadingBlankForm(maxGareAtleta.toNumber());
}

void frmIscrizioneAtleti::showEvent(QShowEvent* e)
{
    // Form_Load runs once per opening. closeEvent clears m_loaded, so the next show loads again.
    if (!m_loaded)
        Form_Load();
    // Fixed border, no minimise or maximise box, near the top left corner of the main window.
    frmMain::fixFrame(this, Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint, QPoint(220 / 15, 220 / 15));
    QWidget::showEvent(e);
}

void frmIscrizioneAtleti::Form_Load()
{
    // A mode that is none of the three, so filter and tab handlers fired while the boxes fill do
    // nothing. The first block of impostaBottoni is skipped too.
    m_statoEdit = QStringLiteral("LOADING");
    // The maximum may differ from one meet to another, so the label is rebuilt at each opening.
    lblNumGareMan->setText(testoNumeroGare());
    // The window's options last until it closes: an opening starts from none.
    for (QCheckBox* c : {chkCategoriaGara, chkSenzaRisultato, chkSenzaRisultatoStaf})
        c->setChecked(false);
    // A meet opened since the last opening is read through the connection set here.
    m_lista.setConnection(&deOrvex::Manifestazione());
    m_listaStaf.setConnection(&deOrvex::Manifestazione());
    // The opening's reads give one box, once the window is set, when the file cannot be read.
    ReadCheck reads;
    m_filtri->fill();
    ordinamento = QStringLiteral("Cognome, Nome, Gara");
    aggiornaElenco();
    sbStato->setPanel(1, QString());
    sbStato->setPanel(2, QString());
    // The mode is not NUOVO here, so every athlete and event box is emptied.
    svuotaCampi(false);
    aggiornaPosizione();
    caricaSocietaStaf();
    ordinamentoStaf = QStringLiteral("Societa, SessoGara, gara");
    aggiornaElencoStaf();
    svuotaCampiStaf();
    // Browsing starts only now, after both lists and their boxes are ready.
    m_statoEdit = kLeggo;
    {
        // Blocked so that tabIscrizioni_Click does not reposition lists that were just positioned.
        const QSignalBlocker block(tabIscrizioni);
        tabIscrizioni->setCurrentIndex(0);
    }
    impostaBottoni();
    bloccaCampi(true);
    bloccaCampiStaf(true);
    // Set last, because the meet-change handler and the pick callbacks act only on a loaded
    // window.
    m_loaded = true;
}

void frmIscrizioneAtleti::closeEvent(QCloseEvent* e)
{
    // Nothing asks: what was not saved is lost.
    m_statoEdit = QStringLiteral("ESCO");
    m_loaded = false;
    // Both lists drop their rows. The next Form_Load sets the connection and reads them again.
    m_lista.close();
    m_listaStaf.close();
    e->accept();
}

// ------------------------------------------------------------------------------ lists

void frmIscrizioneAtleti::caricaFiltri()
{
    Connection& db = deOrvex::Manifestazione();
    ReadCheck reads;
    bool ok = false;
    // Without the blockers, clearing the editable surname box would emit editTextChanged and
    // re-read the list halfway through the fill.
    const QSignalBlocker b1(cboFiltroSocieta), b2(cboFiltroCognome);
    cboFiltroSocieta->clear();
    cboFiltroSocieta->addItem(QStringLiteral("tutte le società"));
    // Once a read has failed, ReadCheck skips the later ones, and note records each outcome
    // against the connection.
    if (reads.ok())
        cboFiltroSocieta->addItems(EntryQueries::clubNamesOfEntries(db, &ok));
    reads.note(ok, db);
    // Index -1 (and the first item, "tutte le società") fails aggiornaElenco's currentIndex() > 0
    // test, so no club filter applies.
    cboFiltroSocieta->setCurrentIndex(-1);
    cboFiltroCognome->clear();
    cboFiltroCognome->addItem(QString());
    if (reads.ok())
        cboFiltroCognome->addItems(EntryQueries::surnamesOfAthletes(db, &ok));
    reads.note(ok, db);
    cboFiltroCognome->setCurrentIndex(-1);
    // The surname box opens empty, so it filters nothing.
    cboFiltroCognome->setEditText(QString());
}

void frmIscrizioneAtleti::aggiornaElenco()
{
    // 'A' keeps the individual entries out of the relay ones. In NUOVO with a code typed, the list
    // shows only that athlete's entries and the three filters are ignored, so the operator sees
    // what he already has.
    QStringList where{QStringLiteral("Iscrizioni.FlagStaffetta = 'A'")};
    QVariantList params;
    if (m_statoEdit == kNuovo && !txtCodAtl->text().isEmpty()) {
        where.append(QStringLiteral("Iscrizioni.CodAtl = ?"));
        params.append(txtCodAtl->text());
    } else {
        if (cboFiltroSocieta->currentIndex() > 0) {
            // The listed name stands for every club of that name by the letter rule.
            where.append(QStringLiteral("Societa.Societa = ? COLLATE CASEFREE"));
            params.append(cboFiltroSocieta->currentText());
        }
        if (const QString cognome = ValueKinds::searchText(cboFiltroCognome); !cognome.isEmpty()) {
            where.append(QStringLiteral("Atleti.Cognome LIKE ? ESCAPE '\\'"));
            // The typed text is escaped and made a starts-with pattern for LIKE, so the surname
            // filter matches surnames beginning with it.
            params.append(EntryQueries::beginsWithPattern(cognome));
        }
        if (chkSenzaRisultato->isChecked())
            where.append(ResultRule::sqlIsNoResult(QStringLiteral("Iscrizioni.TempoConseguito")));
    }
    ReadCheck reads;
    // After an earlier failed read the list is closed rather than left with old rows.
    // impostaBottoni then shows no "Archivio Vuoto", because the list is not open.
    if (!reads.ok())
        m_lista.close();
    else
        reads.note(m_lista.open(EntryQueries::entryList() + QStringLiteral(" WHERE ") +
                                    where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") + ordinamento,
                                params),
                   m_lista);
    // Leaves the current row on the first record. An empty list keeps no current row and so shows
    // empty boxes.
    if (m_lista.recordCount() > 0) {
        m_lista.moveLast();
        m_lista.moveFirst();
    }
}

void frmIscrizioneAtleti::grdIscrizioni_HeadClick(int column)
{
    // The order can change only while browsing, because the list is re-read.
    if (m_statoEdit != kLeggo)
        return;
    // Only columns 0, 1, 5 and 6 have an order. Clicking any other column re-reads the list in the
    // order already chosen.
    switch (column) {
    case 0:
        ordinamento = QStringLiteral("CodAtl, Gara");
        break;
    case 1:
        ordinamento = QStringLiteral("Cognome, Nome, Gara");
        break;
    case 5:
        ordinamento = QStringLiteral("Societa, Cognome, Nome");
        break;
    case 6:
        ordinamento = QStringLiteral("Gara, SessoGara, CategoriaGara, LivelloGara, TempoIscrizione");
        break;
    default:
        break;
    }
    aggiornaElenco();
    aggiornaPosizione();
    impostaBottoni();
}

void frmIscrizioneAtleti::cboFiltroSocieta_Click()
{
    if (m_statoEdit != kLeggo)
        return;
    // The club filter narrows both tabs, so both lists are read again and both are repositioned.
    aggiornaElenco();
    aggiornaElencoStaf();
    aggiornaPosizione();
    aggiornaPosizioneStaf();
    impostaBottoni();
}

void frmIscrizioneAtleti::cboFiltroCognome_Change()
{
    // While typing, the list stays as it is, since in NUOVO it follows the typed athlete instead.
    if (m_statoEdit != kLeggo)
        return;
    aggiornaElenco();
    aggiornaPosizione();
    impostaBottoni();
}

void frmIscrizioneAtleti::chkSenzaRisultato_Click()
{
    if (m_statoEdit != kLeggo)
        return;
    aggiornaElenco();
    aggiornaPosizione();
    impostaBottoni();
}

// ------------------------------------------------------------------------------ modes and buttons

bool frmIscrizioneAtleti::sullaStaffetta() const
{
    // Tab 1 is Staffette.
    return tabIscrizioni->currentIndex() == 1;
}

// The list of the tab now shown, used by navigation, delete and the empty-list check.
Recordset& frmIscrizioneAtleti::listaMostrata()
{
    return sullaStaffetta() ? m_listaStaf : m_lista;
}

void frmIscrizioneAtleti::impostaBottoni()
{
    const bool leggo = m_statoEdit == kLeggo;
    const bool nuovo = m_statoEdit == kNuovo;
    const bool edit = m_statoEdit == kEdit;
    // Any other mode (LOADING, CANCELLO, ESCO) leaves the buttons as they are, but still gets the
    // empty-list check below.
    if (leggo || nuovo || edit) {
        for (QPushButton* b : {cmdAvanti, cmdIndietro, cmdNuovo, cmdEsci, cmdModifica, cmdCancella})
            b->setVisible(leggo);
        for (QPushButton* b : {cmdAnnulla, cmdSalva})
            b->setVisible(!leggo);
        cmdCalcola->setVisible(!leggo);
        for (QPushButton* b : {cmdTrovaAtletaStaf, cmdTrovaAtletaStaf1, cmdTrovaAtletaStaf2, cmdTrovaAtletaStaf3})
            b->setEnabled(!leggo);
        // Always hidden here, whatever the mode.
        cmdFineInserimento->setVisible(false);
        cmdCercaAtleta->setEnabled(nuovo);
        grdIscrizioni->setEnabled(leggo);
        grdIscrizioniStaf->setEnabled(leggo);
        const int shown = tabIscrizioni->currentIndex();
        // While typing, the other tab is disabled, so the mode cannot pass to the tab whose fields
        // were not unlocked.
        tabIscrizioni->setTabEnabled(1 - shown, leggo);
        // The filters re-read the lists: not while a row is typed.
        for (QWidget* w : std::initializer_list<QWidget*>{cboFiltroSocieta, cboFiltroCognome, chkSenzaRisultato,
                                                          chkSenzaRisultatoStaf})
            w->setEnabled(leggo);
        sbStato->setPanel(3, leggo  ? QStringLiteral("Consultazione")
                             : nuovo ? QStringLiteral("Nuova Iscrizione")
                                     : QStringLiteral("Modifica Dati"));
    }
    // An empty shown list hides navigation, modify and delete, even in LEGGO, since they need a
    // current row.
    if (listaMostrata().recordCount() == 0) {
        for (QPushButton* b : {cmdAvanti, cmdIndietro, cmdModifica, cmdCancella})
            b->setVisible(false);
        // A list that could not be read (a box said why) is no empty archive.
        sbStato->setPanel(1, listaMostrata().isOpen() ? QStringLiteral("Archivio Vuoto") : QString());
    }
}

void frmIscrizioneAtleti::bloccaCampi(bool blocca)
{
    // The callers set the mode first (cmdNuovo_Click sets NUOVO before unlocking), because the
    // code box below depends on it.
    m_colours->lock(blocca);
    // The athlete of an entry is chosen only for a new one.
    const bool codice = m_statoEdit == kNuovo && !blocca;
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodAtl, cboCodAtl}) {
        w->setEnabled(codice);
        // A locked code box is painted white. An open one takes the normal colour.
        m_colours->paint(w, codice ? FieldColours::normalColour() : FieldColours::kWhite);
    }
}

bool frmIscrizioneAtleti::isRosso(QWidget* field) const
{
    return m_colours->isRed(field);
}

// The individual tab's form of the ValueKinds reporter: it always uses m_colours.
void frmIscrizioneAtleti::segnala(QWidget* field, const QString& message, bool spostaFuoco)
{
    if (spostaFuoco)
        field->setFocus(Qt::OtherFocusReason);
    m_colours->paintRed(field);
    Dialogs::beep();
    sbStato->setPanel(2, message);
}

// ------------------------------------------------------------------------------ showing a row

void frmIscrizioneAtleti::svuotaCampi(bool tutti)
{
    // In NUOVO, without tutti, the athlete, his labels, the level and the gathering stay, so
    // several entries for one athlete need only a new event, time, heat and lane.
    if (tutti || m_statoEdit != kNuovo) {
        cboCodAtl->setCurrentIndex(0);
        txtCodAtl->clear();
        for (QLabel* l : {lblCognome, lblNome, lblSesso, lblAnno, lblCodSoc, lblSocieta, lblCategoria})
            l->clear();
        m_atletaTrovato = false;
        // The level is first put on no matching item, then on the list's first item.
        mostraVoce(cboLivelloGara, QString());
        cboLivelloGara->setCurrentIndex(0);
        txtConcentramento->clear();
    }
    txtTempo->clear();
    nessunaVoce(cboGara);
    nessunaVoce(cboBatteria);
    nessunaVoce(cboCorsia);
}

void frmIscrizioneAtleti::aggiornaPosizione()
{
    // In NUOVO the boxes hold what is being typed, so the list's row must not overwrite them.
    if (m_statoEdit == kNuovo)
        return;
    impostaCampi();
    mostraPosizione(m_lista, grdIscrizioni, m_model, 0);
}

void frmIscrizioneAtleti::mostraPosizione(Recordset& list, QTableView* grid, RecordsetModel* model, int tab)
{
    // The position text is written only when this list belongs to the tab shown, so a refresh of
    // the hidden tab does not overwrite panel 1.
    if (list.recordCount() > 0 && tabIscrizioni->currentIndex() == tab)
        sbStato->setPanel(1, QStringLiteral("Iscrizione ") + QString::number(list.absolutePosition()) +
                                 QStringLiteral(" di ") + QString::number(list.recordCount()));
    // Raised so that the grid's currentRowChanged handler ignores this move and does not set the
    // list back.
    m_syncingGrid = true;
    if (list.hasCurrent())
        grid->selectionModel()->setCurrentIndex(model->index(list.position(), 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        grid->selectionModel()->clear();
    m_syncingGrid = false;
}

void frmIscrizioneAtleti::impostaCampi()
{
    Recordset& r = m_lista;
    // With no current row the boxes are emptied. The mode is not NUOVO here (aggiornaPosizione
    // returns first), so everything is cleared.
    if (!r.hasCurrent()) {
        svuotaCampi(false);
        return;
    }
    // Restored on every return, so only the operator's later changes flag the entry key.
    const QScopedValueRollback mostrando(m_mostrando, true);
    txtCodAtl->setText(r.text(QStringLiteral("CodAtl")));
    mostraVoce(cboGara, r.text(QStringLiteral("Gara")).trimmed());
    const QString sesso = r.text(QStringLiteral("SessoGara"));
    // A stored sex other than M, F or X shows as M. For example, an empty SessoGara shows M.
    mostraVoce(cboSessoGara, QStringList{"M", "F", "X"}.contains(sesso) ? sesso : QStringLiteral("M"));
    txtConcentramento->setText(r.text(QStringLiteral("Concentramento")));
    mostraVoce(cboCategoriaGara, r.text(QStringLiteral("CategoriaGara")));
    mostraVoce(cboAnnoGara, r.text(QStringLiteral("AnnoGara")));
    txtTempo->setText(r.text(QStringLiteral("TempoIscrizione")));
    const int batteria = r.value(QStringLiteral("Batteria")).toInt();
    const int corsia = r.value(QStringLiteral("Corsia")).toInt();
    // A heat or lane of 0 or missing leaves its box on no item.
    if (batteria > 0)
        mostraVoce(cboBatteria, QString::number(batteria));
    else
        nessunaVoce(cboBatteria);
    if (corsia > 0)
        mostraVoce(cboCorsia, QString::number(corsia));
    else
        nessunaVoce(cboCorsia);
    mostraVoce(cboLivelloGara, r.text(QStringLiteral("LivelloGara")));
    // Fills the athlete labels from the code just shown.
    txtCodAtl_Validate();
}

// ------------------------------------------------------------------------------ the athlete

void frmIscrizioneAtleti::txtCodAtl_Validate()
{
    // This also sets the sex and the category boxes, which must not count as the operator's
    // choice.
    const QScopedValueRollback mostrando(m_mostrando, true);
    // A new entry's athlete as the meet holds his code, leading zeros aside: his number typed names
    // him, so no entry is saved under a second form of his code (and no second athlete offered).
    if (m_statoEdit == kNuovo && !txtCodAtl->text().isEmpty()) {
        // For example, if the meet holds 000512 and 512 is typed, the box becomes 000512.
        if (const auto held = AthleteQueries::codeAsHeld(deOrvex::Manifestazione(), txtCodAtl->text());
            held.verdict == AthleteQueries::HeldCode::Verdict::Held && held.code != txtCodAtl->text())
            txtCodAtl->setText(held.code);
    }
    // ok stays true only when the lookup itself succeeded, so a failed read never offers to create
    // an athlete.
    bool ok = true;
    const auto athlete = AthleteQueries::athleteByCode(deOrvex::Manifestazione(), txtCodAtl->text(), &ok);
    m_atletaTrovato = athlete.has_value();
    if (athlete) {
        lblCognome->setText(athlete->cognome);
        lblNome->setText(athlete->nome);
        lblSesso->setText(athlete->sesso);
        // The athlete's sex is proposed for a new entry only: a stored one shows its own event.
        if (m_statoEdit == kNuovo && QStringList{"M", "F", "X"}.contains(athlete->sesso))
            mostraVoce(cboSessoGara, athlete->sesso);
        // A missing birth year shows as empty, not as 0.
        lblAnno->setText(athlete->anno.isNull() ? QString() : athlete->anno.toString());
        lblCodSoc->setText(athlete->codSoc);
        lblSocieta->setText(athlete->societa);
        lblCategoria->setText(athlete->categoria);
        // With the option on, the new athlete's category is applied to the event category.
        if (chkCategoriaGara->isChecked())
            chkCategoriaGara_Click();
    } else {
        // Labels left from another athlete would be saved with this code.
        for (QLabel* l : {lblCognome, lblNome, lblSesso, lblAnno, lblCodSoc, lblSocieta, lblCategoria})
            l->clear();
        // An unknown code offers a new athlete. apriNuovoAtleta does so only in NUOVO with a code
        // typed.
        if (ok)
            apriNuovoAtleta();
    }
    // In NUOVO the list is re-read, which narrows it to this athlete's entries. The selection is
    // cleared so that no stored row looks like the one being typed.
    if (m_statoEdit == kNuovo) {
        aggiornaElenco();
        m_syncingGrid = true;
        grdIscrizioni->selectionModel()->clear();
        m_syncingGrid = false;
    }
}

void frmIscrizioneAtleti::apriNuovoAtleta()
{
    // Only a new entry with a code may create an athlete.
    if (txtCodAtl->text().isEmpty() || m_statoEdit != kNuovo)
        return;
    const auto esito = frmAtletiManNew::aggiungiAtleta(txtCodAtl->text());
    // Only a saved athlete is looked up again: cancelled or closed, the code box is emptied, so
    // no entry is ever saved for a code without an athlete.
    if (esito != frmAtletiManNew::Esito::Salvato) {
        txtCodAtl->clear();
        return;
    }
    // The saved athlete is looked up again, filling the labels and narrowing the list.
    txtCodAtl_Validate();
}

void frmIscrizioneAtleti::cmdCercaAtleta_Click()
{
    if (m_statoEdit != kNuovo)
        return;
    // The same tag the constructor gave setPickCaller, which links the athlete window's pick back
    // to this window.
    selChiamante = TextOrNumber(QStringLiteral("IscrizioneAtleti"));
    frmAtletiMan& atleti = frmAtletiMan::instance();
    frmMain::instance().showChild(&atleti);
    atleti.setFocus(Qt::OtherFocusReason);
}

void frmIscrizioneAtleti::chkCategoriaGara_Click()
{
    if (!chkCategoriaGara->isChecked())
        return;
    // An empty category label, or one with no item in the list, leaves the chosen category as it
    // is.
    const int i = Boxes::findKey(cboCategoriaGara, lblCategoria->text());
    if (i >= 0 && !lblCategoria->text().isEmpty())
        cboCategoriaGara->setCurrentIndex(i);
}

// ------------------------------------------------------------------------------ buttons

void frmIscrizioneAtleti::cmdNuovo_Click()
{
    if (m_statoEdit != kLeggo)
        return;
    // On the relay tab, only the relay fields open. The individual ones stay locked.
    if (sullaStaffetta()) {
        svuotaCampiStaf();
        m_statoEdit = kNuovo;
        bloccaCampiStaf(false);
        impostaBottoni();
        sbStato->setPanel(1, QString());
        return;
    }
    // Called while the mode is still LEGGO, so the athlete too is emptied.
    svuotaCampi(false);
    // Set before bloccaCampi, whose code box opens only in NUOVO.
    m_statoEdit = kNuovo;
    bloccaCampi(false);
    impostaBottoni();
    sbStato->setPanel(1, QString());
    txtCodAtl->clear();
}

void frmIscrizioneAtleti::cmdModifica_Click()
{
    // Needs a current row on the tab shown.
    if (m_statoEdit != kLeggo || !listaMostrata().hasCurrent())
        return;
    // Keeps the row being changed, for the save to work on.
    m_rigaMostrata = ShownRow::shownRow(listaMostrata());
    m_statoEdit = kEdit;
    if (sullaStaffetta()) {
        bloccaCampiStaf(false);
        impostaBottoni();
        cboCodSocStaf->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A fresh edit starts with no key box chosen.
    m_chiaveScelta = {};
    bloccaCampi(false);
    cboGara->setFocus(Qt::OtherFocusReason);
    impostaBottoni();
}

void frmIscrizioneAtleti::cmdSalva_Click()
{
    if (m_statoEdit != kNuovo && m_statoEdit != kEdit)
        return;
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    if (sullaStaffetta()) {
        salvaIscrizioneStaf();
        // If the mode is still NUOVO after the save, the event box takes the focus for the
        // athlete's next entry.
        if (m_statoEdit == kNuovo)
            cboGaraStaf->setFocus(Qt::OtherFocusReason);
        return;
    }
    salvaIscrizione();
    if (m_statoEdit == kNuovo)
        cboGara->setFocus(Qt::OtherFocusReason);
}

void frmIscrizioneAtleti::cmdAnnulla_Click()
{
    if (m_statoEdit != kNuovo && m_statoEdit != kEdit)
        return;
    txtCodAtl->clear();
    sbStato->setPanel(2, QString());
    // Read before the mode becomes LEGGO. Only a new entry may have narrowed the list to one
    // athlete, so only then is it read again with the filters.
    const bool wasNew = m_statoEdit == kNuovo;
    // Browsing is restored before the buttons and locks are set, because both follow the mode.
    m_statoEdit = kLeggo;
    if (sullaStaffetta()) {
        if (wasNew)
            aggiornaElencoStaf();
        impostaBottoni();
        svuotaCampiStaf();
        bloccaCampiStaf(true);
        impostaBottoni();
        aggiornaPosizioneStaf();
        return;
    }
    if (wasNew)
        aggiornaElenco();
    impostaBottoni();
    svuotaCampi(false);
    bloccaCampi(true);
    aggiornaPosizione();
}

void frmIscrizioneAtleti::cmdFineInserimento_Click()
{
    // Ends an insertion exactly as Annulla does.
    cmdAnnulla_Click();
}

void frmIscrizioneAtleti::cmdCancella_Click()
{
    // Deleting needs a current row on the tab shown, and only while browsing.
    if (m_statoEdit != kLeggo || !listaMostrata().hasCurrent())
        return;
    const auto answer = Dialogs::msgBox(QStringLiteral("Confermi cancellazione?"), Dialogs::Buttons::YesNo,
                                        Dialogs::Icon::Question, QString(), 2);
    Recordset& r = listaMostrata();
    qint64 precedente = 0;
    if (answer == Dialogs::Answer::Yes) {
        // A mode that is none of the three, so gated handlers ignore signals while the row goes.
        m_statoEdit = QStringLiteral("CANCELLO");
        const qint64 id = r.value(QStringLiteral("ID")).toLongLong();
        const int pos = r.position();
        // The ID of the row above is kept before the delete, for finding again after the re-read.
        // For example, deleting the row at position 4 keeps the ID of the row at 3. Deleting the
        // first row keeps 0, and the list stays on its first row.
        precedente = pos > 0 ? r.valueAt(pos - 1, QStringLiteral("ID")).toLongLong() : 0;
        if (!EntryQueries::deleteEntry(deOrvex::Manifestazione(), id)) {
            Dialogs::msgBox(QStringLiteral("Impossibile cancellare: ") + deOrvex::Manifestazione().lastError(),
                            Dialogs::Buttons::OK, Dialogs::Icon::Critical);
            // After a failed delete the list is not moved to another row.
            precedente = 0;
        }
    }
    // Whatever the answer the list is read again, on the row before the deleted one; after a
    // refusal the row the operator chose is given back by the list (nothing was deleted).
    sullaStaffetta() ? aggiornaElencoStaf() : aggiornaElenco();
    // A remembered row that can no longer be found (for example, filtered away) puts the list back
    // on its first row.
    if (precedente > 0 && !r.findId(precedente))
        r.moveFirst();
    m_statoEdit = kLeggo;
    impostaBottoni();
    sullaStaffetta() ? aggiornaPosizioneStaf() : aggiornaPosizione();
}

void frmIscrizioneAtleti::cmdAvanti_Click()
{
    // At either end of the list the step fails and nothing is redrawn.
    if (!listaMostrata().stepForward())
        return;
    sullaStaffetta() ? aggiornaPosizioneStaf() : aggiornaPosizione();
}

void frmIscrizioneAtleti::cmdIndietro_Click()
{
    if (!listaMostrata().stepBack())
        return;
    sullaStaffetta() ? aggiornaPosizioneStaf() : aggiornaPosizione();
}

void frmIscrizioneAtleti::cmdEsci_Click()
{
    m_statoEdit = QStringLiteral("ESCO");
    // When the main window does not close it as a child, the window closes itself, and closeEvent
    // runs either way.
    if (!frmMain::instance().closeChild(this))
        close();
}

void frmIscrizioneAtleti::tabIscrizioni_Click(int previous)
{
    sbStato->setPanel(1, QString());
    // previous is the tab just left, so the tab now shown gets its boxes and position refreshed.
    if (previous == 1)
        aggiornaPosizione();
    else
        aggiornaPosizioneStaf();
    impostaBottoni();
}
