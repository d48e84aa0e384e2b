#include "programme/frmProgrammaGare.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "programme/ProgrammeQueries.h"
#include "programme/StartTimes.h"
#include "programme/frmTempiLimite.h"
#include "shell/Events.h"
#include "shell/Globals.h"
#include "shell/KeyFilters.h"
#include "shell/KeyPreview.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString LEGGO = QStringLiteral("LEGGO");
const QString NUOVO = QStringLiteral("NUOVO");
const QString EDIT = QStringLiteral("EDIT");
const QString CANCELLO = QStringLiteral("CANCELLO");
const QString AGGIORNO = QStringLiteral("AGGIORNO");
const QString STAMPA = QStringLiteral("STAMPA");

// 220 twips from the top and left of the main window's client area.
const QPoint kPlace(15, 15);

// An item that shows a stored value no item of a pick-only list holds; it goes at the next show.
constexpr int kExtraRole = Qt::UserRole + 1;

std::function<void(const EventKey&)>& presetRisultati()
{
    static std::function<void(const EventKey&)> f;
    return f;
}

frmProgrammaGare*& current()
{
    static frmProgrammaGare* w = nullptr;
    return w;
}

QStringList eventItems()
{
    QStringList items{QString()};
    const char* const groups[] = {
        "SL25 SL50 SL100 SL200 SL400 SL800 SL1500 SL3000 SL5000",
        "DO25 DO50 DO100 DO200",
        "RA25 RA50 RA100 RA200",
        "FA25 FA50 FA100 FA200",
        "MI100 MI200 MI400",
        "PSmat PSpom",
        "PD1 PD2 PD3 PD4 PD5",
        "OS50 OS100 OS200 TA50 TR50 TP50 PI50 MX100 PT100 MP50 MP100 LS200 LT25",
        "SL4X25 SL4X50 SL4X100 SL4X200 SL6X50",
        "DO4X25 DO4X50 RA4X25 RA4X50 FA4X25 FA4X50",
        "MI4X25 MI4X50 MI4X100",
        "OS4X50 SM4X25 MX4X50 XL4X50",
    };
    bool first = true;
    for (const char* g : groups) {
        if (!first)
            items.append(QString());
        first = false;
        items += QString::fromLatin1(g).split(u' ');
    }
    return items;
}

QStringList yearItems()
{
    QStringList items{QString()};
    for (int y = 1980; y <= 2013; ++y)
        items.append(QString::number(y));
    return items;
}

const QStringList kTipi{QStringLiteral("E1 - Elenco asc."), QStringLiteral("E2 - Elenco disc."),
                        QStringLiteral("S   - Serie"), QStringLiteral("B   - Batterie"),
                        QStringLiteral("F   - Finale")};

void dropExtraItems(QComboBox* box)
{
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i, kExtraRole).toBool())
            box->removeItem(i);
}

// Shows a stored value: its item, `emptyIndex` for an empty value, or an extra item holding it, so
// that a save keeps a value the list does not know unless another item is picked.
void mostraValore(QComboBox* box, const QString& value, int emptyIndex)
{
    dropExtraItems(box);
    if (value.isEmpty()) {
        box->setCurrentIndex(emptyIndex);
        return;
    }
    int i = box->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) {
        box->addItem(value);
        i = box->count() - 1;
        box->setItemData(i, true, kExtraRole);
    }
    box->setCurrentIndex(i);
}

QComboBox* pickList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    c->addItems(items);
    c->setMaxVisibleItems(20);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    return b;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromUtf8(name));
    return c;
}

// A start time takes "." only as its third character; otherwise digits and Backspace.
class OraGaraKeyFilter : public LineEditKeyFilter
{
public:
    static void install(QLineEdit* box) { box->installEventFilter(new OraGaraKeyFilter(box)); }

protected:
    KeyVerdict decide(int keyCode, const QString& boxText) const override
    {
        if (boxText.size() == 2) {
            if (keyCode == '.' || keyCode == KeyBackspace)
                return {};
            return {.keep = false, .beep = true};
        }
        return soloCifre(keyCode);
    }

private:
    using LineEditKeyFilter::LineEditKeyFilter;
};

} // namespace

// ------------------------------------------------------------------------------ instance

frmProgrammaGare& frmProgrammaGare::instance()
{
    if (!current())
        current() = new frmProgrammaGare();
    return *current();
}

bool frmProgrammaGare::isLoaded()
{
    return current() && current()->m_loaded;
}

void frmProgrammaGare::mostra()
{
    frmProgrammaGare& w = instance();
    frmMain::instance().showChild(&w);
}

void frmProgrammaGare::setPresetRisultati(std::function<void(const EventKey&)> preset)
{
    presetRisultati() = std::move(preset);
}

Recordset& frmProgrammaGare::rsProgrammaGare()
{
    return deOrvex::rs(QStringLiteral("rsProgrammaGare"));
}

frmProgrammaGare::frmProgrammaGare() : m_colours(this)
{
    setObjectName(QStringLiteral("frmProgrammaGare"));
    setWindowTitle(QStringLiteral("Programma Gare"));
    costruisci();
    collega();
    m_keys = new KeyPreview(this, [this](QKeyEvent* e) { return gestisciTasto(e); });
    // Another meet opened under the window: its programme is listed once the re-pointing is over.
    connect(&deOrvex::Manifestazione(), &Connection::aboutToClose, this, [this] {
        if (!m_loaded || m_reloadPending)
            return;
        m_reloadPending = true;
        QTimer::singleShot(0, this, [this] {
            m_reloadPending = false;
            if (m_loaded)
                Form_Load();
        });
    });
    Form_Load();
}

// ------------------------------------------------------------------------------ building

