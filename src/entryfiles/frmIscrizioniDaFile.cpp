/*
 * Drives the entries import window, one instance at a time, held by a guarded pointer. Opening
 * empties the work table and binds the grid; choosing a file unbinds it and enables Carica. Carica
 * runs EntriesFileReader into the work table, stamps a completed result and closes the results
 * import. Salva checks that stamp, asks whether to replace or add, runs EntriesSaver and shows its
 * log in frmLogIscrizioni. m_inLettura locks every control and the close box while a read runs.
 */
#include "entryfiles/frmIscrizioniDaFile.h"

#include "entryfiles/EntriesFileReader.h"
#include "entryfiles/EntriesSaver.h"
#include "entryfiles/frmLogIscrizioni.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/Numbers.h"
#include "platform/RecordsetModel.h"
#include "shell/Globals.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Only this entry, at index 0, gets the csv file pattern and allows Carica.
const QString kTipoCsv = QStringLiteral("Import csv KTL");

// The live window, if any; QPointer turns null when WA_DeleteOnClose deletes it, so instance()
// then builds and initialises a new one.
QPointer<frmIscrizioniDaFile>& current()
{
    static QPointer<frmIscrizioniDaFile> w;
    return w;
}

// Empty until the results import registers its closer; Carica then calls nothing.
std::function<void()>& chiusuraImportRisultati()
{
    static std::function<void()> f;
    return f;
}

Recordset& rstempIscrizioni()
{
    return deOrvex::rs(QStringLiteral("rstempIscrizioni"));
}

// For example, 12 rows gives the count in Numbers::leadingBlankForm's form between "Caricate n."
// and "iscrizioni".
QString conteggio(int righe)
{
    return QStringLiteral("Caricate n. ") + Numbers::leadingBlankForm(righe) + QStringLiteral(" iscrizioni");
}

// Grid columns in display order, as passed to conComponentiStaffetta.
QStringList gridFields()
{
    QStringList fields;
    for (const char* c :
         {"ID",       "NumRiga",   "TipoAtl",        "SessoAtl",        "CategoriaAtl",  "Gara",      "CodAtl",
          "Cognome",  "Nome",      "DataNascitaAtl", "CodSoc",          "Societa",       "Anno",      "CategoriaGara",
          "AnnoGara", "SessoGara", "LivelloGara",    "TempoIscrizione", "FlagStaffetta", "ProgrStaf", "CodParte",
          "DataGara"})
        fields << QString::fromLatin1(c);
    return fields;
}

} // namespace

frmIscrizioniDaFile& frmIscrizioniDaFile::instance()
{
    if (!current())
        current() = new frmIscrizioniDaFile();
    return *current();
}

bool frmIscrizioniDaFile::isLoaded()
{
    return !current().isNull();
}

void frmIscrizioniDaFile::mostra()
{
    // Taken before instance(), so a window just created counts as opening and is centred; an open,
    // visible one keeps its place.
    const bool opening = !isLoaded() || !instance().isVisible();
    frmIscrizioniDaFile& w = instance();
    if (opening) {
        if (const QScreen* s = QGuiApplication::primaryScreen())
            w.move(s->availableGeometry().center() - w.rect().center());
    }
    w.show();
    w.raise();
    w.activateWindow();
}

void frmIscrizioniDaFile::setChiusuraImportRisultati(std::function<void()> close)
{
    chiusuraImportRisultati() = std::move(close);
}

