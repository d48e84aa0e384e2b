/*
 * Holds one window, created once and kept, for copying or moving the programme, clubs, athletes or
 * entries of the open meet into another meet file. Form_Load resets it each time it is shown
 * afresh; choosing a meet in cboManifestazione opens that file on the transfer connection, and
 * each change of meet, kind or action refills the lists through ListRead and sets the Salva button
 * through impostaSalva. cmdSalva_Click turns the source list and its ticks into a TransferRequest,
 * runs it with runTransfer, then shows the log and rereads everything. Closing the window, or the
 * open meet's connection closing, closes the transfer connection.
 */
#include "transfer/frmGestioneIscrizioni.h"

#include "entryfiles/frmLogIscrizioni.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "shell/Globals.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"
#include "transfer/MeetTransfer.h"
#include "transfer/OtherMeetCombo.h"
#include "transfer/TransferLists.h"
#include "transfer/TransferWindowFrame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using TransferLists::Target;

namespace {

// The club code of each list item, read back into the request.
constexpr int kCodeRole = Qt::UserRole;
// Indices of cboTipoAzione, matching the order its items are added ("Spostamento", then "Copia").
constexpr int kSpostamento = 0;
constexpr int kCopia = 1;

void fillList(QListWidget* list, const QVector<TransferLists::Item>& items)
{
    list->clear();
    for (const TransferLists::Item& i : items) {
        auto* item = new QListWidgetItem(i.text, list);
        item->setData(kCodeRole, i.code);
        // Enabled and checkable but not selectable: the tick is the only choice an item carries,
        // and cmdSalva_Click reads it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

} // namespace

frmGestioneIscrizioni& frmGestioneIscrizioni::instance()
{
    // Created on first use and never deleted, so choices survive a close; m_loaded tells whether
    // it is showing.
    static frmGestioneIscrizioni* w = new frmGestioneIscrizioni();
    return *w;
}

frmGestioneIscrizioni::frmGestioneIscrizioni()
{
    setObjectName(QStringLiteral("frmGestioneIscrizioni"));
    setWindowTitle(QStringLiteral("Gestione Iscrizioni"));

    auto label = [this](QLabel*& l, const char* name, const QString& text) {
        l = new QLabel(text, this);
        l->setObjectName(QString::fromUtf8(name));
    };
    auto combo = [this](QComboBox*& c, const char* name) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(name));
    };
    label(Label2, "Label2", QStringLiteral("Dalla manifestazione"));
    txtCodManif = new QLineEdit(this);
    txtCodManif->setObjectName(QStringLiteral("txtCodManif"));
    txtCodManif->setEnabled(false);
    txtCodManif->setFixedWidth(110);
    txtManifestazione = new QLineEdit(this);
    txtManifestazione->setObjectName(QStringLiteral("txtManifestazione"));
    txtManifestazione->setEnabled(false);
    // The other meet's code and name, shown only.
    ValueKinds::attach(txtCodManif, ValueKinds::BoxKind::search());
    ValueKinds::attach(txtManifestazione, ValueKinds::BoxKind::search());
    label(lblInput, "lblInput", QStringLiteral("Gare in programma"));
    listSocieta = new QListWidget(this);
    listSocieta->setObjectName(QStringLiteral("listSocieta"));
    chkSelezionaTutto = new QCheckBox(QStringLiteral("Seleziona tutto"), this);
    chkSelezionaTutto->setObjectName(QStringLiteral("chkSelezionaTutto"));

    label(Label3, "Label3", QStringLiteral("alla manifestazione"));
    combo(cboManifestazione, "cboManifestazione");
    OtherMeetCombo::configure(cboManifestazione);
    label(lblTarget, "lblTarget", QStringLiteral("Gare in programma"));
    listSocietaTarget = new QListWidget(this);
    listSocietaTarget->setObjectName(QStringLiteral("listSocietaTarget"));
    // The target list is never enabled here: it only shows what the other meet already holds.
    listSocietaTarget->setEnabled(false);

    label(Label1, "Label1", QStringLiteral("Tipo azione"));
    combo(cboTipoAzione, "cboTipoAzione");
    cboTipoAzione->addItems({QStringLiteral("Spostamento"), QStringLiteral("Copia")});
    label(Label5, "Label5", QStringLiteral("di"));
    combo(cboTarget, "cboTarget");
    // The order must match Target's values, since the current index is cast to Target.
    cboTarget->addItems({QStringLiteral("programma gare"), QStringLiteral("società"), QStringLiteral("atleti "),
                         QStringLiteral("iscrizioni gara")});
    label(Label4, "Label4", QStringLiteral("Concentramento"));
    combo(cboConcentramento, "cboConcentramento");