void frmProgrammaGare::costruisci()
{
    const auto line = [this](const char* name, int maxLength, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        e->setMaxLength(maxLength);
        e->setFixedWidth(width);
        return e;
    };
    txtProgressivoGara = line("txtProgressivoGara", 9, 70);
    DigitKeyFilter::install(txtProgressivoGara);
    txtOraGara = line("txtOraGara", 5, 60);
    OraGaraKeyFilter::install(txtOraGara);
    cboGara = pickList(this, "cboGara", eventItems());
    cboSessoGara =
        pickList(this, "cboSessoGara", {QString(), QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X")});
    txtCodGaraKTL = line("txtCodGaraKTL", 3, 50);
    txtCodGaraKTL->setEnabled(false);
    txtCodGaraKTL->setReadOnly(true);
    cboCategoriaGara = pickList(
        this, "cboCategoriaGara",
        {QString(), QStringLiteral("Propaganda"), QStringLiteral("Esordienti B"), QStringLiteral("Esordienti A"),
         QStringLiteral("Ragazzi"), QStringLiteral("Juniores"), QStringLiteral("Cadetti"), QStringLiteral("Seniores"),
         QStringLiteral("Assoluti"), QString(), QStringLiteral("Amatori 20"), QStringLiteral("Allievi"),
         QStringLiteral("Baby"), QStringLiteral("Esordienti"), QStringLiteral("Giovanissimi"), QStringLiteral("Over")});
    cboCategoriaGara->setEditable(true);
    cboCategoriaGara->setInsertPolicy(QComboBox::NoInsert);
    cboAnnoGara = pickList(this, "cboAnnoGara", yearItems());
    cboLivelloGara = pickList(this, "cboLivelloGara",
                              {QString(), QStringLiteral("Eliminatorie"), QStringLiteral("Semi-Finali"),
                               QStringLiteral("Finali"), QStringLiteral("Spareggio"), QStringLiteral("Fuori Gara")});
    cboTipoGara = pickList(this, "cboTipoGara", kTipi);
    txtDurataGara = line("txtDurataGara", 3, 50);
    DigitKeyFilter::install(txtDurataGara);
    txtAssenti = line("txtAssenti", 6, 50);
    txtAssenti->setEnabled(false);
    for (QComboBox* c : {cboGara, cboCategoriaGara, cboTipoGara, cboLivelloGara})
        c->setMinimumWidth(140);

    const FieldColours::Options plain{.focusColour = false};
    for (QWidget* f : std::initializer_list<QWidget*>{txtProgressivoGara, txtOraGara, cboGara, cboSessoGara,
                                                      cboCategoriaGara, cboAnnoGara})
        m_colours.add(f, plain);
    m_colours.add(txtDurataGara);
    m_colours.add(cboTipoGara);
    m_colours.add(cboLivelloGara);
    m_colours.onLeave = [this](QWidget* f) {
        if (!inModifica())
            return;
        if (f == txtOraGara)
            txtOraGara_Validate();
        else if (f == txtDurataGara)
            txtDurataGara_Validate();
    };

    grdProgramma = new QTableView(this);
    grdProgramma->setObjectName(QStringLiteral("grdProgramma"));
    m_model = new RecordsetModel(this);
    m_model->setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), {}},
                         {QStringLiteral("ProgressivoGara"), QStringLiteral("Progr."), {}},
                         {QStringLiteral("DataGara"), QStringLiteral("Data"), {}},
                         {QStringLiteral("OraGara"), QStringLiteral("Ora"), {}},
                         {QStringLiteral("Gara"), QStringLiteral("Gara"), {}},
                         {QStringLiteral("SessoGara"), QString(), {}},
                         {QStringLiteral("CategoriaGara"), QStringLiteral("Categoria"), {}},
                         {QStringLiteral("AnnoGara"), QStringLiteral("Anno"), {}},
                         {QStringLiteral("LivelloGara"), QStringLiteral("Livello"), {}},
                         {QStringLiteral("TipoGara"), QStringLiteral("Tipo"), {}},
                         {QStringLiteral("DurataGara"), QStringLiteral("Durata"), {}},
                         {QStringLiteral("NumeroIscrizioni"), QStringLiteral("Iscr."), {}},
                         {QStringLiteral("NumeroBatterie"), QStringLiteral("Batt."), {}},
                         {QStringLiteral("Selezionato"), QStringLiteral("Selezionato"), {}}});
    m_model->setRecordset(&rsProgrammaGare());
    grdProgramma->setModel(m_model);
    grdProgramma->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProgramma->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProgramma->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProgramma->verticalHeader()->setDefaultSectionSize(20);
    grdProgramma->horizontalHeader()->setSectionsClickable(true);
    const int widths[] = {40, 45, 80, 45, 70, 25, 90, 45, 85, 35, 45, 40, 40, 75};
    for (int i = 0; i < 14; ++i)
        grdProgramma->setColumnWidth(i, widths[i]);
    grdProgramma->setMinimumSize(560, 380);

    cboFiltroDa = pickList(this, "cboFiltroDa", {});
    cboFiltroA = pickList(this, "cboFiltroA", {});
    for (QComboBox* c : {cboFiltroDa, cboFiltroA}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFixedWidth(80);
    }
    cboFiltroTipoGara =
        pickList(this, "cboFiltroTipoGara", {QString(), QStringLiteral("Finali"), QStringLiteral("Staffette")});
    cboFiltroTipoGara->setCurrentIndex(-1);
    cboFiltroTipoGara->setFixedWidth(100);
    cmdFiltroTutti = button(this, "cmdFiltroTutti", QStringLiteral("Tutti"));
    chkSoloBatt = check(this, "chkSoloBatt", QStringLiteral("Batterie senza serie"));

    cmdCambiaTutte = button(this, "cmdCambiaTutte", QStringLiteral("Cambia Tutte"));
    cmdRicalcolaSingolaGara = button(this, "cmdRicalcolaSingolaGara", QStringLiteral("Ricalcola "));
    cmdAggiornaProgressivi = button(this, "cmdAggiornaProgressivi", QStringLiteral("Aggiorna Progr."));
    cmdAggiornaOrari = button(this, "cmdAggiornaOrari", QStringLiteral("Ricalcola Orari"));
    cmdRicalcolaBatterie = button(this, "cmdRicalcolaBatterie", QStringLiteral("Ricalcola Batterie"));
    cmdCaricaGare = button(this, "cmdCaricaGare", QStringLiteral("Carica da iscr."));
    cmdImportProgramma = button(this, "cmdImportProgramma", QStringLiteral("Carica da file"));
    cmdTempiLimite = button(this, "cmdTempiLimite", QStringLiteral("Tempi Limite"));
    cmdFinali = button(this, "cmdFinali", QStringLiteral("Crea FINALI"));
    cmdModifica = button(this, "cmdModifica", QStringLiteral("Modifica"));
    cmdNuovo = button(this, "cmdNuovo", QStringLiteral("Nuovo"));
    cmdCancella = button(this, "cmdCancella", QStringLiteral("Cancella"));
    cmdAnnulla = button(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdSalva = button(this, "cmdSalva", QStringLiteral("Salva"));
    cmdEsci = button(this, "cmdEsci", QStringLiteral("Esci"));
    sbStato = new StatusPanels(2, this);
    sbStato->setObjectName(QStringLiteral("sbStato"));

    frameStampa = new QGroupBox(QStringLiteral("Stampe"), this);
    frameStampa->setObjectName(QStringLiteral("frameStampa"));
    frameStampa->setAutoFillBackground(true);
    cmdElencoGare = button(frameStampa, "cmdElencoGare", QStringLiteral("Elenco Gare in programma"));
    cmdProgrammaSingolaGara = button(frameStampa, "cmdProgrammaSingolaGara", QStringLiteral("Programma singola gara"));
    cmdProgrammaGare = button(frameStampa, "cmdProgrammaGare", QStringLiteral("Programma Gare Completo"));
    cmdFineStampa = button(frameStampa, "cmdFineStampa", QStringLiteral("Fine stampa"));
    chkOraGara = check(frameStampa, "chkOraGara", QStringLiteral("Orario gara"));
    chkNumeroSerie = check(frameStampa, "chkNumeroSerie", QStringLiteral("Stampa n. serie"));
    listTipoDocumento = new QListWidget(frameStampa);
    listTipoDocumento->setObjectName(QStringLiteral("listTipoDocumento"));
    listTipoDocumento->setFixedHeight(90);
    cmdRisultatiPerBatterie =
        button(frameStampa, "cmdRisultatiPerBatterie", QStringLiteral("Ordine di arrivo per serie/batt"));
    cmdRisultatiSingolaGara =
        button(frameStampa, "cmdRisultatiSingolaGara", QStringLiteral("Ordine di arrivo singola gara"));
    cmdRisultatiGaraCompleto =
        button(frameStampa, "cmdRisultatiGaraCompleto", QStringLiteral("Ordine di arrivo completo"));
    chkPassaggi = check(frameStampa, "chkPassaggi", QStringLiteral("Passaggi gare ind."));
    chkPassaggiStaf = check(frameStampa, "chkPassaggiStaf", QStringLiteral("Passaggi Stafffette"));
    chkOrdinamentoKTL = check(frameStampa, "chkOrdinamentoKTL", QStringLiteral("Ordinamento KTL"));
    chkAggPunteggi = check(frameStampa, "chkAggPunteggi", QStringLiteral("Aggiorna punteggi"));
    chkStampaPunteggi = check(frameStampa, "chkStampaPunteggi", QStringLiteral("Stampa punteggi"));
    chkAzzeraPunteggi = check(frameStampa, "chkAzzeraPunteggi", QStringLiteral("Azzera punteggi"));
    chkSalvamento = check(frameStampa, "chkSalvamento", QStringLiteral("Punteggi Salvam."));
    chkPassaggi->setChecked(true);
    chkPassaggiStaf->setChecked(true);

    // --- layout: the list on the left, the boxes of the current row on the right
    auto* boxes = new QGridLayout;
    boxes->setVerticalSpacing(4);
    int r = 0;
    const auto addRow = [&](const QString& label, QWidget* w, const QString& hint = QString()) {
        boxes->addWidget(new QLabel(label, this), r, 0);
        boxes->addWidget(w, r, 1, Qt::AlignLeft);
        if (!hint.isEmpty()) {
            auto* h = new QLabel(hint, this);
            QFont f = h->font();
            f.setPointSizeF(f.pointSizeF() * 0.85);
            h->setFont(f);
            boxes->addWidget(h, r, 2);
        }
        ++r;
    };
    addRow(QStringLiteral("Progr."), txtProgressivoGara);
    addRow(QStringLiteral("Ora"), txtOraGara, QStringLiteral("hh   .   mm"));
    addRow(QStringLiteral("Gara"), cboGara, QStringLiteral("specialità"));
    addRow(QString(), cboSessoGara, QStringLiteral("sesso"));
    addRow(QStringLiteral("Cod KTL"), txtCodGaraKTL);
    addRow(QStringLiteral("Categoria Gara"), cboCategoriaGara, QStringLiteral("categoria"));
    addRow(QString(), cboAnnoGara, QStringLiteral("anno"));
    addRow(QStringLiteral("Livello Gara"), cboLivelloGara);
    addRow(QStringLiteral("Tipo"), cboTipoGara);
    addRow(QStringLiteral("Durata (in minuti)"), txtDurataGara);
    addRow(QStringLiteral("Assenti               %"), txtAssenti);
    boxes->setColumnStretch(2, 1);
    boxes->setRowStretch(r, 1);

    auto* record = new QGridLayout;
    record->addWidget(cmdNuovo, 0, 0);
    record->addWidget(cmdModifica, 0, 1);
    record->addWidget(cmdCancella, 0, 2);
    record->addWidget(cmdSalva, 1, 0);
    record->addWidget(cmdAnnulla, 1, 1);
    record->addWidget(cmdEsci, 1, 2);

    auto* right = new QVBoxLayout;
    right->addLayout(boxes, 1);
    right->addLayout(record);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Filtro da "), this));
    filters->addWidget(cboFiltroDa);
    filters->addWidget(new QLabel(QStringLiteral("a"), this));
    filters->addWidget(cboFiltroA);
    filters->addSpacing(8);
    filters->addWidget(new QLabel(QStringLiteral("Tipo"), this));
    filters->addWidget(cboFiltroTipoGara);
    filters->addWidget(cmdFiltroTutti);
    filters->addStretch(1);
    filters->addWidget(chkSoloBatt);

    auto* jobs = new QGridLayout;
    jobs->addWidget(cmdCambiaTutte, 0, 0);
    jobs->addWidget(cmdRicalcolaSingolaGara, 0, 1);
    jobs->addWidget(cmdRicalcolaBatterie, 0, 2);
    jobs->addWidget(cmdAggiornaProgressivi, 0, 3);
    jobs->addWidget(cmdAggiornaOrari, 0, 4);
    jobs->addWidget(cmdCaricaGare, 1, 0);
    jobs->addWidget(cmdImportProgramma, 1, 1);
    jobs->addWidget(cmdFinali, 1, 2);
    jobs->addWidget(cmdTempiLimite, 2, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(grdProgramma, 1);
    left->addLayout(filters);
    left->addLayout(jobs);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addSpacing(8);
    top->addLayout(right);

    auto* print = new QGridLayout(frameStampa);
    print->addWidget(cmdElencoGare, 0, 0);
    print->addWidget(cmdProgrammaSingolaGara, 1, 0);
    print->addWidget(cmdProgrammaGare, 2, 0);
    print->addWidget(cmdFineStampa, 3, 0);
    print->addWidget(chkOraGara, 0, 1);
    print->addWidget(chkNumeroSerie, 1, 1);
    print->addWidget(listTipoDocumento, 0, 2, 4, 1);
    print->addWidget(cmdRisultatiSingolaGara, 0, 3);
    print->addWidget(cmdRisultatiPerBatterie, 1, 3);
    print->addWidget(cmdRisultatiGaraCompleto, 2, 3);
    print->addWidget(chkPassaggi, 0, 4);
    print->addWidget(chkPassaggiStaf, 1, 4);
    print->addWidget(chkOrdinamentoKTL, 2, 4);
    print->addWidget(chkSalvamento, 3, 4);
    print->addWidget(chkAggPunteggi, 0, 5);
    print->addWidget(chkStampaPunteggi, 1, 5);
    print->addWidget(chkAzzeraPunteggi, 2, 5);
    print->setColumnStretch(2, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 0);
    root->addLayout(top, 1);
    root->addWidget(frameStampa);
    root->addWidget(sbStato);
}

void frmProgrammaGare::collega()
{
    connect(cmdNuovo, &QPushButton::clicked, this, &frmProgrammaGare::cmdNuovo_Click);
    connect(cmdModifica, &QPushButton::clicked, this, &frmProgrammaGare::cmdModifica_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmProgrammaGare::cmdAnnulla_Click);
    connect(cmdCancella, &QPushButton::clicked, this, &frmProgrammaGare::cmdCancella_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmProgrammaGare::cmdSalva_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmProgrammaGare::cmdEsci_Click);
    connect(cmdFiltroTutti, &QPushButton::clicked, this, &frmProgrammaGare::cmdFiltroTutti_Click);
    connect(cmdAggiornaOrari, &QPushButton::clicked, this, &frmProgrammaGare::cmdAggiornaOrari_Click);
    connect(cmdAggiornaProgressivi, &QPushButton::clicked, this, &frmProgrammaGare::cmdAggiornaProgressivi_Click);
    connect(cmdCambiaTutte, &QPushButton::clicked, this, &frmProgrammaGare::cmdCambiaTutte_Click);
    connect(cmdTempiLimite, &QPushButton::clicked, this, &frmProgrammaGare::cmdTempiLimite_Click);
    // Only an item the operator chooses applies a bound; typed text does not.
    connect(cboFiltroDa, &QComboBox::activated, this, [this] { cboFiltroDa_Click(); });
    connect(cboFiltroA, &QComboBox::activated, this, [this] { cboFiltroA_Click(); });
    connect(cboFiltroTipoGara, &QComboBox::activated, this, [this] { cboFiltroTipoGara_Click(); });
    connect(grdProgramma->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) { onGridRowChanged(cur.isValid() ? cur.row() : -1); });
    connect(grdProgramma->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { grdProgramma_HeaderClick(); });
    connect(grdProgramma, &QTableView::doubleClicked, this, [this] { grdProgramma_DblClick(); });
    connect(chkSoloBatt, &QCheckBox::toggled, this,
            [](bool on) { numeroBatterieRotazione = on ? qint16(999) : qint16(3); });
}

