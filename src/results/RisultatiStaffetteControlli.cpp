// The controls of the results window's "Staffette" tab, with their signals.

#include "results/frmRisultatiPerCodice.h"

#include "entries/PickLists.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "registry/RelayClubMembers.h"
#include "results/KindCellDelegate.h"
#include "results/ResultQueries.h"
#include "results/TimeCellDelegate.h"
#include "shell/Boxes.h"
#include "shell/Globals.h"
#include "platform/GridColumns.h"
#include "shell/KeyFilters.h"
#include "shell/SwimTimes.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The text the relay grid's time cell holds for "no time". TimeCellDelegate shows it as an empty
// editor and writes it back when the operator commits an empty cell.
const QString kNoTime = QStringLiteral("99.99.99");
// Column positions in gridColumnsStaf, counted from 0. Tempo is the twelfth entry (index 11) and
// Punti the fifteenth (index 14). Moving or adding a column there means changing these and the
// delegates set on them.
constexpr int kColTempo = 11;
constexpr int kColPunti = 14;

// The items of cboGaraStaf, in this order. The empty string among them is an item of its own,
// listed like any code.
QStringList relayEventCodes()
{
    return {QStringLiteral("SL4X25"),  QStringLiteral("SL4X50"),  QStringLiteral("SL4X100"),
            QStringLiteral("SL4X200"), QStringLiteral("SL6X50"),  QStringLiteral("DO4X25"),
            QStringLiteral("DO4X50"),  QStringLiteral("RA4X25"),  QStringLiteral("RA4X50"),
            QStringLiteral("FA4X25"),  QStringLiteral("FA4X50"),  QStringLiteral("MI4X25"),
            QStringLiteral("MI4X50"),  QStringLiteral("MI4X100"), QString(),
            QStringLiteral("OS4X50"),  QStringLiteral("SM4X25"),  QStringLiteral("MX4X50"),
            QStringLiteral("XL4X50")};
}

// The points cell takes points as the points table takes them, judged whole when committed (a
// key dropped from "1e3" would leave 13).
class PointsDelegate : public KindCellDelegate
{
public:
    // The editor checks and completes its text as the points kind of ValueKinds does, with "Punti"
    // as the name its messages use.
    explicit PointsDelegate(QAbstractItemView* view)
        : KindCellDelegate(ValueKinds::BoxKind::points(QStringLiteral("Punti")), view)
    {
    }
    // Takes the base editor and only right-aligns it. The static_cast relies on
    // KindCellDelegate::createEditor building a QLineEdit and checks nothing.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* e = static_cast<QLineEdit*>(KindCellDelegate::createEditor(parent, option, index));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
};

// Builds the relay grid's columns. Each entry ties a recordset field to a heading, and the list
// order is the column order that kColTempo, kColPunti and fitColumns count on.
QVector<RecordsetModel::Column> gridColumnsStaf()
{
    // Shorthand for a column with only field and heading set; every other member keeps
    // RecordsetModel::Column's defaults.
    const auto col = [](const char* field, const char* heading) {
        RecordsetModel::Column c;
        c.field = QString::fromUtf8(field);
        c.heading = QString::fromUtf8(heading);
        return c;
    };
    // Tempo and Punti are the only columns marked editable here, and they are the two that get
    // their own delegates in costruisciStaffette.
    RecordsetModel::Column tempo = col("TempoConseguito", "Tempo");
    tempo.editable = true;
    RecordsetModel::Column punti = col("Punteggio", "Punti");
    punti.editable = true;
    // The entries have no event type of their own: that column stays empty.
    return {col("CodSoc", "Cod. Società"),
            col("societa", "Società"),
            col("ProgrStaf", ""),
            col("Gara", "Staffetta"),
            col("SessoGara", "Sesso"),
            col("CategoriaGara", "Categoria"),
            col("AnnoGara", ""),
            col("LivelloGara", "Livello"),
            col("Batteria", "Batteria"),
            col("Corsia", "Corsia"),
            col("", "TipoGara"),
            tempo,
            col("Note", "Note"),
            col("Piazzamento", "Piazz."),
            punti,
            col("TempoIscrizioneForm", "Tempo Iscr"),
            col("nome", "nome"),
            col("Anno", "Anno"),
            col("societa", "societa")};
}

} // namespace

