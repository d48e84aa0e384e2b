/*
 * A single window that builds a final, a semi-final or a freely keyed event from one source event
 * of the programme. Form_Load must run first: it stores the source key and resets the choices.
 * Each action button then sets tempTipoFinali and calls creaFinali. creaFinali derives the target
 * key, refuses a target equal to the source, counts the target's entries and results, and asks
 * before replacing existing ones. It then hands the number of swimmers to creaFinale. A failed
 * read leaves the window open; a finished, refused or declined job hides it.
 */
#include "programme/frmCreazioneFinali.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/TextCase.h"
#include "programme/Finals.h"
#include "programme/ProgrammeLists.h"
#include "shell/Events.h"
#include "shell/Globals.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ProgrammeLists;

namespace {

bool sameKey(const EventKey& a, const EventKey& b)
{
    // As the event index compares them.
    const auto eq = [](const QString& x, const QString& y) { return TextCase::compareAsIndex(x, y) == 0; };
    return eq(a.gara, b.gara) && eq(a.sesso, b.sesso) && eq(a.categoria, b.categoria) && eq(a.anno, b.anno) &&
           eq(a.livello, b.livello);
}

} // namespace

// Created on the first call and never deleted: later openings reuse the same window, which is why
// Form_Load resets the per-opening state.
frmCreazioneFinali& frmCreazioneFinali::instance()
{
    static frmCreazioneFinali* w = new frmCreazioneFinali();
    return *w;
}

