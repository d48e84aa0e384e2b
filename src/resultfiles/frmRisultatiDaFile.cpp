#include "resultfiles/frmRisultatiDaFile.h"

#include "entryfiles/EntriesSaver.h"
#include "entryfiles/frmIscrizioniDaFile.h"
#include "entryfiles/frmLogIscrizioni.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/RecordsetModel.h"
#include "resultfiles/ResultsFileReader.h"
#include "resultfiles/ResultsSaver.h"
#include "shell/Globals.h"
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

const QString kTipoCsv = QStringLiteral("File CSV formato KTL ROMA ");

QPointer<frmRisultatiDaFile>& current()
{
    static QPointer<frmRisultatiDaFile> w;
    return w;
}

Recordset& rstempIscrizioni()
{
    return deOrvex::rs(QStringLiteral("rstempIscrizioni"));
}

QVector<RecordsetModel::Column> gridColumns()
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
    for (int k = 1; k <= 4; ++k)
        for (const char* c : {"CodAtl", "Cognome", "Nome", "DataNascita", "CategoriaAtl", "SessoAtl"})
            fields << QString::fromLatin1(c) + QString::number(k);
    QVector<RecordsetModel::Column> columns;
    for (const QString& f : fields)
        columns.append(RecordsetModel::Column{f, f, {}});
    return columns;
}

void setTextColour(QLabel* label, const QColor& c)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

} // namespace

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
    frmMain::instance().showChild(&instance());
}

void frmRisultatiDaFile::chiudi()
{
    if (isLoaded())
        frmMain::instance().closeChild(current());
}

