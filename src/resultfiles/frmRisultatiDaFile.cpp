/*
 * Reads a results file in CSV form into the shared work table tempIscrizioni, shows those rows in
 * a grid and applies them to the open meet. The steps run in a fixed order. Choosing a file
 * enables "Carica". "Carica" runs ResultsFileReader, records the table's state in m_letto when the
 * read completes, binds the grid and enables "Salva". "Salva" checks that stamp against the table,
 * asks whether to replace or add, and runs ResultsSaver. It then shows the saved and refused lines
 * in the log window. While a load or save runs, m_occupato disables the buttons and blocks
 * closing. One window exists at a time, held in a guarded pointer that closing clears.
 */
#include "resultfiles/frmRisultatiDaFile.h"

#include "entryfiles/EntriesSaver.h"
#include "entryfiles/frmIscrizioniDaFile.h"
#include "entryfiles/frmLogIscrizioni.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/Numbers.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "resultfiles/ResultsFileReader.h"
#include "resultfiles/ResultsSaver.h"
#include "shell/Globals.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "shell/frmFile.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The file type label handed to the base window; the trailing blank is part of the string.
const QString kTipoCsv = QStringLiteral("File CSV formato KTL ROMA ");

// The one loaded window. The QPointer turns null once the window is deleted, so instance and
// isLoaded see a closed window as gone.
QPointer<frmRisultatiDaFile>& current()
{
    static QPointer<frmRisultatiDaFile> w;
    return w;
}

// Looked up by name on each call rather than kept, so every use sees the recordset deOrvex
// currently holds.
Recordset& rstempIscrizioni()
{
    return deOrvex::rs(QStringLiteral("rstempIscrizioni"));
}

// The work table's columns shown in the grid, in display order.
QStringList gridFields()
{
    QStringList fields;
    for (const char* c : {"ID",
                          "NumRiga",
                          "Status",
                          "TipoAtl",
                          "SessoAtl",
                          "CategoriaAtl",
                          "Gara",
                          "CodAtl",
                          "Cognome",
                          "Nome",
                          "DataNascitaAtl",
                          "CodSoc",
                          "Societa",
                          "Anno",
                          "CategoriaGara",
                          "AnnoGara",
                          "SessoGara",
                          "LivelloGara",
                          "TempoIscrizione",
                          "TempoConseguito",
                          "TipoRisultato",
                          "Passaggio",
                          "FlagStaffetta",
                          "ProgrStaf",
                          "CodGaraKTL",
                          "CodParte",
                          "DataGara"})
        fields << QString::fromLatin1(c);
    return fields;
}

} // namespace

// Builds a new window on the first call and after a close has cleared the pointer; the constructor
// ends with Form_Load, so a fresh window always starts from the reset state.
frmRisultatiDaFile& frmRisultatiDaFile::instance()
{
    if (!current())
        current() = new frmRisultatiDaFile();
    return *current();
}

bool frmRisultatiDaFile::isLoaded()
{
    return !current().isNull();
}

void frmRisultatiDaFile::mostra()
{
    frmMain::instance().showFixedChild(&instance());
}

void frmRisultatiDaFile::chiudi()
{
    if (isLoaded())
        frmMain::instance().closeChild(current());
}

// Adds the widgets the base window lacks: the meet name box and the swim/lifesaving choice. It
// lays them out through arrange, wires the four buttons, then resets everything through Form_Load.
frmRisultatiDaFile::frmRisultatiDaFile()
    : FederationImportWindow(QStringLiteral("frmRisultatiDaFile"), QStringLiteral("Import risultati da file"), kTipoCsv,
                             conComponentiStaffetta(gridFields()))
{
    lblMsgErrore->setText(QStringLiteral("---"));
    // A refusal is its heading, a blank line and a text that wraps once: the line number must show.
    lblMsgErrore->setMinimumHeight(lblMsgErrore->fontMetrics().lineSpacing() * 4 + 4);
    Label4 = new QLabel(QStringLiteral("Manifestazione"), Frame1);
    Label4->setObjectName(QStringLiteral("Label4"));
    txtManifestazione = new QLineEdit(Frame1);
    txtManifestazione->setObjectName(QStringLiteral("txtManifestazione"));
    txtManifestazione->setReadOnly(true);
    txtManifestazione->setEnabled(false);
    optNuoto = new QRadioButton(QStringLiteral("Converti gara NUOTO"), this);
    optNuoto->setObjectName(QStringLiteral("optNuoto"));
    optSalvamento = new QRadioButton(QStringLiteral("Converti gara SALVAMENTO"), this);
    optSalvamento->setObjectName(QStringLiteral("optSalvamento"));

    auto* meet = new QHBoxLayout;
    meet->addWidget(lblMsgErrore, 1);
    meet->addWidget(Label4, 0, Qt::AlignTop);
    meet->addWidget(txtManifestazione, 1, Qt::AlignTop);
    auto* options = new QVBoxLayout;
    options->addWidget(optNuoto);
    options->addWidget(optSalvamento);
    // The message label takes the free width beside the meet name, and the two options go in their
    // own column.
    arrange(meet, options);
    setFixedSize(836, 512);

    connect(cmdSelFile, &QPushButton::clicked, this, &frmRisultatiDaFile::cmdSelFile_Click);
    connect(cmdCarica, &QPushButton::clicked, this, &frmRisultatiDaFile::cmdCarica_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmRisultatiDaFile::cmdSalva_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmRisultatiDaFile::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);

    Form_Load();
}