frmCreazioneFinali::frmCreazioneFinali()
{
    setObjectName(QStringLiteral("frmCreazioneFinali"));
    setWindowTitle(QStringLiteral("Creazione Finali"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_QuitOnClose, false);

    lblDescrizioneGara = new QLabel(this);
    lblDescrizioneGara->setObjectName(QStringLiteral("lblDescrizioneGara"));
    QFont bold = lblDescrizioneGara->font();
    bold.setBold(true);
    lblDescrizioneGara->setFont(bold);
    // The number of finalists is chosen only from these counts; the last one used comes back at
    // the next opening through numeroFinalisti.
    cboNumFinali = pickList(this, "cboNumFinali", QStringLiteral("2 3 4 5 6 7 8 10 12 15 16 18 20 24 30").split(u' '));
    lblNumRiserve = new QLabel(QStringLiteral("Riserve"), this);
    lblNumRiserve->setObjectName(QStringLiteral("lblNumRiserve"));
    cboNumRiserve = pickList(this, "cboNumRiserve", QStringLiteral("0 1 2 3 4").split(u' '));
    // With the reserves hidden, the box keeps the "0" that Form_Load shows, so creaFinali passes
    // the finalists alone.
    lblNumRiserve->hide();
    cboNumRiserve->hide();
    cmdSemiFinali = pushButton(this, "cmdSemiFinali", QStringLiteral("Crea Semi-FINALI"));
    cmdFinali = pushButton(this, "cmdFinali", QStringLiteral("Crea FINALI"));

    Frame1 = new QGroupBox(QStringLiteral("Crea una nuova gara con gli ammessi"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cmdNuovaGara = pushButton(Frame1, "cmdNuovaGara", QStringLiteral("Nuova Gara"));
    cboGara = pickList(Frame1, "cboGara", gareFinali());
    cboSessoGara = pickList(Frame1, "cboSessoGara", sessi());
    cboCategoriaGara = pickList(Frame1, "cboCategoriaGara", categorie());
    // Editable so that a category not listed can be typed, but NoInsert keeps typed text out of
    // the list itself.
    cboCategoriaGara->setEditable(true);
    cboCategoriaGara->setInsertPolicy(QComboBox::NoInsert);
    cboAnnoGara = pickList(Frame1, "cboAnnoGara", anni());
    cboLivelloGara = pickList(Frame1, "cboLivelloGara", livelli());
    cmdCreaNuovaGara = pushButton(Frame1, "cmdCreaNuovaGara", QStringLiteral("Crea Nuova Gara"));
    cmdAnnulla = pushButton(this, "cmdAnnulla", QStringLiteral("Annulla"));

    auto* boxes = new QGridLayout(Frame1);
    const QString labels[] = {QStringLiteral("specialità"), QStringLiteral("sesso"), QStringLiteral("categoria"),
                              QStringLiteral("anno"), QStringLiteral("livello")};
    QComboBox* const lists[] = {cboGara, cboSessoGara, cboCategoriaGara, cboAnnoGara, cboLivelloGara};
    // Each label sits in row 0 above its box in row 1, in key order: event, sex, category, year,
    // level.
    for (int i = 0; i < 5; ++i) {
        boxes->addWidget(new QLabel(labels[i], Frame1), 0, i);
        boxes->addWidget(lists[i], 1, i);
    }
    boxes->addWidget(cmdNuovaGara, 2, 0);
    boxes->addWidget(cmdCreaNuovaGara, 2, 4);

    auto* numbers = new QHBoxLayout;
    numbers->addWidget(new QLabel(QStringLiteral("Ammessi in finale"), this));
    numbers->addWidget(cboNumFinali);
    numbers->addWidget(lblNumRiserve);
    numbers->addWidget(cboNumRiserve);
    numbers->addStretch(1);
    numbers->addWidget(cmdSemiFinali);
    numbers->addWidget(cmdFinali);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdAnnulla);
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblDescrizioneGara);
    root->addLayout(numbers);
    root->addWidget(Frame1);
    root->addLayout(bottom);

    // The new event's category as the programme window takes one: no blanks round it, a listed
    // category only by the rule of event keys, cut to the column's twelve characters.
    ValueKinds::attach(cboCategoriaGara, ValueKinds::BoxKind::category(QStringLiteral("categoria"), 12, [this] {
                           // Read at each check, so the rule sees the list as it stands at that
                           // moment.
                           QStringList items;
                           for (int i = 0; i < cboCategoriaGara->count(); ++i)
                               items << cboCategoriaGara->itemText(i);
                           return items;
                       }));
    // The window has no status panel: a refused box is named in a box when the new event is made.
    ValueKinds::setReporter(this, [](QWidget* box, const QString& message, bool moveFocus) {
        // A report that does not move focus only beeps; one that does shows the message and puts
        // focus back on the refused box.
        if (!moveFocus) {
            Dialogs::beep();
            return;
        }
        Dialogs::msgBox(message, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
        box->setFocus(Qt::OtherFocusReason);
    });

    connect(cmdSemiFinali, &QPushButton::clicked, this, &frmCreazioneFinali::cmdSemiFinali_Click);
    connect(cmdFinali, &QPushButton::clicked, this, &frmCreazioneFinali::cmdFinali_Click);
    connect(cmdNuovaGara, &QPushButton::clicked, this, &frmCreazioneFinali::cmdNuovaGara_Click);
    connect(cmdCreaNuovaGara, &QPushButton::clicked, this, &frmCreazioneFinali::cmdCreaNuovaGara_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmCreazioneFinali::cmdAnnulla_Click);
    ListRead::goesOnAfterRead(cmdAnnulla);
}

void frmCreazioneFinali::Form_Load(const EventKey& source)
{
    // tempTipoFinali and the reserves are cleared because the single instance keeps them from the
    // last opening.
    m_source = source;
    tempTipoFinali.clear();
    numeroRiserve = 0;
    // numeroFinalisti is set by creaFinali, so the count chosen last time is offered again.
    mostraValore(cboNumFinali, numeroFinalisti.toText(), 0);
    mostraValore(cboNumRiserve, QString::number(numeroRiserve), 0);
    mostraValore(cboGara, source.gara, 0);
    mostraValore(cboSessoGara, source.sesso, 0);
    cboCategoriaGara->setEditText(source.categoria);
    cboAnnoGara->setCurrentIndex(0);
    mostraValore(cboLivelloGara, QStringLiteral("Finali"), 0);
    // The new-event boxes start disabled: only the semi-final and final buttons work until Nuova
    // Gara unlocks them.
    for (QWidget* w :
         std::initializer_list<QWidget*>{cboGara, cboSessoGara, cboCategoriaGara, cboLivelloGara, cmdCreaNuovaGara})
        w->setEnabled(false);
    QString title = titoloGara(source.gara, source.sesso, source.categoria, source.anno);
    if (!source.livello.isEmpty())
        title += QStringLiteral(" - ") + source.livello;
    lblDescrizioneGara->setText(title);
    move(70, 200); // 1000 twips from the left, 3000 from the top
}

void frmCreazioneFinali::cmdSemiFinali_Click()
{
    tempTipoFinali = QStringLiteral("Semi-Finali");
    creaFinali();
}

void frmCreazioneFinali::cmdFinali_Click()
{
    tempTipoFinali = QStringLiteral("Finali");
    creaFinali();
}

void frmCreazioneFinali::cmdNuovaGara_Click()
{
    // A second press while the boxes are open changes nothing.
    if (cboGara->isEnabled())
        return;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cboGara, cboSessoGara, cboCategoriaGara, cboLivelloGara, cmdCreaNuovaGara})
        w->setEnabled(true);
}

