/*
 * A fixed modal dialog that adds one athlete under a code given by its caller. aggiungiAtleta puts
 * the code in the disabled code box, runs Form_Load to empty the other boxes and reload the club
 * lists, shows the dialog and returns m_esito once the dialog is hidden. Leaving a box runs its
 * rule through the colours' onLeave; Salva checks the boxes in order and adds the athlete, and
 * Salva, Annulla and the close box each end the dialog with their own outcome.
 */
#include "registry/frmAtletiManNew.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/TextCase.h"
#include "registry/AthleteQueries.h"
#include "registry/ClubBoxes.h"
#include "shell/Boxes.h"
#include "shell/FieldColours.h"
#include "shell/KeyFilters.h"
#include "shell/KeyPreview.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kNameLength = 30;
}

// One dialog for the whole run, so each call must clear what the previous one left.
frmAtletiManNew& frmAtletiManNew::instance()
{
    static frmAtletiManNew* w = new frmAtletiManNew();
    return *w;
}

frmAtletiManNew::frmAtletiManNew()
{
    setObjectName(QStringLiteral("frmAtletiManNew"));
    setWindowTitle(QStringLiteral("Atleti"));
    // A small fixed dialog of its own, with a close box and no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtCodAtl = Boxes::text(this, "txtCodAtl", 7, 90);
    // The code only comes from aggiungiAtleta; the box is also left out of the coloured fields.
    txtCodAtl->setEnabled(false);
    txtCognome = Boxes::text(this, "txtCognome", kNameLength, 260);
    txtNome = Boxes::text(this, "txtNome", kNameLength, 260);
    txtAnno = Boxes::text(this, "txtAnno", 4, 60);
    DigitKeyFilter::install(txtAnno);
    cboSesso = new QComboBox(this);
    cboSesso->setObjectName(QStringLiteral("cboSesso"));
    cboSesso->addItems({QStringLiteral("M"), QStringLiteral("F")});
    cboSesso->setFixedWidth(50);
    auto clubBox = [this](QComboBox*& c, const char* name, int width) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(name));
        c->setEditable(true);
        // Typed text never becomes a list item.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr); // the name typed stays as typed until the box is left
        c->setFixedWidth(width);
    };
    clubBox(cboCodSoc, "cboCodSoc", 90);
    clubBox(cboSocieta, "cboSocieta", 260);
    // Ties the code box and the name box so each completes the other.
    m_clubs = std::make_unique<ClubBoxes>(cboCodSoc, cboSocieta);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdSalva = new QPushButton(QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));

    auto* form = new QFormLayout();
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Codice Atleta"), txtCodAtl);
    form->addRow(QStringLiteral("Cognome"), txtCognome);
    form->addRow(QStringLiteral("Nome"), txtNome);
    form->addRow(QStringLiteral("Sesso"), cboSesso);
    form->addRow(QStringLiteral("Anno"), txtAnno);
    auto* clubs = new QHBoxLayout();
    clubs->addWidget(cboCodSoc);
    clubs->addWidget(cboSocieta);
    form->addRow(QStringLiteral("Società"), clubs);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cmdAnnulla);
    buttons->addWidget(cmdSalva);
    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(buttons);

    m_colours = new FieldColours(this);
    // Only these six boxes are coloured and have leaving rules; the code box is not among them.
    for (QWidget* f : std::initializer_list<QWidget*>{txtCognome, txtNome, cboSesso, txtAnno, cboCodSoc, cboSocieta})
        m_colours->add(f);
    m_colours->onLeave = [this](QWidget* f) {
        if (f == txtCognome)
            txtCognome_Validate();
        else if (f == txtNome)
            txtNome_Validate();
        else if (f == txtAnno)
            txtAnno_Validate();
        else if (f == cboCodSoc)
            trovaSocietaDaCodice();
        else if (f == cboSocieta)
            trovaSocietaDaNome();
    };
    {
        using ValueKinds::BoxKind;
        // Names of blanks alone become empty, which the save refuses; a two-digit year is
        // completed before the year is judged, so what is stored is always a year.
        ValueKinds::attach(txtCodAtl, BoxKind::athleteCode(QStringLiteral("Codice Atleta")));
        ValueKinds::attach(txtCognome, BoxKind::name(QStringLiteral("Cognome"), kNameLength, false));
        ValueKinds::attach(txtNome, BoxKind::name(QStringLiteral("Nome"), kNameLength, false));
        BoxKind anno = BoxKind::year(QStringLiteral("Anno"));
        anno.required = false;
        // The year is completed from its trimmed text before it is judged, so "98" is judged as
        // "1998".
        anno.complete = [](const QString& t) { return completaAnno(t.trimmed()); };
        ValueKinds::attach(txtAnno, anno);
        ValueKinds::attach(cboCodSoc, BoxKind::code(QStringLiteral("Società"), 6, 0));
        ValueKinds::attach(cboSocieta, BoxKind::name(QStringLiteral("Società"), 0, false));
    }
    connect(cboCodSoc, &QComboBox::activated, this, [this] { trovaSocietaDaCodice(); });
    connect(cboSocieta, &QComboBox::activated, this, [this] { trovaSocietaDaNome(); });
    connect(cmdSalva, &QPushButton::clicked, this, &frmAtletiManNew::cmdSalva_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmAtletiManNew::cmdAnnulla_Click);
    ListRead::goesOnAfterRead(cmdAnnulla);
    // Every key reaches tasto before the focused box.
    new KeyPreview(this, [this](QKeyEvent* e) { return tasto(e); });
    setFixedSize(sizeHint());
}