// ------------------------------------------------------------------------------ opening

void frmProgrammaGare::riempiModelli()
{
    listTipoDocumento->clear();
    QStringList files = Paths::listMatching(dirModelli, QStringLiteral("*.dotx")) +
                        Paths::listMatching(dirModelli, QStringLiteral("*.docx"));
    files.sort(Qt::CaseInsensitive);
    listTipoDocumento->addItems(files);
    if (!files.isEmpty())
        listTipoDocumento->setCurrentRow(0);
}

QString frmProgrammaGare::modelloScelto() const
{
    const QListWidgetItem* it = listTipoDocumento->currentItem();
    return it ? it->text() : QString();
}

void frmProgrammaGare::Form_Load()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->move(kPlace);
    {
        const QSignalBlocker b(chkSoloBatt);
        chkSoloBatt->setChecked(numeroBatterieRotazione != 3);
    }
    chkSalvamento->setChecked(flagSalvamento);
    tempCboLoading = true;
    statoEditProgramma = LEGGO;
    stampaProgramma = true;
    StampaElenco = false;
    riempiModelli();
    txtAssenti->setText(percentualeAssenti.toText());
    cboFiltroDa->clear();
    cboFiltroA->clear();

    frmElaborazioneInCorso& progress = frmElaborazioneInCorso::instance();
    progress.begin();

    // The list is bound again at the end; meanwhile it does not repaint for every stored count.
    m_model->setRecordset(nullptr);
    Recordset& rs = rsProgrammaGare();
    rs.setConnection(&deOrvex::Manifestazione());
    rs.open(ProgrammeQueries::programmaCompleto());
    const int n = rs.recordCount();
    QStringList numbers;
    for (int i = 0; i < n; ++i)
        numbers.append(rs.valueAt(i, QStringLiteral("ProgressivoGara")).toString());
    QString error;
    int shown = 0;
    QElapsedTimer sinceShown;
    sinceShown.start();
    {
        // Every count is stored or none: a failure leaves the file as it was.
        Transaction t(deOrvex::Manifestazione());
        for (rs.moveFirst(); !rs.eof() && error.isEmpty(); rs.moveNext()) {
            calcolaDatiGara();
            rs.setValue(QStringLiteral("NumeroIscrizioni"), tempNumeroIscrizioni);
            rs.setValue(QStringLiteral("NumeroBatterie"), tempNumeroBatterie);
            rs.setValue(QStringLiteral("DurataGara"), tempDurataGara);
            if (!rs.update()) {
                error = rs.lastError();
                rs.cancelUpdate();
                break;
            }
            // Timers and serial events run between rows; the bar is redrawn a few times a second,
            // as a redraw per row would cost more than the counting itself.
            const int percent = rs.absolutePosition() * 100 / n;
            if (percent != shown && sinceShown.elapsed() >= 40) {
                progress.setValue(percent);
                shown = percent;
                sinceShown.restart();
            } else {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        }
        if (error.isEmpty() && n > 0 && !t.commit())
            error = deOrvex::Manifestazione().lastError();
    }
    rs.close();
    cboFiltroDa->addItems(numbers);
    cboFiltroA->addItems(numbers);
    if (cboFiltroDa->count() == 0) {
        cboFiltroDa->addItem(QStringLiteral("0"));
        cboFiltroA->addItem(QStringLiteral("99"));
    }
    cboFiltroDa->setCurrentIndex(0);
    if (filtroDaProgressivo.toText().isEmpty())
        filtroDaProgressivo = TextOrNumber(cboFiltroDa->currentText());
    cboFiltroA->setCurrentIndex(cboFiltroA->count() - 1);
    if (filtroAProgressivo.toText().isEmpty())
        filtroAProgressivo = TextOrNumber(cboFiltroA->currentText());
    cboFiltroA->setEditText(filtroAProgressivo.toText());
    cboFiltroDa->setEditText(filtroDaProgressivo.toText());

    apriElenco();
    legaGriglia();
    tempCboLoading = false;
    progress.setValue(100);

    pulisciCampi();
    aggiornaCampi();
    impostaBottoni();
    bloccaCampi(true);
    progress.end();
    m_loaded = true;
    if (!error.isEmpty())
        mostraErroreDb(error);
}