void frmCreazioneFinali::cmdCreaNuovaGara_Click()
{
    // What the focused box holds goes through its leaving rule and its kind first.
    if (!ValueKinds::beforeSave(this))
        return;
    // Without an event code the new key would name no event: nothing is built and the window stays
    // open.
    if (cboGara->currentText().isEmpty()) {
        Dialogs::msgBox(QStringLiteral("Inserire gara"), Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
        return;
    }
    tempTipoFinali = QStringLiteral("NuovaGara");
    creaFinali();
}

void frmCreazioneFinali::cmdAnnulla_Click()
{
    chiudi();
}

void frmCreazioneFinali::chiudi()
{
    // Hides rather than destroys, keeping the single instance for instance() to return.
    hide();
}

void frmCreazioneFinali::creaFinali()
{
    EventKey target = m_source;
    // A new event takes all five parts from the boxes. The semi-final and final buttons keep the
    // source key and only replace its level, so a source level of "" becomes "Finali".
    if (tempTipoFinali == QLatin1String("NuovaGara"))
        target = {cboGara->currentText(), cboSessoGara->currentText(), cboCategoriaGara->currentText(),
                  cboAnnoGara->currentText(), cboLivelloGara->currentText()};
    else
        target.livello = tempTipoFinali;
    // The existence test would find the source entries themselves and a "Yes" would delete them.
    if (sameKey(target, m_source)) {
        Dialogs::msgBox(QStringLiteral("La gara da creare coincide con la gara di origine"), Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
        chiudi();
        return;
    }
    Connection& db = deOrvex::Manifestazione();
    int existing = 0;
    int results = 0;
    {
        // Not knowing whether the final exists, the job would add a second one beside it: it
        // stops (the box says why), and the window stays open for another try.
        ReadCheck reads;
        // A negative count marks a failed read. Results are read only when the target already has
        // entries; otherwise they stay 0.
        existing = iscrizioniEvento(db, target);
        if (existing > 0)
            results = risultatiEvento(db, target);
        if (!reads.note(existing >= 0 && results >= 0, db))
            return;
    }
    if (existing > 0) {
        // A final already swum loses its results with it: the question says how many.
        QString question = QStringLiteral("La finale esiste già. Cancello e creo nuovamente la finale?");
        // One result gets the singular sentence and more get the count; with none, the question
        // stays bare.
        if (results == 1)
            question += QStringLiteral("\n\nSì cancella anche 1 risultato già inserito.");
        else if (results > 1)
            question += QStringLiteral("\n\nSì cancella anche %1 risultati già inseriti.").arg(results);
        // Any answer but Yes leaves the target untouched and closes the window.
        if (Dialogs::msgBox(question, Dialogs::Buttons::YesNo, Dialogs::Icon::Question, QString(), 2) !=
            Dialogs::Answer::Yes) {
            chiudi();
            return;
        }
    }
    // Stored back into numeroFinalisti so that the next opening shows this count.
    numeroFinalisti = TextOrNumber(cboNumFinali->currentText().toInt());
    numeroRiserve = qint16(cboNumRiserve->currentText().toInt());
    // The number copied is finalists plus reserves, so 8 and 0 give 8. The last argument says the
    // target held entries, which the operator has just agreed to replace.
    const FinalsOutcome o =
        creaFinale(db, m_source, target, int(numeroFinalisti.toNumber()) + numeroRiserve, existing > 0);
    // A database error is reported instead of any notice the outcome carries.
    if (!o.error.isEmpty())
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + o.error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
    else if (const QString word = o.notice(); !word.isEmpty())
        Dialogs::msgBox(word, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    // Hidden after success or error alike; the next Form_Load refills it.
    chiudi();
}
