// The relay tab of the entry window: relay teams with their club, legs, leg splits and time.
#include "entries/EntryQueries.h"
#include "entries/PickLists.h"
#include "entries/frmIscrizioneAtleti.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "registry/RelayClubMembers.h"
#include "shell/Boxes.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "platform/GridColumns.h"
#include "shell/KeyFilters.h"
#include "shell/ResultRule.h"
#include "shell/Routines.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

using PickLists::mostraVoce;
using PickLists::nessunaVoce;

namespace {
// The three values m_statoEdit takes: LEGGO while browsing, NUOVO during an insertion run, EDIT
// while one row is changed. Every check below is a plain string comparison, so these texts must
// match the ones the individual save compares against.
const QString kLeggo = QStringLiteral("LEGGO");
const QString kNuovo = QStringLiteral("NUOVO");
const QString kEdit = QStringLiteral("EDIT");

// The fixed choices of the relay event box. The save writes the chosen text as Gara and takes its
// event number from it through numeroDaCodiceGara.
QStringList relayEvents()
{
    return {"SL4X25", "SL4X50", "SL4X100", "SL4X200", "SL6X50",  "DO4X25", "DO4X50", "RA4X25", "RA4X50",
            "FA4X25", "FA4X50", "MI4X25",  "MI4X50",  "MI4X100", "OS4X50", "SM4X25", "MX4X50", "XL4X50"};
}

// A leg name saved back as it is stored stays whole: only a name typed or looked up is cut.
QString nomeDaSalvare(const QString& shown, const QString& stored)
{
    // A name that is unchanged since it was read keeps its full length. A new team has no stored
    // name, so its names are always cut. Example: a stored name of 50 characters shown as read is
    // saved whole; the same box edited to 50 characters is saved as its first 45.
    if (!stored.isEmpty() && shown == stored)
        return stored;
    return shown.left(45);
}

} // namespace

// Defined here, where RelayClubMembers is a complete type: the header only declares it, and
// std::unique_ptr needs the full type to destroy m_relay.
frmIscrizioneAtleti::~frmIscrizioneAtleti() = default;