    cmdSalva = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdEsci = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    for (QPushButton* b : {cmdSalva, cmdEsci}) {
        b->setMinimumSize(110, 40);
        b->setAutoDefault(false);
    }
    fileManif = new QListWidget(this);
    fileManif->setObjectName(QStringLiteral("fileManif"));
    // Kept hidden; OtherMeetCombo::fill receives it together with the combo.
    fileManif->hide();
    // Panel 1 shows the item a job is visiting, panel 2 the progress word.
    sbStato = new StatusPanels(2, this);
    sbStato->setObjectName(QStringLiteral("sbStato"));

    auto* left = new QVBoxLayout;
    left->addWidget(Label2);
    auto* meet = new QHBoxLayout;
    meet->addWidget(txtCodManif);
    meet->addWidget(txtManifestazione, 1);
    left->addLayout(meet);
    left->addWidget(lblInput);
    left->addWidget(listSocieta, 1);
    left->addWidget(chkSelezionaTutto);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(cmdSalva);
    middle->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(Label3);
    right->addWidget(cboManifestazione);
    right->addWidget(lblTarget);
    right->addWidget(listSocietaTarget, 1);

    auto* options = new QVBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label1, cboTipoAzione, Label5, cboTarget, Label4, cboConcentramento})
        options->addWidget(w);
    options->addStretch();
    options->addWidget(cmdEsci, 0, Qt::AlignRight);
    for (QComboBox* c : {cboTipoAzione, cboTarget, cboConcentramento})
        c->setMinimumWidth(150);

    auto* columns = new QHBoxLayout;
    // The long meet items would widen the right column: the list opens wide enough instead.
    cboManifestazione->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboManifestazione->setMinimumContentsLength(20);
    cboManifestazione->view()->setMinimumWidth(460);
    columns->addLayout(left, 1);
    columns->addLayout(middle);
    columns->addLayout(right, 1);
    columns->addSpacing(8);
    columns->addLayout(options);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 0);
    lay->addLayout(columns, 1);
    lay->addWidget(sbStato);
    setFixedSize(849, 561);

    connect(cboManifestazione, &QComboBox::currentIndexChanged, this, &frmGestioneIscrizioni::cboManifestazione_Click);
    connect(cboTarget, &QComboBox::currentIndexChanged, this, &frmGestioneIscrizioni::cboTarget_Click);
    connect(cboTipoAzione, &QComboBox::currentIndexChanged, this, &frmGestioneIscrizioni::cboTipoAzione_Click);
    connect(chkSelezionaTutto, &QCheckBox::clicked, this, &frmGestioneIscrizioni::chkSelezionaTutto_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmGestioneIscrizioni::cmdSalva_Click);
    // The programme goes over whole, nothing chosen on the lists: its press goes on after reading
    // them; the other kinds stop there in cmdSalva_Click.
    ListRead::goesOnAfterRead(cmdSalva);
    connect(cmdEsci, &QPushButton::clicked, this, &frmGestioneIscrizioni::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);
    // The lists are read through ListRead, which calls caricaListe and caricaConcentramenti;
    // readBeforeUse lets the handlers make sure a list is read before acting on it.
    m_liste = new ListRead(listSocieta, [this] { caricaListe(); });
    m_concentramenti = new ListRead(cboConcentramento, [this] { caricaConcentramenti(); });
    TransferWindowFrame::closeWithOpenMeet(this, [this] {
        // The instance stays alive while hidden, so only a showing window is closed.
        if (m_loaded)
            cmdEsci_Click();
    });
}

void frmGestioneIscrizioni::mostra()
{
    frmGestioneIscrizioni& w = instance();
    const bool wasOpen = w.m_loaded;
    // A window already open keeps the operator's choices; only a fresh show resets them.
    if (!wasOpen)
        w.Form_Load();
    // 700 twips from the left, 1000 from the top
    TransferWindowFrame::showChild(&w, wasOpen, QPoint(47, 67));
}

