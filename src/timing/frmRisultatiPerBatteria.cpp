/*
 * Enters results heat by heat: pick an event in the programme grid and a heat in the box, then
 * edit the heat's entries or load a timing start's touches into them. Choosing an event fills the
 * heat box, whose change reads the entries by lane; each edited cell passes a kind check and is
 * committed at once, after which the row's printed copies are rewritten. The starts grid lists
 * timing starts, and the one it stands on shows its records in the text box and feeds carica. One
 * window exists at a time through current(); outside code supplies the scoreboard and timing
 * hooks.
 */
#include "timing/frmRisultatiPerBatteria.h"

#include "entries/EntryQueries.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/ShownRow.h"
#include "platform/StatusPanels.h"
#include "programme/EventCounts.h"
#include "registry/AthleteQueries.h"
#include "registry/RelayClubMembers.h"
#include "results/KindCellDelegate.h"
#include "results/ResultQueries.h"
#include "results/TimeCellDelegate.h"
#include "shell/Boxes.h"
#include "shell/Globals.h"
#include "platform/GridColumns.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmFile.h"
#include "shell/frmMain.h"
#include "timing/AresImport.h"
#include "timing/HeatQueries.h"
#include "timing/HeatSheets.h"
#include "timing/TimingRecords.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>
#include <utility>

namespace {

// Set when instance first builds the window and cleared by its destructor; every static call goes
// through it.
frmRisultatiPerBatteria*& current()
{
    static frmRisultatiPerBatteria* w = nullptr;
    return w;
}

// Hooks start empty; while one is empty its menu entry stays disabled and its click does nothing.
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

std::function<void()>& apriRilevazioneTempi()
{
    static std::function<void()> f;
    return f;
}

// While empty, the Grafica button does nothing.
std::function<void(const frmRisultatiPerBatteria::PresetGrafica&)>& presetGrafica()
{
    static std::function<void(const frmRisultatiPerBatteria::PresetGrafica&)> f;
    return f;
}

// Places are kept in twips, as the window was drawn.
int px(int twips)
{
    // 15 twips per pixel, rounded down: 3375 twips are 225 pixels, 7755 are 517.
    return twips / 15;
}

// An edited cell is written to its row at once.
class CommitAtOnceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // After the editor's text is written into the model, a RecordsetModel writes the row at once;
    // any other model gets only the base behaviour.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QStyledItemDelegate::setModelData(editor, model, index);
        if (auto* rm = qobject_cast<RecordsetModel*>(model))
            rm->commitPending();
    }
};

QTableView* grid(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    // Grids select one cell at a time, with rows 20 pixels high.
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(px(x), px(y), px(w), px(h));
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

// Buttons are 375 twips (25 pixels) high; the default width of 1335 twips is 89 pixels.
QPushButton* button(QWidget* parent, const char* name, const QString& text, int x, int y, int w = 1335)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(px(x), px(y), px(w), px(375));
    return b;
}

} // namespace

// Builds the window without loading it; mostra adds Form_Load.
frmRisultatiPerBatteria& frmRisultatiPerBatteria::instance()
{
    if (!current())
        current() = new frmRisultatiPerBatteria();
    return *current();
}

// False with no window and after a close, which clears m_loaded.
bool frmRisultatiPerBatteria::isLoaded()
{
    return current() && current()->m_loaded;
}

void frmRisultatiPerBatteria::mostra()
{
    frmRisultatiPerBatteria& w = instance();
    // Only a window not loaded reads its lists: reopening after a close reads them again, showing
    // an open one does not.
    if (!w.m_loaded)
        w.Form_Load();
    frmMain::instance().showChild(&w);
}

void frmRisultatiPerBatteria::setApriControlloGrafica(std::function<void()> apri)
{
    // A hook set while the window exists enables or disables its menu entry at once; otherwise
    // Form_Load does it.
    apriControlloGrafica() = std::move(apri);
    if (current())
        current()->aggiornaMenuGrafica();
}

void frmRisultatiPerBatteria::setApriFinestraGrafica(std::function<void()> apri)
{
    apriFinestraGrafica() = std::move(apri);
    if (current())
        current()->aggiornaMenuGrafica();
}

void frmRisultatiPerBatteria::setApriRilevazioneTempi(std::function<void()> apri)
{
    apriRilevazioneTempi() = std::move(apri);
    if (current())
        current()->aggiornaMenuGrafica();
}

void frmRisultatiPerBatteria::setPresetGrafica(std::function<void(const PresetGrafica&)> preset)
{
    presetGrafica() = std::move(preset);
}

// The three recordsets all read the open meet's connection and belong to the window.
frmRisultatiPerBatteria::frmRisultatiPerBatteria()
    : m_rsProgramma(std::make_unique<Recordset>(QStringLiteral("rsProgrammaBatterie"), &deOrvex::Manifestazione())),
      m_rsIscrizioni(std::make_unique<Recordset>(QStringLiteral("rsIscrizioniBatteria"), &deOrvex::Manifestazione())),
      m_rsCrono(std::make_unique<Recordset>(QStringLiteral("rsCronoBatterie"), &deOrvex::Manifestazione()))
{
    setObjectName(QStringLiteral("frmRisultatiPerBatteria"));
    setWindowTitle(QStringLiteral("Immissione risultati per batteria"));
    // A cell refused for an entry changed or deleted meanwhile names the swimmer (or the team).
    ShownRow::setRowNaming(*m_rsIscrizioni, [](const Recordset& rs, int row) {
        const auto at = [&](const char* f) { return rs.valueAt(row, QString::fromLatin1(f)).toString().trimmed(); };
        // A row with no name is named by its athlete code; its event follows.
        const QString nome = (at("Cognome") + u' ' + at("nome")).trimmed();
        return QStringLiteral("L'iscrizione di ") + (nome.isEmpty() ? at("CodAtl") : nome) + QStringLiteral(" in ") +
               at("Gara");
    });
    costruisci();
    collega();
    // A programme that could not be read is read again at the operator's first touch of it.
    new ListRead(grdProgramma, *m_rsProgramma, [this] { rileggiProgramma(); });
    // So are the starts the timing module sent.
    new ListRead(grdCrono, *m_rsCrono, [this] { caricaStart(); });
    // And the heat's entries: a heat that could not be read is no empty heat.
    m_listaBatteria = new ListRead(grdBatteria, *m_rsIscrizioni, [this] { caricaIscrizioni(); });
    // Another meet opened under the window: its lists are read again once the re-pointing is over.
    connect(&deOrvex::Manifestazione(), &Connection::aboutToClose, this, [this] {
        if (m_loaded)
            QTimer::singleShot(0, this, [this] {
                if (m_loaded && deOrvex::Manifestazione().isOpen())
                    Form_Load();
            });
    });
    // The programme window re-lists the shared programme: this grid follows its selection.
    connect(&deOrvex::rs(QStringLiteral("rsProgrammaGare")), &Recordset::rowsReset, this, [this] {
        if (m_loaded && deOrvex::rs(QStringLiteral("rsProgrammaGare")).isOpen())
            rileggiProgramma();
    });
}