frmIscrizioniDaFile::frmIscrizioniDaFile()
    : FederationImportWindow(QStringLiteral("frmIscrizioniDaFile"), QStringLiteral("Iscrizioni da file"), kTipoCsv,
                             conComponentiStaffetta(gridFields()))
{
    // A window of its own: fixed border, close box, no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The program ends with its main window even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The box accepts typing for search, but NoInsert keeps the typed text out of the list.
    cboTipoFile->setEditable(true);
    cboTipoFile->setInsertPolicy(QComboBox::NoInsert);
    // The kind of file is chosen by its name in the list; the typed text stores nothing.
    ValueKinds::attach(cboTipoFile, ValueKinds::BoxKind::search());
    lblNumIscrizioni = new QLabel(QStringLiteral("-"), Frame1);
    lblNumIscrizioni->setObjectName(QStringLiteral("lblNumIscrizioni"));
    lblNumIscrizioni->setMinimumWidth(220);
    lblNumIscrizioni->setAlignment(Qt::AlignRight | Qt::AlignTop);
    optCod30Rana50 = new QRadioButton(QStringLiteral("Converti gara codice KTL 30 --> RA50"), this);
    optCod30Rana50->setObjectName(QStringLiteral("optCod30Rana50"));
    optCod30Stile3000 = new QRadioButton(QStringLiteral("Converti gara codice KTL 30 --> SL3000"), this);
    optCod30Stile3000->setObjectName(QStringLiteral("optCod30Stile3000"));
    optSalvamento = new QRadioButton(QStringLiteral("Converti gara SALVAMENTO"), this);
    optSalvamento->setObjectName(QStringLiteral("optSalvamento"));

    auto* labels = new QHBoxLayout;
    labels->addWidget(lblMsgErrore, 1);
    labels->addWidget(lblNumIscrizioni, 0, Qt::AlignRight | Qt::AlignTop);
    auto* options = new QVBoxLayout;
    options->addWidget(optCod30Rana50);
    options->addWidget(optCod30Stile3000);
    options->addWidget(optSalvamento);
    arrange(labels, options);
    // Set after arrange, once all widgets are placed.
    setFixedSize(836, 529);

    connect(cmdSelFile, &QPushButton::clicked, this, &frmIscrizioniDaFile::cmdSelFile_Click);
    connect(cmdCarica, &QPushButton::clicked, this, &frmIscrizioniDaFile::cmdCarica_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmIscrizioniDaFile::cmdSalva_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmIscrizioniDaFile::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);

    // Runs last, once every control it touches exists.
    Form_Load();
}

void frmIscrizioniDaFile::Form_Load()
{
    // Resets every control to its opening state and the grid to an empty table; also run from the
    // constructor.
    cboTipoFile->setCurrentIndex(0);
    optCod30Rana50->setChecked(true);
    txtNomeFile->clear();
    lblMsgErrore->clear();
    m_caricaAbilitato = false;
    m_salvaAbilitato = false;
    impostaBottoni();
    // Rows left by an earlier load, of either import, are not this window's to save.
    WorkTable::empty(deOrvex::Manifestazione());
    legaGriglia(true);
}

bool frmIscrizioniDaFile::tipoCsvScelto() const
{
    // Both tests matter: text typed over index 0, or the right text with another entry selected,
    // fails.
    return cboTipoFile->currentIndex() == 0 && cboTipoFile->currentText() == kTipoCsv;
}

void frmIscrizioniDaFile::impostaBottoni()
{
    // While reading, every control is locked, Esci included; otherwise Carica and Salva also need
    // their own flag.
    const bool free = !m_inLettura;
    cboTipoFile->setEnabled(free);
    cmdSelFile->setEnabled(free);
    optCod30Rana50->setEnabled(free);
    optCod30Stile3000->setEnabled(free);
    optSalvamento->setEnabled(free);
    cmdEsci->setEnabled(free);
    cmdCarica->setEnabled(free && m_caricaAbilitato);
    cmdSalva->setEnabled(free && m_salvaAbilitato);
}

void frmIscrizioniDaFile::legaGriglia(bool bound)
{
    if (bound) {
        // Another window may have left the shared recordset on a query of its own.
        deOrvex::execute(QStringLiteral("tempIscrizioni"));
        m_model->setRecordset(&rstempIscrizioni());
    } else {
        // Unbinding also blanks the caption, so no count of an earlier read stays on show.
        m_model->setRecordset(nullptr);
        lblGrdCaption->setText(QStringLiteral(" "));
    }
}

void frmIscrizioniDaFile::cmdSelFile_Click()
{
    // A type typed into the box names no pattern: the picker keeps the one it had.
    const QString path = scegliFile(tipoCsvScelto() ? QStringLiteral("*.csv") : filtroFile);
    if (path.isEmpty())
        return;
    // Rows read from another file are not the chosen file's: they need a new "Carica".
    legaGriglia(false);
    txtNomeFile->setText(path);
    m_caricaAbilitato = true;
    m_salvaAbilitato = false;
    // The default Stamp is invalid: no completed read belongs to this file yet.
    m_letto = WorkTable::Stamp();
    impostaBottoni();
}

