/*
 * Implements the frame shared by the record windows. It builds the common buttons, status panels,
 * letter filter and find boxes, binds a grid to the list m_lista, and drives the modes held in
 * m_statoEdit. Showing the window runs Form_Load, which opens the list. Buttons, keys and grid
 * clicks then move through the list or switch the mode. A save runs the window's controlli and
 * then salvaRiga, which writes through scriviRiga into the list. Each live frame sits in a static
 * list, so tablesReplaced and the connection's aboutToClose can mark lists stale; the re-read
 * waits until the window is back in browsing.
 */
#include "registry/RecordFrame.h"

#include "platform/PlainText.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/ShownRow.h"
#include "platform/StatusPanels.h"
#include "shell/KeyPreview.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// The modes are compared as string values, so any code that sets m_statoEdit must use these three.
const QString RecordFrame::LEGGO = QStringLiteral("LEGGO");
const QString RecordFrame::NUOVO = QStringLiteral("NUOVO");
const QString RecordFrame::EDIT = QStringLiteral("EDIT");

namespace {
QList<RecordFrame*>& openFrames()
{
    // The constructor adds each frame and the destructor removes it, so tablesReplaced only ever
    // visits frames that still exist.
    static QList<RecordFrame*> frames;
    return frames;
}

// The letters of the filter: A to Z without W, in five rows of five, then "%".
QStringList letterCaptions()
{
    // This gives 26 captions: 25 letters and then "%". assemble relies on "%" being at index 25.
    QStringList out;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'W')
            out.append(QString(QChar::fromLatin1(c)));
    // As a filter, "%" becomes the pattern "%%" in apriLista, which matches every name.
    out.append(QStringLiteral("%"));
    return out;
}
} // namespace

RecordFrame::RecordFrame(const Setup& setup, QWidget* parent)
    : QWidget(parent), m_setup(setup), m_lista(QString(), &deOrvex::Manifestazione()), m_colours(this)
{
    openFrames().append(this);
    // A save refused for a row changed or deleted meanwhile names it by its name and code.
    ShownRow::setRowNaming(m_lista, [this](const Recordset& rs, int row) {
        // For example, a row named "ROSSI" with code "123" is named "La riga ROSSI (123)"; an
        // empty code drops the parentheses.
        const QString nome = rs.valueAt(row, colonnaNome()).toString().trimmed();
        const QString codice = rs.valueAt(row, colonnaCodice()).toString().trimmed();
        return QStringLiteral("La riga ") + nome +
               (codice.isEmpty() ? QString() : QStringLiteral(" (") + codice + u')');
    });
    m_colours.onLeave = [this](QWidget* f) {
        // A field's leaving rule runs only while a row is new or changed, and never for a disabled
        // field.
        if (m_statoEdit != LEGGO && f->isEnabled())
            convalidaCampo(f);
    };
    buildCommonControls();
    // Another meet opened (or the meet closed) under an open window: its list is read again
    // from the file the connection now reaches, once the re-pointing is over.
    connect(&deOrvex::Manifestazione(), &Connection::aboutToClose, this, [this] {
        // A window that is closed or not yet opened ignores the switch, because Form_Load reads
        // its list anew anyway.
        if (!m_loaded)
            return;
        m_listaSuperata = true;
        // The deferred call runs after the re-pointing is over; rileggiSeSuperata still waits if a
        // row is being typed.
        QTimer::singleShot(0, this, [this] { rileggiSeSuperata(); });
    });
    // gestisciTasto returning true swallows the key before it reaches the focused control.
    m_keys = new KeyPreview(this, [this](QKeyEvent* e) { return gestisciTasto(e); });
    ValueKinds::setReporter(
        this, [this](QWidget* box, const QString& message, bool moveFocus) { segnalaErrore(box, message, moveFocus); });
}

RecordFrame::~RecordFrame()
{
    openFrames().removeAll(this);
}