QWidget* frmIscrizioneAtleti::buildRelayTab()
{
    auto* tab = new QWidget(this);
    grdIscrizioniStaf = new QTableView(tab);
    grdIscrizioniStaf->setObjectName(QStringLiteral("grdIscrizioniStaf"));
    m_modelStaf = new RecordsetModel(this);
    // Heat and lane as numbers, 0 when there is none (an imported team has no value at all).
    const auto numero = [](const QVariant& v) {
        return QString::number(v.toString().trimmed().isEmpty() ? 0 : v.toLongLong());
    };
    // "TipoGara", "Cognome", "nome" and "Anno" name no column of the relay list: they stay empty.
    m_modelStaf->setColumns({{QStringLiteral("CodSoc"), QStringLiteral("Cod. Società"), {}},
                             {QStringLiteral("Societa"), QStringLiteral("Società"), {}},
                             {QStringLiteral("ProgrStaf"), QString(), {}},
                             {QStringLiteral("Gara"), QStringLiteral("Staffetta"), {}},
                             {QStringLiteral("SessoGara"), QStringLiteral("Sesso"), {}},
                             {QStringLiteral("CategoriaGara"), QStringLiteral("Categoria"), {}},
                             {QStringLiteral("AnnoGara"), QString(), {}},
                             {QStringLiteral("LivelloGara"), QStringLiteral("Livello"), {}},
                             {QStringLiteral("Batteria"), QStringLiteral("Batteria"), numero},
                             {QStringLiteral("Corsia"), QStringLiteral("Corsia"), numero},
                             {QStringLiteral("TipoGara"), QStringLiteral("TipoGara"), {}},
                             {QStringLiteral("TempoIscrizioneForm"), QStringLiteral("Tempo"), {}},
                             {QStringLiteral("codatl1"), QStringLiteral("codatl1"), {}},
                             {QStringLiteral("codatl2"), QStringLiteral("codatl2"), {}},
                             {QStringLiteral("codatl3"), QStringLiteral("codatl3"), {}},
                             {QStringLiteral("Cognome"), QStringLiteral("Cognome"), {}},
                             {QStringLiteral("nome"), QStringLiteral("nome"), {}},
                             {QStringLiteral("Anno"), QStringLiteral("Anno"), {}},
                             {QStringLiteral("societa"), QStringLiteral("societa"), {}}});
    // The model reads straight from m_listaStaf, so every reopen of the list changes what the grid
    // shows without any copy being made.
    m_modelStaf->setRecordset(&m_listaStaf);
    grdIscrizioniStaf->setModel(m_modelStaf);
    // The callback reads the relay list again with the current filters and order, then resets the
    // buttons; ListRead decides when to call it.
    new ListRead(grdIscrizioniStaf, m_listaStaf, [this] {
        aggiornaElencoStaf();
        impostaBottoni();
    });
    grdIscrizioniStaf->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdIscrizioniStaf->setSelectionMode(QAbstractItemView::SingleSelection);
    grdIscrizioniStaf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIscrizioniStaf->verticalHeader()->setDefaultSectionSize(20);
    // One width for each of the 19 columns set above, in the same order.
    fitColumns(grdIscrizioniStaf, {75, 170, 30, 75, 45, 90, 45, 80, 60, 50, 65, 70, 65, 65, 65, 80, 70, 45, 170});
    connect(grdIscrizioniStaf->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) {
                // The list follows the grid only while browsing, and only when the row really
                // differs from the list's position. The row change is also ignored while
                // m_syncingGrid is set. Without this, a team being typed or changed would be
                // replaced by the clicked row.
                if (m_syncingGrid || !cur.isValid() || m_statoEdit != kLeggo || cur.row() == m_listaStaf.position())
                    return;
                m_listaStaf.setPosition(cur.row());
                aggiornaPosizioneStaf();
            });
    // Sorting by header is handled in grdIscrizioniStaf_HeadClick, which does nothing outside
    // browsing.
    connect(grdIscrizioniStaf->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmIscrizioneAtleti::grdIscrizioniStaf_HeadClick);
    chkSenzaRisultatoStaf = new QCheckBox(QStringLiteral("Visualizza solo gare senza risultato"), tab);
    chkSenzaRisultatoStaf->setObjectName(QStringLiteral("chkSenzaRisultatoStaf"));
    connect(chkSenzaRisultatoStaf, &QCheckBox::clicked, this, [this] { chkSenzaRisultatoStaf_Click(); });

    cboCodSocStaf = Boxes::list(tab, "cboCodSocStaf", true, {}, 80);
    cboSocietaStaf = Boxes::list(tab, "cboSocietaStaf", true, {}, 240);
    // Team numbers 1 to 40; the third argument is the same one the heat and lane lists pass.
    cboProgrStaf = Boxes::list(tab, "cboProgrStaf", false, PickLists::numeri(1, 40, true), 55);
    cboGaraStaf = Boxes::list(tab, "cboGaraStaf", false, relayEvents(), 90);
    cboSessoStaf =
        Boxes::list(tab, "cboSessoStaf", false, {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X")}, 50);
    txtTempoStaf = Boxes::text(tab, "txtTempoStaf", 8, 80);
    txtTempoStaf->setAlignment(Qt::AlignRight);
    cboLivelloGaraStaf = Boxes::list(tab, "cboLivelloGaraStaf", false, PickLists::livelliGara(), 110);
    cboCategoriaGaraStaf = Boxes::list(tab, "cboCategoriaGaraStaf", false, PickLists::categorieGara(), 130);
    // Years from 1980 up to the current year.
    cboAnnoGaraStaf = Boxes::list(tab, "cboAnnoGaraStaf", false, Boxes::yearsToThisYear(1980), 70);
    txtConcentramentoStaf = Boxes::text(tab, "txtConcentramentoStaf", 10, 100);
    cboBatteriaStaf = Boxes::list(tab, "cboBatteriaStaf", false, PickLists::numeri(1, 50, true), 60);
    cboCorsiaStaf = Boxes::list(tab, "cboCorsiaStaf", false, PickLists::numeri(1, 10, true), 60);
    TimeKeyFilter::install(txtTempoStaf);

    // The four arrays hold the addresses of the leg members, so the loop below can assign them.
    // Index i is leg i+1, and the name arrays that follow must keep the same order, because they
    // give each box its object name.
    std::array<QComboBox**, 4> codes{&cboCodAtlStaf, &cboCodAtlStaf1, &cboCodAtlStaf2, &cboCodAtlStaf3};
    std::array<QLineEdit**, 4> names{&txtCognomeNomeStaf, &txtCognomeNomeStaf1, &txtCognomeNomeStaf2,
                                     &txtCognomeNomeStaf3};
    std::array<QPushButton**, 4> buttons{&cmdTrovaAtletaStaf, &cmdTrovaAtletaStaf1, &cmdTrovaAtletaStaf2,
                                         &cmdTrovaAtletaStaf3};
    std::array<QLineEdit**, 4> splits{&txtFraz1, &txtFraz2, &txtFraz3, &txtFraz4};
    const char* codeNames[] = {"cboCodAtlStaf", "cboCodAtlStaf1", "cboCodAtlStaf2", "cboCodAtlStaf3"};
    const char* nameNames[] = {"txtCognomeNomeStaf", "txtCognomeNomeStaf1", "txtCognomeNomeStaf2",
                               "txtCognomeNomeStaf3"};
    const char* buttonNames[] = {"cmdTrovaAtletaStaf", "cmdTrovaAtletaStaf1", "cmdTrovaAtletaStaf2",
                                 "cmdTrovaAtletaStaf3"};
    const char* splitNames[] = {"txtFraz1", "txtFraz2", "txtFraz3", "txtFraz4"};
    auto* legsFrame = new QGroupBox(QStringLiteral("Composizione Staffetta"), tab);
    auto* legs = new QGridLayout(legsFrame);
    legs->addWidget(new QLabel(QStringLiteral("Codice"), legsFrame), 0, 0);
    legs->addWidget(new QLabel(QStringLiteral("Cognome Nome"), legsFrame), 0, 1);
    legs->addWidget(new QLabel(QStringLiteral("Frazione"), legsFrame), 0, 3);
    for (int i = 0; i < 4; ++i) {
        *codes[i] = Boxes::list(tab, codeNames[i], true, {}, 90);
        *names[i] = Boxes::text(tab, nameNames[i], 0, 260);
        *buttons[i] = new QPushButton(QStringLiteral("..."), tab);
        (*buttons[i])->setObjectName(QString::fromUtf8(buttonNames[i]));
        (*buttons[i])->setFixedWidth(30);
        *splits[i] = Boxes::text(tab, splitNames[i], 8, 80);
        (*splits[i])->setAlignment(Qt::AlignRight);
        TimeKeyFilter::install(*splits[i]);
        // The boxes are created with the tab as parent and then moved into the group box, so they
        // belong to the frame they are laid out in.
        for (QWidget* w : std::initializer_list<QWidget*>{*codes[i], *names[i], *buttons[i], *splits[i]})
            w->setParent(legsFrame);
        legs->addWidget(*codes[i], i + 1, 0);
        legs->addWidget(*names[i], i + 1, 1);
        legs->addWidget(*buttons[i], i + 1, 2);
        legs->addWidget(*splits[i], i + 1, 3);
        // A code chosen on any leg makes m_relay look up the names of all four legs.
        connect(*codes[i], &QComboBox::activated, this, [this] { trovaNomiStaf(); });
    }
    cmdCalcola = new QPushButton(QStringLiteral("Calcola"), legsFrame);
    cmdCalcola->setObjectName(QStringLiteral("cmdCalcola"));
    legs->addWidget(cmdCalcola, 5, 3);
    connect(cmdCalcola, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdCalcola_Click);
    // Each "..." button asks m_relay to search for the athlete of its own leg, numbered 0 to 3.
    connect(cmdTrovaAtletaStaf, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdTrovaAtletaStaf_Click);
    connect(cmdTrovaAtletaStaf1, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdTrovaAtletaStaf1_Click);
    connect(cmdTrovaAtletaStaf2, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdTrovaAtletaStaf2_Click);
    connect(cmdTrovaAtletaStaf3, &QPushButton::clicked, this, &frmIscrizioneAtleti::cmdTrovaAtletaStaf3_Click);
    connect(cboCodSocStaf, &QComboBox::activated, this, [this] { trovaSocietaDaCodiceStaf(); });
    connect(cboSocietaStaf, &QComboBox::activated, this, [this] { trovaSocietaDaNomeStaf(); });
    // Choosing a sex reloads the leg lists through m_relay, which receives the sex box below
    // together with the club boxes.
    connect(cboSessoStaf, &QComboBox::activated, this, [this] { caricaAtletiStaf(); });

    RelayClubMembers::Boxes boxes;
    boxes.codSoc = cboCodSocStaf;
    boxes.societa = cboSocietaStaf;
    boxes.sesso = cboSessoStaf;
    // The four code boxes and the four name boxes are passed in leg order. m_relay addresses a leg
    // by its index in these arrays, the same index the "..." buttons pass.
    boxes.codAtl = {cboCodAtlStaf, cboCodAtlStaf1, cboCodAtlStaf2, cboCodAtlStaf3};
    boxes.nomi = {txtCognomeNomeStaf, txtCognomeNomeStaf1, txtCognomeNomeStaf2, txtCognomeNomeStaf3};
    RelayClubMembers::Options options;
    options.chiamante = QStringLiteral("Iscrizioni");
    options.titolo = QStringLiteral("ISCRIZIONE STAFFETTE");
    // A refused leg is shown as the tab shows any refused box.
    options.segnala = [this](QWidget* box, const QString& word, bool moveFocus) {
        if (moveFocus)
            box->setFocus(Qt::OtherFocusReason);
        m_coloursStaf->paintRed(box);
        Dialogs::beep();
        sbStato->setPanel(2, word);
    };
    // m_relay is created only here, so no *Staf wrapper below may run before buildRelayTab has
    // built the tab.
    m_relay = std::make_unique<RelayClubMembers>(boxes, options);

    // Focus colours: event and time keep red, the other lists take the focus colour; the sex,
    // team number, gathering code, member codes and splits keep the colour of the locking, and
    // the name boxes take none at all.
    m_coloursStaf = new FieldColours(this);
    // Default options: these boxes keep red when they take the focus.
    FieldColours::Options keepRed;
    FieldColours::Options plain;
    plain.keepRedOnFocus = false;
    FieldColours::Options none;
    // Boxes registered with these options take no focus colour at all. The four name boxes are not
    // registered with m_coloursStaf, so bloccaCampiStaf locks them on its own.
    none.focusColour = false;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cboCodSocStaf, cboSocietaStaf, cboCategoriaGaraStaf, cboLivelloGaraStaf,
                                         cboBatteriaStaf, cboCorsiaStaf, cboAnnoGaraStaf})
        m_coloursStaf->add(w, plain);
    m_coloursStaf->add(cboGaraStaf, keepRed);
    m_coloursStaf->add(txtTempoStaf, keepRed);
    for (QWidget* w : std::initializer_list<QWidget*>{cboSessoStaf, txtConcentramentoStaf, cboProgrStaf, cboCodAtlStaf,
                                                      cboCodAtlStaf1, cboCodAtlStaf2, cboCodAtlStaf3, txtFraz1,
                                                      txtFraz2, txtFraz3, txtFraz4})
        m_coloursStaf->add(w, none);
    // A leg holds an athlete's code or nothing, the club box a club's code of digits: typed,
    // pasted or taken by a save, anything else turns the box red and stores nothing of the team.
    // The club is looked up by the code as typed (no zeros put in front), so "10" finds no club;
    // an older meet's club code of seven digits can be typed too.
    ValueKinds::attach(cboCodSocStaf, ValueKinds::BoxKind::code(QStringLiteral("Cod. Società"), 7, 0));
    // legCode takes its rules from ValueKinds; only the caption that names the leg changes with i.
    for (int i = 0; i < 4; ++i)
        ValueKinds::attach(*codes[i], ValueKinds::BoxKind::legCode(QStringLiteral("Codice frazione %1").arg(i + 1)));
    // The club's name is looked up as the athlete window looks it up; a leg's name typed where no
    // code gives one is a name like any other, cut as the save cuts it.
    ValueKinds::attach(cboSocietaStaf, ValueKinds::BoxKind::name(QStringLiteral("Società"), 0, false));
    // The 45 here is the same cut nomeDaSalvare applies at save time, so a typed name and a saved
    // name are cut alike.
    for (int i = 0; i < 4; ++i)
        ValueKinds::attach(*names[i],
                           ValueKinds::BoxKind::name(QStringLiteral("Cognome Nome frazione %1").arg(i + 1), 45, false));
    // Reports a refused value the same way options.segnala reports a refused leg: red box, beep
    // and the message in panel 2. The focus moves only when asked.
    ValueKinds::setReporter(tab, [this](QWidget* box, const QString& message, bool moveFocus) {
        if (moveFocus)
            box->setFocus(Qt::OtherFocusReason);
        m_coloursStaf->paintRed(box);
        Dialogs::beep();
        sbStato->setPanel(2, message);
    });
    m_coloursStaf->onLeave = [this](QWidget* f) {
        // While browsing, the boxes only show a stored team, so leaving them must not run any
        // lookup or validation.
        if (m_statoEdit == kLeggo)
            return;
        if (f == txtTempoStaf)
            txtTempoStaf_Validate();
        else if (f == cboCodSocStaf)
            trovaSocietaDaCodiceStaf();
        else if (f == cboSocietaStaf)
            trovaSocietaDaNomeStaf();
        else if (f == cboCodAtlStaf || f == cboCodAtlStaf1 || f == cboCodAtlStaf2 || f == cboCodAtlStaf3)
            m_relay->lasciaFrazione();
        else if (auto* e = qobject_cast<QLineEdit*>(f);
                 e && (e == txtFraz1 || e == txtFraz2 || e == txtFraz3 || e == txtFraz4))
            txtFraz_Validate(e);
    };

    auto* fields = new QGridLayout();
    auto caption = [tab](const char* text) { return new QLabel(QString::fromUtf8(text), tab); };
    fields->addWidget(caption("Cod. Società"), 0, 0);
    fields->addWidget(caption("Società"), 0, 1);
    fields->addWidget(caption("Progr. Staff."), 0, 2);
    fields->addWidget(cboCodSocStaf, 1, 0);
    fields->addWidget(cboSocietaStaf, 1, 1);
    fields->addWidget(cboProgrStaf, 1, 2);
    int col = 0;
    for (const char* c : {"Gara", "Sesso", "Tempo", "Livello"})
        fields->addWidget(caption(c), 2, col++);
    col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{cboGaraStaf, cboSessoStaf, txtTempoStaf, cboLivelloGaraStaf})
        fields->addWidget(w, 3, col++);
    col = 0;
    // The empty caption sits above the year box, which shares the category's group in column 1.
    for (const char* c : {"Categoria Gara", "", "Concentramento", "Serie/Batteria", "Corsia"})
        fields->addWidget(caption(c), 4, col++);
    col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{cboCategoriaGaraStaf, cboAnnoGaraStaf, txtConcentramentoStaf,
                                                      cboBatteriaStaf, cboCorsiaStaf})
        fields->addWidget(w, 5, col++);
    // The stretch below the last row of boxes keeps the captions and boxes at the top of the
    // column.
    fields->setRowStretch(6, 1);

    auto* bottom = new QHBoxLayout();
    bottom->addLayout(fields);
    bottom->addWidget(legsFrame);
    auto* lay = new QVBoxLayout(tab);
    lay->addWidget(chkSenzaRisultatoStaf);
    lay->addWidget(grdIscrizioniStaf, 1);
    lay->addLayout(bottom);
    return tab;
}

