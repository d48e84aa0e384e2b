// The "Staffette" tab of the results window: relay event boxes, the event's teams, the fields of
// one team with its legs and leg splits, the club search and the save.

#include "results/frmRisultatiPerCodice.h"

#include "entries/PickLists.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "registry/RelayClubMembers.h"
#include "results/ResultQueries.h"
#include "results/TimeCellDelegate.h"
#include "shell/Globals.h"
#include "shell/KeyFilters.h"
#include "shell/SwimTimes.h"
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

const QString LEGGO = QStringLiteral("LEGGO");
const QString NUOVO = QStringLiteral("NUOVO");
const QString EDIT = QStringLiteral("EDIT");
const QString kNoTime = QStringLiteral("99.99.99");
constexpr int kColTempo = 11;
constexpr int kColPunti = 14;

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

// The grid's own key rule, for keys typed into a cell: "." only after a digit, digits, Backspace.
KeyVerdict tastoGriglia(int keyCode, const QString& cellText)
{
    if (keyCode == '.') {
        KeyVerdict v;
        v.keep = !cellText.isEmpty() && !cellText.endsWith(u'.');
        return v;
    }
    return soloCifre(keyCode);
}

class PointsKeyFilter : public LineEditKeyFilter
{
public:
    explicit PointsKeyFilter(QLineEdit* box) : LineEditKeyFilter(box) {}

protected:
    KeyVerdict decide(int keyCode, const QString& boxText) const override { return tastoGriglia(keyCode, boxText); }
};

// The points cell's editor takes the grid's key rule.
class PointsDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->installEventFilter(new PointsKeyFilter(e));
        return e;
    }
};

QVector<RecordsetModel::Column> gridColumnsStaf()
{
    const auto col = [](const char* field, const char* heading) {
        RecordsetModel::Column c;
        c.field = QString::fromUtf8(field);
        c.heading = QString::fromUtf8(heading);
        return c;
    };
    RecordsetModel::Column tempo = col("TempoConseguito", "Tempo");
    tempo.editable = true;
    RecordsetModel::Column punti = col("Punteggio", "Punti");
    punti.editable = true;
    // Text that is not a number leaves the stored points as they were.
    punti.validate = [](QVariant& value) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            value = QVariant();
            return true;
        }
        bool ok = false;
        const double n = text.toDouble(&ok);
        if (!ok) {
            Dialogs::beep();
            return false;
        }
        value = n;
        return true;
    };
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