void RecordFrame::buildCommonControls()
{
    auto button = [this](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
    };
    button(cmdIndietro, "cmdIndietro", QString());
    button(cmdAvanti, "cmdAvanti", QString());
    cmdIndietro->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    cmdAvanti->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    button(cmdNuovo, "cmdNuovo", QStringLiteral("Nuovo"));
    button(cmdModifica, "cmdModifica", QStringLiteral("Modifica"));
    button(cmdSalva, "cmdSalva", QStringLiteral("Salva"));
    button(cmdAnnulla, "cmdAnnulla", QStringLiteral("Annulla"));
    button(cmdCancella, "cmdCancella", QStringLiteral("Cancella"));
    button(cmdEsci, "cmdEsci", QStringLiteral("Esci"));
    connect(cmdIndietro, &QPushButton::clicked, this, &RecordFrame::cmdIndietro_Click);
    connect(cmdAvanti, &QPushButton::clicked, this, &RecordFrame::cmdAvanti_Click);
    connect(cmdNuovo, &QPushButton::clicked, this, &RecordFrame::cmdNuovo_Click);
    connect(cmdModifica, &QPushButton::clicked, this, &RecordFrame::cmdModifica_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &RecordFrame::cmdSalva_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &RecordFrame::cmdAnnulla_Click);
    ListRead::goesOnAfterRead(cmdAnnulla);
    connect(cmdCancella, &QPushButton::clicked, this, &RecordFrame::cmdCancella_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &RecordFrame::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);

    sbStato = new StatusPanels(3, this);
    sbStato->setObjectName(QStringLiteral("sbStato"));

    // Without a letter filter, cmdAlfa stays empty and frameTrova and the find boxes stay null;
    // the other methods check for this before using them.
    if (!m_setup.letterFilter)
        return;
    for (const QString& caption : letterCaptions()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QStringLiteral("cmdAlfa"));
        // "Index" holds the button's position in cmdAlfa, where 0 is "A" and 25 is "%".
        b->setProperty("Index", int(cmdAlfa.size()));
        b->setFixedSize(30, 26);
        b->setFocusPolicy(Qt::NoFocus);
        // The caption is captured by value, so each button passes its own letter.
        connect(b, &QPushButton::clicked, this, [this, caption] { cmdAlfa_Click(caption); });
        cmdAlfa.append(b);
    }
    frameTrova = new QGroupBox(m_setup.findCaption, this);
    frameTrova->setObjectName(QStringLiteral("frameTrova"));
    txtTrovaCodice = new QLineEdit(frameTrova);
    txtTrovaCodice->setObjectName(QStringLiteral("txtTrovaCodice"));
    txtTrovaCodice->setMaxLength(10);
    txtTrovaNome = new QLineEdit(frameTrova);
    txtTrovaNome->setObjectName(QStringLiteral("txtTrovaNome"));
    txtTrovaNome->setMaxLength(10);
    // Find boxes store nothing: they keep their own matching.
    ValueKinds::attach(txtTrovaCodice, ValueKinds::BoxKind::search());
    ValueKinds::attach(txtTrovaNome, ValueKinds::BoxKind::search());
    auto* fl = new QGridLayout(frameTrova);
    fl->addWidget(new QLabel(m_setup.findCodeLabel, frameTrova), 0, 0);
    fl->addWidget(txtTrovaCodice, 0, 1);
    fl->addWidget(new QLabel(m_setup.findNameLabel, frameTrova), 1, 0);
    fl->addWidget(txtTrovaNome, 1, 1);
    // Each change of text runs a new search from the first row.
    connect(txtTrovaCodice, &QLineEdit::textChanged, this, [this] { trova(txtTrovaCodice); });
    connect(txtTrovaNome, &QLineEdit::textChanged, this, [this] { trova(txtTrovaNome); });
}