// ------------------------------------------------------------------------------ club and legs

void frmIscrizioneAtleti::caricaSocietaStaf()
{
    // Each wrapper in this block hands its call to m_relay, so the rest of the window reaches the
    // club and the legs only through these procedures.
    m_relay->caricaSocieta();
}

void frmIscrizioneAtleti::trovaSocietaDaCodiceStaf()
{
    m_relay->trovaSocietaDaCodice();
}

void frmIscrizioneAtleti::trovaSocietaDaNomeStaf()
{
    m_relay->trovaSocietaDaNome();
}

void frmIscrizioneAtleti::caricaAtletiStaf()
{
    m_relay->caricaAtleti();
}

void frmIscrizioneAtleti::trovaNomiStaf()
{
    m_relay->trovaNomi();
}

void frmIscrizioneAtleti::cmdTrovaAtletaStaf_Click()
{
    // Leg indexes 0 to 3 match the order of the boxes given to m_relay in buildRelayTab.
    m_relay->cercaAtleta(0);
}

void frmIscrizioneAtleti::cmdTrovaAtletaStaf1_Click()
{
    m_relay->cercaAtleta(1);
}

void frmIscrizioneAtleti::cmdTrovaAtletaStaf2_Click()
{
    m_relay->cercaAtleta(2);
}