// Puts the window back to its starting state: the first file type, swimming, no file, no meet
// name, and both actions disabled.
void frmRisultatiDaFile::Form_Load()
{
    cboTipoFile->setCurrentIndex(0);
    optNuoto->setChecked(true);
    txtNomeFile->clear();
    txtManifestazione->clear();
    m_caricaAbilitato = false;
    m_salvaAbilitato = false;
    impostaBottoni();
    // Rows left by an earlier load, of either import, are not this window's to save.
    if (meetIsOpen() && !WorkTable::empty(deOrvex::Manifestazione()))
        Dialogs::msgBox(QStringLiteral("Impossibile svuotare l'elenco dei risultati da importare: ") +
                            deOrvex::Manifestazione().lastError(),
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
    sleghaGriglia();
}

// While a load or save runs every control is off; otherwise "Carica" and "Salva" also follow their
// own flags, so only the buttons whose step has been reached come on.
void frmRisultatiDaFile::impostaBottoni()
{
    const bool free = !m_occupato;
    cmdSelFile->setEnabled(free);
    optNuoto->setEnabled(free);
    optSalvamento->setEnabled(free);
    cmdEsci->setEnabled(free);
    cmdCarica->setEnabled(free && m_caricaAbilitato);
    cmdSalva->setEnabled(free && m_salvaAbilitato);
}

// An empty query runs the stored query "tempIscrizioni"; any other text is opened as SQL on the
// shared recordset, which the grid model then shows.
void frmRisultatiDaFile::legaGriglia(const QString& query)
{
    Recordset& r = rstempIscrizioni();
    // Another window may have left the shared recordset on a query of its own.
    ReadCheck reads;
    if (query.isEmpty())
        reads.note(deOrvex::execute(QStringLiteral("tempIscrizioni")), r);
    else
        reads.note(r.open(query), r);
    m_model->setRecordset(&r);
}

void frmRisultatiDaFile::sleghaGriglia()
{
    m_model->setRecordset(nullptr);
    lblGrdCaption->setText(QStringLiteral(" "));
}

// A new file throws away the last read's stamp, so "Salva" cannot apply rows read from the
// previous file.
void frmRisultatiDaFile::cmdSelFile_Click()
{
    if (m_occupato)
        return;
    const QString path = scegliFile(QStringLiteral("*.CSV"));
    if (path.isEmpty())
        return;
    // Rows read from another file are not the chosen file's: they need a new "Carica".
    sleghaGriglia();
    txtNomeFile->setText(path);
    m_caricaAbilitato = true;
    m_salvaAbilitato = false;
    m_letto = WorkTable::Stamp();
    impostaBottoni();
}

// Order matters here: the busy flag and disabled buttons come before the read and are lifted only
// after it. The stamp is taken only when the read completed, so "Salva" stays off after a partial
// read. The grid is bound whatever the outcome and shows what the table holds.
void frmRisultatiDaFile::cmdCarica_Click()
{
    if (m_occupato || !m_caricaAbilitato || !requireOpenMeet())
        return;
    Connection& db = deOrvex::Manifestazione();
    flagSalvamento = optSalvamento->isChecked();
    lblMsgErrore->clear();
    m_numeroRighe = 0;
    m_salvaAbilitato = false;
    m_letto = WorkTable::Stamp();
    sleghaGriglia();
    m_occupato = true;
    impostaBottoni();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmElaborazioneInCorso& progress = frmElaborazioneInCorso::instance();
    progress.begin();
    const ResultsFileReader::Outcome outcome = ResultsFileReader::read(db, txtNomeFile->text(), progress);
    progress.end();
    QApplication::restoreOverrideCursor();
    m_occupato = false;

    m_numeroRighe = outcome.rows;
    // A meet name already shown is kept; only an empty box takes the name found in the file.
    if (txtManifestazione->text().isEmpty())
        txtManifestazione->setText(outcome.meetName);
    mostraEsito(outcome.completed, outcome.message);
    if (outcome.completed)
        m_letto = WorkTable::stamp(db);
    m_salvaAbilitato = outcome.completed;
    impostaBottoni();
    legaGriglia(QString());
    // The caption counts the rows the reader reported, e.g. 120 gives "n. " +
    // Numbers::leadingBlankForm(120) + " Righe".
    lblGrdCaption->setText(QStringLiteral("n. ") + Numbers::leadingBlankForm(m_numeroRighe) + QStringLiteral(" Righe"));
    // The two imports share the work table: the entries import's rows are gone now.
    if (frmIscrizioniDaFile::isLoaded())
        frmIscrizioniDaFile::instance().close();
}

void frmRisultatiDaFile::cmdSalva_Click()
{
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    if (m_occupato || !m_salvaAbilitato || !requireOpenMeet())
        return;
    Connection& db = deOrvex::Manifestazione();
    // Cambiato means the table no longer matches the last read, so "Salva" is switched off until a
    // new "Carica". NonLetto stops quietly.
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
    // Results are added beside existing entries, never merged into them: the question says so.
    bool sostituisci = false;
    if (!confermaSalvataggio(QStringLiteral("Cancellazione iscrizioni e risultati esistenti?  "),
                             QStringLiteral("Le iscrizioni e risultati esistenti verranno CANCELLATI \r\n\r\n"
                                            "e sostituite dalle nuove iscrizioni caricate.\r\n\r\nConfermi?"),
                             QStringLiteral("I risultati verranno AGGIUNTI a quelli esistenti.\r\n\r\n"
                                            "Eventuali iscrizioni uguali verranno DUPLICATE.\r\n\r\nConfermi?"),
                             &sostituisci))
        return;

    // The grid shows the rows the save applies; reading the table again is only worth it when
    // rows with status "R" drop out.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM tempIscrizioni WHERE TipoAtl = 'R'")).toInt() > 0)
        legaGriglia(QStringLiteral("SELECT * FROM tempIscrizioni WHERE TipoAtl <> 'R' ORDER BY NumRiga"));
    m_occupato = true;
    impostaBottoni();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The stamp goes to the saver too, which reports stale when the table changed between the
    // check above and the save.
    const ResultsSaver::Outcome outcome = ResultsSaver::save(db, sostituisci, m_letto);
    QApplication::restoreOverrideCursor();
    m_occupato = false;
    if (outcome.stale) {
        // Another load (another program's) has replaced the rows meanwhile: nothing of either is saved.
        m_salvaAbilitato = false;
        impostaBottoni();
        Dialogs::msgBox(outcome.error, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
        return;
    }
    // After a failed save "Salva" stays enabled, so the same rows can be tried again.
    if (!outcome.ok) {
        impostaBottoni();
        Dialogs::msgBox(QStringLiteral("Salvataggio non riuscito: nessun risultato è stato salvato.\r\n\r\n") +
                            outcome.error,
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        return;
    }
    // A second save of the same rows would add every result again.
    m_salvaAbilitato = false;
    impostaBottoni();

    // The log window gets the accepted lines, the refused lines and a caption with the count
    // saved.
    frmLogIscrizioni& log = frmLogIscrizioni::instance();
    frmLogIscrizioni::impostaRighe(log.txtLogOK, outcome.logLines);
    frmLogIscrizioni::impostaRighe(log.txtLogKO, outcome.koLines);
    log.lblLog1->setText(EntriesSaver::countCaption(outcome.saved));
    log.mostra();
}

void frmRisultatiDaFile::cmdEsci_Click()
{
    frmMain::instance().closeChild(this);
}

// Closing is refused while busy. Otherwise the window is accepted and deleted later, together with
// its MDI frame when it sits in one, so nothing of this load outlives it.
void frmRisultatiDaFile::closeEvent(QCloseEvent* e)
{
    // A load or a save holds the work table: it ends before the window does.
    if (m_occupato) {
        e->ignore();
        return;
    }
    // Unloaded from now on: the next opening builds the window afresh and empties the table.
    if (current() == this)
        current().clear();
    e->accept();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    else
        deleteLater();
}
