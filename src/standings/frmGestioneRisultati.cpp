/*
 * The "Gestione Risultati" window: a grid over the `tempGare` recordset through a RecordsetModel,
 * the regroup, trimming, time-move and category buttons, and the category combo. Each operation
 * button first writes a count still being typed (preparaOperazione or salvaModificaInCorso), then
 * runs one ResultsManagement call with every control locked, then refills the grid and combo
 * through the ListRead and puts the grid back on a row. State shared across calls: m_loaded
 * (window set up since its last close), m_inCorso (operation running), m_daRicostruire (last
 * rebuild failed) and singolaRiga (set by a "singola riga" button for one merge).
 */
#include "standings/frmGestioneRisultati.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "results/KindCellDelegate.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmMain.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace ResultsManagement;

namespace {

// The regroup captions carry blanks that break them into two lines on the button: drawn with
// word wrap, the caption itself kept as it is.
class WrapButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    // The style draws the button with its text cleared, so it never paints the one-line caption.
    // The caption is then drawn wrapped inside a rectangle inset 6 px left and right and 2 px top
    // and bottom. simplified() turns "       Aggrega per ANNO     tutta la gara" into "Aggrega per
    // ANNO tutta la gara" before wrapping. The pen follows the enabled state, so buttons locked
    // during an operation look disabled.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        opt.text.clear();
        p.drawControl(QStyle::CE_PushButton, opt);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(rect().adjusted(6, 2, -6, -2), Qt::AlignCenter | Qt::TextWordWrap, text().simplified());
    }
};

// Count columns are centred.
class CountDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base fills the option first, alignment included; overriding the alignment afterwards is
    // what makes it stick.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }
};

// "N. Amm." is a count: a whole number 0 or more, or empty for no count. Anything else is refused
// whole with a message, never read as the digits it holds ("2,5" is no 25, "-2" no 2).
class AdmittedDelegate : public KindCellDelegate
{
public:
    explicit AdmittedDelegate(QAbstractItemView* view) : KindCellDelegate(admitted(), view) { tellRefusal = true; }

    // One definition of the count: a whole number from 0 to 99999, with empty allowed because it
    // is not required. The editor and admittedValue both use it, so the cell and the model check
    // by the same rule.
    static ValueKinds::BoxKind admitted()
    {
        ValueKinds::BoxKind k = ValueKinds::BoxKind::wholeNumber(QStringLiteral("N. Amm."), 0, 99999);
        k.required = false;
        return k;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        KindCellDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }
    // The line edit the base builds is centred like the cell it edits.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* e = static_cast<QLineEdit*>(KindCellDelegate::createEditor(parent, option, index));
        e->setAlignment(Qt::AlignCenter);
        return e;
    }
};

// What the cell hands over is already a count (or empty for none).
bool admittedValue(QVariant& v)
{
    // Null or blank text (" ") becomes a null value, meaning no count, and is accepted.
    if (v.isNull() || v.toString().trimmed().isEmpty()) {
        v = QVariant();
        return true;
    }
    // Anything else is parsed by the same kind as the editor. Text it refuses (such as "abc")
    // returns false, so the model keeps the old value.
    const std::optional<QVariant> n = KindCellDelegate::formOfKind(AdmittedDelegate::admitted(), v.toString());
    if (!n)
        return false;
    v = *n;
    return true;
}

// Each entry gives the recordset field, the header caption and an unnamed setting. Only "N. Amm."
// carries the extra flag and admittedValue as its check. The order here is the column order that
// the kCol constants and the widths array rely on.
QVector<RecordsetModel::Column> gridColumns()
{
    QVector<RecordsetModel::Column> c{
        {QStringLiteral("ID"), QStringLiteral("ID"), {}},
        {QStringLiteral("Gara"), QStringLiteral("Gara"), {}},
        {QStringLiteral("SessoGara"), QStringLiteral("Sesso"), {}},
        {QStringLiteral("CategoriaGara"), QStringLiteral("Categoria"), {}},
        {QStringLiteral("AnnoGara"), QStringLiteral("Anno"), {}},
        {QStringLiteral("LivelloGara"), QStringLiteral("Livello"), {}},
        {QStringLiteral("NumeroIscrizioni"), QStringLiteral("N. Iscr."), {}},
        {QStringLiteral("NumeroBatterie"), QStringLiteral("N. Batt."), {}},
        {QStringLiteral("NumeroAmmessi"), QStringLiteral("N. Amm."), {}, true, admittedValue},
    };
    return c;
}