void frmIscrizioneAtleti::cmdTrovaAtletaStaf3_Click()
{
    m_relay->cercaAtleta(3);
}

// ------------------------------------------------------------------------------ the list

void frmIscrizioneAtleti::aggiornaElencoStaf()
{
    // The list only ever holds relay rows, whichever filters are added to it.
    QStringList where{QStringLiteral("Iscrizioni.FlagStaffetta = 'S'")};
    QVariantList params;
    // During an insertion run with a club chosen, only that club's teams are listed; the club
    // filter and the no-result box are ignored. Otherwise, index 0 of the club filter adds no
    // condition.
    if (m_statoEdit == kNuovo && !cboCodSocStaf->currentText().isEmpty()) {
        where.append(QStringLiteral("Iscrizioni.CodSoc = ?"));
        // Values are bound to the "?" placeholders in order, so each appended condition must be
        // followed by its parameter.
        params.append(cboCodSocStaf->currentText());
    } else {
        if (cboFiltroSocieta->currentIndex() > 0) {
            where.append(QStringLiteral("Societa.Societa = ? COLLATE CASEFREE"));
            params.append(cboFiltroSocieta->currentText());
        }
        if (chkSenzaRisultatoStaf->isChecked())
            where.append(ResultRule::sqlIsNoResult(QStringLiteral("Iscrizioni.TempoConseguito")));
    }
    ReadCheck reads;
    // When the read check is not ok, the list is closed instead of read, and the grid shows no
    // rows.
    if (!reads.ok())
        m_listaStaf.close();
    else
        reads.note(m_listaStaf.open(EntryQueries::relayList() + QStringLiteral(" WHERE ") +
                                        where.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") +
                                        ordinamentoStaf,
                                    params),
                   m_listaStaf);
    // A non-empty list ends positioned on its first row; an empty one is left as it was opened.
    if (m_listaStaf.recordCount() > 0) {
        m_listaStaf.moveLast();
        m_listaStaf.moveFirst();
    }
}