frmRisultatiPerBatteria::~frmRisultatiPerBatteria()
{
    // The next instance() builds a new window.
    current() = nullptr;
}

// ------------------------------------------------------------------------------ building

void frmRisultatiPerBatteria::costruisci()
{
    // Menu bar, fixed body and status bar stack with no gaps.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // A non-native bar stays inside the form instead of moving to a system menu.
    menuBar->setNativeMenuBar(false);
    mnuContrGraf = menuBar->addAction(QStringLiteral("Controllo Grafica"));
    mnuContrGraf->setObjectName(QStringLiteral("mnuContrGraf"));
    mnuFinGraf = menuBar->addAction(QStringLiteral("Finestra Grafica"));
    mnuFinGraf->setObjectName(QStringLiteral("mnuFinGraf"));
    mnuConfig = menuBar->addMenu(QStringLiteral("Configurazione"));
    mnuConfig->setObjectName(QStringLiteral("mnuConfig"));
    mnuDigi = mnuConfig->addAction(QStringLiteral("Digitec MASTER"));
    mnuDigi->setObjectName(QStringLiteral("mnuDigi"));
    mnuAres = mnuConfig->addAction(QStringLiteral("ARES"));
    mnuAres->setObjectName(QStringLiteral("mnuAres"));
    mnuRilTempi = mnuConfig->addAction(QStringLiteral("Rilevamento tempi da PC"));
    mnuRilTempi->setObjectName(QStringLiteral("mnuRilTempi"));
    // A disabled "." entry with no action connected.
    mnudummy1 = mnuConfig->addAction(QStringLiteral("."));
    mnudummy1->setObjectName(QStringLiteral("mnudummy1"));
    mnudummy1->setEnabled(false);
    mnuCancCrono = mnuConfig->addAction(QStringLiteral("Cancella tempi Crono"));
    mnuCancCrono->setObjectName(QStringLiteral("mnuCancCrono"));
    outer->setMenuBar(menuBar);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    // The body is fixed at 1009 by 517 pixels; its children are placed by twips, not by a layout.
    body->setFixedSize(px(15135), px(7755));
    outer->addWidget(body);

    grdProgramma = grid(body, "grdProgramma", 0, 120, 6255, 3375);
    txtCrono = new QPlainTextEdit(body);
    txtCrono->setObjectName(QStringLiteral("txtCrono"));
    // Wide enough for a whole touch line.
    txtCrono->setGeometry(px(6360), px(120), px(5040), px(3375));
    txtCrono->setReadOnly(true);
    txtCrono->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCrono->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed-pitch font keeps the record lines' columns aligned.
    txtCrono->setFont(QFont(QStringLiteral("Courier New"), 8));
    txtCrono->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #FFFFC0; }"));
    grdCrono = grid(body, "grdCrono", 11520, 120, 3015, 3375);

    cmdStampa = button(body, "cmdStampa", QStringLiteral("Stampa"), 360, 3600, 855);
    cmdStampaBatteria = button(body, "cmdStampaBatteria", QStringLiteral("Stampa batt."), 1320, 3600, 1095);
    Label24 = new QLabel(QStringLiteral("Batteria"), body);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->setGeometry(px(3120), px(3720), px(720), px(255));
    // The "◀" button steps to the previous heat through cboBattSu_Click, "▶" to the next.
    cboBattSu = button(body, "cboBattSu", QStringLiteral("◀"), 3840, 3600, 255);
    cboBatteria = new QComboBox(body);
    cboBatteria->setObjectName(QStringLiteral("cboBatteria"));
    cboBatteria->setGeometry(px(4200), px(3600), px(735), px(315));
    cmdBattGiu = button(body, "cmdBattGiu", QStringLiteral("▶"), 5040, 3600, 255);
    cmdGrafica = button(body, "cmdGrafica", QStringLiteral("Grafica"), 5760, 3600, 1095);
    cmdCaricaTempiF = button(body, "cmdCaricaTempiF", QStringLiteral("Carica tempi finali"), 7560, 3600, 1695);
    cmdCaricaTempi = button(body, "cmdCaricaTempi", QStringLiteral("Carica tempi"), 9360, 3600, 1335);
    cmdSalva = button(body, "cmdSalva", QStringLiteral("Salva"), 10800, 3600, 975);
    cmdAggiorna = button(body, "cmdAggiorna", QStringLiteral("Aggiorna Crono"), 11880, 3600, 1695);
    cmdEsci = button(body, "cmdEsci", QStringLiteral("Esci"), 13680, 3600, 855);
    // Captions whole in the font in use: the row widens into the room left at its right.
    Boxes::fitCaptions({cmdStampa, cmdStampaBatteria, Label24, cboBattSu, cboBatteria, cmdBattGiu, cmdGrafica,
                        cmdCaricaTempiF, cmdCaricaTempi, cmdSalva, cmdAggiorna, cmdEsci});
    grdBatteria = grid(body, "grdBatteria", 0, 4080, 15015, 3615);

    // Three panels: 2 names the timing source, 1 and 3 the split interval.
    sbStato = new StatusPanels(3, this);
    sbStato->setObjectName(QStringLiteral("sbStato"));
    outer->addWidget(sbStato);

    // The programme, as the programme window last listed it.
    m_modelProgramma = new RecordsetModel(this);
    m_modelProgramma->setColumns({{QStringLiteral("ID"), QStringLiteral("ID")},
                                  {QStringLiteral("ProgressivoGara"), QStringLiteral("ProgressivoGara")},
                                  {QStringLiteral("OraGara"), QStringLiteral("OraGara")},
                                  {QStringLiteral("Gara"), QStringLiteral("Gara")},
                                  {QStringLiteral("SessoGara"), QString()},
                                  {QStringLiteral("CategoriaGara"), QStringLiteral("Categoria Gara")},
                                  {QStringLiteral("AnnoGara"), QStringLiteral("Anno")},
                                  {QStringLiteral("LivelloGara"), QStringLiteral("Livello")},
                                  {QStringLiteral("TipoGara"), QStringLiteral("Tipo")},
                                  {QStringLiteral("DurataGara"), QStringLiteral("DurataGara")},
                                  {QStringLiteral("NumeroIscrizioni"), QStringLiteral("Iscr.")},
                                  {QStringLiteral("NumeroBatterie"), QStringLiteral("Batt.")},
                                  {QStringLiteral("Selezionato"), QStringLiteral("Selezionato")}});
    m_modelProgramma->setRecordset(m_rsProgramma.get());
    grdProgramma->setModel(m_modelProgramma);
    // Programme and starts only show.
    grdProgramma->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_modelCrono = new RecordsetModel(this);
    m_modelCrono->setColumns({{QStringLiteral("Tipo"), QStringLiteral("Tipo")},
                              {QStringLiteral("TimeStamp"), QStringLiteral("Tempo")},
                              {QStringLiteral("Caricato"), QString()},
                              {QStringLiteral("Corsia"), QStringLiteral("Corsia")},
                              {QStringLiteral("Vasca"), QStringLiteral("Vasca")},
                              {QStringLiteral("Tempo"), QStringLiteral("Tempo")}});
    m_modelCrono->setRecordset(m_rsCrono.get());
    grdCrono->setModel(m_modelCrono);
    grdCrono->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCrono->horizontalHeader()->setDefaultSectionSize(60);
    grdProgramma->horizontalHeader()->setDefaultSectionSize(70);

    // The heat's entries: every column typed into is written to the entry at once; the joined
    // athlete and club columns only show.
    auto col = [](const char* field, const QString& heading, bool editable = true) {
        RecordsetModel::Column c;
        c.field = QString::fromLatin1(field);
        c.heading = heading.isNull() ? c.field : heading;
        c.editable = editable;
        return c;
    };
    // Column order matters: the header click sorts on column 0 (Corsia) and on 23, which this list
    // makes TempoConseguito, after these six and the seventeen loop fields before it. Corsia and
    // TempoIscrizione show again in the loop, as columns 14 and 11.
    QVector<RecordsetModel::Column> cols{
        col("Corsia", QStringLiteral("Corsia")),          col("CodAtl", QStringLiteral("Codice")),
        col("Cognome", QStringLiteral("Cognome"), false), col("nome", QStringLiteral("Nome"), false),
        col("societa", QStringLiteral("Società"), false), col("TempoIscrizione", QStringLiteral("Tempo Iscr."))};
    // The event's key only shows: an entry moved to another event from here would leave the heat
    // it is listed in. So does the relay flag: a row's kind follows its event, and a flag that
    // disagrees with it is a row the result list and the results file read differently. The
    // printed copies only show: the heat sheet and the loads write them.
    for (const char* f :
         {"CategoriaGara", "AnnoGara", "Gara", "SessoGara", "LivelloGara", "TempoIscrizione", "TempoIscrizioneForm",
          "Batteria", "Corsia", "BatteriaForm", "CorsiaForm", "Concentramento", "CodAtl1", "CodAtl2", "CodAtl3",
          "FlagStaffetta", "ProgrStaf", "TempoConseguito", "TempoConseguitoForm"}) {
        const QLatin1String field(f);
        // Shown only: the five event key fields, the relay flag and every field ending in "Form".
        const bool shownOnly = field == QLatin1String("CategoriaGara") || field == QLatin1String("AnnoGara") ||
                               field == QLatin1String("Gara") || field == QLatin1String("SessoGara") ||
                               field == QLatin1String("LivelloGara") || field == QLatin1String("FlagStaffetta") ||
                               field.endsWith(QLatin1String("Form"));
        cols.append(col(f, QString(), !shownOnly));
    }
    // Splits Passaggio1 to Passaggio29, headed every 50 m from 50m to 1450m; they are columns 25
    // to 53.
    for (int k = 1; k <= 29; ++k) {
        RecordsetModel::Column c;
        c.field = QStringLiteral("Passaggio") + QString::number(k);
        c.heading = QString::number(k * 50) + QStringLiteral("m");
        c.editable = true;
        cols.append(c);
    }
    m_modelIscrizioni = new RecordsetModel(this);
    m_modelIscrizioni->setColumns(cols);
    m_modelIscrizioni->setRecordset(m_rsIscrizioni.get());
    grdBatteria->setModel(m_modelIscrizioni);
    m_modelIscrizioni->attachView(grdBatteria);
    // Columns without their own delegate below still commit at once through this one.
    grdBatteria->setItemDelegate(new CommitAtOnceDelegate(grdBatteria));
    // Times typed as the results window takes them: "5987" is 00.59.87; an emptied result or entry
    // time is no time, an emptied split is empty. The printed copies hold printed text, no times.
    for (int c = 0; c < cols.size(); ++c) {
        const QString& f = cols[c].field;
        if (f == QLatin1String("TempoConseguito")) {
            // The grid shows no note: a time on a row with a status is refused with a word naming it.
            auto* d = new TimeCellDelegate(HeatQueries::kNoTime, grdBatteria, true);
            d->noteAt = [this](const QModelIndex& at) {
                return m_rsIscrizioni->valueAt(at.row(), QStringLiteral("Note"));
            };
            grdBatteria->setItemDelegateForColumn(c, d);
        } else if (f == QLatin1String("TempoIscrizione"))
            grdBatteria->setItemDelegateForColumn(c, new TimeCellDelegate(HeatQueries::kNoTime, grdBatteria, true));
        else if (f.startsWith(QLatin1String("Passaggio")))
            grdBatteria->setItemDelegateForColumn(c, new TimeCellDelegate(QString(), grdBatteria, true));
        else if (cols[c].editable)
            grdBatteria->setItemDelegateForColumn(c, cellaDiTipo(f));
    }
    // Widths for Corsia, Cognome and Società, by column index.
    grdBatteria->setColumnWidth(0, 50);
    grdBatteria->setColumnWidth(2, 120);
    grdBatteria->setColumnWidth(4, 160);
    for (QTableView* g : {grdProgramma, grdCrono, grdBatteria})
        fitHeadings(g);

    // The window keeps the size its layout asks for.
    setFixedSize(sizeHint());
}