void svuotaTesto(QComboBox* box)
{
    const QSignalBlocker b(box);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace

frmRisultatiPerCodice::~frmRisultatiPerCodice() = default;

// ------------------------------------------------------------------------------ building

void frmRisultatiPerCodice::costruisciStaffette(QWidget* page)
{
    grdRisultatiStaf = new QTableView(page);
    grdRisultatiStaf->setObjectName(QStringLiteral("grdRisultatiStaf"));
    m_modelStaf = new RecordsetModel(this);
    m_modelStaf->setColumns(gridColumnsStaf());
    m_modelStaf->setRecordset(m_rsStaf.get());
    grdRisultatiStaf->setModel(m_modelStaf);
    m_modelStaf->attachView(grdRisultatiStaf);
    grdRisultatiStaf->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdRisultatiStaf->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRisultatiStaf->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRisultatiStaf->verticalHeader()->setDefaultSectionSize(18);
    grdRisultatiStaf->verticalHeader()->setFixedWidth(22);
    grdRisultatiStaf->horizontalHeader()->setSectionsClickable(true);
    grdRisultatiStaf->horizontalHeader()->setHighlightSections(false);
    const int widths[] = {72, 220, 26, 70, 40, 90, 40, 80, 0, 0, 0, 64, 62, 44, 44, 70, 0, 0, 0};
    for (int i = 0; i < 19; ++i) {
        if (widths[i] == 0)
            grdRisultatiStaf->setColumnHidden(i, true);
        else
            grdRisultatiStaf->setColumnWidth(i, widths[i]);
    }
    m_timeDelegateStaf = new TimeCellDelegate(kNoTime, grdRisultatiStaf, true);
    grdRisultatiStaf->setItemDelegateForColumn(kColTempo, m_timeDelegateStaf);
    grdRisultatiStaf->setItemDelegateForColumn(kColPunti, new PointsDelegate(grdRisultatiStaf));
    grdRisultatiStaf->installEventFilter(this);
    grdRisultatiStaf->setMinimumHeight(200);

    const auto combo = [page](QComboBox*& b, const char* name, bool editable, const QStringList& items, int width) {
        b = new QComboBox(page);
        b->setObjectName(QString::fromUtf8(name));
        b->setEditable(editable);
        if (editable) {
            b->setInsertPolicy(QComboBox::NoInsert);
            b->setCompleter(nullptr);
        }
        b->addItems(items);
        b->setCurrentIndex(-1);
        b->setFixedWidth(width);
    };
    const auto line = [page](QLineEdit*& e, const char* name, int maxLength, int width) {
        e = new QLineEdit(page);
        e->setObjectName(QString::fromUtf8(name));
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        e->setFixedWidth(width);
    };
    const auto caption = [page](const QString& text) { return new QLabel(text, page); };

    combo(cboGaraStaf, "cboGaraStaf", false, relayEventCodes(), 90);
    combo(cboSessoStaf, "cboSessoStaf", false, {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X")}, 44);
    combo(cboCategoriaGaraStaf, "cboCategoriaGaraStaf", false, PickLists::categorieGara(), 110);
    combo(cboAnnoGaraStaf, "cboAnnoGaraStaf", false, PickLists::numeri(1980, 2013, true), 64);
    combo(cboLivelloGaraStaf, "cboLivelloGaraStaf", false,
          {QString(), QStringLiteral("Eliminatorie"), QStringLiteral("Semi-Finali"), QStringLiteral("Finali"),
           QStringLiteral("Spareggio"), QStringLiteral("Fuori Gara")},
          100);
    line(txtCercaSoc, "txtCercaSoc", 0, 200);

    combo(cboCodSocStaf, "cboCodSocStaf", true, {}, 80);
    combo(cboSocietaStaf, "cboSocietaStaf", true, {}, 240);
    combo(cboProgrStaf, "cboProgrStaf", false, PickLists::numeri(1, 40, true), 50);
    line(txtTempoStaf, "txtTempoStaf", 8, 72);
    combo(cboNoteStaf, "cboNoteStaf", true,
          {QString(), QStringLiteral("Non part."), QStringLiteral("Squal. V"), QStringLiteral("Squal. C"),
           QStringLiteral("Squal. N"), QStringLiteral("Squal. A"), QStringLiteral("Squal. R")},
          96);
    line(txtTempoSqualStaf, "txtTempoSqualStaf", 8, 72);
    line(txtTempoIscrizioneStaf, "txtTempoIscrizioneStaf", 8, 72);
    combo(cboBatteriaStaf, "cboBatteriaStaf", false, PickLists::numeri(1, 25, true), 52);
    combo(cboCorsiaStaf, "cboCorsiaStaf", false, PickLists::numeri(1, 10, true), 52);
    for (QLineEdit* e : {txtTempoStaf, txtTempoSqualStaf, txtTempoIscrizioneStaf}) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        TimeKeyFilter::install(e);
    }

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
    for (int i = 0; i < 4; ++i) {
        combo(*codes[i], codeNames[i], true, {}, 90);
        line(*names[i], nameNames[i], 0, 250);
        (*names[i])->setReadOnly(true);
        (*names[i])->setFocusPolicy(Qt::NoFocus);
        *buttons[i] = new QPushButton(QStringLiteral("..."), page);
        (*buttons[i])->setObjectName(QString::fromUtf8(buttonNames[i]));
        (*buttons[i])->setAutoDefault(false);
        (*buttons[i])->setFixedWidth(28);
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

    RelayClubMembers::Boxes boxes;
    boxes.codSoc = cboCodSocStaf;
    boxes.societa = cboSocietaStaf;
    boxes.sesso = cboSessoStaf;
    boxes.codAtl = {cboCodAtlStaf, cboCodAtlStaf1, cboCodAtlStaf2, cboCodAtlStaf3};
    boxes.nomi = {txtCognomeNomeStaf, txtCognomeNomeStaf1, txtCognomeNomeStaf2, txtCognomeNomeStaf3};
    RelayClubMembers::Options options;
    options.codiciOrdinati = true;
    options.chiamante = QStringLiteral("Risultati");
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
    for (int k = 1; k <= 15; ++k)
        m_colours.add(txtPassaggioStaf[size_t(k)], aperto);
    for (QWidget* w : std::initializer_list<QWidget*>{txtTempoSqualStaf, cboCodAtlStaf, cboCodAtlStaf1, cboCodAtlStaf2,
                                                      cboCodAtlStaf3})
        m_colours.add(w, nessuno);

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
    lay->addWidget(grdRisultatiStaf, 1);
    lay->addLayout(evento);
    lay->addLayout(squadra);
    lay->addLayout(sotto);
}

void frmRisultatiPerCodice::collegaStaffette()
{
    for (QComboBox* box : {cboGaraStaf, cboSessoStaf, cboCategoriaGaraStaf, cboAnnoGaraStaf, cboLivelloGaraStaf})
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { cboEventoStaf_Click(box == cboGaraStaf); });
    connect(txtCercaSoc, &QLineEdit::textChanged, this, [this] { txtCercaSoc_Change(); });
    connect(cboCodSocStaf, &QComboBox::activated, this, [this] { cercaSocietaDaCodiceStaf(); });
    connect(cboSocietaStaf, &QComboBox::activated, this, [this] { cercaSocietaDaNomeStaf(); });
    for (QComboBox* box : {cboCodAtlStaf, cboCodAtlStaf1, cboCodAtlStaf2, cboCodAtlStaf3})
        connect(box, &QComboBox::activated, this, [this] { impostaNomiStaf(); });
    connect(cmdTrovaAtletaStaf, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdTrovaAtletaStaf_Click);
    connect(cmdTrovaAtletaStaf1, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdTrovaAtletaStaf1_Click);
    connect(cmdTrovaAtletaStaf2, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdTrovaAtletaStaf2_Click);
    connect(cmdTrovaAtletaStaf3, &QPushButton::clicked, this, &frmRisultatiPerCodice::cmdTrovaAtletaStaf3_Click);
    connect(grdRisultatiStaf->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                if (!m_syncing && now.isValid())
                    grdRisultatiStaf_RowColChange(now.row());
            });
    connect(grdRisultatiStaf, &QTableView::doubleClicked, this, [this] { grdRisultatiStaf_DblClick(); });
    connect(grdRisultatiStaf->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmRisultatiPerCodice::grdRisultatiStaf_HeaderClick);
    connect(m_modelStaf, &RecordsetModel::commitFailed, this, [](const QString& error) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
    });
}