void frmGestioneIscrizioni::Form_Load()
{
    m_loaded = true;
    // altraScelta stays false until a meet is chosen and opened, which keeps Salva disabled.
    m_aperta = false;
    cmdSalva->setText(QStringLiteral("Salva"));
    txtCodManif->setText(codiceManifestazione.toText());
    txtManifestazione->setText(nomeManifestazione.toText());
    txtManifestazione->setCursorPosition(0);
    listSocietaTarget->clear();
    OtherMeetCombo::fill(cboManifestazione, fileManif);
    m_concentramenti->fill();
    {
        // Blocked so setting both defaults does not run their handlers, each of which would refill
        // the lists; one fill follows below.
        const QSignalBlocker a(cboTipoAzione);
        const QSignalBlocker b(cboTarget);
        cboTipoAzione->setCurrentIndex(kCopia);
        cboTarget->setCurrentIndex(int(Target::Iscrizioni));
    }
    m_liste->fill();
    impostaSalva();
    sbStato->setPanel(1, QString());
    sbStato->setPanel(2, QString());
}

bool frmGestioneIscrizioni::altraScelta() const
{
    // True only when the other meet was opened and an item of the combo is chosen.
    return m_aperta && cboManifestazione->currentIndex() >= 0;
}

bool frmGestioneIscrizioni::aproDbTarget()
{
    // The four statements run in order and the callback turns false at the first that fails,
    // skipping the rest.
    return OtherMeetCombo::openChosen(deOrvex::trasfManif(), OtherMeetCombo::path(cboManifestazione), [] {
        bool ok = true;
        for (const char* c : {"trasfAtletiMan", "trasfSocietaMan", "trasfIscrizioni", "trasfProgrammaGare"})
            ok = ok && deOrvex::execute(QString::fromUtf8(c));
        return ok;
    });
}

void frmGestioneIscrizioni::cboManifestazione_Click()
{
    // An empty choice opens nothing and only the button state is set again.
    if (!cboManifestazione->currentText().isEmpty()) {
        m_aperta = aproDbTarget();
        if (!m_aperta) {
            // Blocked so clearing the choice does not run this handler again; the refill below
            // then hides the target side.
            const QSignalBlocker quiet(cboManifestazione);
            cboManifestazione->setCurrentIndex(-1);
        }
        m_liste->fill();
    }
    impostaSalva();
}

void frmGestioneIscrizioni::cboTarget_Click()
{
    // The programme can only be copied; the change of action runs cboTipoAzione_Click, which sets
    // the button as well.
    if (cboTarget->currentIndex() == int(Target::Programma))
        cboTipoAzione->setCurrentIndex(kCopia);
    m_liste->fill();
    impostaSalva();
}

void frmGestioneIscrizioni::cboTipoAzione_Click()
{
    impostaSalva();
}

void frmGestioneIscrizioni::chkSelezionaTutto_Click()
{
    // The wanted state is taken first because reading the list refills it, and caricaListe unticks
    // this box.
    const bool tutte = chkSelezionaTutto->isChecked();
    // Ticks go on what the operator sees, once read.
    if (!m_liste->readBeforeUse()) {
        chkSelezionaTutto->setChecked(false);
        return;
    }
    chkSelezionaTutto->setChecked(tutte);
    const Qt::CheckState state = tutte ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < listSocieta->count(); ++i)
        listSocieta->item(i)->setCheckState(state);
}

void frmGestioneIscrizioni::caricaListe()
{
    // qMax maps an empty combo (index -1) to the programme instead of an invalid kind.
    const auto kind = Target(qMax(0, cboTarget->currentIndex()));
    lblInput->setText(TransferLists::sourceCaption(kind));
    fillList(listSocieta, TransferLists::sourceItems(deOrvex::Manifestazione(), kind));
    // The programme goes over whole, so its list is never enabled for ticking; other kinds need a
    // chosen meet.
    listSocieta->setEnabled(kind != Target::Programma && altraScelta());
    if (altraScelta()) {
        lblTarget->setText(TransferLists::targetCaption(kind));
        fillList(listSocietaTarget, TransferLists::targetItems(deOrvex::trasfManif(), kind));
        listSocietaTarget->show();
    } else {
        lblTarget->clear();
        listSocietaTarget->clear();
        listSocietaTarget->hide();
    }
    chkSelezionaTutto->setVisible(kind != Target::Programma);
    chkSelezionaTutto->setChecked(false);
}

void frmGestioneIscrizioni::caricaConcentramenti()
{
    cboConcentramento->clear();
    // The leading blank item means no filter; with index -1 the combo shows nothing and its text
    // is empty, which also reaches the request as no filter.
    cboConcentramento->addItem(QString());
    Connection& db = deOrvex::Manifestazione();
    ReadCheck reads;
    bool ok = false;
    cboConcentramento->addItems(TransferLists::gatheringCodes(db, &ok));
    // The outcome and the connection are handed to ReadCheck.
    reads.note(ok, db);
    cboConcentramento->setCurrentIndex(-1);
}