frmAtletiManNew::Esito frmAtletiManNew::aggiungiAtleta(const QString& codAtl)
{
    frmAtletiManNew& w = instance();
    // Set before Form_Load, whose pulisciCampi leaves the code box untouched, so the code survives
    // the reset.
    w.txtCodAtl->setText(codAtl);
    w.Form_Load();
    Dialogs::showModal(&w);
    // Read after showModal returns, that is after Salva or Annulla hid the dialog or its close box
    // closed it.
    return w.m_esito;
}

void frmAtletiManNew::Form_Load()
{
    // The outcome a close by the title bar leaves, since only Salva and Annulla change it.
    m_esito = Esito::Chiuso;
    pulisciCampi();
    m_clubs->ricarica(deOrvex::Manifestazione());
    impostaBottoni();
    bloccaCampi(false);
    txtCognome->setFocus(Qt::OtherFocusReason);
}

void frmAtletiManNew::pulisciCampi()
{
    for (QLineEdit* e : {txtCognome, txtNome, txtAnno})
        e->clear();
    // No sex is chosen, so Salva refuses the box until one is picked.
    for (QComboBox* c : {cboSesso, cboCodSoc, cboSocieta})
        c->setCurrentIndex(-1);
    cboCodSoc->setEditText(QString());
    cboSocieta->setEditText(QString());
}

void frmAtletiManNew::bloccaCampi(bool blocca)
{
    m_colours->lock(blocca);
}

void frmAtletiManNew::impostaBottoni()
{
    cmdSalva->show();
    cmdAnnulla->show();
}

bool frmAtletiManNew::isRosso(QWidget* field) const
{
    return m_colours->isRed(field);
}

// Only a two-character year is completed: above 20 gives 19xx, else 20xx, so "21" gives "1921",
// "20" gives "2020" and "05" gives "2005"; "1998" or "7" stay as typed, and a two-character text
// that is no number counts as 0 and gets "20".
QString frmAtletiManNew::completaAnno(const QString& anno)
{
    if (anno.size() != 2)
        return anno;
    return (anno.toInt() > 20 ? QStringLiteral("19") : QStringLiteral("20")) + anno;
}

void frmAtletiManNew::txtCognome_Validate()
{
    txtCognome->setText(TextCase::capitals(txtCognome->text()));
}

void frmAtletiManNew::txtNome_Validate()
{
    txtNome->setText(TextCase::properCase(txtNome->text()));
}

void frmAtletiManNew::txtAnno_Validate()
{
    txtAnno->setText(completaAnno(txtAnno->text()));
}

void frmAtletiManNew::trovaSocietaDaCodice()
{
    m_clubs->trovaSocietaDaCodice();
}

void frmAtletiManNew::trovaSocietaDaNome()
{
    m_clubs->trovaSocietaDaNome();
}

void frmAtletiManNew::segnala(QWidget* field)
{
    // The refused box takes the focus, turns red and a beep sounds; the dialog stays open.
    field->setFocus(Qt::OtherFocusReason);
    m_colours->paintRed(field);
    Dialogs::beep();
}

void frmAtletiManNew::cmdSalva_Click()
{
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    if (txtCognome->text().isEmpty()) {
        segnala(txtCognome);
        return;
    }
    if (txtNome->text().isEmpty()) {
        segnala(txtNome);
        return;
    }
    if (cboSesso->currentIndex() < 0) {
        segnala(cboSesso);
        return;
    }
    // The year's kind does not require it, so an empty year is refused here.
    if (txtAnno->text().isEmpty()) {
        segnala(txtAnno);
        return;
    }
    // Both club boxes must hold text; the code box is reported and the name box painted red too.
    if (cboCodSoc->currentText().isEmpty() || cboSocieta->currentText().isEmpty()) {
        segnala(cboCodSoc);
        m_colours->paintRed(cboSocieta);
        return;
    }
    // A save by Page Up or Page Down leaves the focused box without its leaving rule: the stored
    // values get the letter case and the year completion all the same.
    AthleteQueries::NewAthlete a;
    a.codAtl = txtCodAtl->text();
    a.cognome = TextCase::capitals(txtCognome->text()).left(kNameLength);
    a.nome = TextCase::properCase(txtNome->text()).left(kNameLength);
    a.sesso = cboSesso->currentText();
    a.anno = completaAnno(txtAnno->text()).toLongLong();
    a.codSoc = cboCodSoc->currentText();
    qint64 added = 0;
    {
        // One box for a save that a failed read stops: it says nothing was saved.
        ReadCheck save(ReadCheck::Step::Saving);
        // The ReadCheck lives only around the insert, so it is gone before any message box.
        added = AthleteQueries::addAthlete(deOrvex::Manifestazione(), a);
    }
    // Zero added rows means the insert failed; the dialog stays open with its boxes as typed.
    if (added == 0) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + deOrvex::Manifestazione().lastError(),
                        Dialogs::Buttons::OK, Dialogs::Icon::Critical);
        return;
    }
    m_esito = Esito::Salvato;
    // Hiding ends the modal show, and aggiungiAtleta then returns Salvato.
    hide();
}

void frmAtletiManNew::cmdAnnulla_Click()
{
    m_esito = Esito::Annullato;
    hide();
}

bool frmAtletiManNew::tasto(QKeyEvent* e)
{
    // No modes: the keys work the same at any moment.
    return KeyPreview::dialogKeys(
        this, e, [this] { cmdSalva_Click(); }, [this] { cmdAnnulla_Click(); });
}

void frmAtletiManNew::closeEvent(QCloseEvent* e)
{
    // The close is always allowed, and m_esito keeps what Form_Load set.
    e->accept();
}