void frmIscrizioneAtleti::grdIscrizioniStaf_HeadClick(int column)
{
    // The order can only change while browsing, so a team being typed or changed is never
    // re-sorted under the operator.
    if (m_statoEdit != kLeggo)
        return;
    // Only columns 0, 1 and 3 choose an order. Any other column rereads the list in the order it
    // already had; for example, a click on column 2 keeps the current ordinamentoStaf.
    if (column == 0)
        ordinamentoStaf = QStringLiteral("CodSoc, Gara");
    else if (column == 1)
        ordinamentoStaf = QStringLiteral("SessoGara, Societa, ProgrStaf, Gara");
    else if (column == 3)
        ordinamentoStaf = QStringLiteral("SessoGara, Gara, CategoriaGara, AnnoGara, LivelloGara, TempoIscrizione");
    aggiornaElencoStaf();
    aggiornaPosizioneStaf();
    impostaBottoni();
}

void frmIscrizioneAtleti::chkSenzaRisultatoStaf_Click()
{
    // Outside browsing the box still toggles, but the list is only reread later, and that later
    // read takes the box into account unless a club restricts an insertion run.
    if (m_statoEdit != kLeggo)
        return;
    aggiornaElencoStaf();
    aggiornaPosizioneStaf();
    impostaBottoni();
}