frmRisultatiPerCodice::~frmRisultatiPerCodice() = default;

// ------------------------------------------------------------------------------ building

void frmRisultatiPerCodice::costruisciStaffette(QWidget* page)
{
    // Builds the relay tab: the grid over m_rsStaf, the event row, the team row, the four legs and
    // the split boxes, then lays them out. collegaStaffette must run afterwards, since it connects
    // to the widgets made here.
    grdRisultatiStaf = new QTableView(page);
    grdRisultatiStaf->setObjectName(QStringLiteral("grdRisultatiStaf"));
    // The model reads its rows from m_rsStaf, so that recordset must already exist; the
    // constructor's initialiser list makes it before costruisci runs.
    m_modelStaf = new RecordsetModel(this);
    m_modelStaf->setColumns(gridColumnsStaf());
    m_modelStaf->setRecordset(m_rsStaf.get());
    grdRisultatiStaf->setModel(m_modelStaf);
    // Read again at the operator's touch, the buttons and the fields follow the rows as after
    // choosing the event.
    new ListRead(grdRisultatiStaf, *m_rsStaf, [this] {
        // The list is reloaded first so impostaBottoni sees the new row count. The entry fields
        // are refreshed only while the relay tab is the current one.
        caricaIscrizioniStaf();
        impostaBottoni();
        if (!tabAtleti())
            mostraIscrizioneStaf();
    });
    m_modelStaf->attachView(grdRisultatiStaf);
    grdRisultatiStaf->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdRisultatiStaf->setSelectionMode(QAbstractItemView::SingleSelection);
    // Starts with no way to edit a cell. impostaBottoni opens typing into the grid while browsing
    // and closes it again in the new and edit states.
    grdRisultatiStaf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRisultatiStaf->verticalHeader()->setDefaultSectionSize(18);
    grdRisultatiStaf->verticalHeader()->setFixedWidth(22);
    grdRisultatiStaf->horizontalHeader()->setSectionsClickable(true);
    grdRisultatiStaf->horizontalHeader()->setHighlightSections(false);
    // One width per column, in the order of gridColumnsStaf: 19 entries for 19 columns.
    fitColumns(grdRisultatiStaf, {72, 220, 26, 70, 40, 90, 40, 80, 0, 0, 0, 64, 62, 44, 44, 70, 0, 0, 0});
    // With nextRowOnTab set, Tab or Enter in the time cell commits and moves to the same column on
    // the next row. On the last row the current cell stays where it is.
    m_timeDelegateStaf = new TimeCellDelegate(kNoTime, grdRisultatiStaf, true);
    // The note is read from the recordset row behind the grid row. A time typed on a row whose
    // Note holds a status is refused by the delegate.
    m_timeDelegateStaf->noteAt = [this](const QModelIndex& at) {
        return m_rsStaf->valueAt(at.row(), QStringLiteral("Note"));
    };
    grdRisultatiStaf->setItemDelegateForColumn(kColTempo, m_timeDelegateStaf);
    // The points delegate is parented to the grid, so the grid owns it.
    grdRisultatiStaf->setItemDelegateForColumn(kColPunti, new PointsDelegate(grdRisultatiStaf));
    // The grid's events also pass through this window's eventFilter.
    grdRisultatiStaf->installEventFilter(this);
    grdRisultatiStaf->setMinimumHeight(200);

    // Makes a caption label parented to the page; the layouts below place it.
    const auto caption = [page](const QString& text) { return new QLabel(text, page); };

    cboGaraStaf = Boxes::list(page, "cboGaraStaf", false, relayEventCodes(), 90);
    cboSessoStaf =
        Boxes::list(page, "cboSessoStaf", false, {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X")}, 44);
    cboCategoriaGaraStaf = Boxes::list(page, "cboCategoriaGaraStaf", false, PickLists::categorieGara(), 110);
    // The year box lists the years from 1980 up to the current one.
    cboAnnoGaraStaf = Boxes::list(page, "cboAnnoGaraStaf", false, Boxes::yearsToThisYear(1980), 64);
    cboLivelloGaraStaf =
        Boxes::list(page, "cboLivelloGaraStaf", false,
                    {QString(), QStringLiteral("Eliminatorie"), QStringLiteral("Semi-Finali"), QStringLiteral("Finali"),
                     QStringLiteral("Spareggio"), QStringLiteral("Fuori Gara")},
                    100);
    // Typing here calls txtCercaSoc_Change through collegaStaffette. Tab here opens the team
    // found, through gestisciTasto.
    txtCercaSoc = Boxes::text(page, "txtCercaSoc", 0, 200);
    ValueKinds::attach(txtCercaSoc, ValueKinds::BoxKind::search());

    // The club code and club name boxes start with no items.
    cboCodSocStaf = Boxes::list(page, "cboCodSocStaf", true, {}, 80);
    cboSocietaStaf = Boxes::list(page, "cboSocietaStaf", true, {}, 240);
    // Team numbers from 1 to 40.
    cboProgrStaf = Boxes::list(page, "cboProgrStaf", false, PickLists::numeri(1, 40, true), 50);
    txtTempoStaf = Boxes::text(page, "txtTempoStaf", 8, 72);
    cboNoteStaf =
        Boxes::list(page, "cboNoteStaf", true,
                    {QString(), QStringLiteral("Non part."), QStringLiteral("Squal. V"), QStringLiteral("Squal. C"),
                     QStringLiteral("Squal. N"), QStringLiteral("Squal. A"), QStringLiteral("Squal. R")},
                    96);
    // A note is stored without blanks round it: " Squal. V" is a disqualification too.
    ValueKinds::attach(cboNoteStaf, ValueKinds::BoxKind::note(QStringLiteral("Note"), 0));
    txtTempoSqualStaf = Boxes::text(page, "txtTempoSqualStaf", 8, 72);
    txtTempoIscrizioneStaf = Boxes::text(page, "txtTempoIscrizioneStaf", 8, 72);
    cboBatteriaStaf = Boxes::list(page, "cboBatteriaStaf", false, PickLists::numeri(1, 25, true), 52);
    cboCorsiaStaf = Boxes::list(page, "cboCorsiaStaf", false, PickLists::numeri(1, 10, true), 52);
    // The three time boxes take keys through TimeKeyFilter and align to the right like the grid's
    // time cell.
    for (QLineEdit* e : {txtTempoStaf, txtTempoSqualStaf, txtTempoIscrizioneStaf}) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TimeKeyFilter::install(e);
    }

    // Addresses of the four legs' member pointers, so that one loop can build each leg and store
    // every widget in its own member. codeNames, nameNames and buttonNames give the object names
    // in the same order.
    std::array<QComboBox**, 4> codes{&cboCodAtlStaf, &cboCodAtlStaf1, &cboCodAtlStaf2, &cboCodAtlStaf3};
    std::array<QLineEdit**, 4> names{&txtCognomeNomeStaf, &txtCognomeNomeStaf1, &txtCognomeNomeStaf2,
                                     &txtCognomeNomeStaf3};
    std::array<QPushButton**, 4> buttons{&cmdTrovaAtletaStaf, &cmdTrovaAtletaStaf1, &cmdTrovaAtletaStaf2,
                                         &cmdTrovaAtletaStaf3};
    const char* codeNames[] = {"cboCodAtlStaf", "cboCodAtlStaf1", "cboCodAtlStaf2", "cboCodAtlStaf3"};
    const char* nameNames[] = {"txtCognomeNomeStaf", "txtCognomeNomeStaf1", "txtCognomeNomeStaf2",
                               "txtCognomeNomeStaf3"};
    const char* buttonNames[] = {"cmdTrovaAtletaStaf", "cmdTrovaAtletaStaf1", "cmdTrovaAtletaStaf2",
                                 "cmdTrovaAtletaStaf3"};
    auto* legsFrame = new QGroupBox(QStringLiteral("Composizione Staffetta"), page);
    auto* legs = new QGridLayout(legsFrame);
    legs->setVerticalSpacing(2);
    // Leg i takes grid row i: code box in column 0, name in column 1, find button in column 2. The
    // name boxes are read-only and take no focus, so Tab passes over them.
    for (int i = 0; i < 4; ++i) {
        *codes[i] = Boxes::list(page, codeNames[i], true, {}, 90);
        *names[i] = Boxes::text(page, nameNames[i], 0, 250);
        (*names[i])->setReadOnly(true);
        (*names[i])->setFocusPolicy(Qt::NoFocus);
        *buttons[i] = new QPushButton(QStringLiteral("..."), page);
        (*buttons[i])->setObjectName(QString::fromUtf8(buttonNames[i]));
        (*buttons[i])->setAutoDefault(false);
        (*buttons[i])->setFixedWidth(28);
        // The widgets are created on the page and then moved into the group box that holds them.
        for (QWidget* w : std::initializer_list<QWidget*>{*codes[i], *names[i], *buttons[i]})
            w->setParent(legsFrame);
        legs->addWidget(*codes[i], i, 0);
        legs->addWidget(*names[i], i, 1);
        legs->addWidget(*buttons[i], i, 2);
    }

    auto* splitsFrame = new QGroupBox(QStringLiteral("Passaggi"), page);
    auto* splits = new QGridLayout(splitsFrame);
    splits->setHorizontalSpacing(4);
    splits->setVerticalSpacing(0);
    // Fifteen split boxes, indexed from 1 so that box k stands at k*50 metres: k = 1 is labelled
    // "50m" and k = 15 "750m". Slot 0 of txtPassaggioStaf and lblPassaggiStaf is left as it is.
    for (int k = 1; k <= 15; ++k) {
        QLineEdit*& e = txtPassaggioStaf[size_t(k)];
        e = new QLineEdit(splitsFrame);
        e->setObjectName(QStringLiteral("txtPassaggioStaf%1").arg(k));
        e->setMaxLength(8);
        e->setFixedWidth(70);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TimeKeyFilter::install(e);
        QLabel*& l = lblPassaggiStaf[size_t(k)];
        l = new QLabel(QStringLiteral("%1m").arg(k * 50), splitsFrame);
        l->setObjectName(QStringLiteral("lblPassaggiStaf%1").arg(k));
        // One row of boxes per leg: 1-4, 5-8, 9-12, 13-15.
        const int r = (k - 1) / 4, c = (k - 1) % 4;
        // Each split takes two layout rows, its label above its box. For example, k = 6 gives r =
        // 1 and c = 1, so its label goes to row 2 and its box to row 3, both in column 1.
        splits->addWidget(l, r * 2, c, Qt::AlignHCenter | Qt::AlignBottom);
        splits->addWidget(e, r * 2 + 1, c);
        // Hidden boxes keep their place, so every leg stays on its own row.
        QSizePolicy keep = e->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        e->setSizePolicy(keep);
        QSizePolicy keepLabel = l->sizePolicy();
        keepLabel.setRetainSizeWhenHidden(true);
        l->setSizePolicy(keepLabel);
    }

    // RelayClubMembers gets, by pointer, the club code, club name and sex boxes and the four leg
    // code and name pairs. All of them must exist before m_relay is made.
    RelayClubMembers::Boxes boxes;
    boxes.codSoc = cboCodSocStaf;
    boxes.societa = cboSocietaStaf;
    boxes.sesso = cboSessoStaf;
    boxes.codAtl = {cboCodAtlStaf, cboCodAtlStaf1, cboCodAtlStaf2, cboCodAtlStaf3};
    boxes.nomi = {txtCognomeNomeStaf, txtCognomeNomeStaf1, txtCognomeNomeStaf2, txtCognomeNomeStaf3};
    RelayClubMembers::Options options;
    options.codiciOrdinati = true;
    options.chiamante = QStringLiteral("Risultati");
    // A refused leg is shown as the tab shows any refused box.
    options.segnala = [this](QWidget* box, const QString& word, bool moveFocus) {
        if (moveFocus)
            box->setFocus(Qt::OtherFocusReason);
        m_colours.paintRed(box);
        Dialogs::beep();
        sbStato->setPanel(2, word);
    };
    // Made after every box it points to exists.
    m_relay = std::make_unique<RelayClubMembers>(boxes, options);

    // Focus colours: the team's boxes take the focus colour only while a team is open, over a
    // red too; the disqualification time and the leg codes take none.
    FieldColours::Options aperto;
    aperto.keepRedOnFocus = false;
    aperto.focusWhileBrowsing = false;
    aperto.whiteWhenLeftBrowsing = true;
    FieldColours::Options nessuno;
    nessuno.focusColour = false;
    for (QWidget* w : std::initializer_list<QWidget*>{txtTempoStaf, txtTempoIscrizioneStaf, cboBatteriaStaf,
                                                      cboCorsiaStaf, cboCodSocStaf, cboSocietaStaf, cboNoteStaf})
        m_colours.add(w, aperto);
    // The fifteen split boxes follow the same colour rule as the team's boxes.
    for (int k = 1; k <= 15; ++k)
        m_colours.add(txtPassaggioStaf[size_t(k)], aperto);
    for (QWidget* w : std::initializer_list<QWidget*>{txtTempoSqualStaf, cboCodAtlStaf, cboCodAtlStaf1, cboCodAtlStaf2,
                                                      cboCodAtlStaf3})
        m_colours.add(w, nessuno);

    // A leg holds an athlete's code or nothing, the club box a club's code of digits: typed,
    // pasted or taken by a save, anything else turns the box red and stores nothing of the team.
    // The club is looked up by the code as typed (no zeros put in front), so "10" finds no club;
    // an older meet's club code of seven digits can be typed too.
    ValueKinds::attach(cboCodSocStaf, ValueKinds::BoxKind::code(QStringLiteral("Cod. Società"), 7, 0));
    // Each leg code box is checked as a leg code, and its messages name the leg: the second box
    // reports as "Codice frazione 2".
    for (int i = 0; i < 4; ++i)
        ValueKinds::attach(*codes[i], ValueKinds::BoxKind::legCode(QStringLiteral("Codice frazione %1").arg(i + 1)));
    // The club's name is looked up as the athlete window looks it up.
    ValueKinds::attach(cboSocietaStaf, ValueKinds::BoxKind::name(QStringLiteral("Società"), 0, false));
    // Every ValueKinds refusal in a box under the page lands here, with the same reaction as the
    // relay's segnala. Focus moves only when asked, the box turns red, a beep sounds and the
    // message goes to status panel 2.
    ValueKinds::setReporter(page, [this](QWidget* box, const QString& message, bool moveFocus) {
        if (moveFocus)
            box->setFocus(Qt::OtherFocusReason);
        m_colours.paintRed(box);
        Dialogs::beep();
        sbStato->setPanel(2, message);
    });

    // Layout: the grid, the event row with the club search, the team row, legs and splits.
    auto* evento = new QGridLayout;
    evento->setHorizontalSpacing(6);
    evento->setVerticalSpacing(1);
    evento->addWidget(caption(QStringLiteral("Gara")), 0, 0);
    evento->addWidget(cboGaraStaf, 1, 0);
    evento->addWidget(caption(QStringLiteral("Sesso")), 0, 1);
    evento->addWidget(cboSessoStaf, 1, 1);
    evento->addWidget(caption(QStringLiteral("Categoria Gara")), 0, 2);
    evento->addWidget(cboCategoriaGaraStaf, 1, 2);
    evento->addWidget(cboAnnoGaraStaf, 1, 3);
    evento->addWidget(caption(QStringLiteral("Livello")), 0, 4);
    evento->addWidget(cboLivelloGaraStaf, 1, 4);
    evento->setColumnStretch(5, 1);
    evento->addWidget(caption(QStringLiteral("Società")), 0, 6);
    evento->addWidget(txtCercaSoc, 1, 6);

    auto* squadra = new QGridLayout;
    squadra->setHorizontalSpacing(8);
    squadra->setVerticalSpacing(1);
    // c counts the columns as the fields go in. The nine fields take columns 0 to 8, so the
    // stretch lands on column 9 after them.
    int c = 0;
    const std::pair<const char*, QWidget*> fields[] = {{"Cod. Società", cboCodSocStaf},
                                                       {"Società", cboSocietaStaf},
                                                       {"Progr. Staff.", cboProgrStaf},
                                                       {"Tempo", txtTempoStaf},
                                                       {"Note", cboNoteStaf},
                                                       {"Tempo squal.", txtTempoSqualStaf},
                                                       {"Tempo Iscrizione", txtTempoIscrizioneStaf},
                                                       {"Serie/Batteria", cboBatteriaStaf},
                                                       {"Corsia", cboCorsiaStaf}};
    for (const auto& [text, w] : fields) {
        squadra->addWidget(caption(QString::fromUtf8(text)), 0, c);
        squadra->addWidget(w, 1, c++);
    }
    squadra->setColumnStretch(c, 1);

    auto* sotto = new QHBoxLayout;
    sotto->addWidget(legsFrame);
    sotto->addWidget(splitsFrame);
    sotto->addStretch();

    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(6);
    // The grid takes all spare height with stretch 1; the rows of boxes below keep their natural
    // size.
    lay->addWidget(grdRisultatiStaf, 1);
    lay->addLayout(evento);
    lay->addLayout(squadra);
    lay->addLayout(sotto);
}

void frmRisultatiPerCodice::collegaStaffette()
{
    // Any change in an event box reloads through cboEventoStaf_Click, and only a change of the
    // relay code passes true. Changes made from code count too, such as those made by
    // scegliValore.
    for (QComboBox* box : {cboGaraStaf, cboSessoStaf, cboCategoriaGaraStaf, cboAnnoGaraStaf, cboLivelloGaraStaf})
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { cboEventoStaf_Click(box == cboGaraStaf); });
    connect(txtCercaSoc, &QLineEdit::textChanged, this, [this] { txtCercaSoc_Change(); });
    // activated fires only on the operator's choice, so filling or resetting the club boxes from
    // code starts no lookup.
    connect(cboCodSocStaf, &QComboBox::activated, this, [this] { cercaSocietaDaCodiceStaf(); });
    connect(cboSocietaStaf, &QComboBox::activated, this, [this] { cercaSocietaDaNomeStaf(); });
    // Choosing a code in any of the four leg boxes runs impostaNomiStaf.
    for (QComboBox* box : {cboCodAtlStaf, cboCodAtlStaf1, cboCodAtlStaf2, cboCodAtlStaf3})
        connect(box, &QComboBox::activated, this, [this] { impostaNomiStaf(); });
    connect(cmdTrovaAtletaStaf, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdTrovaAtletaStaf_Click);
    connect(cmdTrovaAtletaStaf1, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdTrovaAtletaStaf1_Click);
    connect(cmdTrovaAtletaStaf2, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdTrovaAtletaStaf2_Click);
    connect(cmdTrovaAtletaStaf3, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdTrovaAtletaStaf3_Click);
    // A row change is followed only while m_syncing is off and the new index is valid. Moving the
    // current row from code with m_syncing set therefore does not reach
    // grdRisultatiStaf_RowColChange.
    connect(grdRisultatiStaf->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                if (!m_syncing && now.isValid())
                    grdRisultatiStaf_RowColChange(now.row());
            });
    connect(grdRisultatiStaf, &QTableView::doubleClicked, this, [this] { grdRisultatiStaf_DblClick(); });
    connect(grdRisultatiStaf->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmRisultatiPerCodice::grdRisultatiStaf_HeaderClick);
    // A failed write from a grid cell, such as a time or points commit, shows the error text in a
    // critical box.
    connect(m_modelStaf, &RecordsetModel::commitFailed, this, [](const QString& error) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
    });
}