// ------------------------------------------------------------------------------ the list

EventKey frmRisultatiPerCodice::chiaveEventoStaf() const
{
    return EventKey{cboGaraStaf->currentText(), cboSessoStaf->currentText(), cboCategoriaGaraStaf->currentText(),
                    cboAnnoGaraStaf->currentText(), cboLivelloGaraStaf->currentText()};
}

void frmRisultatiPerCodice::caricaIscrizioniStaf()
{
    m_modelStaf->discardPending();
    if (!meetIsOpen()) {
        m_rsStaf->close();
    } else if (!ResultQueries::openRelayList(*m_rsStaf, chiaveEventoStaf(), ordinamentoIscrizioniStaf)) {
        Dialogs::msgBox(QStringLiteral("Impossibile leggere le staffette: ") + m_rsStaf->lastError(),
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
    }
    if (m_rsStaf->recordCount() > 0)
        m_rsStaf->moveFirst();
    seguiRigaStaf();
}

void frmRisultatiPerCodice::seguiRigaStaf()
{
    m_syncing = true;
    if (m_rsStaf->hasCurrent()) {
        const QModelIndex at = grdRisultatiStaf->currentIndex();
        const int column = at.isValid() ? at.column() : 0;
        grdRisultatiStaf->setCurrentIndex(m_modelStaf->index(m_rsStaf->position(), column));
    } else {
        grdRisultatiStaf->setCurrentIndex(QModelIndex());
    }
    m_syncing = false;
}

void frmRisultatiPerCodice::mostraIscrizioneStaf()
{
    if (m_statoEdit == NUOVO)
        return;
    impostaCampiStaf();
    if (m_rsStaf->hasCurrent())
        sbStato->setPanel(1, QStringLiteral("Iscrizione ") + QString::number(m_rsStaf->absolutePosition()) +
                                 QStringLiteral(" di ") + QString::number(m_rsStaf->recordCount()));
}

void frmRisultatiPerCodice::cboEventoStaf_Click(bool gara)
{
    if (m_statoEdit != LEGGO)
        return;
    pulisciCampiStaf();
    if (gara)
        bloccaCampiStaf(true);
    caricaIscrizioniStaf();
    impostaBottoni();
    // The fields show the first team at once: a change opened now must start from its row.
    mostraIscrizioneStaf();
}

void frmRisultatiPerCodice::grdRisultatiStaf_RowColChange(int row)
{
    if (row < 0 || row >= m_rsStaf->recordCount())
        return;
    m_rsStaf->setPosition(row);
    if (m_statoEdit == LEGGO)
        mostraIscrizioneStaf();
}

void frmRisultatiPerCodice::grdRisultatiStaf_HeaderClick(int column)
{
    ordinamentoIscrizioniStaf = ResultQueries::relayOrderForColumn(column, ordinamentoIscrizioniStaf);
    caricaIscrizioniStaf();
    if (m_statoEdit == LEGGO)
        mostraIscrizioneStaf();
}

void frmRisultatiPerCodice::grdRisultatiStaf_DblClick()
{
    const QModelIndex at = grdRisultatiStaf->currentIndex();
    const int column = at.isValid() ? at.column() : 0;
    if (m_statoEdit == LEGGO && column < 8 && m_rsStaf->hasCurrent()) {
        cmdModifica_Click();
        if (txtTempoStaf->text() == kNoTime)
            txtTempoStaf->clear();
        txtTempoStaf->setFocus();
    } else if (m_statoEdit == NUOVO) {
        // Only the cursor moves: a team copied into the fields would be saved as a second row.
        txtTempoStaf->setFocus();
    }
}

void frmRisultatiPerCodice::txtCercaSoc_Change()
{
    const QString testo = txtCercaSoc->text();
    if (testo.isEmpty() || m_rsStaf->recordCount() == 0 || m_statoEdit != LEGGO)
        return;
    m_rsStaf->moveFirst();
    if (!m_rsStaf->find([&testo](const Recordset& r, int row) {
            return r.valueAt(row, QStringLiteral("societa")).toString().startsWith(testo, Qt::CaseInsensitive);
        }))
        m_rsStaf->moveFirst();
    seguiRigaStaf();
    mostraIscrizioneStaf();
}

bool frmRisultatiPerCodice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdRisultatiStaf && event->type() == QEvent::KeyPress)
        return tastoGrigliaStaf(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool frmRisultatiPerCodice::tastoGrigliaStaf(QKeyEvent* e)
{
    const int code = keyCodeOf(*e);
    if (code < 0 || code == KeyBackspace)
        return false;
    const QModelIndex at = grdRisultatiStaf->currentIndex();
    const bool editabile =
        m_statoEdit == LEGGO && at.isValid() && (at.column() == kColTempo || at.column() == kColPunti);
    // An editable cell opens its editor with the key, whose own filter judges it.
    if (editabile)
        return false;
    // Elsewhere nothing takes the key: a refused one still beeps.
    const KeyVerdict v = tastoGriglia(code, at.isValid() ? at.data().toString() : QString());
    if (v.beep)
        Dialogs::beep();
    return true;
}

// ------------------------------------------------------------------------------ the fields

void frmRisultatiPerCodice::pulisciCampiStaf()
{
    svuotaTesto(cboCodSocStaf);
    svuotaTesto(cboSocietaStaf);
    PickLists::nessunaVoce(cboProgrStaf);
    PickLists::nessunaVoce(cboBatteriaStaf);
    PickLists::nessunaVoce(cboCorsiaStaf);
    {
        const QSignalBlocker b(txtCercaSoc);
        txtCercaSoc->clear();
    }
    txtTempoStaf->clear();
    txtTempoIscrizioneStaf->clear();
    txtTempoSqualStaf->clear();
    cboNoteStaf->setCurrentIndex(0);
    m_relay->svuotaAtleti();
    for (int k = 1; k <= 15; ++k)
        txtPassaggioStaf[size_t(k)]->clear();
}

void frmRisultatiPerCodice::bloccaCampiStaf(bool Blocca)
{
    coloreSfondo = Blocca ? QString::number(FieldColours::kWhite) : coloreNormale.toText();
    const int sfondo = coloreSfondo.toInt();
    const std::initializer_list<QWidget*> campi{
        cboCodSocStaf,          cboSocietaStaf, cboProgrStaf,  txtTempoStaf,    txtTempoSqualStaf,
        txtTempoIscrizioneStaf, cboNoteStaf,    cboCorsiaStaf, cboBatteriaStaf, cboCodAtlStaf,
        cboCodAtlStaf1,         cboCodAtlStaf2, cboCodAtlStaf3};
    for (QWidget* w : campi)
        w->setEnabled(!Blocca);
    const std::initializer_list<QWidget*> evento{cboGaraStaf, cboAnnoGaraStaf, cboCategoriaGaraStaf, cboSessoStaf,
                                                 cboLivelloGaraStaf};
    for (QWidget* w : evento) {
        w->setEnabled(Blocca);
        m_colours.paint(w, FieldColours::kWhite);
    }
    txtCercaSoc->setEnabled(Blocca);
    for (QWidget* w : campi)
        m_colours.paint(w, sfondo);

    for (int k = 1; k <= 15; ++k) {
        txtPassaggioStaf[size_t(k)]->hide();
        lblPassaggiStaf[size_t(k)]->hide();
    }
    const QVector<int> layout = ResultQueries::relaySplitBoxes(cboGaraStaf->currentText());
    for (int i = 0; i < layout.size(); ++i) {
        QLineEdit* e = txtPassaggioStaf[size_t(layout[i])];
        m_colours.paint(e, sfondo);
        e->show();
        e->setEnabled(!Blocca);
        QLabel* l = lblPassaggiStaf[size_t(layout[i])];
        l->show();
        l->setText(QStringLiteral("%1m").arg((i + 1) * 50));
    }
}

void frmRisultatiPerCodice::impostaCampiStaf()
{
    if (!m_rsStaf->hasCurrent()) {
        pulisciCampiStaf();
        return;
    }
    const Recordset& r = *m_rsStaf;
    {
        const QSignalBlocker b1(cboSocietaStaf), b2(cboCodSocStaf);
        cboSocietaStaf->setCurrentIndex(-1);
        cboSocietaStaf->setEditText(r.text(QStringLiteral("societa")));
        cboCodSocStaf->setCurrentIndex(-1);
        cboCodSocStaf->setEditText(r.text(QStringLiteral("CodSoc")));
    }
    txtTempoStaf->setText(r.text(QStringLiteral("TempoConseguito")));
    txtTempoIscrizioneStaf->setText(r.text(QStringLiteral("TempoIscrizione")));
    txtTempoSqualStaf->setText(r.text(QStringLiteral("temposqual")));
    const QString note = r.text(QStringLiteral("Note"));
    if (note.isEmpty())
        cboNoteStaf->setCurrentIndex(0);
    else
        cboNoteStaf->setEditText(note);
    const QVector<int> layout = ResultQueries::relaySplitBoxes(cboGaraStaf->currentText());
    for (int i = 0; i < layout.size(); ++i)
        txtPassaggioStaf[size_t(layout[i])]->setText(r.text(QStringLiteral("Passaggio%1").arg(i + 1)));
    caricaAtletiStaf();
    const char* legs[] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};
    const std::array<QComboBox*, 4> boxes{cboCodAtlStaf, cboCodAtlStaf1, cboCodAtlStaf2, cboCodAtlStaf3};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker b(boxes[size_t(i)]);
        boxes[size_t(i)]->setCurrentIndex(-1);
        boxes[size_t(i)]->setEditText(r.text(QString::fromLatin1(legs[i])));
    }
    impostaNomiStaf();
    // A stored number the lists lack is shown as an extra item, so a save keeps it.
    PickLists::mostraVoce(cboProgrStaf, r.text(QStringLiteral("ProgrStaf")));
    const int corsia = r.value(QStringLiteral("Corsia")).toInt();
    const int batteria = r.value(QStringLiteral("Batteria")).toInt();
    PickLists::mostraVoce(cboCorsiaStaf, corsia > 0 ? QString::number(corsia) : QString());
    PickLists::mostraVoce(cboBatteriaStaf, batteria > 0 ? QString::number(batteria) : QString());
}