void frmIscrizioneAtleti::aggiornaPosizioneStaf()
{
    // During an insertion run the boxes hold the team being typed, so the list's current row is
    // not shown over it.
    if (m_statoEdit == kNuovo)
        return;
    impostaCampiStaf();
    // Tab index 1 is the relay tab, so panel 1 only shows this list's position while that tab is
    // on screen.
    mostraPosizione(m_listaStaf, grdIscrizioniStaf, m_modelStaf, 1);
}

// ------------------------------------------------------------------------------ showing, clearing, locking

void frmIscrizioneAtleti::impostaCampiStaf()
{
    const Recordset& r = m_listaStaf;
    // With no current row, for example after a save whose team the filters leave out, the boxes
    // are emptied instead of read.
    if (!r.hasCurrent()) {
        svuotaCampiStaf();
        return;
    }
    mostraVoce(cboGaraStaf, r.text(QStringLiteral("Gara")).trimmed());
    mostraVoce(cboSessoStaf, r.text(QStringLiteral("SessoGara")));
    // The club's code and name are written as they are stored, without any lookup, so a club
    // missing from the club lists still shows.
    cboSocietaStaf->setEditText(r.text(QStringLiteral("Societa")));
    cboCodSocStaf->setEditText(r.text(QStringLiteral("CodSoc")));
    txtConcentramentoStaf->setText(r.text(QStringLiteral("Concentramento")));
    txtTempoStaf->setText(r.text(QStringLiteral("TempoIscrizione")));
    const char* columns[] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};
    // The stored legs go to the lookup: a leg no club athlete names (a moved time, a swimmer of
    // another club) shows, and saves again, the name stored with it.
    std::array<QString, 4> codici, nomi;
    for (int i = 0; i < 4; ++i) {
        codici[size_t(i)] = r.text(QString::fromUtf8(columns[i]));
        nomi[size_t(i)] = r.text(QStringLiteral("Staff%1").arg(i + 1));
    }
    m_relay->mostraSquadraSalvata(codici, nomi);
    // The sex is shown above before the leg lists are loaded, because m_relay was given the sex
    // box.
    caricaAtletiStaf();
    const std::array<QComboBox*, 4> codes{cboCodAtlStaf, cboCodAtlStaf1, cboCodAtlStaf2, cboCodAtlStaf3};
    // The codes are written only after the lists are loaded, then the names are looked up from
    // them, so the boxes end on the stored legs.
    for (int i = 0; i < 4; ++i)
        codes[i]->setEditText(r.text(QString::fromUtf8(columns[i])));
    trovaNomiStaf();
    mostraVoce(cboProgrStaf, r.text(QStringLiteral("ProgrStaf")));
    mostraVoce(cboCategoriaGaraStaf, r.text(QStringLiteral("CategoriaGara")));
    mostraVoce(cboAnnoGaraStaf, r.text(QStringLiteral("AnnoGara")));
    mostraVoce(cboLivelloGaraStaf, r.text(QStringLiteral("LivelloGara")));
    const int corsia = r.value(QStringLiteral("Corsia")).toInt();
    const int batteria = r.value(QStringLiteral("Batteria")).toInt();
    // Heat or lane values of 0 or below show no choice; for example, Corsia 0 shows an empty box
    // and Corsia 4 shows "4".
    mostraVoce(cboCorsiaStaf, corsia > 0 ? QString::number(corsia) : QString());
    mostraVoce(cboBatteriaStaf, batteria > 0 ? QString::number(batteria) : QString());
    const std::array<QLineEdit*, 4> splits{txtFraz1, txtFraz2, txtFraz3, txtFraz4};
    // The splits are read from the columns fraz1 to fraz4, in leg order.
    for (int i = 0; i < 4; ++i)
        splits[i]->setText(r.text(QStringLiteral("fraz") + QString::number(i + 1)));
}

