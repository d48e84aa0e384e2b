#include "standings/frmPunteggi.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/FocusRule.h"
#include "platform/ListRead.h"
#include "platform/Numbers.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "results/KindCellDelegate.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QString comeNumero(const QVariant& v)
{
    if (v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(d, 'g', 15) : v.toString();
}

// A placing is a whole number 1 or more; points are points as every points cell takes them. A
// cell typed otherwise keeps its value with a beep.
KindCellDelegate* cella(const ValueKinds::BoxKind& kind, QAbstractItemView* view, KindCellDelegate::RowRule rule = {})
{
    return new KindCellDelegate(kind, view, std::move(rule));
}

} // namespace

frmPunteggi& frmPunteggi::instance()
{
    static frmPunteggi* w = new frmPunteggi();
    return *w;
}

void frmPunteggi::mostra()
{
    frmMain::instance().showChild(&instance());
}

frmPunteggi::frmPunteggi()
{
    setObjectName(QStringLiteral("frmPunteggi"));
    setWindowTitle(QStringLiteral("Punteggi classifica per società"));

    // Another meet opened (or the meet closed): a value still being typed belongs to the old
    // meet and is stored there before its connection goes; the rows shown are the old meet's.
    // Connected before the window's recordset exists, so it runs while the rows are still open.
    connect(&deOrvex::Manifestazione(), &Connection::aboutToClose, this, [this] {
        if (!m_loaded)
            return;
        salvaInSospeso();
        frmMain::instance().closeChild(this);
    });
    m_rs = new Recordset(QStringLiteral("rsPunteggi"), &deOrvex::Manifestazione(), this);

    grdPunteggi = new QTableView(this);
    grdPunteggi->setObjectName(QStringLiteral("grdPunteggi"));
    m_model = new RecordsetModel(this);
    m_model->setColumns({
        {QStringLiteral("Piazzamento"), QStringLiteral("Piazzamento"), comeNumero, true},
        {QStringLiteral("PuntiGaraIndividuale"), QStringLiteral("Punti Gare Individuali"), comeNumero, true},
        {QStringLiteral("PuntiGaraStaffetta"), QStringLiteral("Punti Staffette"), comeNumero, true},
    });
    grdPunteggi->setModel(m_model);
    // A placing held by another row is refused with a word: the list would take the first row's
    // points for both and leave the placing that is missing without any.
    grdPunteggi->setItemDelegateForColumn(
        0, cella(ValueKinds::BoxKind::wholeNumber(QStringLiteral("Piazzamento"), 1, 32767), grdPunteggi,
                 [this](const QVariant& formed, const QModelIndex& at) -> std::optional<QVariant> {
                     if (!piazzamentoAltrove(formed, at.row()))
                         return formed;
                     Dialogs::msgBox(QStringLiteral("Il piazzamento %1 è già presente").arg(formed.toString()),
                                     Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
                     return std::nullopt;
                 }));
    grdPunteggi->setItemDelegateForColumn(
        1, cella(ValueKinds::BoxKind::points(QStringLiteral("Punti Gare Individuali")), grdPunteggi));
    grdPunteggi->setItemDelegateForColumn(
        2, cella(ValueKinds::BoxKind::points(QStringLiteral("Punti Staffette")), grdPunteggi));
    m_model->attachView(grdPunteggi);
    // The row the operator stands on is the rows' current one: a job refused by a held meet gives
    // it back for the retry.
    connect(grdPunteggi->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
        if (cur.isValid() && cur.row() < m_rs->recordCount() && m_rs->position() != cur.row())
            m_rs->setPosition(cur.row());
    });
    new ListRead(grdPunteggi, *m_rs, [this] { leggiPunteggi(); });
    grdPunteggi->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPunteggi->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    // Its rows are picked like a list's: Tab goes on to the buttons, the arrows walk the cells.
    FocusRule::tabLeavesAtOnce(grdPunteggi);
    grdPunteggi->verticalHeader()->setDefaultSectionSize(20);
    grdPunteggi->verticalHeader()->setFixedWidth(24);
    grdPunteggi->setColumnWidth(0, 90);
    grdPunteggi->setColumnWidth(1, 140);
    grdPunteggi->setColumnWidth(2, 110);
    grdPunteggi->setFixedSize(24 + 90 + 140 + 110 + 22, 300);
    connect(m_model, &RecordsetModel::commitFailed, this, [](const QString& error) {
        Dialogs::msgBox(QStringLiteral("Punteggio non salvato: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
    });

    cmdAggiungi = new QPushButton(QStringLiteral("Aggiungi"), this);
    cmdAggiungi->setObjectName(QStringLiteral("cmdAggiungi"));
    cmdAggiungi->setAutoDefault(false);
    connect(cmdAggiungi, &QPushButton::clicked, this, &frmPunteggi::cmdAggiungi_Click);
    cmdElimina = new QPushButton(QStringLiteral("Elimina"), this);
    cmdElimina->setObjectName(QStringLiteral("cmdElimina"));
    cmdElimina->setAutoDefault(false);
    connect(cmdElimina, &QPushButton::clicked, this, &frmPunteggi::cmdElimina_Click);

    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setAutoDefault(false);
    cmdEsci->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(cmdEsci, &QPushButton::clicked, this, &frmPunteggi::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdAggiungi);
    bottom->addWidget(cmdElimina);
    bottom->addStretch();
    bottom->addWidget(cmdEsci);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(grdPunteggi);
    lay->addLayout(bottom);
    lay->setSizeConstraint(QLayout::SetFixedSize);
}

void frmPunteggi::showEvent(QShowEvent* e)
{
    if (!m_loaded)
        Form_Load();
    // Fixed border, no minimise or maximise box.
    frmMain::fixFrame(this, Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QWidget::showEvent(e);
}

void frmPunteggi::Form_Load()
{
    m_loaded = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->move(13, 13);
    leggiPunteggi();
}

void frmPunteggi::leggiPunteggi()
{
    m_model->setRecordset(nullptr);
    ReadCheck reads;
    reads.note(m_rs->open(deOrvex::command(QStringLiteral("Punteggi")).text), *m_rs);
    m_model->setRecordset(m_rs);
    if (m_rs->recordCount() > 0)
        grdPunteggi->setCurrentIndex(m_model->index(0, 0));
}

void frmPunteggi::salvaInSospeso()
{
    // Enter in an open editor hands its text to the grid first.
    if (QWidget* editor = grdPunteggi->indexWidget(grdPunteggi->currentIndex()))
        QMetaObject::invokeMethod(grdPunteggi, "commitData", Q_ARG(QWidget*, editor));
    m_model->commitPending();
}

bool frmPunteggi::piazzamentoAltrove(const QVariant& placing, int row) const
{
    bool ok = false;
    const int wanted = placing.toInt(&ok);
    if (!ok)
        return false;
    for (int r = 0; r < m_rs->recordCount(); ++r) {
        if (r == row)
            continue;
        // A row's placing as the grid shows it: a typed value not yet written counts.
        const QVariant held = m_model->data(m_model->index(r, 0), Qt::EditRole);
        bool heldOk = false;
        if (held.toInt(&heldOk) == wanted && heldOk)
            return true;
    }
    return false;
}

void frmPunteggi::tornaA(const QModelIndex& was)
{
    if (was.isValid() && was.row() < m_model->rowCount())
        grdPunteggi->setCurrentIndex(m_model->index(was.row(), was.column()));
}

void frmPunteggi::cmdAggiungi_Click()
{
    if (!m_loaded || !m_rs->isOpen())
        return;
    salvaInSospeso();
    int last = 0;
    for (int r = 0; r < m_rs->recordCount(); ++r)
        last = std::max(last, m_rs->valueAt(r, QStringLiteral("Piazzamento")).toInt());
    if (last >= 32767) {
        Dialogs::beep();
        return;
    }
    // A refused write leaves the grid on the row the operator stood on, for the retry.
    const QModelIndex was = grdPunteggi->currentIndex();
    m_rs->addNew();
    m_rs->setValue(QStringLiteral("Piazzamento"), last + 1);
    m_rs->setValue(QStringLiteral("PuntiGaraIndividuale"), 0);
    m_rs->setValue(QStringLiteral("PuntiGaraStaffetta"), 0);
    if (!m_rs->update()) {
        const QString error = m_rs->lastError();
        m_rs->cancelUpdate();
        tornaA(was);
        Dialogs::msgBox(QStringLiteral("Punteggio non salvato: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
        return;
    }
    grdPunteggi->setFocus(Qt::OtherFocusReason);
    grdPunteggi->setCurrentIndex(m_model->index(m_rs->recordCount() - 1, 1));
}

void frmPunteggi::cmdElimina_Click()
{
    if (!m_loaded || !m_rs->isOpen())
        return;
    salvaInSospeso();
    const int row = grdPunteggi->currentIndex().row();
    if (row < 0 || row >= m_rs->recordCount()) {
        Dialogs::beep();
        return;
    }
    const QString placing = comeNumero(m_rs->valueAt(row, QStringLiteral("Piazzamento")));
    if (Dialogs::msgBox(QStringLiteral("Elimino il piazzamento %1?").arg(placing), Dialogs::Buttons::YesNo,
                        Dialogs::Icon::Question, QString(), 2) != Dialogs::Answer::Yes)
        return;
    const QModelIndex was = grdPunteggi->currentIndex();
    m_rs->setPosition(row);
    if (!m_rs->deleteCurrent()) {
        const QString error = m_rs->lastError();
        tornaA(was);
        Dialogs::msgBox(QStringLiteral("Punteggio non eliminato: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
        return;
    }
    if (m_rs->recordCount() > 0)
        grdPunteggi->setCurrentIndex(m_model->index(std::min(row, m_rs->recordCount() - 1), 0));
}

void frmPunteggi::closeEvent(QCloseEvent* e)
{
    salvaInSospeso();
    m_model->setRecordset(nullptr);
    m_rs->close();
    m_loaded = false;
    e->accept();
}

void frmPunteggi::cmdEsci_Click()
{
    frmMain::instance().closeChild(this);
}