void frmProgrammaGare::apriElenco()
{
    const auto listed =
        ProgrammeQueries::righeElencate(Numbers::readSettings(cboFiltroDa->currentText()),
                                        Numbers::readSettings(cboFiltroA->currentText()), filtroTipoGara);
    mySQL = listed.sql;
    mySQLParametri = listed.params;
    Recordset& rs = rsProgrammaGare();
    rs.open(mySQL, mySQLParametri);
    rs.moveFirst();
}

void frmProgrammaGare::legaGriglia()
{
    m_model->setRecordset(&rsProgrammaGare());
}

// ------------------------------------------------------------------------------ counts

void frmProgrammaGare::calcolaDatiGara()
{
    Recordset& rs = rsProgrammaGare();
    for (const char* f : {"Gara", "SessoGara", "CategoriaGara", "AnnoGara", "LivelloGara"}) {
        const QString field = QString::fromLatin1(f);
        if (rs.isNull(field))
            rs.setValue(field, QStringLiteral(""));
    }
    const EventKey key = EventKey::fromRow(rs);
    const int entries = std::max(0, iscrizioniGara(deOrvex::Manifestazione(), key));
    const EventCounts c =
        contaGara(entries, key.gara, rs.value(QStringLiteral("DurataGara")).toDouble(), CountSettings::fromGlobals());
    tempNumeroIscrizioni = c.expected;
    tempNumeroBatterie = c.heats;
    tempDurataGara = c.duration;
}