frmRisultatiDaFile::frmRisultatiDaFile()
{
    setObjectName(QStringLiteral("frmRisultatiDaFile"));
    setWindowTitle(QStringLiteral("Import risultati da file"));

    Label1 = new QLabel(QStringLiteral("Tipo File"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboTipoFile = new QComboBox(this);
    cboTipoFile->setObjectName(QStringLiteral("cboTipoFile"));
    cboTipoFile->addItem(kTipoCsv);
    Label2 = new QLabel(QStringLiteral("Nome File"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtNomeFile = new QLineEdit(this);
    txtNomeFile->setObjectName(QStringLiteral("txtNomeFile"));
    txtNomeFile->setReadOnly(true);
    cmdSelFile = new QPushButton(QStringLiteral("..."), this);
    cmdSelFile->setObjectName(QStringLiteral("cmdSelFile"));
    cmdSelFile->setFixedWidth(32);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    lblMsgErrore = new QLabel(QStringLiteral("---"), Frame1);
    lblMsgErrore->setObjectName(QStringLiteral("lblMsgErrore"));
    QFont bold = lblMsgErrore->font();
    bold.setBold(true);
    lblMsgErrore->setFont(bold);
    lblMsgErrore->setWordWrap(true);
    lblMsgErrore->setMinimumHeight(48);
    lblMsgErrore->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4 = new QLabel(QStringLiteral("Manifestazione"), Frame1);
    Label4->setObjectName(QStringLiteral("Label4"));
    txtManifestazione = new QLineEdit(Frame1);
    txtManifestazione->setObjectName(QStringLiteral("txtManifestazione"));
    txtManifestazione->setReadOnly(true);
    txtManifestazione->setEnabled(false);
    lblGrdCaption = new QLabel(Frame1);
    lblGrdCaption->setObjectName(QStringLiteral("lblGrdCaption"));
    lblGrdCaption->setAlignment(Qt::AlignCenter);
    lblGrdCaption->setFrameShape(QFrame::Panel);
    grdIscrizioni = new QTableView(Frame1);
    grdIscrizioni->setObjectName(QStringLiteral("grdIscrizioni"));
    grdIscrizioni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIscrizioni->verticalHeader()->setDefaultSectionSize(20);
    grdIscrizioni->verticalHeader()->hide();
    grdIscrizioni->horizontalHeader()->setDefaultSectionSize(96);
    m_model = new RecordsetModel(this);
    m_model->setColumns(gridColumns());
    grdIscrizioni->setModel(m_model);

    cmdCarica = new QPushButton(QStringLiteral("Carica"), this);
    cmdCarica->setObjectName(QStringLiteral("cmdCarica"));
    optNuoto = new QRadioButton(QStringLiteral("Converti gara NUOTO"), this);
    optNuoto->setObjectName(QStringLiteral("optNuoto"));
    optSalvamento = new QRadioButton(QStringLiteral("Converti gara SALVAMENTO"), this);
    optSalvamento->setObjectName(QStringLiteral("optSalvamento"));
    cmdSalva = new QPushButton(QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    for (QPushButton* b : {cmdCarica, cmdSalva, cmdEsci}) {
        b->setMinimumSize(96, 32);
        b->setAutoDefault(false);
    }

    auto* top = new QGridLayout;
    top->addWidget(Label1, 0, 0);
    top->addWidget(cboTipoFile, 0, 1);
    top->addWidget(Label2, 1, 0);
    top->addWidget(txtNomeFile, 1, 1);
    top->addWidget(cmdSelFile, 1, 2);
    top->setColumnStretch(1, 1);

    auto* frameLay = new QVBoxLayout(Frame1);
    auto* meet = new QHBoxLayout;
    meet->addWidget(lblMsgErrore, 1);
    meet->addWidget(Label4, 0, Qt::AlignTop);
    meet->addWidget(txtManifestazione, 1, Qt::AlignTop);
    frameLay->addLayout(meet);
    frameLay->addWidget(lblGrdCaption);
    frameLay->setSpacing(2);
    frameLay->addWidget(grdIscrizioni, 1);

    auto* options = new QVBoxLayout;
    options->addWidget(optNuoto);
    options->addWidget(optSalvamento);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdCarica, 0, Qt::AlignTop);
    bottom->addSpacing(16);
    bottom->addLayout(options);
    bottom->addStretch();
    bottom->addWidget(cmdSalva, 0, Qt::AlignTop);
    bottom->addWidget(cmdEsci, 0, Qt::AlignTop);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(Frame1, 1);
    lay->addLayout(bottom);
    setFixedSize(836, 512);

    connect(cmdSelFile, &QPushButton::clicked, this, &frmRisultatiDaFile::cmdSelFile_Click);
    connect(cmdCarica, &QPushButton::clicked, this, &frmRisultatiDaFile::cmdCarica_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmRisultatiDaFile::cmdSalva_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmRisultatiDaFile::cmdEsci_Click);

    Form_Load();
}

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
    if (meetIsOpen())
        WorkTable::empty(deOrvex::Manifestazione());
    sleghaGriglia();
}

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

void frmRisultatiDaFile::legaGriglia(const QString& query)
{
    Recordset& r = rstempIscrizioni();
    // Another window may have left the shared recordset on a query of its own.
    if (query.isEmpty())
        deOrvex::execute(QStringLiteral("tempIscrizioni"));
    else
        r.open(query);
    m_model->setRecordset(&r);
}

void frmRisultatiDaFile::sleghaGriglia()
{
    m_model->setRecordset(nullptr);
    lblGrdCaption->setText(QStringLiteral(" "));
}

QString frmRisultatiDaFile::grdCaption() const
{
    return lblGrdCaption->text();
}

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
    if (txtManifestazione->text().isEmpty())
        txtManifestazione->setText(outcome.meetName);
    if (outcome.completed) {
        setTextColour(lblMsgErrore, QColor(0x00, 0xC0, 0x00));
        lblMsgErrore->setText(QStringLiteral("Caricamento completato"));
        m_letto = WorkTable::stamp(db);
    } else {
        setTextColour(lblMsgErrore, QColor(0xFF, 0x00, 0x00));
        lblMsgErrore->setText(outcome.message);
    }
    m_salvaAbilitato = outcome.completed;
    impostaBottoni();
    legaGriglia(QString());
    lblGrdCaption->setText(QStringLiteral("n. ") + Numbers::leadingBlankForm(m_numeroRighe) + QStringLiteral(" Righe"));
    // The two imports share the work table: the entries import's rows are gone now.
    if (frmIscrizioniDaFile::isLoaded())
        frmIscrizioniDaFile::instance().close();
}

void frmRisultatiDaFile::cmdSalva_Click()
{
    if (m_occupato || !m_salvaAbilitato || !requireOpenMeet())
        return;
    Connection& db = deOrvex::Manifestazione();
    if (!m_letto.valid() || WorkTable::stamp(db) != m_letto) {
        m_salvaAbilitato = false;
        impostaBottoni();
        Dialogs::msgBox(QStringLiteral("I dati caricati sono cambiati: ripetere il caricamento"), Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
        return;
    }
    const bool sostituisci =
        Dialogs::msgBox(QStringLiteral("Cancellazione iscrizioni e risultati esistenti?  "), Dialogs::Buttons::YesNo,
                        Dialogs::Icon::Question, QString(), 1) == Dialogs::Answer::Yes;
    // Results are added beside existing entries, never merged into them: the question says so.
    const QString conferma = sostituisci
                                 ? QStringLiteral("Le iscrizioni e risultati esistenti verranno CANCELLATI \r\n\r\n"
                                                  "e sostituite dalle nuove iscrizioni caricate.\r\n\r\nConfermi?")
                                 : QStringLiteral("I risultati verranno AGGIUNTI a quelli esistenti.\r\n\r\n"
                                                  "Eventuali iscrizioni uguali verranno DUPLICATE.\r\n\r\nConfermi?");
    if (Dialogs::msgBox(conferma, Dialogs::Buttons::OKCancel, Dialogs::Icon::Exclamation, QString(), 1) !=
        Dialogs::Answer::OK)
        return;

    legaGriglia(QStringLiteral("SELECT * FROM tempIscrizioni WHERE TipoAtl <> 'R' ORDER BY NumRiga"));
    m_occupato = true;
    impostaBottoni();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultsSaver::Outcome outcome = ResultsSaver::save(db, sostituisci);
    QApplication::restoreOverrideCursor();
    m_occupato = false;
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