void frmIscrizioneAtleti::svuotaCampiStaf()
{
    // During an insertion run the club, team number, level and gathering code are kept, so the
    // next team of the run starts from them.
    if (m_statoEdit != kNuovo) {
        cboCodSocStaf->setCurrentIndex(-1);
        cboCodSocStaf->setEditText(QString());
        cboSocietaStaf->setCurrentIndex(-1);
        cboSocietaStaf->setEditText(QString());
        nessunaVoce(cboProgrStaf);
        // The level box is first shown empty and then set to its first entry.
        mostraVoce(cboLivelloGaraStaf, QString());
        cboLivelloGaraStaf->setCurrentIndex(0);
        txtConcentramentoStaf->clear();
    }
    txtTempoStaf->clear();
    nessunaVoce(cboGaraStaf);
    nessunaVoce(cboCorsiaStaf);
    nessunaVoce(cboBatteriaStaf);
    nessunaVoce(cboSessoStaf);
    // After clearing, the sex always falls back to the first entry of its list.
    cboSessoStaf->setCurrentIndex(0);
    // The leg codes and names are emptied by m_relay, which owns them.
    m_relay->svuotaAtleti();
    for (QLineEdit* e : {txtFraz1, txtFraz2, txtFraz3, txtFraz4})
        e->clear();
}

void frmIscrizioneAtleti::bloccaCampiStaf(bool blocca)
{
    // m_coloursStaf locks only the boxes registered with it in buildRelayTab.
    m_coloursStaf->lock(blocca);
    // The name boxes follow the lock but keep their own colour.
    for (QLineEdit* e : {txtCognomeNomeStaf, txtCognomeNomeStaf1, txtCognomeNomeStaf2, txtCognomeNomeStaf3})
        e->setEnabled(!blocca);
}

bool frmIscrizioneAtleti::isRossoStaf(QWidget* field) const
{
    return m_coloursStaf->isRed(field);
}

// ------------------------------------------------------------------------------ time boxes

void frmIscrizioneAtleti::txtTempoStaf_Validate()
{
    // This runs when the operator leaves the box, so, unlike segnalaStaf, the focus stays where
    // the operator moved it.
    if (!completeTimeBox(txtTempoStaf, QStringLiteral("99.99.99"))) {
        m_coloursStaf->paintRed(txtTempoStaf);
        Dialogs::beep();
        sbStato->setPanel(2, timeBoxMessage(QStringLiteral("Tempo")));
    }
}

void frmIscrizioneAtleti::txtFraz_Validate(QLineEdit* box)
{
    // An empty split stays empty: no split is no time at all; nor is a text that is no time.
    if (!completeTimeBox(box, QString()))
        box->clear();
}

void frmIscrizioneAtleti::cmdCalcola_Click()
{
    double sum = 0;
    bool any = false;
    // Only filled splits are added. Example: if two splits convert to 30.5 and 31.2 seconds and
    // the other two are empty, the time becomes 61.7 seconds written back as a time text.
    for (QLineEdit* e : {txtFraz1, txtFraz2, txtFraz3, txtFraz4}) {
        if (e->text().isEmpty())
            continue;
        any = true;
        sum += tempoInSecondi(e->text());
    }
    // With no split there is nothing to add: a time of zero would seed the team as the fastest.
    if (!any)
        return;
    txtTempoStaf->setText(secondiInTempo(sum));
}

// ------------------------------------------------------------------------------ saving

void frmIscrizioneAtleti::segnalaStaf(QWidget* field, const QString& message)
{
    // Unlike the reporter and options.segnala, this always moves the focus to the refused box.
    field->setFocus(Qt::OtherFocusReason);
    m_coloursStaf->paintRed(field);
    Dialogs::beep();
    sbStato->setPanel(2, message);
}