// Each delegate forms the typed value by its kind, then runs a check that may refuse it with
// std::nullopt or let it through; corsiaLibera never refuses, it only warns.
KindCellDelegate* frmRisultatiPerBatteria::cellaDiTipo(const QString& field)
{
    using ValueKinds::BoxKind;
    KindCellDelegate* d = nullptr;
    // A heat or lane another row of the event holds is taken with a word naming both rows.
    const auto corsiaLibera = [this, field](const QVariant& formed, const QModelIndex& at) -> std::optional<QVariant> {
        corsiaCondivisa(field, formed, at.row());
        return formed;
    };
    if (field == QLatin1String("Corsia")) {
        // A lane of the pool, or 0 for none; the meet's lanes as they are when the cell is committed.
        d = new KindCellDelegate(
            [](const QModelIndex&) {
                // A negative lane count gives the range 0 to 0.
                return BoxKind::wholeNumber(QStringLiteral("Corsia"), 0, qMax<qint64>(0, numeroCorsie));
            },
            grdBatteria, corsiaLibera);
    } else if (field == QLatin1String("Batteria")) {
        // The seeding makes as many heats as the entries need: no upper bound.
        d = new KindCellDelegate(
            BoxKind::wholeNumber(QStringLiteral("Batteria"), 0, std::numeric_limits<qint32>::max()), grdBatteria,
            corsiaLibera);
    } else if (field == QLatin1String("CodAtl")) {
        // A relay row holds its first leg; an individual row an athlete of the meet not yet in the event.
        d = new KindCellDelegate(
            [this](const QModelIndex& at) {
                // The kind is chosen per row at edit time, by the row's relay flag.
                return staffetta(at.row()) ? BoxKind::legCode(QStringLiteral("Codice"))
                                           : BoxKind::athleteCode(QStringLiteral("Codice"));
            },
            grdBatteria,
            [this](const QVariant& formed, const QModelIndex& at) -> std::optional<QVariant> {
                if (staffetta(at.row()))
                    return frazionePerRiga(QStringLiteral("CodAtl"), formed.toString(), at.row());
                return atletaPerRiga(formed.toString(), at.row());
            });
        // Only one of these acts on a row: the leg name is for relay rows, club and category for
        // individual rows.
        d->onCommitted = [this](const QModelIndex& at) {
            nomeFrazionePerRiga(QStringLiteral("CodAtl"), at.row());
            societaPerRiga(at.row());
        };
    } else if (field.startsWith(QLatin1String("CodAtl"))) {
        // The other legs, by the one leg rule of every window that takes a leg code.
        d = new KindCellDelegate(
            BoxKind::legCode(field), grdBatteria,
            [this, field](const QVariant& formed, const QModelIndex& at) -> std::optional<QVariant> {
                return frazionePerRiga(field, formed.toString(), at.row());
            });
        d->onCommitted = [this, field](const QModelIndex& at) { nomeFrazionePerRiga(field, at.row()); };
    } else if (field == QLatin1String("ProgrStaf")) {
        // Relay number 1 to 40.
        d = new KindCellDelegate(BoxKind::wholeNumber(field, 1, 40), grdBatteria);
    } else if (field == QLatin1String("Concentramento")) {
        d = new KindCellDelegate(BoxKind::gathering(field), grdBatteria);
    }
    Q_ASSERT(d);
    // Every delegate returned commits at once.
    if (d)
        d->commitAtOnce = true;
    return d;
}