// ------------------------------------------------------------------------------ public methods

void frmProgrammaGare::pulisciCampi()
{
    Recordset& rs = rsProgrammaGare();
    const int n = rs.recordCount();
    const qint64 last = n > 0 ? rs.valueAt(n - 1, QStringLiteral("ProgressivoGara")).toLongLong() : 0;
    txtProgressivoGara->setText(QString::number(n > 0 ? last + 10 : 10));
    txtOraGara->clear();
    for (QComboBox* c : {cboGara, cboSessoGara, cboAnnoGara, cboLivelloGara, cboTipoGara})
        dropExtraItems(c);
    cboGara->setCurrentIndex(0);
    cboSessoGara->setCurrentIndex(-1);
    cboCategoriaGara->setCurrentIndex(0);
    cboCategoriaGara->setEditText(QString());
    cboAnnoGara->setCurrentIndex(0);
    txtDurataGara->setText(QStringLiteral("0"));
    cboTipoGara->setCurrentIndex(0);
    cboLivelloGara->setCurrentIndex(0);
    txtCodGaraKTL->clear();
    sbStato->setPanel(1, QString());
    sbStato->setPanel(2, QString());
}

void frmProgrammaGare::bloccaCampi(bool Blocca)
{
    m_colours.lock(Blocca);
}