void frmIscrizioniDaFile::cmdCarica_Click()
{
    // Ignores a click while reading, with another file type chosen, or with no meet open.
    if (m_inLettura || !tipoCsvScelto() || !requireOpenMeet())
        return;
    Connection& db = deOrvex::Manifestazione();
    flagSalvamento = optSalvamento->isChecked();
    EntriesFileReader::Options options;
    options.cod30Stile3000 = optCod30Stile3000->isChecked();

    lblMsgErrore->clear();
    lblNumIscrizioni->clear();
    // Everything of the previous read is cleared before it starts, so a failed read leaves neither
    // Salva nor an old stamp.
    m_numeroRighe = 0;
    m_salvaAbilitato = false;
    m_letto = WorkTable::Stamp();
    legaGriglia(false);
    m_inLettura = true;
    impostaBottoni();

    const EntriesFileReader::Outcome outcome =
        EntriesFileReader::read(db, txtNomeFile->text(), options, [this](int righe) {
            lblNumIscrizioni->setText(conteggio(righe));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });

    m_inLettura = false;
    m_numeroRighe = outcome.rows;
    mostraEsito(outcome.completed, outcome.message);
    m_salvaAbilitato = outcome.completed;
    // Only a completed read is stamped; otherwise m_letto stays invalid and Salva stays off.
    if (outcome.completed)
        m_letto = WorkTable::stamp(db);
    legaGriglia(true);
    lblNumIscrizioni->setText(conteggio(m_numeroRighe));
    impostaBottoni();
    // The two imports share the work table: the results import's rows are gone now.
    if (chiusuraImportRisultati())
        chiusuraImportRisultati()();
    lblGrdCaption->setText(QStringLiteral("n. ") + Numbers::leadingBlankForm(m_numeroRighe) +
                           QStringLiteral(" Iscrizioni"));
}

void frmIscrizioniDaFile::cmdSalva_Click()
{
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    if (m_inLettura || !m_salvaAbilitato || !requireOpenMeet())
        return;
    Connection& db = deOrvex::Manifestazione();
    // Cambiato turns Salva off until a new Carica; NonLetto just returns with Salva still on.
    switch (lettoInvariato(m_letto)) {
    case Letto::Invariato:
        break;
    case Letto::Cambiato:
        m_salvaAbilitato = false;
        impostaBottoni();
        return;
    case Letto::NonLetto:
        return;
    }
    // Set by the dialog. As its texts say, true deletes and replaces the existing entries, while
    // false adds and updates them.
    bool sostituisci = false;
    if (!confermaSalvataggio(QStringLiteral("Cancellazione iscrizioni esistenti?  "),
                             QStringLiteral("Le iscrizioni esistenti verranno CANCELLATE \r\n\r\n"
                                            "e sostituite dalle nuove iscrizioni caricate.\r\n\r\nConfermi?"),
                             QStringLiteral("Le iscrizioni caricate verranno AGGIUNTE a quelle esistenti.\r\n\r\n"
                                            "Eventuali iscrizioni uguali verranno AGGIORNATE.\r\n\r\nConfermi?"),
                             &sostituisci))
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const EntriesSaver::Outcome outcome = EntriesSaver::save(db, sostituisci, m_letto);
    // Restored right after the save, before any message box appears.
    QApplication::restoreOverrideCursor();
    if (outcome.stale) {
        // Another load (another program's) has replaced the rows meanwhile: nothing of either is saved.
        m_salvaAbilitato = false;
        impostaBottoni();
        Dialogs::msgBox(outcome.error, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
        return;
    }
    if (!outcome.ok) {
        // The message says no entry was saved, then gives the saver's reason.
        Dialogs::msgBox(QStringLiteral("Salvataggio non riuscito: nessuna iscrizione è stata salvata.\r\n\r\n") +
                            outcome.error,
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        return;
    }

    // The log window gets the saved lines, the unsaved ones and the count before it is shown.
    frmLogIscrizioni& log = frmLogIscrizioni::instance();
    frmLogIscrizioni::impostaRighe(log.txtLogOK, outcome.logLines);
    frmLogIscrizioni::impostaRighe(log.txtLogKO, outcome.notSaved);
    log.lblLog1->setText(EntriesSaver::countCaption(outcome.saved));
    log.mostra();
}

void frmIscrizioniDaFile::cmdEsci_Click()
{
    close();
}

void frmIscrizioniDaFile::closeEvent(QCloseEvent* e)
{
    // A read in progress holds the work table: it ends before the window does.
    if (m_inLettura) {
        e->ignore();
        return;
    }
    // Unloaded from now on: the next opening builds the window afresh and empties the table.
    if (current() == this)
        current().clear();
    e->accept();
}