void frmGestioneIscrizioni::impostaSalva()
{
    // Only entries can be moved.
    if (cboTarget->currentIndex() != int(Target::Iscrizioni) && cboTipoAzione->currentIndex() != kCopia) {
        // Blocked so the forced change does not call this method again through
        // cboTipoAzione_Click.
        const QSignalBlocker quiet(cboTipoAzione);
        cboTipoAzione->setCurrentIndex(kCopia);
    }
    if (altraScelta() && cboTipoAzione->currentIndex() == kSpostamento) {
        cmdSalva->setEnabled(true);
        cmdSalva->setText(QStringLiteral("Spostamento"));
    } else if (altraScelta() && cboTipoAzione->currentIndex() == kCopia) {
        cmdSalva->setEnabled(true);
        cmdSalva->setText(QStringLiteral("Copia"));
    } else {
        cmdSalva->setEnabled(false);
        // The source list is disabled here but enabled again only by caricaListe.
        listSocieta->setEnabled(false);
    }
}

void frmGestioneIscrizioni::cmdSalva_Click()
{
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    // Checks run in this order: the focused box's value, the chosen meet, then the open meet.
    if (!altraScelta() || !requireOpenMeet())
        return;
    // No qMax here: cboTarget always has a current item once Form_Load has set it.
    const auto kind = Target(cboTarget->currentIndex());
    // Nothing was ticked on a list that could not be read: it is read and shown, and the job
    // waits for the operator's choice on it.
    if (!m_liste->readBeforeUse() || (m_liste->readByThisPress() && kind != Target::Programma))
        return;
    if (kind == Target::Programma) {
        // Copying the programme replaces the other meet's programme, so it asks first; on Cancel
        // everything is reread and nothing runs.
        const QString question = QStringLiteral("Copia programma gara. Il programma gara della manifestazione ") +
                                 OtherMeetCombo::head(cboManifestazione).trimmed() +
                                 QStringLiteral(" verrà sostituito");
        if (Dialogs::msgBox(question, Dialogs::Buttons::OKCancel, Dialogs::Icon::None, QString(), 1) !=
            Dialogs::Answer::OK) {
            m_concentramenti->fill();
            m_liste->fill();
            impostaSalva();
            return;
        }
    }

    TransferRequest request;
    request.kind = kind;
    request.spostamento = cboTipoAzione->currentIndex() == kSpostamento;
    request.concentramento = cboConcentramento->currentText();
    // Every item goes into the request with its tick, not only the ticked ones.
    for (int i = 0; i < listSocieta->count(); ++i) {
        const QListWidgetItem* item = listSocieta->item(i);
        request.items.append({item->text(), item->data(kCodeRole).toString(), item->checkState() == Qt::Checked});
    }
    request.visiting = [this](const QString& text) {
        sbStato->setPanel(1, text);
        // repaint paints at once, since the job holds the event loop until runTransfer returns.
        sbStato->repaint();
    };

    sbStato->setPanel(2, QStringLiteral("...elaborazione in corso"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Disabled during the job so no second press or change of choice reaches it.
    setEnabled(false);
    const TransferOutcome out = runTransfer(deOrvex::Manifestazione(), deOrvex::trasfManif(), request);
    sbStato->setPanel(1, QString());
    sbStato->setPanel(2, QString());
    QApplication::restoreOverrideCursor();
    setEnabled(true);

    if (!out.ok) {
        Dialogs::msgBox(QStringLiteral("Trasferimento non riuscito: nessun dato è stato copiato.\r\n\r\n") + out.error,
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
    } else if (kind != Target::Programma) {
        frmLogIscrizioni& log = frmLogIscrizioni::instance();
        frmLogIscrizioni::impostaRighe(log.txtLogOK, out.log.ok);
        frmLogIscrizioni::impostaRighe(log.txtLogKO, out.log.ko);
        log.mostra();
    }
    // Reread after any outcome, as the job may have changed both meets' lists and codes.
    m_concentramenti->fill();
    m_liste->fill();
    impostaSalva();
}

void frmGestioneIscrizioni::cmdEsci_Click()
{
    // Through the main window when it exists, so its child is removed there; otherwise the window
    // closes by itself.
    if (frmMain::exists())
        frmMain::instance().closeChild(this);
    else
        close();
}

void frmGestioneIscrizioni::closeEvent(QCloseEvent* e)
{
    // Cleared so the next mostra runs Form_Load and the window asks for a meet again.
    m_loaded = false;
    m_aperta = false;
    // Nothing reaches the other meet once the window is gone.
    deOrvex::trasfManif().close();
    e->accept();
}