void frmProgrammaGare::impostaCampi()
{
    Recordset& rs = rsProgrammaGare();
    if (!rs.hasCurrent()) {
        pulisciCampi();
        return;
    }
    const QString progr = rs.text(QStringLiteral("ProgressivoGara"));
    txtProgressivoGara->setText(progr.isEmpty() ? QStringLiteral("0") : progr);
    txtOraGara->setText(rs.text(QStringLiteral("OraGara")));
    mostraValore(cboGara, rs.text(QStringLiteral("Gara")), -1);
    txtCodGaraKTL->setText(rs.text(QStringLiteral("CodGaraKTL")));
    mostraValore(cboSessoGara, rs.text(QStringLiteral("SessoGara")), -1);
    cboCategoriaGara->setEditText(rs.text(QStringLiteral("CategoriaGara")));

    const QString tipo = rs.text(QStringLiteral("TipoGara"));
    static const QStringList codes{QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("S "),
                                   QStringLiteral("B "), QStringLiteral("F ")};
    int item = int(codes.indexOf(tipo));
    if (tipo == QLatin1String("M1"))
        item = 4; // an older code for a final, saved back as "F "
    dropExtraItems(cboTipoGara);
    if (item >= 0)
        cboTipoGara->setCurrentIndex(item);
    else
        mostraValore(cboTipoGara, tipo, -1);
    aggiornaBottoneRisultati();

    txtDurataGara->setText(rs.text(QStringLiteral("DurataGara")));
    mostraValore(cboAnnoGara, rs.text(QStringLiteral("AnnoGara")), 0);
    mostraValore(cboLivelloGara, rs.text(QStringLiteral("LivelloGara")), 0);
    sbStato->setPanel(1, titoloGara(cboGara->currentText(), cboSessoGara->currentText(),
                                    cboCategoriaGara->currentText(), cboAnnoGara->currentText()));
}

void frmProgrammaGare::aggiornaBottoneRisultati()
{
    Recordset& rs = rsProgrammaGare();
    if (!rs.hasCurrent())
        return;
    const QString tipo = rs.text(QStringLiteral("TipoGara"));
    if (tipo == QLatin1String("E1") || tipo == QLatin1String("E2"))
        cmdRisultatiPerBatterie->setEnabled(false);
    else if (tipo == QLatin1String("S ") || tipo == QLatin1String("B "))
        cmdRisultatiPerBatterie->setEnabled(true);
}

void frmProgrammaGare::aggiornaCampi()
{
    if (statoEditProgramma != NUOVO)
        impostaCampi();
    // The list follows the current row.
    Recordset& rs = rsProgrammaGare();
    m_syncingGrid = true;
    if (rs.hasCurrent()) {
        const QModelIndex idx = m_model->index(rs.position(), 0);
        grdProgramma->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
        grdProgramma->scrollTo(idx);
    } else {
        grdProgramma->selectionModel()->clear();
    }
    m_syncingGrid = false;
}

bool frmProgrammaGare::inModifica() const
{
    return statoEditProgramma == NUOVO || statoEditProgramma == EDIT;
}

void frmProgrammaGare::impostaBottoni()
{
    const QString& m = statoEditProgramma;
    const bool leggo = m == LEGGO, nuovo = m == NUOVO, edit = m == EDIT, stampa = m == STAMPA;
    if (!leggo && !nuovo && !edit && !stampa)
        return;
    for (QPushButton* b : {cmdNuovo, cmdEsci, cmdModifica, cmdCancella})
        b->setVisible(leggo);
    for (QPushButton* b : {cmdAnnulla, cmdSalva})
        b->setVisible(nuovo || edit);
    grdProgramma->setEnabled(leggo || stampa);
    cmdAggiornaProgressivi->setVisible(leggo);
    if (!edit)
        cmdProgrammaGare->setVisible(leggo);
    for (QPushButton* b : {cmdRicalcolaSingolaGara, cmdAggiornaOrari, cmdRicalcolaBatterie, cmdCambiaTutte})
        b->setEnabled(leggo);
    cmdFineStampa->setVisible(stampa);
    listTipoDocumento->setEnabled(leggo);
    frameStampa->setEnabled(leggo || stampa);
    if (!nuovo) {
        cmdElencoGare->setVisible(!stampa);
        cmdRisultatiGaraCompleto->setVisible(!stampa);
    }
    cmdCaricaGare->setEnabled(leggo);
    cmdFinali->setEnabled(leggo);
    // A reload started while a row is typed would drop it: the filters wait for the row.
    for (QWidget* w : std::initializer_list<QWidget*>{cboFiltroDa, cboFiltroA, cboFiltroTipoGara, cmdFiltroTutti})
        w->setEnabled(!nuovo && !edit);
    cmdTempiLimite->setEnabled(true);
    if (rsProgrammaGare().recordCount() == 0) {
        for (QPushButton* b : {cmdModifica, cmdCancella, cmdAggiornaProgressivi, cmdProgrammaGare})
            b->setVisible(false);
        cmdCaricaGare->setEnabled(!nuovo && !edit);
        cmdFinali->setEnabled(false);
    }
}

// ------------------------------------------------------------------------------ grid