bool frmRisultatiPerBatteria::staffetta(int row) const
{
    // Only an exact "S" marks a relay row.
    return m_rsIscrizioni->valueAt(row, QStringLiteral("FlagStaffetta")).toString() == QLatin1String("S");
}

std::optional<QVariant> frmRisultatiPerBatteria::atletaPerRiga(const QString& code, int row) const
{
    // The athlete as the meet holds his code (an older meet may hold it unpadded).
    Connection& db = deOrvex::Manifestazione();
    const AthleteQueries::HeldCode held = AthleteQueries::codeAsHeld(db, code);
    if (held.verdict != AthleteQueries::HeldCode::Verdict::Held) {
        // A code the meet does not hold at all (verdict None) is refused with no box, the grid
        // keeping the cell's value; other verdicts explain why.
        if (held.verdict != AthleteQueries::HeldCode::Verdict::None)
            Dialogs::msgBox(AthleteQueries::notHeldMessage(held, QStringLiteral("Codice"), code), Dialogs::Buttons::OK,
                            Dialogs::Icon::Exclamation);
        return std::nullopt;
    }
    const QString stored = held.code;
    // One row per athlete in an event: the result list and the results file place each entry once.
    const auto at = [&](const char* f) { return m_rsIscrizioni->valueAt(row, QString::fromLatin1(f)).toString(); };
    const EventKey key{at("Gara"), at("SessoGara"), at("CategoriaGara"), at("AnnoGara"), at("LivelloGara")};
    QVariantList params;
    const QString sql = QStringLiteral("SELECT ID FROM Iscrizioni WHERE Iscrizioni.FlagStaffetta = 'A' AND ") +
                        ResultQueries::eventFilter(key, params) +
                        QStringLiteral(" AND Iscrizioni.CodAtl = ? AND Iscrizioni.ID <> ?");
    // The row's own ID is left out, so retyping the code the row already holds passes.
    params << stored << m_rsIscrizioni->valueAt(row, QStringLiteral("ID"));
    Recordset others(QString(), &db);
    // Another individual entry of the same event with this code refuses it; a query that fails
    // refuses it too.
    if (!others.open(sql, params) || others.recordCount() > 0)
        return std::nullopt;
    // The athlete brings his club and category, by the lookup the results window saves from; the
    // row's event does not move, so one of the other sex is refused.
    QString rifiuto;
    const auto atleta = ResultQueries::athleteForRow(db, stored, key.sesso, &rifiuto);
    if (!atleta) {
        if (!rifiuto.isEmpty())
            Dialogs::msgBox(rifiuto, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
        return std::nullopt;
    }
    // Kept for societaPerRiga, which the committed cell runs next; the check itself writes
    // nothing.
    m_atletaScelto = {atleta->codSoc, atleta->categoria};
    return QVariant(stored);
}

void frmRisultatiPerBatteria::societaPerRiga(int row)
{
    // The athlete just taken into an individual row: his club and category follow him.
    const auto scelto = std::exchange(m_atletaScelto, std::nullopt);
    // std::exchange empties the choice, so it is applied at most once.
    if (!scelto || row < 0 || row >= m_rsIscrizioni->recordCount() || staffetta(row))
        return;
    // The recordset's current row moves to the edited row and back, so the grid's position is
    // unchanged.
    const int back = m_rsIscrizioni->position();
    m_rsIscrizioni->setPosition(row);
    m_rsIscrizioni->setValue(QStringLiteral("CodSoc"), scelto->first);
    m_rsIscrizioni->setValue(QStringLiteral("Categoria"), scelto->second);
    if (!m_rsIscrizioni->update())
        segnalaErrore(m_rsIscrizioni->lastError());
    m_rsIscrizioni->setPosition(back);
}

void frmRisultatiPerBatteria::corsiaCondivisa(const QString& field, const QVariant& formed, int row) const
{
    const auto at = [&](const char* f) { return m_rsIscrizioni->valueAt(row, QString::fromLatin1(f)); };
    // The field being committed uses its new value, the other its stored one: typing lane 4 on a
    // row in heat 2 asks about heat 2, lane 4.
    const int batteria = field == QLatin1String("Batteria") ? formed.toInt() : at("Batteria").toInt();
    const int corsia = field == QLatin1String("Corsia") ? formed.toInt() : at("Corsia").toInt();
    const EventKey key{at("Gara").toString(), at("SessoGara").toString(), at("CategoriaGara").toString(),
                       at("AnnoGara").toString(), at("LivelloGara").toString()};
    const QString word = ResultQueries::laneSharedMessage(deOrvex::Manifestazione(), key, batteria, corsia,
                                                          at("ID").toLongLong(), nomeRiga(row));
    // Warns only; the value goes on, as cellaDiTipo returns it unchanged.
    if (!word.isEmpty())
        Dialogs::msgBox(word, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
}

QString frmRisultatiPerBatteria::nomeRiga(int row) const
{
    const auto at = [&](const char* f) { return m_rsIscrizioni->valueAt(row, QString::fromLatin1(f)); };
    return ResultQueries::rowName(at("FlagStaffetta").toString(), at("Cognome").toString(), at("nome").toString(),
                                  at("societa").toString(), at("ProgrStaf"));
}

std::optional<QVariant> frmRisultatiPerBatteria::frazionePerRiga(const QString& field, const QString& code,
                                                                 int row) const
{
    // Leg 0 for CodAtl, otherwise the field's last digit: CodAtl3 is leg 3.
    const int leg = field == QLatin1String("CodAtl") ? 0 : field.right(1).toInt();
    const auto f = RelayClubMembers::codiceFrazione(deOrvex::Manifestazione(), leg, code,
                                                    m_rsIscrizioni->valueAt(row, field).toString());
    // Kept for nomeFrazionePerRiga after the commit.
    m_frazioneCambiata = f.cambiata;
    if (!f.codice) {
        // A leg of no one keeps the cell's value with the grid's beep; a code of two says which.
        if (f.dubbia)
            Dialogs::msgBox(f.parola, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
        // nullopt keeps the cell's old value.
        return std::nullopt;
    }
    return QVariant(*f.codice);
}

void frmRisultatiPerBatteria::nomeFrazionePerRiga(const QString& field, int row)
{
    // A changed leg takes its swimmer's name, or none: the heat sheet and the cards print it.
    // An unchanged leg keeps its stored name, one the lookup may not give (another club's swimmer).
    const bool cambiata = std::exchange(m_frazioneCambiata, false);
    if (!cambiata || row < 0 || row >= m_rsIscrizioni->recordCount() || !staffetta(row))
        return;
    const int leg = field == QLatin1String("CodAtl") ? 0 : field.right(1).toInt();
    // The name goes to the Staff field one above the leg: CodAtl to Staff1, CodAtl3 to Staff4.
    const QString staff = QStringLiteral("Staff%1").arg(leg + 1);
    const auto at = [&](const QString& f) { return m_rsIscrizioni->valueAt(row, f).toString(); };
    const QString name = RelayClubMembers::nomeFrazione(deOrvex::Manifestazione(), at(QStringLiteral("CodSoc")),
                                                        at(QStringLiteral("SessoGara")), at(field));
    // Nothing is written when the stored name already matches.
    if (at(staff) == name)
        return;
    const int back = m_rsIscrizioni->position();
    m_rsIscrizioni->setPosition(row);
    m_rsIscrizioni->setValue(staff, name);
    if (!m_rsIscrizioni->update())
        segnalaErrore(m_rsIscrizioni->lastError());
    m_rsIscrizioni->setPosition(back);
}

void frmRisultatiPerBatteria::collega()
{
    connect(grdProgramma->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        // Only a valid current cell picks an event.
        if (now.isValid())
            grdProgramma_RowColChange();
    });
    connect(grdCrono->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        if (now.isValid()) {
            // The starts recordset follows the grid before the start's records are shown.
            m_rsCrono->setPosition(now.row());
            grdCrono_RowColChange();
        }
    });
    connect(cboBatteria, &QComboBox::currentIndexChanged, this, [this] {
        // m_riempiBatterie guards the fills in Form_Load and grdProgramma_RowColChange, so
        // refilling the box reads no entries.
        if (!m_riempiBatterie)
            cboBatteria_Click();
    });
    connect(cboBattSu, &QPushButton::clicked, this, &frmRisultatiPerBatteria::cboBattSu_Click);
    connect(cmdBattGiu, &QPushButton::clicked, this, &frmRisultatiPerBatteria::cmdBattGiu_Click);
    connect(grdBatteria->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmRisultatiPerBatteria::grdBatteria_HeadClick);
    // A failed commit shows its error; a committed row gets its printed copies rewritten.
    connect(m_modelIscrizioni, &RecordsetModel::commitFailed, this, &frmRisultatiPerBatteria::segnalaErrore);
    connect(m_modelIscrizioni, &RecordsetModel::rowCommitted, this, &frmRisultatiPerBatteria::aggiornaCopieStampate);
    connect(cmdStampa, &QPushButton::clicked, this, &frmRisultatiPerBatteria::cmdStampa_Click);
    connect(cmdStampaBatteria, &QPushButton::clicked, this, &frmRisultatiPerBatteria::cmdStampaBatteria_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmRisultatiPerBatteria::cmdSalva_Click);
    connect(cmdGrafica, &QPushButton::clicked, this, &frmRisultatiPerBatteria::cmdGrafica_Click);
    connect(cmdCaricaTempi, &QPushButton::clicked, this, &frmRisultatiPerBatteria::cmdCaricaTempi_Click);
    connect(cmdCaricaTempiF, &QPushButton::clicked, this, &frmRisultatiPerBatteria::cmdCaricaTempiF_Click);
    connect(cmdAggiorna, &QPushButton::clicked, this, &frmRisultatiPerBatteria::cmdAggiorna_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmRisultatiPerBatteria::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);
    connect(mnuContrGraf, &QAction::triggered, this, &frmRisultatiPerBatteria::mnuContrGraf_Click);
    connect(mnuFinGraf, &QAction::triggered, this, &frmRisultatiPerBatteria::mnuFinGraf_Click);
    connect(mnuDigi, &QAction::triggered, this, &frmRisultatiPerBatteria::mnuDigi_Click);
    connect(mnuAres, &QAction::triggered, this, &frmRisultatiPerBatteria::mnuAres_Click);
    connect(mnuRilTempi, &QAction::triggered, this, &frmRisultatiPerBatteria::mnuRilTempi_Click);
    connect(mnuCancCrono, &QAction::triggered, this, &frmRisultatiPerBatteria::mnuCancCrono_Click);
}

void frmRisultatiPerBatteria::aggiornaMenuGrafica()
{
    // Each entry is usable only while its hook is set.
    mnuContrGraf->setEnabled(bool(apriControlloGrafica()));
    mnuFinGraf->setEnabled(bool(apriFinestraGrafica()));
    mnuRilTempi->setEnabled(bool(apriRilevazioneTempi()));
}

void frmRisultatiPerBatteria::mostraFonteTempi()
{
    // An empty ARES file means the console is the source; fonteScelta reads the same test.
    sbStato->setPanel(2, fileAres.isEmpty() ? QStringLiteral("Caricamento tempi da DIGITECH MASTER")
                                            : QStringLiteral("Caricamento tempi da ARES - file: ") + fileAres);
}

// ------------------------------------------------------------------------------ opening and lists

void frmRisultatiPerBatteria::Form_Load()
{
    // Set first: the meet-change and programme-list handlers act only on a loaded window.
    m_loaded = true;
    move(px(100), px(100));
    txtCrono->clear();
    ordinamentoIscrizioni = QStringLiteral("Corsia");
    flagStampaBatteria = false;
    // Disabled until a heat with entries is read.
    for (QPushButton* b : {cmdStampa, cmdStampaBatteria, cmdGrafica, cmdCaricaTempiF, cmdCaricaTempi, cmdSalva})
        b->setEnabled(false);
    aggiornaMenuGrafica();
    mostraFonteTempi();
    // The interval is text: "50" gives "Passaggi ogni 50m".
    const QString passaggi = QStringLiteral("Passaggi ogni ") + intervalloPassaggi + QStringLiteral("m");
    sbStato->setPanel(1, passaggi);
    sbStato->setPanel(3, passaggi);

    // A blank item and heats 1 to 50, with nothing chosen; the guard keeps the fill from reading
    // entries.
    m_riempiBatterie = true;
    cboBatteria->clear();
    cboBatteria->addItem(QString());
    for (int i = 1; i <= 50; ++i)
        cboBatteria->addItem(QString::number(i));
    cboBatteria->setCurrentIndex(-1);
    m_riempiBatterie = false;

    // The opening's reads give one box when the file cannot be read.
    ReadCheck reads;
    // The programme stands on its first event with signals blocked, so the entries read next are
    // that event's with no heat chosen, then the starts.
    rileggiProgramma();
    caricaIscrizioni();
    caricaStart();
}

void frmRisultatiPerBatteria::rileggiProgramma()
{
    const Recordset& shared = deOrvex::rs(QStringLiteral("rsProgrammaGare"));
    // The event shown is kept by ID across the re-read.
    const QVariant id = m_rsProgramma->hasCurrent() ? m_rsProgramma->value(QStringLiteral("ID")) : QVariant();
    // With the selection's signals blocked, standing the grid on a row neither chooses an event
    // nor refills the heat box.
    const QSignalBlocker block(grdProgramma->selectionModel());
    ReadCheck reads;
    // The same query and parameters as the shared programme list when it is open, else the whole
    // programme by ProgressivoGara.
    reads.note(m_rsProgramma->open(shared.isOpen() ? shared.source()
                                                   : QStringLiteral("SELECT * FROM Programma ORDER BY ProgressivoGara"),
                                   shared.isOpen() ? shared.sourceParams() : QVariantList()),
               *m_rsProgramma);
    // The grid stands on a cell from the start (the first one, or the event it showed), so that
    // only the operator's move to another cell chooses an event.
    if (!(id.isValid() && m_rsProgramma->findId(id.toLongLong())))
        m_rsProgramma->moveFirst();
    if (m_rsProgramma->hasCurrent())
        grdProgramma->setCurrentIndex(m_modelProgramma->index(m_rsProgramma->position(), 0));
}

void frmRisultatiPerBatteria::grdProgramma_RowColChange()
{
    m_rsProgramma->setPosition(grdProgramma->currentIndex().row());
    if (!m_rsProgramma->hasCurrent())
        return;
    Connection& db = deOrvex::Manifestazione();
    ReadCheck reads;
    bool ok = false;
    const QStringList heats = HeatQueries::heatsOfEvent(db, EventKey::fromRow(*m_rsProgramma), &ok);
    reads.note(ok, db);
    m_riempiBatterie = true;
    cboBatteria->clear();
    cboBatteria->addItems(heats);
    cboBatteria->setCurrentIndex(-1);
    m_riempiBatterie = false;
    // Choosing the first heat fires the box's change, which already reads its entries by lane; the
    // call after reads them again, and alone serves an event with no heats, read with an empty
    // heat.
    if (!heats.isEmpty())
        cboBatteria->setCurrentIndex(0); // the heat box's click: by lane, the heat's entries
    caricaIscrizioni();
}

void frmRisultatiPerBatteria::caricaIscrizioni()
{
    // Edits not yet committed are dropped before the re-read.
    m_modelIscrizioni->discardPending();
    // With no event chosen the key and the heat are empty.
    const EventKey key = m_rsProgramma->hasCurrent() ? EventKey::fromRow(*m_rsProgramma) : EventKey{};
    const QString heat = m_rsProgramma->hasCurrent() ? cboBatteria->currentText() : QString();
    ReadCheck reads;
    // When the check is not ok the entries are closed rather than read, leaving the grid empty.
    if (!reads.ok())
        m_rsIscrizioni->close();
    else
        reads.note(
            HeatQueries::openHeatEntries(*m_rsIscrizioni, key, heat, ordinamentoIscrizioni == QLatin1String("Tempo")),
            *m_rsIscrizioni);
    m_rsIscrizioni->moveFirst();
    if (m_rsIscrizioni->recordCount() > 0) {
        // Once a heat with entries was shown these stay usable until the window closes.
        for (QPushButton* b : {cmdSalva, cmdCaricaTempiF, cmdCaricaTempi, cmdStampa, cmdStampaBatteria, cmdGrafica})
            b->setEnabled(true);
    }
}

void frmRisultatiPerBatteria::caricaStart()
{
    ReadCheck reads;
    // Same rule as the entries: closed instead of read when the check is not ok; then the grid
    // stands on the first start.
    if (!reads.ok())
        m_rsCrono->close();
    else
        reads.note(TimingRecords::openStarts(*m_rsCrono), *m_rsCrono);
    m_rsCrono->moveFirst();
    if (m_rsCrono->hasCurrent())
        grdCrono->setCurrentIndex(m_modelCrono->index(m_rsCrono->position(), 0));
}

void frmRisultatiPerBatteria::scegliStart(const QString& timeStamp, qint64 prima)
{
    // An empty list leaves grid and text box as they were.
    if (m_rsCrono->recordCount() == 0)
        return;
    // A stamp found exactly wins; otherwise newestStart picks by ID among the chosen source's
    // starts, with prima the start stood on before, and the last row is the fallback.
    if (timeStamp.isEmpty() || !m_rsCrono->findValue(QStringLiteral("TimeStamp"), timeStamp)) {
        // The list's order is by time of day, which goes back after midnight and on a second
        // day: the newest start of the source chosen is told by its ID.
        QVector<TimingRecords::StartRow> starts;
        for (int row = 0; row < m_rsCrono->recordCount(); ++row)
            starts.append({m_rsCrono->valueAt(row, QStringLiteral("ID")).toLongLong(),
                           m_rsCrono->valueAt(row, QStringLiteral("TimeStamp")).toString(),
                           m_rsCrono->valueAt(row, QStringLiteral("Caricato")).toString() == QLatin1String("OK")});
        if (!m_rsCrono->findId(TimingRecords::newestStart(starts, fonteScelta(), prima)))
            m_rsCrono->moveLast();
    }
    const int row = m_rsCrono->position();
    // Setting the grid's cell fires its change, which shows the start's records; the position is
    // set again after.
    grdCrono->setCurrentIndex(m_modelCrono->index(row, 0));
    m_rsCrono->setPosition(row);
}

TimingRecords::StartSource frmRisultatiPerBatteria::fonteScelta() const
{
    return fileAres.isEmpty() ? TimingRecords::StartSource::Console : TimingRecords::StartSource::Ares;
}

void frmRisultatiPerBatteria::grdCrono_RowColChange()
{
    // A start with no stamp or no records leaves the text box showing what it had.
    if (!m_rsCrono->hasCurrent())
        return;
    const QString timeStamp = m_rsCrono->text(QStringLiteral("TimeStamp"));
    if (timeStamp.isEmpty())
        return;
    Recordset records(QString(), &deOrvex::Manifestazione());
    if (!TimingRecords::openRecordsOfStart(records, timeStamp) || records.recordCount() == 0)
        return;
    txtCrono->setPlainText(HeatQueries::recordLines(records));
}

// ------------------------------------------------------------------------------ heat box

void frmRisultatiPerBatteria::cboBatteria_Click()
{
    // A heat chosen by hand lists by lane.
    ordinamentoIscrizioni = QStringLiteral("Corsia");
    caricaIscrizioni();
}

void frmRisultatiPerBatteria::cboBattSu_Click()
{
    const int i = cboBatteria->currentIndex();
    // Stops at the first item; once an event is chosen that is its first heat, as the blank item
    // comes only from Form_Load's fill.
    if (i > 0)
        cboBatteria->setCurrentIndex(i - 1);
}

void frmRisultatiPerBatteria::cmdBattGiu_Click()
{
    const int i = cboBatteria->currentIndex();
    // Stops at the last heat; with nothing chosen (index -1) it does nothing.
    if (i >= 0 && i < cboBatteria->count() - 1)
        cboBatteria->setCurrentIndex(i + 1);
}

// ------------------------------------------------------------------------------ entry grid

bool frmRisultatiPerBatteria::salvaRiga()
{
    // A cell still being typed hands its text over when the focus leaves it.
    if (QWidget* f = QApplication::focusWidget(); f && f != grdBatteria && grdBatteria->isAncestorOf(f))
        grdBatteria->setFocus();
    // Returns the commit's result; an editor open inside the grid is closed first by moving the
    // focus to the grid.
    return m_modelIscrizioni->commitPending();
}

void frmRisultatiPerBatteria::aggiornaCopieStampate(int row)
{
    // A typed result takes its printed copy with it, as the loads and the heat print do; a typed
    // heat or lane takes its own, which the race cards print.
    if (row < 0 || row >= m_rsIscrizioni->recordCount())
        return;
    // Recomputed from the row's stored values: the result as printed for the meet's timing kind,
    // heat and lane as printed for an individual or relay row.
    const auto at = [&](const char* f) { return m_rsIscrizioni->valueAt(row, QString::fromLatin1(f)); };
    const bool relay = staffetta(row);
    const std::pair<const char*, QString> copie[] = {
        {"TempoConseguitoForm",
         HeatSheets::printedResult(at("TempoConseguito").toString(), tipoCronometraggio.toText())},
        {"BatteriaForm", EntryQueries::printedHeatOrLane(at("Batteria").toInt(), relay)},
        {"CorsiaForm", EntryQueries::printedHeatOrLane(at("Corsia").toInt(), relay)}};
    // The row is written only when some copy differs, and then in one update of just the changed
    // fields.
    bool cambiate = false;
    for (const auto& [campo, copia] : copie)
        cambiate = cambiate || at(campo).toString() != copia;
    if (!cambiate)
        return;
    const int back = m_rsIscrizioni->position();
    m_rsIscrizioni->setPosition(row);
    for (const auto& [campo, copia] : copie)
        if (at(campo).toString() != copia)
            m_rsIscrizioni->setValue(QString::fromLatin1(campo), copia);
    if (!m_rsIscrizioni->update())
        segnalaErrore(m_rsIscrizioni->lastError());
    m_rsIscrizioni->setPosition(back);
}

void frmRisultatiPerBatteria::segnalaErrore(const QString& error)
{
    Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + error, Dialogs::Buttons::OK,
                    Dialogs::Icon::Critical);
}