void RecordFrame::setGrid(QTableView* grid, const QVector<RecordsetModel::Column>& columns)
{
    m_grid = grid;
    m_model = new RecordsetModel(this);
    m_model->setColumns(columns);
    // The model reads its rows straight from m_lista, so moving or re-reading the list is what the
    // grid shows.
    m_model->setRecordset(&m_lista);
    grid->setModel(m_model);
    new ListRead(grid, m_lista, [this] { rileggiElenco(); });
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view never sorts by itself; a header click instead re-reads the list with the window's
    // own sort clause.
    grid->setSortingEnabled(false);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setSectionsClickable(true);
    // An invalid index is passed as -1, which onGridRowChanged ignores.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) { onGridRowChanged(cur.isValid() ? cur.row() : -1); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &RecordFrame::onHeaderClicked);
}

// setGrid and buildCommonControls must have run first, since this uses m_grid, cmdAlfa and
// frameTrova.
void RecordFrame::assemble(QWidget* fieldsPanel)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 0);

    auto* top = new QHBoxLayout();
    top->addWidget(fieldsPanel, 1);
    root->addLayout(top);

    auto* buttons = new QHBoxLayout();
    for (QPushButton* b : {cmdIndietro, cmdAvanti})
        b->setFixedWidth(40);
    for (QPushButton* b : {cmdIndietro, cmdAvanti, cmdNuovo, cmdModifica, cmdCancella, cmdSalva, cmdAnnulla})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdEsci);
    root->addLayout(buttons);

    auto* middle = new QHBoxLayout();
    if (m_grid)
        middle->addWidget(m_grid, 1);
    if (m_setup.letterFilter) {
        auto* side = new QVBoxLayout();
        auto* letters = new QGridLayout();
        letters->setSpacing(2);
        // Letter i goes to row i/5 and column i%5; for example i=7 ("H") lands at row 1, column 2.
        for (int i = 0; i < 25; ++i)
            letters->addWidget(cmdAlfa[i], i / 5, i % 5);
        // "%" sits alone on a sixth row, in the middle column.
        letters->addWidget(cmdAlfa[25], 5, 2);
        side->addLayout(letters);
        side->addWidget(frameTrova);
        side->addStretch(1);
        middle->addLayout(side);
    }
    root->addLayout(middle, 1);
    root->addWidget(sbStato);
}

