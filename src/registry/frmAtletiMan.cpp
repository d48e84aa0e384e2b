/*
 * A single athletes window built on RecordFrame, which calls back into it for the list query, the
 * club filter, the sort, the boxes, the checks and the save and delete steps. At each opening
 * apriListaIniziale reads the club lists and the club filter, then the list; impostaCampi copies
 * the current row into the boxes. A save runs controlli, then salvaRiga, which moves the athlete's
 * entries and writes the row through scriviRiga in one transaction. Another window registers
 * itself with setPickCaller under a tag, and a double click on the grid hands the row's code to
 * the caller whose tag selChiamante holds.
 */
#include "registry/frmAtletiMan.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "platform/TextCase.h"
#include "registry/AthleteQueries.h"
#include "registry/RegistryRules.h"
#include "shell/Boxes.h"
#include "shell/Globals.h"
#include "shell/KeyFilters.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "platform/GridColumns.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>

namespace {

// The athlete code's length limit and padding width. The leaving rule, controlli, scriviRiga and
// salvaRiga all pad with it, so the code checked for being taken is the code stored.
constexpr int kCodeWidth = 7;
constexpr int kNameLength = 30;
// First item of the club filter; condizioniExtra treats it, like an empty text, as no filter.
const QString kTutte = QStringLiteral("Tutte");

// The record frame's texts: rows are listed from the initial letter "%", sorted by surname and
// name.
RecordFrame::Setup athleteSetup()
{
    RecordFrame::Setup s;
    s.rowNoun = QStringLiteral("Atleta ");
    s.newRowText = QStringLiteral("Nuovo Atleta");
    s.initialLetter = QStringLiteral("%");
    s.initialSort = QStringLiteral("Cognome, nome");
    s.findCaption = QStringLiteral("Trova ");
    s.findNameLabel = QStringLiteral("Cognome");
    return s;
}

// An empty first item, then the numbers zero-padded to two digits: numbered(1, 12) gives "", "01",
// ..., "12", thirteen items.
QStringList numbered(int from, int to)
{
    QStringList out{QString()};
    for (int i = from; i <= to; ++i)
        out.append(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    return out;
}

} // namespace

// Shared by every instance and kept across deletions; see dopoCancellazione.
qint64 frmAtletiMan::idPrecedente = 0;

// Built on the first call and never deleted, so every caller gets the same window, built and
// loaded once.
frmAtletiMan& frmAtletiMan::instance()
{
    static frmAtletiMan* w = new frmAtletiMan();
    return *w;
}

// A function-local registry, empty until setPickCaller fills it.
QHash<QString, frmAtletiMan::PickCaller>& frmAtletiMan::pickCallers()
{
    static QHash<QString, PickCaller> callers;
    return callers;
}

void frmAtletiMan::setPickCaller(const QString& tag, PickCaller caller)
{
    // A second registration under the same tag replaces the first.
    pickCallers().insert(tag, std::move(caller));
}

frmAtletiMan::frmAtletiMan() : RecordFrame(athleteSetup())
{
    setObjectName(QStringLiteral("frmAtletiMan"));
    setWindowTitle(QStringLiteral("Atleti"));
    // The boxes must exist before Form_Load runs.
    build();
    Form_Load();
}

void frmAtletiMan::build()
{
    auto* fields = new QWidget(this);
    txtCodAtl = new QLineEdit(fields);
    txtCodAtl->setObjectName(QStringLiteral("txtCodAtl"));
    txtCodAtl->setMaxLength(kCodeWidth);
    txtCodAtl->setFixedWidth(90);
    DigitKeyFilter::install(txtCodAtl);
    txtCognome = new QLineEdit(fields);
    txtCognome->setObjectName(QStringLiteral("txtCognome"));
    txtCognome->setMaxLength(kNameLength);
    txtCognome->setFixedWidth(260);
    txtNome = new QLineEdit(fields);
    txtNome->setObjectName(QStringLiteral("txtNome"));
    txtNome->setMaxLength(kNameLength);
    txtNome->setFixedWidth(260);
    cboSesso = Boxes::list(fields, "cboSesso", false, {QStringLiteral("M"), QStringLiteral("F")}, 50);
    cboGiorno = Boxes::list(fields, "cboGiorno", true, numbered(1, 31), 55);
    cboMese = Boxes::list(fields, "cboMese", true, numbered(1, 12), 55);
    cboAnno = Boxes::list(fields, "cboAnno", true, Boxes::yearsToThisYear(1950), 75);
    cboCategoria = Boxes::list(fields, "cboCategoria", true,
                               {QString(), QStringLiteral("Propaganda"), QStringLiteral("Esordienti C"),
                                QStringLiteral("Esordienti B"), QStringLiteral("Esordienti A"),
                                QStringLiteral("Ragazzi"), QStringLiteral("Juniores"), QStringLiteral("Cadetti"),
                                QStringLiteral("Seniores"), QStringLiteral("Assoluti"), QString(),
                                QStringLiteral("Amatori 20"), QStringLiteral("Allievi"), QStringLiteral("Baby"),
                                QStringLiteral("Esordienti"), QStringLiteral("Giovanissimi"), QStringLiteral("Over")},
                               160);
    cboCodSoc = Boxes::list(fields, "cboCodSoc", true, {}, 90);
    cboSocieta = Boxes::list(fields, "cboSocieta", true, {}, 260);
    // Ties the code box and the name box together; both must already exist.
    m_clubs = std::make_unique<ClubBoxes>(cboCodSoc, cboSocieta);
    cboFiltroSoc = Boxes::list(fields, "cboFiltroSoc", false, {}, 260);

    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Each row is a label in column 0 and a left-aligned strip of fixed-width boxes in column 1;
    // row advances once per call.
    auto line = [&](const QString& label, std::initializer_list<QWidget*> ws) {
        grid->addWidget(new QLabel(label, fields), row, 0);
        auto* h = new QHBoxLayout();
        for (QWidget* w : ws)
            h->addWidget(w);
        h->addStretch(1);
        grid->addLayout(h, row++, 1);
    };
    line(QStringLiteral("Codice Atleta"), {txtCodAtl});
    line(QStringLiteral("Cognome"), {txtCognome});
    line(QStringLiteral("Nome"), {txtNome});
    line(QStringLiteral("Sesso"), {cboSesso});
    line(QStringLiteral("Data di nascita"), {cboGiorno, cboMese, cboAnno});
    line(QStringLiteral("Categoria"), {cboCategoria});
    line(QStringLiteral("Società"), {cboCodSoc, cboSocieta});
    // An 8-pixel empty row between the athlete's club and the club filter.
    grid->setRowMinimumHeight(row++, 8);
    line(QStringLiteral("Società"), {cboFiltroSoc});
    grid->setColumnStretch(1, 1);

    // The club filter is never registered as a field, so it is not part of the row being edited.
    for (QWidget* f : std::initializer_list<QWidget*>{txtCodAtl, txtCognome, txtNome, cboSesso})
        addField(f);
    // Day, month and category keep their colour while focused, red included.
    FieldColours::Options still;
    still.focusColour = false;
    addField(cboGiorno, still);
    addField(cboMese, still);
    // The year box, unlike day and month, takes the focus colour.
    addField(cboAnno);
    addField(cboCategoria, still);
    addField(cboCodSoc);
    addField(cboSocieta);
    attachKinds();

    connect(cboCodSoc, &QComboBox::activated, this, [this] { trovaSocietaDaCodice(); });
    connect(cboSocieta, &QComboBox::activated, this, [this] { trovaSocietaDaNome(); });
    connect(cboFiltroSoc, &QComboBox::activated, this, [this] { cboFiltroSoc_Click(); });
    // The filter is filled through caricaFiltroSoc, at opening by fill() and again whenever it is
    // unread.
    m_filtroSoc = new ListRead(cboFiltroSoc, [this] { caricaFiltroSoc(); });

    grdAtleti = new QTableView(this);
    grdAtleti->setObjectName(QStringLiteral("grdAtleti"));
    QVector<RecordsetModel::Column> columns;
    // Nine columns whose field and header share one name; the nine widths below follow the same
    // order.
    for (const char* c : {"ID", "CodAtl", "Cognome", "Nome", "Sesso", "Anno", "CodSoc", "Societa", "AnnoTesseramento"})
        columns.append({QString::fromUtf8(c), QString::fromUtf8(c), {}});
    setGrid(grdAtleti, columns);
    fitColumns(grdAtleti, {45, 70, 140, 120, 45, 50, 65, 200, 60});
    grdAtleti->setMinimumSize(620, 300);
    connect(grdAtleti, &QTableView::doubleClicked, this, [this] { grdAtleti_DblClick(); });
    assemble(fields);
    // The window keeps the size of its layout.
    setFixedSize(sizeHint());
}

void frmAtletiMan::attachKinds()
{
    using ValueKinds::BoxKind;
    // Names of blanks alone become empty, which the save's own checks refuse by name.
    ValueKinds::attach(txtCodAtl, BoxKind::athleteCode(QStringLiteral("Codice Atleta")));
    ValueKinds::attach(txtCognome, BoxKind::name(QStringLiteral("Cognome"), kNameLength, false));
    ValueKinds::attach(txtNome, BoxKind::name(QStringLiteral("Nome"), kNameLength, false));
    // The birth date's own check judges the three boxes together, with its own message; each box
    // takes digits only.
    BoxKind day = BoxKind::wholeNumber(QStringLiteral("Giorno"), 0, 9999);
    BoxKind month = BoxKind::wholeNumber(QStringLiteral("Mese"), 0, 9999);
    BoxKind year = BoxKind::wholeNumber(QStringLiteral("Anno"), 0, 99999);
    for (BoxKind* k : {&day, &month, &year})
        k->required = false;
    ValueKinds::attach(cboGiorno, day);
    ValueKinds::attach(cboMese, month);
    ValueKinds::attach(cboAnno, year);
    ValueKinds::attach(cboCategoria, BoxKind::name(QStringLiteral("Categoria"), 0, false));
    // The club by its code (as the clubs hold it: not padded) or by its name, looked up on leaving.
    ValueKinds::attach(cboCodSoc, BoxKind::code(QStringLiteral("Società"), 6, 0));
    ValueKinds::attach(cboSocieta, BoxKind::name(QStringLiteral("Società"), 0, false));
}

// ------------------------------------------------------------------------------ the list

void frmAtletiMan::apriListaIniziale()
{
    // The club lists and the club filter are read at every opening.
    m_clubs->ricarica(deOrvex::Manifestazione());
    // Runs caricaFiltroSoc, which also resets the filter to "Tutte", before the list is read with
    // that filter.
    m_filtroSoc->fill();
    apriLista();
}

void frmAtletiMan::caricaFiltroSoc()
{
    // The box's signals are blocked while it is emptied and refilled, so nothing reacts to the
    // passing states.
    const QSignalBlocker block(cboFiltroSoc);
    cboFiltroSoc->clear();
    cboFiltroSoc->addItem(kTutte);
    // When the read check refuses, the filter holds "Tutte" alone.
    ReadCheck reads;
    if (reads.ok()) {
        Connection& db = deOrvex::Manifestazione();
        bool ok = false;
        cboFiltroSoc->addItems(AthleteQueries::clubNamesOfAthletes(db, &ok));
        reads.note(ok, db);
    }
    // The filter starts on "Tutte": no club condition.
    cboFiltroSoc->setCurrentIndex(0);
}

QString frmAtletiMan::queryBase() const
{
    return AthleteQueries::athleteList();
}

// Adds at most one condition, with its parameter appended alongside so the placeholders and values
// stay in step.
void frmAtletiMan::condizioniExtra(QStringList& where, QVariantList& params) const
{
    const QString club = cboFiltroSoc->currentText();
    if (club.isEmpty() || club == kTutte)
        return;
    // The listed name stands for every club of that name by the letter rule.
    where.append(QStringLiteral("Societa.Societa = ? COLLATE CASEFREE"));
    params.append(club);
}

// The sort text for a grid column; any column other than these three gives an empty string.
QString frmAtletiMan::ordinamentoPerColonna(const QString& field) const
{
    if (field == QLatin1String("CodAtl"))
        return QStringLiteral("Codatl");
    if (field == QLatin1String("Cognome"))
        return QStringLiteral("Cognome, Nome");
    if (field == QLatin1String("Societa"))
        return QStringLiteral("Societa");
    return QString();
}

void frmAtletiMan::cboFiltroSoc_Click()
{
    // Only while browsing: a re-read in another state would move the list under the row being
    // typed.
    if (statoEdit() != LEGGO)
        return;
    aggiornaElenco();
}

// ------------------------------------------------------------------------------ public methods

void frmAtletiMan::dopoNuovo()
{
    // A new athlete needs his club from the lists: read them now if the opening could not.
    if (!m_clubs->letti())
        m_clubs->ricarica(deOrvex::Manifestazione());
}

// Beyond the frame's clearing, the typed text of the six editable lists is emptied too.
void frmAtletiMan::pulisciCampi()
{
    RecordFrame::pulisciCampi();
    for (QComboBox* c : {cboGiorno, cboMese, cboAnno, cboCategoria, cboCodSoc, cboSocieta})
        c->setEditText(QString());
}

void frmAtletiMan::impostaCampi()
{
    // Club lists the opening could not read are read once the athletes could be.
    if (!m_clubs->letti() && lista().isOpen())
        m_clubs->ricarica(deOrvex::Manifestazione());
    // No current row, as in an empty list, leaves every box empty.
    Recordset& r = lista();
    if (!r.hasCurrent()) {
        pulisciCampi();
        return;
    }
    txtCodAtl->setText(r.text(QStringLiteral("CodAtl")));
    txtCognome->setText(r.text(QStringLiteral("Cognome")));
    txtNome->setText(r.text(QStringLiteral("Nome")));
    selezionaVoce(cboSesso, r.text(QStringLiteral("Sesso")));
    // The date is stored as yyyymmdd, so "20050917" shows day "17" and month "09"; the year comes
    // from its own column.
    const QString data = r.text(QStringLiteral("DataNascita"));
    cboGiorno->setEditText(data.isEmpty() ? QString() : data.mid(6, 2));
    cboMese->setEditText(data.isEmpty() ? QString() : data.mid(4, 2));
    cboAnno->setEditText(r.text(QStringLiteral("Anno")));
    // The category is shown from CategoriaKtl; scriviRiga writes the same value to both category
    // columns.
    cboCategoria->setEditText(r.text(QStringLiteral("CategoriaKtl")));
    m_clubs->mostra(r.text(QStringLiteral("CodSoc")), r.text(QStringLiteral("Societa")));
}

void frmAtletiMan::impostaBottoni()
{
    RecordFrame::impostaBottoni();
    // Like the letters, the club filter would re-read the list under the row being typed.
    cboFiltroSoc->setEnabled(statoEdit() == LEGGO);
}

QWidget* frmAtletiMan::campoNome() const
{
    return txtCognome;
}

QWidget* frmAtletiMan::campoCodice() const
{
    return txtCodAtl;
}

// ------------------------------------------------------------------------------ leaving the boxes

void frmAtletiMan::txtCodAtl_Validate()
{
    // The same padding controlli and scriviRiga apply, so the box shows the code as it will be
    // stored.
    txtCodAtl->setText(RegistryRules::padCode(txtCodAtl->text(), kCodeWidth));
}

void frmAtletiMan::txtCognome_Validate()
{
    txtCognome->setText(TextCase::capitals(txtCognome->text()));
}

void frmAtletiMan::txtNome_Validate()
{
    txtNome->setText(TextCase::properCase(txtNome->text()));
}

void frmAtletiMan::trovaSocietaDaCodice()
{
    m_clubs->trovaSocietaDaCodice();
}

void frmAtletiMan::trovaSocietaDaNome()
{
    m_clubs->trovaSocietaDaNome();
}

void frmAtletiMan::convalidaCampo(QWidget* field)
{
    // Dispatches the leaving rule of the box just left; the date, sex and category boxes have
    // none.
    if (field == txtCodAtl)
        txtCodAtl_Validate();
    else if (field == txtCognome)
        txtCognome_Validate();
    else if (field == txtNome)
        txtNome_Validate();
    else if (field == cboCodSoc)
        trovaSocietaDaCodice();
    else if (field == cboSocieta)
        trovaSocietaDaNome();
}

// ------------------------------------------------------------------------------ saving

bool frmAtletiMan::controlli()
{
    // The checks run in order and the first failure reports its box and stops, so one save attempt
    // reports one box.
    if (txtCodAtl->text().isEmpty()) {
        segnalaErrore(txtCodAtl, QStringLiteral("Inserire il Codice Atleta"));
        return false;
    }
    if (txtCognome->text().isEmpty()) {
        segnalaErrore(txtCognome, QStringLiteral("Inserire il Cognome"));
        return false;
    }
    if (txtNome->text().isEmpty()) {
        segnalaErrore(txtNome, QStringLiteral("Inserire il Nome"));
        return false;
    }
    if (cboSesso->currentIndex() < 0) {
        segnalaErrore(cboSesso, QStringLiteral("Inserire Sesso (M/F)"));
        return false;
    }
    // The three boxes are typed as well as picked: what is not a date (a box that is not a
    // number, 31 February) counts as missing, so the date stored is always eight digits yyyymmdd.
    if (!dataNascita()) {
        segnalaErrore(cboGiorno, QStringLiteral("Inserire Anno di Nascita"));
        colours().paintRed(cboMese);
        colours().paintRed(cboAnno);
        return false;
    }
    // Both club boxes must hold text; the message marks the code box and paints the name box as
    // well.
    if (cboCodSoc->currentText().isEmpty() || cboSocieta->currentText().isEmpty()) {
        segnalaErrore(cboCodSoc, QStringLiteral("Inserire Società"));
        colours().paintRed(cboSocieta);
        return false;
    }
    // The whole table, with the code as it will be stored: the filters never hide a taken code.
    const qint64 self = statoEdit() == EDIT ? lista().value(QStringLiteral("ID")).toLongLong() : 0;
    const QString code = RegistryRules::padCode(txtCodAtl->text(), kCodeWidth);
    if (!controllaCodice(txtCodAtl, [&](Connection& db) { return AthleteQueries::codeTaken(db, code, self); }))
        return false;
    // A code that is free still blocks the save while its box is red.
    return !isRosso(txtCodAtl);
}

void frmAtletiMan::scriviRiga(Recordset& r)
{
    // A save by Page Up or Page Down leaves the focused box without its leaving rule: the stored
    // values get the padding and the letter case all the same.
    r.setValue(QStringLiteral("CodAtl"), RegistryRules::padCode(txtCodAtl->text(), kCodeWidth));
    r.setValue(QStringLiteral("Cognome"), TextCase::capitals(txtCognome->text()).left(kNameLength));
    r.setValue(QStringLiteral("Nome"), TextCase::properCase(txtNome->text()).left(kNameLength));
    r.setValue(QStringLiteral("Sesso"), cboSesso->currentText());
    // A year text that is not a number stores 0.
    r.setValue(QStringLiteral("Anno"), cboAnno->currentText().toLongLong());
    r.setValue(QStringLiteral("CodSoc"), cboCodSoc->currentText());
    // The category is stored in capitals, the same text in both columns.
    const QString categoria = TextCase::capitals(cboCategoria->currentText());
    r.setValue(QStringLiteral("Categoria"), categoria);
    r.setValue(QStringLiteral("CategoriaKtl"), categoria);
    // An empty date is stored only if this runs without controlli having passed the date.
    r.setValue(QStringLiteral("DataNascita"), dataNascita().value_or(QString()));
}

std::optional<QString> frmAtletiMan::dataNascita() const
{
    return RegistryRules::birthDate(cboGiorno->currentText(), cboMese->currentText(), cboAnno->currentText());
}

// The entries are moved to the club in the box before the athlete is written, both inside one
// transaction.
bool frmAtletiMan::salvaRiga()
{
    Connection& db = deOrvex::Manifestazione();
    QString error;
    qint64 id = 0;
    bool written = false;
    {
        // The athlete and the club of his entries change together or not at all. The writes end
        // here, rolled back on a failure, before any box: a box must not keep the file locked.
        Transaction t(db);
        const QString code = RegistryRules::padCode(txtCodAtl->text(), kCodeWidth);
        // A negative count means the move failed; the athlete is then not written.
        if (AthleteQueries::moveEntriesToClub(db, code, cboCodSoc->currentText()) < 0) {
            error = db.lastError();
        } else if (!scriviInArchivio(error)) {
            // A refused write with no error text returns at once, without a message; the
            // transaction is left uncommitted.
            if (error.isEmpty())
                return false; // no row to write
        } else {
            written = true;
            // The saved row's ID is read before the commit, while the list still points at it.
            id = lista().value(QStringLiteral("ID")).toLongLong();
            if (!t.commit())
                error = db.lastError();
        }
    }
    if (!error.isEmpty()) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
        // The list may show the row the rollback took back.
        if (written)
            aggiornaElenco();
        return false;
    }
    // The list is read again and put back on the saved row, or on its first row when that row is
    // no longer listed.
    idSalvato = id;
    aggiornaElenco();
    if (!lista().findId(id))
        lista().moveFirst();
    return true;
}