// Column indexes into gridColumns(): ID is 0 and the three counts are 6, 7 and 8. Moving a column
// there means changing these too.
constexpr int kColId = 0;
constexpr int kColIscritti = 6;
constexpr int kColBatterie = 7;
constexpr int kColAmmessi = 8;

} // namespace

frmGestioneRisultati& frmGestioneRisultati::instance()
{
    // Built on first use and never deleted. Closing only hides it and clears m_loaded, so the next
    // showEvent loads it again.
    static frmGestioneRisultati* w = new frmGestioneRisultati();
    return *w;
}

void frmGestioneRisultati::mostra()
{
    // Showing an unloaded window reaches showEvent, which calls Form_Load.
    frmMain::instance().showChild(&instance());
}

frmGestioneRisultati::frmGestioneRisultati()
{
    setObjectName(QStringLiteral("frmGestioneRisultati"));
    setWindowTitle(QStringLiteral("Gestione Risultati"));

    grdGare = new QTableView(this);
    grdGare->setObjectName(QStringLiteral("grdGare"));
    m_model = new RecordsetModel(this);
    m_model->setColumns(gridColumns());
    grdGare->setModel(m_model);
    m_model->attachView(grdGare);
    grdGare->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdGare->setSelectionMode(QAbstractItemView::SingleSelection);
    grdGare->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    grdGare->verticalHeader()->setDefaultSectionSize(20);
    grdGare->verticalHeader()->setFixedWidth(24);
    grdGare->horizontalHeader()->setStretchLastSection(true);
    auto* centred = new CountDelegate(grdGare);
    for (int col : {kColIscritti, kColBatterie})
        grdGare->setItemDelegateForColumn(col, centred);
    grdGare->setItemDelegateForColumn(kColAmmessi, new AdmittedDelegate(grdGare));
    grdGare->setColumnHidden(kColId, true);
    grdGare->setColumnHidden(kColBatterie, true);
    // Indexed by column. Entry 0 belongs to the hidden ID column and is skipped by the loop; 9 is
    // the column count.
    const int widths[] = {0, 65, 45, 105, 45, 80, 58, 58, 60};
    for (int i = 1; i < 9; ++i)
        grdGare->setColumnWidth(i, widths[i]);
    grdGare->setFixedSize(505, 320);
    // Keeps the recordset's current position on the grid's current row, so keyOf and valueAt read
    // the row the user sees. It skips a closed recordset and a position already right.
    connect(grdGare->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (now.isValid() && rstempGare().isOpen() && rstempGare().position() != now.row())
            rstempGare().setPosition(now.row());
    });

    auto button = [this](QPushButton*& b, const char* name, const QString& caption, bool wrap = false) {
        // autoDefault is off so Enter in the grid or the combo presses no button.
        b = wrap ? new WrapButton(caption, this) : new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
    };
    button(cmdSeparaCategorie, "cmdSeparaCategorie", QStringLiteral("Separa per CATEGORIA "), true);
    button(cmdAggregaCategoria, "cmdAggregaCategoria", QStringLiteral("Aggrega per CATEGORIA tutta la gara"), true);
    button(cmdAggregaCategoriaRiga, "cmdAggregaCategoriaRiga", QStringLiteral("Aggrega per CATEGORIA singola riga"),
           true);
    button(cmdSeparaAnno, "cmdSeparaAnno", QStringLiteral("Separa per ANNO "), true);
    button(cmdAggregaAnno, "cmdAggregaAnno", QStringLiteral("       Aggrega per ANNO     tutta la gara"), true);
    button(cmdAggregaAnnoRiga, "cmdAggregaAnnoRiga", QStringLiteral("       Aggrega per ANNO     singola riga"), true);
    button(cmdSeparaSesso, "cmdSeparaSesso", QStringLiteral("Separa per SESSO"), true);
    button(cmdAggregaSesso, "cmdAggregaSesso", QStringLiteral("    Aggrega per SESSO    tutta la gara"), true);
    button(cmdAggregaSessoRiga, "cmdAggregaSessoRiga", QStringLiteral("     Aggrega per SESSO     singola riga"), true);
    button(cmdEliminaNonAmmessi, "cmdEliminaNonAmmessi", QStringLiteral("Elimina NON AMMESSI"));
    button(cmdSpostaTempo, "cmdSpostaTempo", QStringLiteral("Sposta TEMPO CONSEGUITO su TEMPO ISCRIZIONE"));
    button(cmdEliminaPerCategoria, "cmdEliminaPerCategoria", QStringLiteral("Elimina gare per categoria"));
    button(cmdEsci, "cmdEsci", QStringLiteral("Esci"));
    cmdEsci->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    Frame1 = new QGroupBox(QStringLiteral("Eliminazione non ammessi"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    chkTempoIscrizione = new QRadioButton(QStringLiteral("elimina per tempo di ISCRIZIONE"), Frame1);
    chkTempoIscrizione->setObjectName(QStringLiteral("chkTempoIscrizione"));
    chkTempoConseguito = new QRadioButton(QStringLiteral("elimina per TEMPO CONSEGUITO"), Frame1);
    chkTempoConseguito->setObjectName(QStringLiteral("chkTempoConseguito"));
    // Placing the button inside Frame1 lets impostaBottoni lock it by disabling the frame, which
    // is the only way it is locked.
    cmdEliminaNonAmmessi->setParent(Frame1);

    cboCategoriaGara = new QComboBox(this);
    cboCategoriaGara->setObjectName(QStringLiteral("cboCategoriaGara"));
    cboCategoriaGara->setEditable(true);
    cboCategoriaGara->setInsertPolicy(QComboBox::NoInsert);
    // The category whose entries a deletion takes: a listed one by the rule of event keys.
    ValueKinds::attach(cboCategoriaGara, ValueKinds::BoxKind::category(QStringLiteral("Categoria"), 0, [this] {
                           // The list is read from the combo when the text is checked, so it
                           // always follows the latest refill.
                           QStringList l;
                           for (int i = 0; i < cboCategoriaGara->count(); ++i)
                               l << cboCategoriaGara->itemText(i);
                           return l;
                       }));
    // The grid and the combo are filled together by leggiTabella whenever the ListRead fills.
    m_tabella = new ListRead(QList<QWidget*>{grdGare, cboCategoriaGara}, rstempGare(), [this] { leggiTabella(); });

    chkTutteLeGare = new QRadioButton(QStringLiteral("Tutte le gare"), this);
    chkTutteLeGare->setObjectName(QStringLiteral("chkTutteLeGare"));
    chkSoloSelezionata = new QRadioButton(QStringLiteral("Solo la gara selezionata"), this);
    chkSoloSelezionata->setObjectName(QStringLiteral("chkSoloSelezionata"));
    // The scope options are a group of their own, apart from the two time options.
    auto* scope = new QButtonGroup(this);
    scope->addButton(chkTutteLeGare);
    scope->addButton(chkSoloSelezionata);

    // Layout: grid on top, three rows of regroup buttons, the trimming frame, the time move,
    // the category deletion with the scope and "Esci" at the bottom right.
    auto* regroup = new QGridLayout;
    regroup->setSpacing(6);
    const QList<QList<QPushButton*>> rows{{cmdSeparaCategorie, cmdAggregaCategoria, cmdAggregaCategoriaRiga},
                                          {cmdSeparaAnno, cmdAggregaAnno, cmdAggregaAnnoRiga},
                                          {cmdSeparaSesso, cmdAggregaSesso, cmdAggregaSessoRiga}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            rows[r][c]->setFixedSize(164, 38);
            regroup->addWidget(rows[r][c], r, c);
        }

    auto* frameLay = new QHBoxLayout(Frame1);
    frameLay->setContentsMargins(8, 4, 8, 4);
    cmdEliminaNonAmmessi->setFixedSize(170, 36);
    frameLay->addWidget(cmdEliminaNonAmmessi);
    frameLay->addSpacing(24);
    auto* times = new QVBoxLayout;
    times->setSpacing(2);
    times->addWidget(chkTempoIscrizione);
    times->addWidget(chkTempoConseguito);
    frameLay->addLayout(times);
    frameLay->addStretch();

    cmdSpostaTempo->setFixedSize(330, 30);
    cmdEliminaPerCategoria->setFixedSize(170, 30);
    cboCategoriaGara->setFixedWidth(150);
    auto* category = new QHBoxLayout;
    category->addWidget(cmdEliminaPerCategoria);
    category->addWidget(cboCategoriaGara);
    category->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(cmdSpostaTempo);
    left->addLayout(category);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(chkTutteLeGare);
    right->addWidget(chkSoloSelezionata);
    cmdEsci->setFixedSize(90, 34);
    right->addWidget(cmdEsci, 0, Qt::AlignRight);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(left, 1);
    bottom->addLayout(right);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->addWidget(grdGare);
    lay->addLayout(regroup);
    lay->addWidget(Frame1);
    lay->addLayout(bottom);
    // The window size follows from the fixed widget sizes set above, so it is taken only once the
    // layout is complete.
    setFixedSize(sizeHint());

    connect(cmdSeparaCategorie, &QPushButton::clicked, this, &frmGestioneRisultati::cmdSeparaCategorie_Click);
    connect(cmdAggregaCategoria, &QPushButton::clicked, this, &frmGestioneRisultati::cmdAggregaCategoria_Click);
    connect(cmdAggregaCategoriaRiga, &QPushButton::clicked, this, &frmGestioneRisultati::cmdAggregaCategoriaRiga_Click);
    connect(cmdSeparaAnno, &QPushButton::clicked, this, &frmGestioneRisultati::cmdSeparaAnno_Click);
    connect(cmdAggregaAnno, &QPushButton::clicked, this, &frmGestioneRisultati::cmdAggregaAnno_Click);
    connect(cmdAggregaAnnoRiga, &QPushButton::clicked, this, &frmGestioneRisultati::cmdAggregaAnnoRiga_Click);
    connect(cmdSeparaSesso, &QPushButton::clicked, this, &frmGestioneRisultati::cmdSeparaSesso_Click);
    connect(cmdAggregaSesso, &QPushButton::clicked, this, &frmGestioneRisultati::cmdAggregaSesso_Click);
    connect(cmdAggregaSessoRiga, &QPushButton::clicked, this, &frmGestioneRisultati::cmdAggregaSessoRiga_Click);
    connect(cmdEliminaNonAmmessi, &QPushButton::clicked, this, &frmGestioneRisultati::cmdEliminaNonAmmessi_Click);
    connect(cmdSpostaTempo, &QPushButton::clicked, this, &frmGestioneRisultati::cmdSpostaTempo_Click);
    connect(cmdEliminaPerCategoria, &QPushButton::clicked, this, &frmGestioneRisultati::cmdEliminaPerCategoria_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmGestioneRisultati::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);

    // Another meet opened (or the meet closed): the table and the selection are the old meet's.
    connect(&deOrvex::Manifestazione(), &Connection::aboutToClose, this, [this] {
        // Nothing to close on an unloaded window. A running operation is never cut short by
        // closing its window.
        if (m_loaded && !m_inCorso)
            frmMain::instance().closeChild(this);
    });
}

Recordset& frmGestioneRisultati::rstempGare()
{
    return deOrvex::rs(QStringLiteral("rstempGare"));
}

// ------------------------------------------------------------------------------ opening, closing

void frmGestioneRisultati::showEvent(QShowEvent* e)
{
    // Loads once per opening: closeEvent clears m_loaded, so the window shown again after a close
    // loads anew.
    if (!m_loaded)
        Form_Load();
    // Fixed border, no minimise or maximise box.
    frmMain::fixFrame(this, Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QWidget::showEvent(e);
}

void frmGestioneRisultati::Form_Load()
{
    m_loaded = true;
    singolaRiga = false;
    // Each opening starts on the selected event, trimming by entry time, with no "singola riga"
    // flag left over.
    chkSoloSelezionata->setChecked(true);
    chkTempoIscrizione->setChecked(true);
    // Hosted in an MDI subwindow, it opens at a fixed spot in the main window's area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->move(13, 13);
    // Rebuilds before enabling the controls; m_inCorso is false here, so impostaBottoni enables
    // them all.
    ricaricaTempGare();
    impostaBottoni();
}

void frmGestioneRisultati::closeEvent(QCloseEvent* e)
{
    // The work table keeps its rows; a count still being typed goes with the window.
    m_model->discardPending();
    // The model lets go of the recordset before it is closed, so the grid never reads a closed
    // recordset.
    m_model->setRecordset(nullptr);
    rstempGare().close();
    m_loaded = false;
    e->accept();
}

void frmGestioneRisultati::cmdEsci_Click()
{
    frmMain::instance().closeChild(this);
}

void frmGestioneRisultati::impostaBottoni()
{
    // One flag decides every control. Locking the grid also stops a count being edited while an
    // operation writes to the table.
    const bool free = !m_inCorso;
    for (QWidget* w : std::initializer_list<QWidget*>{
             grdGare, cmdSeparaCategorie, cmdAggregaCategoria, cmdAggregaCategoriaRiga, cmdSeparaAnno, cmdAggregaAnno,
             cmdAggregaAnnoRiga, cmdSeparaSesso, cmdAggregaSesso, cmdAggregaSessoRiga, Frame1, cmdSpostaTempo,
             cmdEliminaPerCategoria, cboCategoriaGara, chkTutteLeGare, chkSoloSelezionata, cmdEsci})
        w->setEnabled(free);
}

// ------------------------------------------------------------------------------ the table

void frmGestioneRisultati::ricaricaTempGare()
{
    // The rebuild itself happens in leggiTabella, which the ListRead runs as part of the fill.
    m_daRicostruire = true;
    m_tabella->fill();
}

void frmGestioneRisultati::leggiTabella()
{
    // Rebuilds only when asked, or when the last attempt failed: on failure the flag stays set, so
    // the next fill tries again.
    if (m_daRicostruire) {
        ReadCheck reads;
        const Outcome o = ResultsManagement::ricaricaTempGare(deOrvex::Manifestazione());
        m_daRicostruire = !o.ok;
        if (!o.ok) {
            // After a failed rebuild the read check is dismissed and the rebuild's own message is
            // shown instead.
            reads.dismiss();
            Dialogs::msgBox(QStringLiteral("Impossibile ricostruire l'elenco delle gare: ") + o.error,
                            Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        }
    }
    mostraTabella();
    // A table left as another opening built it is not this meet's list: it stays unread.
    if (m_daRicostruire)
        rstempGare().close();
}

void frmGestioneRisultati::mostraTabella()
{
    Connection& db = deOrvex::Manifestazione();
    ReadCheck reads;
    bool ok = false;
    // The combo is refilled before the grid, and its edit text is cleared so no earlier category
    // stays ready for deletion.
    cboCategoriaGara->clear();
    cboCategoriaGara->addItems(categoryList(db, &ok));
    reads.note(ok, db);
    cboCategoriaGara->setEditText(QString());

    Recordset& r = rstempGare();
    m_model->discardPending();
    // The grid is opened only when the category read went well. Otherwise the recordset is closed
    // and the model shows it empty.
    if (reads.ok())
        reads.note(r.open(tempGareQuery()), r);
    else
        r.close();
    m_model->setRecordset(&r);
    selezionaRiga(0);
}

int frmGestioneRisultati::rigaSelezionata() const
{
    const QModelIndex i = grdGare->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void frmGestioneRisultati::selezionaRiga(int row)
{
    // An empty table leaves the grid with no current row.
    const int n = m_model->rowCount();
    if (n == 0)
        return;
    // Out-of-range rows are clamped: asking for row 12 of a 10-row table selects row 9.
    row = qBound(0, row, n - 1);
    // Column 1 is used because column 0 (ID) is hidden.
    const QModelIndex i = m_model->index(row, 1);
    grdGare->setCurrentIndex(i);
    grdGare->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grdGare->scrollTo(i);
    // Set directly as well, because currentRowChanged does not fire when the grid is already on
    // that row.
    rstempGare().setPosition(row);
}

void frmGestioneRisultati::salvaModificaInCorso()
{
    // An editor still open in the cell hands its text to the grid first.
    if (QWidget* editor = grdGare->indexWidget(grdGare->currentIndex())) {
        // commitData and closeEditor are protected slots of the view, reached here by name.
        QMetaObject::invokeMethod(grdGare, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(grdGare, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    // A count that cannot be saved is only reported, and the caller goes on with the value the
    // table already holds.
    if (!m_model->commitPending())
        Dialogs::msgBox(QStringLiteral("Numero ammessi non salvato: ") + m_model->lastError(), Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
}

ResultsManagement::Scope frmGestioneRisultati::ambito() const
{
    // Any state other than "Tutte le gare" checked counts as the selected event.
    return chkTutteLeGare->isChecked() ? Scope::AllEvents : Scope::SelectedEvent;
}

ResultsManagement::EventKey frmGestioneRisultati::chiaveRiga(int row)
{
    // Moves the recordset's current row as a side effect before its key is read.
    rstempGare().setPosition(row);
    return keyOf(rstempGare());
}

bool frmGestioneRisultati::preparaOperazione(Scope& scope, int& row, EventKey& key)
{
    salvaModificaInCorso();
    scope = ambito();
    row = rigaSelezionata();
    // A row the press itself has just read is shown now, not yet chosen.
    if (scope == Scope::SelectedEvent && (row < 0 || m_tabella->readByThisPress()))
        return false;
    // Under "Tutte le gare" the key is empty and the row may be -1 on an empty table; neither is
    // used then.
    key = scope == Scope::SelectedEvent ? chiaveRiga(row) : EventKey();
    return true;
}

bool frmGestioneRisultati::esegui(const std::function<Outcome(Progress&)>& operation)
{
    // Order: lock, show progress, run, hide progress, refill, unlock, then any message. The refill
    // comes after a failure too, so the grid shows the table as the failed run left it.
    m_inCorso = true;
    impostaBottoni();
    frmElaborazioneInCorso& progress = frmElaborazioneInCorso::instance();
    progress.begin();
    const Outcome o = operation(progress);
    progress.end();
    ReadCheck reads;
    m_tabella->fill();
    // A failed operation says why below; the list read after it fails for the same reason.
    if (!o.ok)
        reads.dismiss();
    m_inCorso = false;
    impostaBottoni();
    if (!o.ok)
        Dialogs::msgBox(QStringLiteral("Operazione non eseguita, nessuna iscrizione è stata modificata: ") + o.error,
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
    // Callers move the selection only on success.
    return o.ok;
}

// ------------------------------------------------------------------------------ regrouping

void frmGestioneRisultati::raggruppa(Regroup op)
{
    // A "singola riga" merge always acts on the selected row, so the scope option is switched to
    // match.
    if (singolaRiga)
        chkSoloSelezionata->setChecked(true);
    const bool riga = singolaRiga;
    // Cleared before the checks below can return, so an early return never leaves the flag set for
    // the next press.
    singolaRiga = false;
    Scope scope;
    int row;
    EventKey key;
    if (!preparaOperazione(scope, row, key))
        return;
    const bool ok = esegui(
        [&](Progress& p) { return ResultsManagement::regroup(deOrvex::Manifestazione(), op, scope, riga, key, p); });
    if (ok && scope == Scope::SelectedEvent)
        selezionaRiga(qMax(0, reselect(rstempGare(), op, key)));
}

void frmGestioneRisultati::cmdSeparaCategorie_Click()
{
    raggruppa(Regroup::SplitCategory);
}

void frmGestioneRisultati::cmdAggregaCategoria_Click()
{
    raggruppa(Regroup::MergeCategory);
}

void frmGestioneRisultati::cmdAggregaCategoriaRiga_Click()
{
    // The flag reaches raggruppa through the plain merge handler, which reads and clears it.
    singolaRiga = true;
    cmdAggregaCategoria_Click();
}

void frmGestioneRisultati::cmdSeparaAnno_Click()
{
    raggruppa(Regroup::SplitYear);
}

void frmGestioneRisultati::cmdAggregaAnno_Click()
{
    raggruppa(Regroup::MergeYear);
}

void frmGestioneRisultati::cmdAggregaAnnoRiga_Click()
{
    singolaRiga = true;
    cmdAggregaAnno_Click();
}

void frmGestioneRisultati::cmdSeparaSesso_Click()
{
    raggruppa(Regroup::SplitSex);
}

void frmGestioneRisultati::cmdAggregaSesso_Click()
{
    raggruppa(Regroup::MergeSex);
}

void frmGestioneRisultati::cmdAggregaSessoRiga_Click()
{
    singolaRiga = true;
    cmdAggregaSesso_Click();
}

// ------------------------------------------------------------------------------ trimming, deleting, moving

void frmGestioneRisultati::cmdEliminaNonAmmessi_Click()
{
    Scope scope;
    int row;
    EventKey key;
    if (!preparaOperazione(scope, row, key))
        return;
    const QVariant admitted =
        scope == Scope::SelectedEvent ? rstempGare().valueAt(row, QStringLiteral("NumeroAmmessi")) : QVariant();
    const TrimBy by = chkTempoConseguito->isChecked() ? TrimBy::AchievedTime : TrimBy::EntryTime;
    const bool ok =
        esegui([&](Progress& p) { return eliminaNonAmmessi(deOrvex::Manifestazione(), scope, by, key, admitted, p); });
    if (ok && scope == Scope::SelectedEvent)
        selezionaRiga(row);
}

void frmGestioneRisultati::cmdSpostaTempo_Click()
{
    Scope scope;
    int row;
    EventKey key;
    if (!preparaOperazione(scope, row, key))
        return;
    const bool ok = esegui([&](Progress& p) { return spostaTempo(deOrvex::Manifestazione(), scope, key, p); });
    if (ok && scope == Scope::SelectedEvent)
        selezionaRiga(row);
}

void frmGestioneRisultati::cmdEliminaPerCategoria_Click()
{
    // The text may be typed rather than picked. An empty or single-blank text stops here before
    // anything is saved.
    const QString category = cboCategoriaGara->currentText();
    if (!categoryChosen(category))
        return;
    salvaModificaInCorso();
    const int n = countCategory(deOrvex::Manifestazione(), category);
    const Dialogs::Answer a =
        Dialogs::msgBox(categoryQuestion(n, category), Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation,
                        QStringLiteral("Cancellazione iscrizioni/risultati"), 2);
    // With no entries the answer does not matter: nothing is deleted, but eliminaCategoria still
    // rebuilds the table.
    const bool confirmed = a == Dialogs::Answer::Yes && n > 0;
    m_inCorso = true;
    impostaBottoni();
    // Runs without the progress window and outside esegui, so its message speaks of deletion
    // rather than modification.
    const Outcome o = eliminaCategoria(deOrvex::Manifestazione(), category, confirmed);
    m_tabella->fill();
    m_inCorso = false;
    impostaBottoni();
    if (!o.ok)
        Dialogs::msgBox(QStringLiteral("Operazione non eseguita, nessuna iscrizione è stata cancellata: ") + o.error,
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
}