void frmProgrammaGare::onGridRowChanged(int row)
{
    if (m_syncingGrid)
        return;
    Recordset& rs = rsProgrammaGare();
    if (row >= 0 && row != rs.position() && row < rs.recordCount())
        rs.setPosition(row);
    if (statoEditProgramma == LEGGO)
        impostaCampi();
    else if (statoEditProgramma == CANCELLO && !rs.hasCurrent() && rs.recordCount() > 0)
        rs.moveFirst();
    aggiornaBottoneRisultati();
}

void frmProgrammaGare::grdProgramma_HeaderClick()
{
    if (inModifica())
        return;
    // Read again in running order whatever column was clicked.
    rsProgrammaGare().requery();
    legaGriglia();
    aggiornaCampi();
}

void frmProgrammaGare::grdProgramma_DblClick()
{
    Recordset& rs = rsProgrammaGare();
    if (grdProgramma->currentIndex().column() < 4 || !rs.hasCurrent() || !presetRisultati())
        return;
    presetRisultati()(EventKey::fromRow(rs));
}

// ------------------------------------------------------------------------------ filters

void frmProgrammaGare::cboFiltroDa_Click()
{
    if (tempCboLoading || inModifica())
        return;
    filtroDaProgressivo = TextOrNumber(cboFiltroDa->currentText());
    Form_Load();
}

void frmProgrammaGare::cboFiltroA_Click()
{
    if (tempCboLoading || inModifica())
        return;
    filtroAProgressivo = TextOrNumber(cboFiltroA->currentText());
    Form_Load();
}

void frmProgrammaGare::cboFiltroTipoGara_Click()
{
    if (inModifica())
        return;
    filtroTipoGara = cboFiltroTipoGara->currentText();
    Form_Load();
}

void frmProgrammaGare::cmdFiltroTutti_Click()
{
    if (inModifica())
        return;
    tempCboLoading = true;
    cboFiltroDa->setCurrentIndex(0);
    filtroDaProgressivo = TextOrNumber(cboFiltroDa->currentText());
    cboFiltroA->setCurrentIndex(cboFiltroA->count() - 1);
    filtroAProgressivo = TextOrNumber(cboFiltroA->currentText());
    cboFiltroTipoGara->setCurrentIndex(-1);
    filtroTipoGara.clear();
    tempCboLoading = false;
    Form_Load();
}

// ------------------------------------------------------------------------------ record operations

void frmProgrammaGare::cmdNuovo_Click()
{
    if (statoEditProgramma != LEGGO)
        return;
    statoEditProgramma = NUOVO;
    pulisciCampi();
    bloccaCampi(false);
    impostaBottoni();
    txtProgressivoGara->setFocus(Qt::OtherFocusReason);
}

void frmProgrammaGare::cmdModifica_Click()
{
    if (statoEditProgramma != LEGGO || !rsProgrammaGare().hasCurrent())
        return;
    statoEditProgramma = EDIT;
    bloccaCampi(false);
    impostaBottoni();
    txtProgressivoGara->setFocus(Qt::OtherFocusReason);
}

void frmProgrammaGare::cmdAnnulla_Click()
{
    if (!inModifica())
        return;
    statoEditProgramma = LEGGO;
    bloccaCampi(true);
    impostaBottoni();
    aggiornaCampi();
}

void frmProgrammaGare::cmdCancella_Click()
{
    Recordset& rs = rsProgrammaGare();
    if (statoEditProgramma != LEGGO || !rs.hasCurrent())
        return;
    statoEditProgramma = CANCELLO;
    const int pos = rs.position();
    if (!rs.deleteCurrent()) {
        mostraErroreDb(rs.lastError());
    } else if (rs.recordCount() > 0) {
        rs.setPosition(pos - 1);
        if (rs.bof())
            rs.moveFirst();
    }
    statoEditProgramma = LEGGO;
    impostaBottoni();
    aggiornaCampi();
}

bool frmProgrammaGare::controllaProgressivo()
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,9}$"));
    if (whole.match(txtProgressivoGara->text()).hasMatch())
        return true;
    txtProgressivoGara->setFocus(Qt::OtherFocusReason);
    m_colours.paintRed(txtProgressivoGara);
    Dialogs::beep();
    sbStato->setPanel(2, QStringLiteral("Inserire il progressivo gara"));
    return false;
}

void frmProgrammaGare::scriviCampi(Recordset& r)
{
    const QString gara = cboGara->currentText();
    r.setValue(QStringLiteral("ProgressivoGara"), txtProgressivoGara->text().toLongLong());
    r.setValue(QStringLiteral("OraGara"), txtOraGara->text());
    r.setValue(QStringLiteral("Gara"), gara);
    r.setValue(QStringLiteral("CodGaraKTL"), numeroDaCodiceGara(gara));
    r.setValue(QStringLiteral("SessoGara"), cboSessoGara->currentText());
    r.setValue(QStringLiteral("CategoriaGara"), cboCategoriaGara->currentText().left(12));
    r.setValue(QStringLiteral("AnnoGara"), cboAnnoGara->currentText());
    r.setValue(QStringLiteral("DurataGara"), txtDurataGara->text().toLongLong());
    r.setValue(QStringLiteral("TipoGara"), cboTipoGara->currentText().left(2));
    r.setValue(QStringLiteral("LivelloGara"), cboLivelloGara->currentText());
}