void frmRisultatiPerCodice::lasciaCampoStaf(QWidget* field)
{
    if (field == txtTempoStaf || field == txtTempoIscrizioneStaf) {
        auto* e = static_cast<QLineEdit*>(field);
        e->setText(ResultQueries::completeResultBox(e->text()));
    } else if (field == cboCodSocStaf) {
        cercaSocietaDaCodiceStaf();
    } else if (field == cboSocietaStaf) {
        cercaSocietaDaNomeStaf();
    } else if (field == cboCodAtlStaf || field == cboCodAtlStaf1 || field == cboCodAtlStaf2 ||
               field == cboCodAtlStaf3) {
        impostaNomiStaf();
    } else {
        for (int k = 1; k <= 15; ++k)
            if (field == txtPassaggioStaf[size_t(k)]) {
                QString t = txtPassaggioStaf[size_t(k)]->text();
                normalizzaTempoCampo(t);
                txtPassaggioStaf[size_t(k)]->setText(t);
                break;
            }
    }
}

// ------------------------------------------------------------------------------ club and legs

void frmRisultatiPerCodice::caricaSocietaStaf()
{
    m_relay->caricaSocieta();
}

void frmRisultatiPerCodice::cercaSocietaDaCodiceStaf()
{
    m_relay->trovaSocietaDaCodice();
}