void frmIscrizioneAtleti::salvaIscrizioneStaf()
{
    Connection& db = deOrvex::Manifestazione();
    // As the individual save: a failed read before the write is told as nothing saved.
    std::optional<ReadCheck> save(std::in_place, ReadCheck::Step::Saving);
    const bool nuovo = m_statoEdit == kNuovo;
    const int sfondo = coloreSfondo.toInt();
    // Red left by an earlier attempt is cleared first, so only the box refused now is shown red.
    m_coloursStaf->paint(cboCodSocStaf, sfondo);
    m_coloursStaf->paint(cboGaraStaf, sfondo);
    m_coloursStaf->paint(txtTempoStaf, sfondo);
    // Both the club's name and its code are required, and either missing is reported on the code
    // box.
    if (cboSocietaStaf->currentText().isEmpty() || cboCodSocStaf->currentText().isEmpty()) {
        segnalaStaf(cboCodSocStaf, QStringLiteral("Inserire società"));
        return;
    }
    if (cboGaraStaf->currentText().isEmpty()) {
        segnalaStaf(cboGaraStaf, QStringLiteral("Inserire gara"));
        return;
    }
    // The time boxes are completed as leaving them does: the last one typed may not have been left.
    if (!completeTimeBox(txtTempoStaf, QStringLiteral("99.99.99"))) {
        segnalaStaf(txtTempoStaf, timeBoxMessage(QStringLiteral("Tempo")));
        return;
    }
    // Every leg an athlete of the meet, or the stored team's own: a refused one stores nothing.
    if (!m_relay->frazioniValide())
        return;
    // Splits are completed or emptied here, after the legs pass, so the values written are the
    // ones the boxes show.
    for (QLineEdit* fraz : {txtFraz1, txtFraz2, txtFraz3, txtFraz4})
        txtFraz_Validate(fraz);
    // A change needs the current row's ID; a row with no ID stores nothing.
    const qint64 self = nuovo ? 0 : m_listaStaf.value(QStringLiteral("ID")).toLongLong();
    if (!nuovo && self <= 0)
        return;

    EntryQueries::RelayEntry e;
    const std::array<QComboBox*, 4> codes{cboCodAtlStaf, cboCodAtlStaf1, cboCodAtlStaf2, cboCodAtlStaf3};
    const std::array<QLineEdit*, 4> names{txtCognomeNomeStaf, txtCognomeNomeStaf1, txtCognomeNomeStaf2,
                                          txtCognomeNomeStaf3};
    const std::array<QLineEdit*, 4> splits{txtFraz1, txtFraz2, txtFraz3, txtFraz4};
    for (int i = 0; i < 4; ++i) {
        e.codAtl[i] = codes[i]->currentText();
        // The stored name is compared only when a team is changed; a new team's names are always
        // cut to 45 characters.
        e.staff[i] =
            nomeDaSalvare(names[i]->text(), nuovo ? QString() : m_listaStaf.text(QStringLiteral("Staff%1").arg(i + 1)));
        e.fraz[i] = splits[i]->text();
    }
    e.gara = cboGaraStaf->currentText();
    e.codGaraKtl = numeroDaCodiceGara(e.gara);
    const QString tempo = txtTempoStaf->text();
    e.tempoIscrizione = tempo;
    // The time "99.99.99" is written in its printed form as "  ----  ", and any other time is
    // written as typed.
    e.tempoIscrizioneForm = e.tempoIscrizione == QLatin1String("99.99.99") ? QStringLiteral("  ----  ") : tempo;
    e.codSoc = cboCodSocStaf->currentText();
    e.sessoGara = cboSessoStaf->currentText();
    e.categoriaGara = cboCategoriaGaraStaf->currentText();
    e.progrStaf = cboProgrStaf->currentText();
    e.concentramento = txtConcentramentoStaf->text();
    e.annoGara = cboAnnoGaraStaf->currentText();
    e.livelloGara = cboLivelloGaraStaf->currentText();
    e.batteria = cboBatteriaStaf->currentText().toInt();
    // true marks these as relay values, where the individual save passes false.
    e.batteriaForm = EntryQueries::printedHeatOrLane(e.batteria, true);
    e.corsia = cboCorsiaStaf->currentText().toInt();
    e.corsiaForm = EntryQueries::printedHeatOrLane(e.corsia, true);
    qint64 id = self;
    bool rifiutato = false;
    if (nuovo) {
        id = EntryQueries::addRelay(db, e);
    } else {
        // The change is written against the row as it was shown when "Modifica" opened it, in one
        // call and outside any transaction.
        const ShownSave saved = EntryQueries::updateRelay(db, self, e, m_rigaMostrata);
        rifiutato = saved.refused();
        if (rifiutato)
            db.setError(saved.refusal(QStringLiteral("La staffetta ") + (e.codSoc + u' ' + e.progrStaf).trimmed() +
                                      QStringLiteral(" in ") + e.gara));
        else if (!saved.written())
            id = 0;
    }
    if (rifiutato || id == 0) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + db.lastError(), Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
        // A team changed or deleted meanwhile is shown as it now stands; the message keeps the values typed.
        if (!rifiutato)
            return;
    }
    // The saving step ends here, so a failed read in the rereads below is reported as an ordinary
    // read.
    save.reset();

    if (m_statoEdit == kEdit)
        m_statoEdit = kLeggo;
    // During an insertion run the reread list is limited to the chosen club, so it shows that
    // club's teams.
    aggiornaElencoStaf();
    // A team the filters now leave out is not current: the fields are emptied.
    if (!m_listaStaf.findId(id))
        m_listaStaf.setPosition(m_listaStaf.recordCount());
    if (m_statoEdit != kNuovo)
        bloccaCampiStaf(true);
    // The boxes are emptied before the position is shown: while browsing, aggiornaPosizioneStaf
    // refills them from the saved team, and during a run they stay empty for the next team.
    svuotaCampiStaf();
    impostaBottoni();
    aggiornaPosizioneStaf();
    // The button that ends the run is shown again after each team saved in it.
    if (m_statoEdit == kNuovo)
        cmdFineInserimento->setVisible(true);
    sbStato->setPanel(2, QString());
}