void frmProgrammaGare::cmdSalva_Click()
{
    if (!inModifica())
        return;
    // A save by Page Up or Page Down leaves the focused box without its leaving rule.
    txtDurataGara_Validate();
    const StartTimeCheck ora = controllaOraGara(txtOraGara->text());
    txtOraGara->setText(ora.text);
    if (ora.refused) {
        txtOraGara->setFocus(Qt::OtherFocusReason);
        m_colours.paintRed(txtOraGara);
        Dialogs::beep();
        return;
    }
    if (!controllaProgressivo())
        return;
    Recordset& rs = rsProgrammaGare();
    if (statoEditProgramma == NUOVO)
        rs.addNew();
    else if (!rs.hasCurrent())
        return;
    scriviCampi(rs);
    calcolaDatiGara();
    rs.setValue(QStringLiteral("NumeroIscrizioni"), tempNumeroIscrizioni);
    rs.setValue(QStringLiteral("NumeroBatterie"), tempNumeroBatterie);
    rs.setValue(QStringLiteral("DurataGara"), tempDurataGara);
    if (!rs.update()) {
        const QString err = rs.lastError();
        rs.cancelUpdate();
        mostraErroreDb(err);
        return;
    }
    const QVariant id = rs.value(QStringLiteral("ID"));
    rs.open(mySQL, mySQLParametri);
    legaGriglia();
    if (rs.recordCount() > 0) {
        rs.moveFirst();
        if (id.isNull() || !rs.findId(id.toLongLong()))
            rs.moveFirst();
    }
    statoEditProgramma = LEGGO;
    bloccaCampi(true);
    impostaBottoni();
    aggiornaCampi();
    sbStato->setPanel(2, QString());
}

void frmProgrammaGare::cmdEsci_Click()
{
    chiudiFinestra();
}

void frmProgrammaGare::chiudiFinestra()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmProgrammaGare::mostraErroreDb(const QString& error)
{
    Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + error, Dialogs::Buttons::OK,
                    Dialogs::Icon::Critical);
}

// ------------------------------------------------------------------------------ boxes

void frmProgrammaGare::txtOraGara_Validate()
{
    const StartTimeCheck c = controllaOraGara(txtOraGara->text());
    txtOraGara->setText(c.text);
    if (c.refused) {
        Dialogs::beep();
        m_colours.paintRed(txtOraGara);
        // The focus stays in the box; it has already left when the rule runs.
        QTimer::singleShot(0, txtOraGara, [this] { txtOraGara->setFocus(Qt::OtherFocusReason); });
    } else {
        m_colours.paint(txtOraGara, int(QString(coloreSfondo).toLongLong()));
    }
}

void frmProgrammaGare::txtDurataGara_Validate()
{
    if (txtDurataGara->text().isEmpty())
        txtDurataGara->setText(QStringLiteral("0"));
}

// ------------------------------------------------------------------------------ jobs

void frmProgrammaGare::cmdAggiornaOrari_Click()
{
    if (statoEditProgramma != LEGGO)
        return;
    statoEditProgramma = AGGIORNO;
    sbStato->setPanel(2, QStringLiteral("Aggiornamento in corso..."));
    const QString error = ProgrammeQueries::ricalcolaOrari(rsProgrammaGare());
    statoEditProgramma = LEGGO;
    aggiornaCampi();
    if (!error.isEmpty()) {
        sbStato->setPanel(2, QString());
        mostraErroreDb(error);
        return;
    }
    sbStato->setPanel(2, QStringLiteral("Aggiornamento orari gara completato"));
}

void frmProgrammaGare::cmdAggiornaProgressivi_Click()
{
    if (statoEditProgramma != LEGGO || rsProgrammaGare().recordCount() == 0)
        return;
    statoEditProgramma = AGGIORNO;
    const QString error = ProgrammeQueries::aggiornaProgressivi(rsProgrammaGare());
    statoEditProgramma = LEGGO;
    if (!error.isEmpty()) {
        aggiornaCampi();
        mostraErroreDb(error);
        return;
    }
    filtroDaProgressivo = TextOrNumber(QString());
    filtroAProgressivo = TextOrNumber(QString());
    Form_Load();
    sbStato->setPanel(2, QStringLiteral("Aggiornamento progressivi completato"));
}

void frmProgrammaGare::cmdCambiaTutte_Click()
{
    if (statoEditProgramma != LEGGO)
        return;
    statoEditProgramma = AGGIORNO;
    const QString tipo = cboTipoGara->currentText().left(2);
    QString error;
    if (rsProgrammaGare().recordCount() > 0)
        error = ProgrammeQueries::cambiaTipo(rsProgrammaGare(), tipo);
    statoEditProgramma = LEGGO;
    aggiornaCampi();
    if (!error.isEmpty())
        mostraErroreDb(error);
}

void frmProgrammaGare::cmdTempiLimite_Click()
{
    frmTempiLimite::mostra();
}

// ------------------------------------------------------------------------------ keys, closing

bool frmProgrammaGare::gestisciTasto(QKeyEvent* e)
{
    const QString& m = statoEditProgramma;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (m == LEGGO)
            cmdEsci_Click();
        else if (inModifica())
            cmdAnnulla_Click();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (inModifica())
            cmdSalva_Click();
        return m == LEGGO || inModifica();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m == LEGGO)
            return false;
        KeyPreview::sendTab(this);
        return true;
    default:
        return false;
    }
}

void frmProgrammaGare::closeEvent(QCloseEvent* e)
{
    if (statoEditProgramma != LEGGO) {
        Dialogs::msgBox(QStringLiteral("Completare l'operazione prima di uscire"), Dialogs::Buttons::OK);
        e->ignore();
        return;
    }
    m_loaded = false;
    e->accept();
}

void frmProgrammaGare::showEvent(QShowEvent* e)
{
    if (!m_loaded) {
        // A new opening: the type filter shows no item even when one is in force.
        cboFiltroTipoGara->setCurrentIndex(-1);
        Form_Load();
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        sub && !(sub->windowFlags() & Qt::CustomizeWindowHint)) {
        // Fixed border, no minimise or maximise box.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint);
        sub->adjustSize();
        sub->move(kPlace);
        sub->show();
    }
    QWidget::showEvent(e);
}