QPushButton* RecordFrame::letterButton(const QString& caption) const
{
    // Without a letter filter cmdAlfa is empty, so this returns nullptr.
    for (QPushButton* b : cmdAlfa)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// ------------------------------------------------------------------------------ opening

void RecordFrame::Form_Load()
{
    // Every opening starts from the setup's mode, sort and letter, even when the window is
    // reopened after a close.
    m_statoEdit = LEGGO;
    ordinamento = m_setup.initialSort;
    filtroLettera = m_setup.initialLetter;
    m_listaSuperata = false;
    for (QPushButton* b : cmdAlfa) {
        QFont f = b->font();
        f.setBold(false);
        b->setFont(f);
    }
    if (txtTrovaCodice) {
        // The signals are blocked so that clearing the boxes does not run trova on a list that is
        // not yet open.
        const QSignalBlocker b1(txtTrovaCodice), b2(txtTrovaNome);
        txtTrovaCodice->clear();
        txtTrovaNome->clear();
    }
    m_lista.setConnection(&deOrvex::Manifestazione());
    // The opening's reads give one box, once the window is set, when the file cannot be read.
    ReadCheck reads;
    apriListaIniziale();
    // The flag makes rileggiElenco repeat the opening read, rather than the filtered read, until
    // that read succeeds.
    m_aperturaNonLetta = !m_lista.isOpen();
    if (m_lista.recordCount() > 0) {
        m_lista.moveLast();
        m_lista.moveFirst();
    }
    sbStato->setPanel(1, QString());
    sbStato->setPanel(2, QString());
    pulisciCampi();
    aggiornaPosizione();
    impostaBottoni();
    bloccaCampi(true);
    // The flag is set only at the end of the opening, so a replacement that arrives during the
    // opening is ignored.
    m_loaded = true;
}

void RecordFrame::apriLista()
{
    // For example, filtroLettera "B" binds "B%", and an empty letter binds "%", which keeps every
    // row whose name is not null.
    QStringList where{colonnaNome() + QStringLiteral(" LIKE ?")};
    QVariantList params{filtroLettera + QStringLiteral("%")};
    condizioniExtra(where, params);
    // The extra conditions are joined with AND, and their values must follow the letter's value in
    // placeholder order.
    QString sql = queryBase() + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!ordinamento.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordinamento;
    ReadCheck reads;
    if (reads.ok())
        reads.note(m_lista.open(sql, params), m_lista);
    else
        m_lista.close();
}

void RecordFrame::condizioniExtra(QStringList&, QVariantList&) const {}

QString RecordFrame::ordinamentoPerColonna(const QString&) const
{
    return QString();
}

void RecordFrame::aggiornaElenco()
{
    // The list is closed and opened again with the current letter, extra conditions and sort.
    m_lista.close();
    apriLista();
    if (m_lista.recordCount() > 0) {
        m_lista.moveLast();
        m_lista.moveFirst();
    }
    aggiornaPosizione();
    impostaBottoni();
}

void RecordFrame::rileggiElenco()
{
    // Once the opening read has succeeded, a re-read uses the current letter and sort.
    if (!m_aperturaNonLetta) {
        aggiornaElenco();
        return;
    }
    // The opening's own reading (its order, its other lists), not a later one's.
    m_lista.close();
    apriListaIniziale();
    m_aperturaNonLetta = !m_lista.isOpen();
    if (m_lista.recordCount() > 0) {
        m_lista.moveLast();
        m_lista.moveFirst();
    }
    aggiornaPosizione();
    impostaBottoni();
}

// ------------------------------------------------------------------------------ public methods

void RecordFrame::pulisciCampi()
{
    for (QWidget* f : m_colours.fields()) {
        if (auto* e = qobject_cast<QLineEdit*>(f))
            e->clear();
        else if (auto* c = qobject_cast<QComboBox*>(f))
            c->setCurrentIndex(-1);
    }
}

void RecordFrame::bloccaCampi(bool blocca)
{
    m_colours.lock(blocca);
}

void RecordFrame::impostaBottoni()
{
    const bool browsing = m_statoEdit == LEGGO;
    for (QPushButton* b : {cmdIndietro, cmdAvanti, cmdNuovo, cmdModifica, cmdCancella, cmdEsci})
        b->setVisible(browsing);
    for (QPushButton* b : {cmdSalva, cmdAnnulla})
        b->setVisible(!browsing);
    if (frameTrova)
        frameTrova->setVisible(browsing);
    if (m_grid)
        m_grid->setEnabled(browsing);
    // A letter pressed while a row is typed would re-read the list under the row being saved.
    for (QPushButton* b : cmdAlfa)
        b->setEnabled(browsing);
    if (browsing)
        sbStato->setPanel(3, QStringLiteral("Consultazione"));
    else if (m_statoEdit == NUOVO)
        sbStato->setPanel(3, m_setup.newRowText);
    else if (m_statoEdit == EDIT)
        sbStato->setPanel(3, QStringLiteral("Modifica Dati"));
    if (m_lista.recordCount() == 0) {
        for (QPushButton* b : {cmdIndietro, cmdAvanti, cmdModifica, cmdCancella})
            b->setVisible(false);
        // A list that could not be read (a box said why) is no empty archive.
        sbStato->setPanel(1, m_lista.isOpen() ? QStringLiteral("Archivio Vuoto") : QString());
    }
}

void RecordFrame::aggiornaPosizione()
{
    // While a new row is being typed the fields hold the typed values, so they are not
    // overwritten.
    if (m_statoEdit == NUOVO)
        return;
    impostaCampi();
    if (m_lista.recordCount() > 0) {
        // For example, rowNoun "Societa " at row 3 of 40 shows "Societa 3 di 40".
        sbStato->setPanel(1, m_setup.rowNoun + QString::number(m_lista.absolutePosition()) + QStringLiteral(" di ") +
                                 QString::number(m_lista.recordCount()));
    }
    syncGrid();
}

void RecordFrame::syncGrid()
{
    if (!m_grid)
        return;
    // The flag stops the selection changes made here from coming back through onGridRowChanged as
    // a move.
    m_syncingGrid = true;
    if (m_lista.hasCurrent()) {
        const QModelIndex idx = m_model->index(m_lista.position(), 0);
        m_grid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_grid->scrollTo(idx);
    } else {
        m_grid->selectionModel()->clear();
    }
    m_syncingGrid = false;
}

void RecordFrame::onGridRowChanged(int row)
{
    // A click on the row that is already current does nothing, and neither does an invalid row.
    if (m_syncingGrid || row < 0 || row == m_lista.position())
        return;
    m_lista.setPosition(row);
    aggiornaPosizione();
}

void RecordFrame::onHeaderClicked(int section)
{
    if (m_statoEdit != LEGGO)
        return;
    const QString clause = ordinamentoPerColonna(m_model->fieldOfColumn(section));
    // An empty clause keeps the current sort, but the list is still read again.
    if (!clause.isEmpty())
        ordinamento = clause;
    aggiornaElenco();
}

// ------------------------------------------------------------------------------ buttons

void RecordFrame::cmdNuovo_Click()
{
    if (m_statoEdit != LEGGO)
        return;
    // A list the opening could not read is read now, as the new row is written through it;
    // while it still cannot be (the box said why) no row is begun.
    if (!m_lista.isOpen()) {
        apriLista();
        if (!m_lista.isOpen())
            return;
    }
    m_statoEdit = NUOVO;
    pulisciCampi();
    bloccaCampi(false);
    impostaBottoni();
    dopoNuovo();
    sbStato->setPanel(1, QString());
    // This clear runs after dopoNuovo, so anything dopoNuovo wrote into a code QLineEdit is
    // emptied.
    if (auto* code = qobject_cast<QLineEdit*>(campoCodice()))
        code->clear();
}

void RecordFrame::cmdModifica_Click()
{
    // Without a current row, for example in an empty list, there is nothing to change.
    if (m_statoEdit != LEGGO || !m_lista.hasCurrent())
        return;
    m_statoEdit = EDIT;
    bloccaCampi(false);
    if (QWidget* f = campoNome())
        f->setFocus(Qt::OtherFocusReason);
    impostaBottoni();
}

void RecordFrame::cmdSalva_Click()
{
    if (m_statoEdit != NUOVO && m_statoEdit != EDIT)
        return;
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    bool salvata = false;
    {
        // One box for a save that a failed read stops: it says nothing was saved.
        ReadCheck save(ReadCheck::Step::Saving);
        // The short-circuit skips salvaRiga when any check fails.
        salvata = controlli() && salvaRiga();
    }
    if (!salvata) {
        // A row changed or deleted since it was shown is shown as it now stands; the message
        // named the values typed.
        if (m_statoEdit == EDIT && ShownRow::updateRefused(m_lista)) {
            cmdAnnulla_Click();
            rileggiMantenendoRiga();
        }
        return;
    }
    // The window returns to browsing only after a successful save.
    m_statoEdit = LEGGO;
    bloccaCampi(true);
    impostaBottoni();
    aggiornaPosizione();
    sbStato->setPanel(2, QString());
    // A replacement of the tables that arrived during the edit is applied now.
    rileggiSeSuperata();
    fuocoDopoModifica();
}

// The hidden "Salva" and "Annulla" and the locked boxes would hand the focus on to "Cancella",
// where the next Space or Enter asks to delete; it goes to the list (or "Nuovo") instead.
void RecordFrame::fuocoDopoModifica()
{
    if (m_grid && m_grid->isEnabled() && m_grid->isVisible())
        m_grid->setFocus(Qt::OtherFocusReason);
    else if (cmdNuovo->isVisible())
        cmdNuovo->setFocus(Qt::OtherFocusReason);
}

bool RecordFrame::controllaCodice(QWidget* codeBox, const std::function<std::optional<bool>(Connection&)>& taken)
{
    Connection& db = deOrvex::Manifestazione();
    ReadCheck reads;
    const std::optional<bool> held = taken(db);
    // A count that could not be read stops the save.
    if (!reads.note(held.has_value(), db))
        return false;
    if (*held)
        segnalaErrore(codeBox, QStringLiteral("Codice già in archivio"), false);
    return true;
}

bool RecordFrame::salvaRiga()
{
    QString err;
    if (scriviInArchivio(err))
        return true;
    // An empty message means there was no row to write, so no box is shown.
    if (!err.isEmpty())
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + err, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
    return false;
}

bool RecordFrame::scriviInArchivio(QString& error)
{
    if (m_statoEdit == NUOVO)
        m_lista.addNew();
    else if (!m_lista.hasCurrent())
        return false;
    scriviRiga(m_lista);
    if (!m_lista.update()) {
        error = m_lista.lastError();
        // cancelUpdate drops the half-written row so the list stays as it was before the save.
        m_lista.cancelUpdate();
        return false;
    }
    return true;
}

void RecordFrame::cmdAnnulla_Click()
{
    if (m_statoEdit != NUOVO && m_statoEdit != EDIT)
        return;
    m_statoEdit = LEGGO;
    bloccaCampi(true);
    impostaBottoni();
    // Showing the current row again replaces whatever was typed in the fields.
    aggiornaPosizione();
    rileggiSeSuperata();
    fuocoDopoModifica();
}

void RecordFrame::cmdCancella_Click()
{
    if (m_statoEdit != LEGGO || !m_lista.hasCurrent())
        return;
    const auto answer = Dialogs::msgBox(QStringLiteral("Confermi cancellazione?"), Dialogs::Buttons::YesNo,
                                        Dialogs::Icon::Question, QString(), 2);
    // cancellaRiga runs only on Yes, while dopoCancellazione runs after every answer.
    dopoCancellazione(answer == Dialogs::Answer::Yes && cancellaRiga());
    m_statoEdit = LEGGO;
    impostaBottoni();
    aggiornaPosizione();
}

bool RecordFrame::cancellaRiga()
{
    const int pos = m_lista.position();
    if (!m_lista.deleteCurrent()) {
        Dialogs::msgBox(QStringLiteral("Impossibile cancellare: ") + m_lista.lastError(), Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
        return false;
    }
    // The row before the deleted one becomes current. For example, deleting position 4 makes
    // position 3 current, and deleting position 0 keeps position 0.
    if (m_lista.recordCount() > 0)
        m_lista.setPosition(pos > 0 ? pos - 1 : 0);
    return true;
}

void RecordFrame::cmdAvanti_Click()
{
    // At the end of the list nothing moves and the fields stay as they are.
    if (!m_lista.stepForward())
        return;
    aggiornaPosizione();
}

void RecordFrame::cmdIndietro_Click()
{
    if (!m_lista.stepBack())
        return;
    aggiornaPosizione();
}

void RecordFrame::cmdEsci_Click()
{
    chiudiFinestra();
}

void RecordFrame::chiudiFinestra()
{
    // Inside the main window the frame around the window closes, which asks the window first.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void RecordFrame::cmdAlfa_Click(const QString& lettera)
{
    if (m_statoEdit != LEGGO)
        return;
    filtroLettera = lettera;
    for (QPushButton* b : cmdAlfa) {
        QFont f = b->font();
        f.setBold(b->text() == lettera);
        b->setFont(f);
    }
    aggiornaElenco();
}

// ------------------------------------------------------------------------------ find boxes

void RecordFrame::trova(QLineEdit* box)
{
    QLineEdit* other = box == txtTrovaCodice ? txtTrovaNome : txtTrovaCodice;
    // Typing in one box empties the other, with its signals blocked so that its own search does
    // not run.
    if (!box->text().isEmpty() && !other->text().isEmpty()) {
        const QSignalBlocker block(other);
        other->clear();
    }
    // Each search starts from the first row, so an emptied box leaves the first row current.
    m_lista.moveFirst();
    const QString text = ValueKinds::searchText(box);
    if (!text.isEmpty()) {
        const bool byCode = box == txtTrovaCodice;
        // The column names may carry a table ("Atleti.Cognome"); the list names them without.
        QString column = byCode ? colonnaCodice() : colonnaNome();
        // For example, "Atleti.Cognome" becomes "Cognome". With no dot, lastIndexOf gives -1, so
        // the whole name is kept.
        column = column.mid(column.lastIndexOf(u'.') + 1);
        const bool found = m_lista.find([&](const Recordset& r, int row) {
            // A name an older meet stored with an invisible character is matched in the one form too.
            const QString v = PlainText::form(r.valueAt(row, column).toString());
            // A code matches anywhere in the value, while a name must begin with the text; letter
            // case is ignored in both.
            return byCode ? v.contains(text, Qt::CaseInsensitive) : v.startsWith(text, Qt::CaseInsensitive);
        });
        if (!found)
            m_lista.moveFirst();
    }
    aggiornaPosizione();
}

// ------------------------------------------------------------------------------ failed checks

void RecordFrame::segnalaErrore(QWidget* field, const QString& message, bool spostaFuoco)
{
    if (spostaFuoco)
        field->setFocus(Qt::OtherFocusReason);
    m_colours.paintRed(field);
    Dialogs::beep();
    sbStato->setPanel(2, message);
}

// ------------------------------------------------------------------------------ keys

bool RecordFrame::gestisciTasto(QKeyEvent* e)
{
    const bool browsing = m_statoEdit == LEGGO;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (browsing)
            cmdEsci_Click();
        else
            cmdAnnulla_Click();
        return true;
    case Qt::Key_PageUp:
        if (browsing)
            cmdIndietro_Click();
        else
            cmdSalva_Click();
        return true;
    case Qt::Key_PageDown:
        if (browsing)
            cmdAvanti_Click();
        else
            cmdSalva_Click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // While browsing, Enter goes on to the focused control; while a row is typed, it moves to
        // the next box as Tab does.
        if (browsing)
            return false;
        KeyPreview::sendTab(this);
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------------------------ closing, showing

void RecordFrame::closeEvent(QCloseEvent* e)
{
    // When the setup refuses a close during an edit, the close is ignored and the window stays
    // open in its mode.
    if (m_setup.refuseCloseWhileEditing && m_statoEdit != LEGGO) {
        Dialogs::msgBox(QStringLiteral("Completare l'operazione prima di uscire"), Dialogs::Buttons::OK);
        e->ignore();
        return;
    }
    // Clearing m_loaded makes the next show run Form_Load again, and makes stale marks ignored
    // while the window is closed.
    m_loaded = false;
    m_lista.close();
    e->accept();
}

void RecordFrame::showEvent(QShowEvent* e)
{
    if (!m_loaded)
        Form_Load();
    // Fixed border, no minimise or maximise box.
    frmMain::fixFrame(this, Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QWidget::showEvent(e);
}

// ------------------------------------------------------------------------------ replaced tables

void RecordFrame::tablesReplaced()
{
    for (RecordFrame* f : openFrames()) {
        // Closed windows are skipped, because they read their list anew when they are next shown.
        if (!f->m_loaded)
            continue;
        f->m_listaSuperata = true;
        f->rileggiSeSuperata();
    }
}

void RecordFrame::rileggiSeSuperata()
{
    // A window that is typing a row keeps the mark; the later save or Annulla calls this again.
    if (!m_loaded || !m_listaSuperata || m_statoEdit != LEGGO)
        return;
    m_listaSuperata = false;
    rileggiMantenendoRiga();
}

void RecordFrame::rileggiMantenendoRiga()
{
    // The current row's ID is remembered before the requery. When it is gone afterwards the first
    // row is shown, and an empty list also falls back to moveFirst.
    const QVariant id = m_lista.value(QStringLiteral("ID"));
    ReadCheck reads;
    reads.note(m_lista.requery(), m_lista);
    if (!id.isNull() && !m_lista.findId(id.toLongLong()))
        m_lista.moveFirst();
    if (m_lista.recordCount() == 0)
        m_lista.moveFirst();
    impostaBottoni();
    aggiornaPosizione();
}