void frmRisultatiPerBatteria::grdBatteria_HeadClick(int colIndex)
{
    // Column 0 (Corsia) sorts by lane, column 23 (TempoConseguito) by time; any other header keeps
    // the order but still saves and re-reads.
    if (colIndex == 0)
        ordinamentoIscrizioni = QStringLiteral("Corsia");
    else if (colIndex == 23)
        ordinamentoIscrizioni = QStringLiteral("Tempo");
    salvaRiga();
    caricaIscrizioni();
}

void frmRisultatiPerBatteria::cmdSalva_Click()
{
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    // The heat is read again after the save, in the current order.
    salvaRiga();
    caricaIscrizioni();
}

// ------------------------------------------------------------------------------ heat sheets

void frmRisultatiPerBatteria::cmdStampa_Click()
{
    // All heats of the event.
    flagStampaBatteria = false;
    stampa();
}

void frmRisultatiPerBatteria::cmdStampaBatteria_Click()
{
    // Without a heat there is no finished heat to print (heat 0 holds the unseeded entries).
    if (cboBatteria->currentText().trimmed().isEmpty()) {
        Dialogs::msgBox(QStringLiteral("Scegliere la batteria da stampare nella casella Batteria"),
                        Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
        return;
    }
    // The heat is printed sorted by time, after saving and re-reading it that way.
    flagStampaBatteria = true;
    ordinamentoIscrizioni = QStringLiteral("Tempo");
    salvaRiga();
    caricaIscrizioni();
    stampa();
}

void frmRisultatiPerBatteria::stampa()
{
    salvaRiga();
    HeatSheets::Request r;
    // With no event chosen the print is not tried and the same restart message shows.
    r.key = m_rsProgramma->hasCurrent() ? EventKey::fromRow(*m_rsProgramma) : EventKey{};
    r.oneHeat = flagStampaBatteria;
    r.batteria = cboBatteria->currentText();
    r.codice = codiceManifestazione.toText();
    r.nome = nomeManifestazione.toText();
    r.data = dataManifestazione.toText();
    r.luogo = luogoManifestazione.toText();
    r.vasca = lunghezzaVasca;
    r.crono = tipoCronometraggio.toText();
    const bool ok = m_rsProgramma->hasCurrent() && HeatSheets::print(deOrvex::Manifestazione(), r);
    if (!ok)
        Dialogs::msgBox(QStringLiteral("Per effettuare questa stampa occorre chiudere e riaprire Orvex"),
                        Dialogs::Buttons::OK, Dialogs::Icon::Exclamation,
                        QStringLiteral("Richiesta riavvio applicazione"));
    // A one-heat print re-reads the entries, then the flag clears for the next print.
    if (flagStampaBatteria)
        caricaIscrizioni(); // the printed results show
    flagStampaBatteria = false;
}

// ------------------------------------------------------------------------------ loads

void frmRisultatiPerBatteria::carica(int kind)
{
    // A start must be chosen; pending edits are committed before the heat is read for the load.
    if (!m_rsCrono->hasCurrent())
        return;
    salvaRiga();
    // The times go to the heat's entries as read: a heat list that could not be read changes no
    // entry and leaves the start unmarked (a heat read empty is marked, as it holds no lane).
    if (!m_listaBatteria->readBeforeUse() || !m_rsCrono->hasCurrent())
        return;
    QVector<HeatQueries::EntryLane> heat;
    // The heat is sent as the grid lists it: ID, lane, note and row name per entry.
    for (int row = 0; row < m_rsIscrizioni->recordCount(); ++row)
        heat.append({m_rsIscrizioni->valueAt(row, QStringLiteral("ID")).toLongLong(),
                     m_rsIscrizioni->valueAt(row, QStringLiteral("Corsia")).toInt(),
                     m_rsIscrizioni->valueAt(row, QStringLiteral("Note")).toString(), nomeRiga(row)});
    const qint64 startId = m_rsCrono->value(QStringLiteral("ID")).toLongLong();
    const QString timeStamp = m_rsCrono->text(QStringLiteral("TimeStamp"));
    QString error;
    HeatQueries::LoadReport report;
    // kind is Full from "Carica tempi" and FinalOnly from "Carica tempi finali".
    if (!HeatQueries::loadStart(deOrvex::Manifestazione(), heat, timeStamp, startId, intervalloPassaggi,
                                HeatQueries::LoadKind(kind), tipoCronometraggio.toText(), &error, &report))
        segnalaErrore(error);
    else if (const QString word = HeatQueries::loadWord(report, timeStamp, fonteScelta()); !word.isEmpty())
        Dialogs::msgBox(word, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    // The starts list shows the mark, still standing on the start.
    const int row = m_rsCrono->position();
    // The starts are re-read under a check, standing on the same start by ID, or on the same row
    // when it is gone.
    ReadCheck reads;
    reads.note(m_rsCrono->requery(), *m_rsCrono);
    m_rsCrono->findId(startId);
    if (!m_rsCrono->hasCurrent())
        m_rsCrono->setPosition(row);
    {
        // Blocked so re-standing the grid does not reload the start's records into the text box.
        const QSignalBlocker block(grdCrono->selectionModel());
        grdCrono->setCurrentIndex(m_modelCrono->index(m_rsCrono->position(), 0));
    }
    // The loaded heat is shown sorted by time.
    ordinamentoIscrizioni = QStringLiteral("Tempo");
    caricaIscrizioni();
}

void frmRisultatiPerBatteria::cmdCaricaTempi_Click()
{
    carica(int(HeatQueries::LoadKind::Full));
}

void frmRisultatiPerBatteria::cmdCaricaTempiF_Click()
{
    carica(int(HeatQueries::LoadKind::FinalOnly));
}

// ------------------------------------------------------------------------------ timing source

void frmRisultatiPerBatteria::cmdAggiorna_Click()
{
    QString imported;
    // With ARES chosen the file is imported first; a failed import shows its message and the list
    // is still re-read.
    if (!fileAres.isEmpty()) {
        const AresImportResult r = importAres(fileAres);
        if (r.ok)
            imported = r.timeStamp;
        else
            Dialogs::msgBox(r.message, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    }
    // A PC start the list stands on may be a race the console missed (see newestStart).
    const qint64 prima = m_rsCrono->hasCurrent() ? m_rsCrono->value(QStringLiteral("ID")).toLongLong() : 0;
    caricaStart();
    scegliStart(imported, prima);
}

void frmRisultatiPerBatteria::mnuDigi_Click()
{
    // An empty file makes the console the source.
    fileAres.clear();
    mostraFonteTempi();
}

void frmRisultatiPerBatteria::mnuAres_Click()
{
    const QString chosen = scegliFile(QStringLiteral("ares*.txt"));
    // A cancelled or empty choice keeps the file already chosen.
    if (!chosen.isEmpty())
        fileAres = chosen;
    mostraFonteTempi();
}

void frmRisultatiPerBatteria::mnuCancCrono_Click()
{
    // Only Yes deletes every start's records; the list is re-read even when the delete fails.
    if (Dialogs::msgBox(QStringLiteral("Cancellazione di TUTTI i tempi ricevuti dall'inizio gara. "
                                       "Confermi cancellazione?"),
                        Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QString(), 2) != Dialogs::Answer::Yes)
        return;
    QString error;
    if (!TimingRecords::deleteAll(deOrvex::Manifestazione(), &error))
        segnalaErrore(error);
    caricaStart();
}

// ------------------------------------------------------------------------------ scoreboard

void frmRisultatiPerBatteria::cmdGrafica_Click()
{
    // Needs the preset hook and a chosen event.
    if (!presetGrafica() || !m_rsProgramma->hasCurrent())
        return;
    PresetGrafica p;
    p.gara = m_rsProgramma->text(QStringLiteral("Gara"));
    p.sessoGara = m_rsProgramma->text(QStringLiteral("SessoGara"));
    p.annoGara = m_rsProgramma->text(QStringLiteral("AnnoGara"));
    p.categoriaGara = m_rsProgramma->text(QStringLiteral("CategoriaGara"));
    p.livelloGara = m_rsProgramma->text(QStringLiteral("LivelloGara"));
    p.batteria = cboBatteria->currentText();
    // A TipoGara starting with 'S' is sent as "Serie", anything else as "Batteria".
    p.tipo = m_rsProgramma->text(QStringLiteral("TipoGara")).startsWith(QLatin1Char('S')) ? QStringLiteral("Serie")
                                                                                          : QStringLiteral("Batteria");
    presetGrafica()(p);
}

void frmRisultatiPerBatteria::mnuContrGraf_Click()
{
    if (apriControlloGrafica())
        apriControlloGrafica()();
}

void frmRisultatiPerBatteria::mnuRilTempi_Click()
{
    if (apriRilevazioneTempi())
        apriRilevazioneTempi()();
}

void frmRisultatiPerBatteria::mnuFinGraf_Click()
{
    if (!apriFinestraGrafica())
        return;
    // Set to 0 before the scoreboard hook runs.
    flagChiusuraGrafica = 0;
    apriFinestraGrafica()();
}

// ------------------------------------------------------------------------------ closing

void frmRisultatiPerBatteria::cmdEsci_Click()
{
    // closeEvent follows from the main window's close.
    frmMain::instance().closeChild(this);
}

void frmRisultatiPerBatteria::closeEvent(QCloseEvent* e)
{
    // Pending edits are dropped, not saved; the three lists close and m_loaded false makes the
    // next mostra load the window again.
    m_modelIscrizioni->discardPending();
    m_rsIscrizioni->close();
    m_rsCrono->close();
    m_rsProgramma->close();
    m_loaded = false;
    e->accept();
}