// ------------------------------------------------------------------------------ deleting

bool frmAtletiMan::cancellaRiga()
{
    Recordset& r = lista();
    const qint64 id = r.value(QStringLiteral("ID")).toLongLong();
    const int pos = r.position();
    // The ID of the row before the deleted one, or 0 at position 0: deleting the fourth row
    // remembers the third row's ID.
    const qint64 before = pos > 0 ? r.valueAt(pos - 1, QStringLiteral("ID")).toLongLong() : 0;
    if (!AthleteQueries::deleteAthlete(deOrvex::Manifestazione(), id)) {
        Dialogs::msgBox(QStringLiteral("Impossibile cancellare: ") + deOrvex::Manifestazione().lastError(),
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        return false;
    }
    // Remembered only after the delete succeeds; a failed delete leaves both IDs as they were.
    idSalvato = id;
    idPrecedente = before;
    return true;
}

void frmAtletiMan::dopoCancellazione(bool)
{
    // Whatever the answer the list is read again, on the row remembered by the last deletion.
    aggiornaElenco();
    // With no row before, the position is whatever the re-read leaves; a remembered row that is
    // gone falls back to the first.
    if (idPrecedente > 0 && !lista().findId(idPrecedente))
        lista().moveFirst();
}

// ------------------------------------------------------------------------------ the pick

void frmAtletiMan::grdAtleti_DblClick()
{
    // A pick only while browsing and with a row under the cursor.
    if (statoEdit() != LEGGO || !lista().hasCurrent())
        return;
    // The tag is the text selChiamante holds; an unregistered tag does nothing.
    const auto it = pickCallers().constFind(selChiamante.toText());
    if (it == pickCallers().constEnd())
        return;
    const PickCaller& caller = it.value();
    QWidget* window = caller.finestra ? caller.finestra() : nullptr;
    // A caller without a window, or with a hidden one, takes nothing.
    if (!window || !window->isVisible())
        return;
    if (!caller.puoPrendere()) {
        // The caller is in the middle of something else: nothing it holds is touched.
        Dialogs::beep();
        // The caller is brought forward so the operator sees why the pick was refused.
        frmMain::instance().showChild(window);
        return;
    }
    const QString code = lista().text(QStringLiteral("CodAtl"));
    // The code is handed over first, then this window closes.
    caller.prendi(code);
    chiudiFinestra();
}