void frmRisultatiPerCodice::cercaSocietaDaNomeStaf()
{
    m_relay->trovaSocietaDaNome();
}

void frmRisultatiPerCodice::caricaAtletiStaf()
{
    m_relay->caricaAtleti();
}

void frmRisultatiPerCodice::impostaNomiStaf()
{
    m_relay->trovaNomi();
}

void frmRisultatiPerCodice::cmdTrovaAtletaStaf_Click()
{
    m_relay->cercaAtleta(0);
}

void frmRisultatiPerCodice::cmdTrovaAtletaStaf1_Click()
{
    m_relay->cercaAtleta(1);
}

void frmRisultatiPerCodice::cmdTrovaAtletaStaf2_Click()
{
    m_relay->cercaAtleta(2);
}

void frmRisultatiPerCodice::cmdTrovaAtletaStaf3_Click()
{
    m_relay->cercaAtleta(3);
}

// ------------------------------------------------------------------------------ the save

void frmRisultatiPerCodice::salvaRisultatoStaf()
{
    const int sfondo = coloreSfondo.toInt();
    m_colours.paint(cboCodSocStaf, sfondo);
    m_colours.paint(cboGaraStaf, sfondo);
    if (cboSocietaStaf->currentText().isEmpty() || cboCodSocStaf->currentText().isEmpty()) {
        cboCodSocStaf->setFocus();
        m_colours.paintRed(cboCodSocStaf);
        Dialogs::beep();
        sbStato->setPanel(2, QStringLiteral("Inserire società"));
        return;
    }
    if (cboGaraStaf->currentText().isEmpty()) {
        m_colours.paintRed(cboGaraStaf);
        sbStato->setPanel(2, QStringLiteral("Inserire gara"));
        Dialogs::beep();
        return;
    }
    txtTempoStaf->setText(ResultQueries::completeResultBox(txtTempoStaf->text()));
    txtTempoIscrizioneStaf->setText(ResultQueries::completeResultBox(txtTempoIscrizioneStaf->text()));

    ResultQueries::RelayInput in;
    in.key = chiaveEventoStaf();
    in.codSoc = cboCodSocStaf->currentText();
    in.progrStaf = cboProgrStaf->currentText();
    in.codAtl = {cboCodAtlStaf->currentText(), cboCodAtlStaf1->currentText(), cboCodAtlStaf2->currentText(),
                 cboCodAtlStaf3->currentText()};
    in.nomi = {txtCognomeNomeStaf->text(), txtCognomeNomeStaf1->text(), txtCognomeNomeStaf2->text(),
               txtCognomeNomeStaf3->text()};
    in.tempo = txtTempoStaf->text();
    in.tempoSqual = txtTempoSqualStaf->text();
    in.tempoIscrizione = txtTempoIscrizioneStaf->text();
    in.note = cboNoteStaf->currentText();
    in.batteria = cboBatteriaStaf->currentText().toInt();
    in.corsia = cboCorsiaStaf->currentText().toInt();
    // Every shown split is completed here too: the last one typed may not have been left.
    for (int box : ResultQueries::relaySplitBoxes(in.key.gara)) {
        QLineEdit* e = txtPassaggioStaf[size_t(box)];
        QString t = e->text();
        normalizzaTempoCampo(t);
        e->setText(t);
        in.passaggi.append(t);
    }
    const qint64 rowId = m_statoEdit == EDIT ? m_idInModifica : 0;
    const auto o = ResultQueries::saveRelayResult(deOrvex::Manifestazione(), in, rowId);
    if (!o.ok) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + o.error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
        return;
    }
    if (m_statoEdit == EDIT)
        setStato(LEGGO);
    caricaIscrizioniStaf();
    if (!m_rsStaf->findId(o.id) && m_rsStaf->recordCount() > 0)
        m_rsStaf->moveFirst();
    seguiRigaStaf();
    if (m_statoEdit != NUOVO)
        bloccaCampiStaf(true);
    pulisciCampiStaf();
    impostaBottoni();
    if (m_statoEdit != NUOVO)
        mostraIscrizioneStaf();
    if (m_statoEdit == NUOVO)
        cmdFineInserimento->setVisible(true);
    sbStato->setPanel(2, QString());
}
