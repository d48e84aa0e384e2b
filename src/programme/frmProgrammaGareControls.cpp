/*
 * Builds the programme window's controls, lays them out and connects their signals. costruisci
 * creates the record boxes with their key filters, value kinds and colours, the list bound through
 * a RecordsetModel to the shared programme recordset, the filter and job buttons and the "Stampe"
 * frame. collega then wires each button, list and filter signal to its handler, so it must run
 * after costruisci, which creates every widget it reads. showPrintFrameState uses the two top
 * margins that costruisci records after layout to keep the print frame's controls in place whether
 * or not its caption is shown.
 */
#include "programme/frmProgrammaGare.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "programme/ProgrammeLists.h"
#include "shell/Globals.h"
#include "shell/KeyFilters.h"
#include "shell/ValueKinds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// The window's controls and their connections.

namespace {

// The choices of cboTipoGara, in the order the list shows them.
const QStringList kTipi{QStringLiteral("E1 - Elenco asc."), QStringLiteral("E2 - Elenco disc."),
                        QStringLiteral("S   - Serie"), QStringLiteral("B   - Batterie"),
                        QStringLiteral("F   - Finale")};

// A start time takes "." only as its third character; otherwise digits and Backspace.
class OraGaraKeyFilter : public LineEditKeyFilter
{
public:
    // Each start-time box gets its own filter, constructed on that box.
    static void install(QLineEdit* box) { box->installEventFilter(new OraGaraKeyFilter(box)); }

protected:
    KeyVerdict decide(int keyCode, const QString& boxText) const override
    {
        // Length is the only test: with two characters typed (the hours), the next key must be the
        // separator. For example "09" then "." is kept, "09" then "3" is refused with a beep.
        if (boxText.size() == 2) {
            if (keyCode == '.' || keyCode == KeyBackspace)
                return {};
            // Every key other than "." and Backspace is refused at this length.
            return {.keep = false, .beep = true};
        }
        // At any other length the digit rule decides, so a "." typed as the first, second or a
        // later character follows soloCifre.
        return soloCifre(keyCode);
    }

private:
    using LineEditKeyFilter::LineEditKeyFilter;
};

} // namespace

using namespace ProgrammeLists;

// ------------------------------------------------------------------------------ building

void frmProgrammaGare::costruisci()
{
    // Makes a named line edit; its maximum length is the box's limit on typed text, its width
    // fixed so the column of boxes does not stretch.
    const auto line = [this](const char* name, int maxLength, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        e->setMaxLength(maxLength);
        e->setFixedWidth(width);
        return e;
    };
    // Nine characters match the whole-number range set further down, whose top is 999999999.
    txtProgressivoGara = line("txtProgressivoGara", 9, 70);
    DigitKeyFilter::install(txtProgressivoGara);
    // Five characters hold exactly one "hh.mm" start time.
    txtOraGara = line("txtOraGara", 5, 60);
    OraGaraKeyFilter::install(txtOraGara);
    cboGara = pickList(this, "cboGara", gare());
    cboSessoGara = pickList(this, "cboSessoGara", sessi());
    txtCodGaraKTL = line("txtCodGaraKTL", 3, 50);
    // The KTL code is shown only: disabled and read-only, so neither typing nor pasting changes it
    // from this box.
    txtCodGaraKTL->setEnabled(false);
    txtCodGaraKTL->setReadOnly(true);
    // The shared categories, then an empty item and further category names; the empty item lets a
    // row show no category.
    cboCategoriaGara =
        pickList(this, "cboCategoriaGara",
                 categorie() + QStringList{QString(), QStringLiteral("Amatori 20"), QStringLiteral("Allievi"),
                                           QStringLiteral("Baby"), QStringLiteral("Esordienti"),
                                           QStringLiteral("Giovanissimi"), QStringLiteral("Over")});
    cboCategoriaGara->setEditable(true);
    // Editable for typing, but NoInsert keeps typed text out of the item list, so the list stays
    // the fixed set above.
    cboCategoriaGara->setInsertPolicy(QComboBox::NoInsert);
    cboAnnoGara = pickList(this, "cboAnnoGara", anni());
    cboLivelloGara = pickList(this, "cboLivelloGara", livelli());
    cboTipoGara = pickList(this, "cboTipoGara", kTipi);
    txtDurataGara = line("txtDurataGara", 3, 50);
    DigitKeyFilter::install(txtDurataGara);
    txtAssenti = line("txtAssenti", 6, 50);
    txtAssenti->setEnabled(false);
    for (QComboBox* c : {cboGara, cboCategoriaGara, cboTipoGara, cboLivelloGara})
        c->setMinimumWidth(140);

    // The six boxes that identify the event get their colours without the focus colour; minutes,
    // type and level take FieldColours' default options.
    const FieldColours::Options plain{.focusColour = false};
    for (QWidget* f : std::initializer_list<QWidget*>{txtProgressivoGara, txtOraGara, cboGara, cboSessoGara,
                                                      cboCategoriaGara, cboAnnoGara})
        m_colours.add(f, plain);
    m_colours.add(txtDurataGara);
    m_colours.add(cboTipoGara);
    m_colours.add(cboLivelloGara);
    // Leaving the start time or the minutes runs its check only while a record is being edited;
    // while browsing, leaving a box checks nothing.
    m_colours.onLeave = [this](QWidget* f) {
        if (!inModifica())
            return;
        if (f == txtOraGara)
            txtOraGara_Validate();
        else if (f == txtDurataGara)
            txtDurataGara_Validate();
    };
    // What is typed or pasted into the start time and the category is taken only in its form:
    // hh.mm, and a category with no blanks round it that is a listed one only by the rule of
    // event keys, cut as the column keeps it.
    ValueKinds::attach(txtOraGara, ValueKinds::BoxKind::timeOfDay(QStringLiteral("Ora")));
    // The category rule is given a callback that reads the box's items each time it runs, so it
    // checks against the list as it stands then, not as it was at build time.
    ValueKinds::attach(cboCategoriaGara, ValueKinds::BoxKind::category(QStringLiteral("Categoria Gara"), 12, [this] {
                           QStringList items;
                           for (int i = 0; i < cboCategoriaGara->count(); ++i)
                               items << cboCategoriaGara->itemText(i);
                           return items;
                       }));
    // The running number and the minutes are whole numbers, pasted as well as typed; an emptied box
    // is left to the save's own checks ("Inserire il progressivo gara", no minutes is 0).
    ValueKinds::BoxKind progressivo = ValueKinds::BoxKind::wholeNumber(QStringLiteral("Progr."), 0, 999999999);
    // Not required, so an empty box passes this rule and the save decides.
    progressivo.required = false;
    ValueKinds::attach(txtProgressivoGara, progressivo);
    ValueKinds::BoxKind durata = ValueKinds::BoxKind::wholeNumber(QStringLiteral("Durata (in minuti)"), 0, 999);
    durata.required = false;
    ValueKinds::attach(txtDurataGara, durata);
    // Shown only: the absentee share the configuration keeps.
    ValueKinds::BoxKind assenti = ValueKinds::BoxKind::share(QStringLiteral("Assenti"));
    assenti.required = false;
    ValueKinds::attach(txtAssenti, assenti);
    // Every rule failure of this window's boxes is reported the same way: the box is painted red,
    // a beep sounds and the message goes into status panel 2.
    ValueKinds::setReporter(this, [this](QWidget* box, const QString& message, bool moveFocus) {
        m_colours.paintRed(box);
        Dialogs::beep();
        sbStato->setPanel(2, message);
        if (moveFocus)
            box->setFocus(Qt::OtherFocusReason);
        else
            // The focus stays in the box; it has already left when the rule runs.
            QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
    });

    grdProgramma = new QTableView(this);
    grdProgramma->setObjectName(QStringLiteral("grdProgramma"));
    m_model = new RecordsetModel(this);
    // Fourteen columns, each a recordset field with its header; SessoGara is shown with no header
    // text.
    m_model->setColumns({{QStringLiteral("ID"), QStringLiteral("ID"), {}},
                         {QStringLiteral("ProgressivoGara"), QStringLiteral("Progr."), {}},
                         {QStringLiteral("DataGara"), QStringLiteral("Data"), {}},
                         {QStringLiteral("OraGara"), QStringLiteral("Ora"), {}},
                         {QStringLiteral("Gara"), QStringLiteral("Gara"), {}},
                         {QStringLiteral("SessoGara"), QString(), {}},
                         {QStringLiteral("CategoriaGara"), QStringLiteral("Categoria"), {}},
                         {QStringLiteral("AnnoGara"), QStringLiteral("Anno"), {}},
                         {QStringLiteral("LivelloGara"), QStringLiteral("Livello"), {}},
                         {QStringLiteral("TipoGara"), QStringLiteral("Tipo"), {}},
                         {QStringLiteral("DurataGara"), QStringLiteral("Durata"), {}},
                         {QStringLiteral("NumeroIscrizioni"), QStringLiteral("Iscr."), {}},
                         {QStringLiteral("NumeroBatterie"), QStringLiteral("Batt."), {}},
                         {QStringLiteral("Selezionato"), QStringLiteral("Selezionato"), {}}});
    // The model reads the shared programme recordset, so rows the jobs and filters put into
    // rsProgrammaGare() are the rows the list shows.
    m_model->setRecordset(&rsProgrammaGare());
    grdProgramma->setModel(m_model);
    // One whole row at a time, and no editing in the list: a row is changed only through the boxes
    // on the right.
    grdProgramma->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProgramma->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProgramma->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProgramma->verticalHeader()->setDefaultSectionSize(20);
    grdProgramma->horizontalHeader()->setSectionsClickable(true);
    // One width per column, in the order of setColumns above; a column added there needs a width
    // here and the loop bound raised to match.
    const int widths[] = {40, 45, 80, 45, 70, 25, 90, 45, 85, 35, 45, 40, 40, 75};
    for (int i = 0; i < 14; ++i)
        grdProgramma->setColumnWidth(i, widths[i]);
    grdProgramma->setMinimumSize(560, 380);

    // The bound lists start empty; the opening sequence fills them.
    cboFiltroDa = pickList(this, "cboFiltroDa", {});
    cboFiltroA = pickList(this, "cboFiltroA", {});
    for (QComboBox* c : {cboFiltroDa, cboFiltroA}) {
        c->setEditable(true);
        // A filter of the list, not a stored value.
        ValueKinds::attach(c, ValueKinds::BoxKind::search());
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setFixedWidth(80);
    }
    cboFiltroTipoGara =
        pickList(this, "cboFiltroTipoGara", {QString(), QStringLiteral("Finali"), QStringLiteral("Staffette")});
    // Shows no choice at start, which differs from choosing the first item, the empty string.
    cboFiltroTipoGara->setCurrentIndex(-1);
    cboFiltroTipoGara->setFixedWidth(100);
    cmdFiltroTutti = pushButton(this, "cmdFiltroTutti", QStringLiteral("Tutti"));
    // Its toggle sets the global heat rotation count, as connected at the end of collega.
    chkSoloBatt = checkBox(this, "chkSoloBatt", QStringLiteral("Batterie senza serie"));

    cmdCambiaTutte = pushButton(this, "cmdCambiaTutte", QStringLiteral("Cambia Tutte"));
    cmdRicalcolaSingolaGara = pushButton(this, "cmdRicalcolaSingolaGara", QStringLiteral("Ricalcola "));
    cmdAggiornaProgressivi = pushButton(this, "cmdAggiornaProgressivi", QStringLiteral("Aggiorna Progr."));
    cmdAggiornaOrari = pushButton(this, "cmdAggiornaOrari", QStringLiteral("Ricalcola Orari"));
    cmdRicalcolaBatterie = pushButton(this, "cmdRicalcolaBatterie", QStringLiteral("Ricalcola Batterie"));
    cmdCaricaGare = pushButton(this, "cmdCaricaGare", QStringLiteral("Carica da iscr."));
    cmdImportProgramma = pushButton(this, "cmdImportProgramma", QStringLiteral("Carica da file"));
    cmdTempiLimite = pushButton(this, "cmdTempiLimite", QStringLiteral("Tempi Limite"));
    cmdFinali = pushButton(this, "cmdFinali", QStringLiteral("Crea FINALI"));
    cmdModifica = pushButton(this, "cmdModifica", QStringLiteral("Modifica"));
    cmdNuovo = pushButton(this, "cmdNuovo", QStringLiteral("Nuovo"));
    cmdCancella = pushButton(this, "cmdCancella", QStringLiteral("Cancella"));
    cmdAnnulla = pushButton(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdSalva = pushButton(this, "cmdSalva", QStringLiteral("Salva"));
    cmdEsci = pushButton(this, "cmdEsci", QStringLiteral("Esci"));
    // Two panels; the box reporter above writes its messages to panel 2.
    sbStato = new StatusPanels(2, this);
    sbStato->setObjectName(QStringLiteral("sbStato"));

    frameStampa = new QGroupBox(QStringLiteral("Stampe"), this);
    frameStampa->setObjectName(QStringLiteral("frameStampa"));
    // Needed for the group box to paint its palette's Window colour, which showPrintFrameState
    // turns yellow while a print is open.
    frameStampa->setAutoFillBackground(true);
    cmdElencoGare = pushButton(frameStampa, "cmdElencoGare", QStringLiteral("Elenco Gare in programma"));
    cmdProgrammaSingolaGara =
        pushButton(frameStampa, "cmdProgrammaSingolaGara", QStringLiteral("Programma singola gara"));
    cmdProgrammaGare = pushButton(frameStampa, "cmdProgrammaGare", QStringLiteral("Programma Gare Completo"));
    cmdFineStampa = pushButton(frameStampa, "cmdFineStampa", QStringLiteral("Fine stampa"));
    chkOraGara = checkBox(frameStampa, "chkOraGara", QStringLiteral("Orario gara"));
    chkNumeroSerie = checkBox(frameStampa, "chkNumeroSerie", QStringLiteral("Stampa n. serie"));
    listTipoDocumento = new QListWidget(frameStampa);
    listTipoDocumento->setObjectName(QStringLiteral("listTipoDocumento"));
    listTipoDocumento->setFixedHeight(90);
    cmdRisultatiPerBatterie =
        pushButton(frameStampa, "cmdRisultatiPerBatterie", QStringLiteral("Ordine di arrivo per serie/batt"));
    cmdRisultatiSingolaGara =
        pushButton(frameStampa, "cmdRisultatiSingolaGara", QStringLiteral("Ordine di arrivo singola gara"));
    cmdRisultatiGaraCompleto =
        pushButton(frameStampa, "cmdRisultatiGaraCompleto", QStringLiteral("Ordine di arrivo completo"));
    chkPassaggi = checkBox(frameStampa, "chkPassaggi", QStringLiteral("Passaggi gare ind."));
    chkPassaggiStaf = checkBox(frameStampa, "chkPassaggiStaf", QStringLiteral("Passaggi Stafffette"));
    chkOrdinamentoKTL = checkBox(frameStampa, "chkOrdinamentoKTL", QStringLiteral("Ordinamento KTL"));
    chkAggPunteggi = checkBox(frameStampa, "chkAggPunteggi", QStringLiteral("Aggiorna punteggi"));
    chkStampaPunteggi = checkBox(frameStampa, "chkStampaPunteggi", QStringLiteral("Stampa punteggi"));
    chkAzzeraPunteggi = checkBox(frameStampa, "chkAzzeraPunteggi", QStringLiteral("Azzera punteggi"));
    chkSalvamento = checkBox(frameStampa, "chkSalvamento", QStringLiteral("Punteggi Salvam."));
    // Runs only now, once every check box it sets exists.
    caselleStampaIniziali();

    // --- layout: the list on the left, the boxes of the current row on the right
    auto* boxes = new QGridLayout;
    boxes->setVerticalSpacing(4);
    int r = 0;
    // One row per box: the label in column 0, the box left-aligned in column 1, and an optional
    // hint at 85% of the label font in column 2.
    const auto addRow = [&](const QString& label, QWidget* w, const QString& hint = QString()) {
        boxes->addWidget(new QLabel(label, this), r, 0);
        boxes->addWidget(w, r, 1, Qt::AlignLeft);
        if (!hint.isEmpty()) {
            auto* h = new QLabel(hint, this);
            QFont f = h->font();
            f.setPointSizeF(f.pointSizeF() * 0.85);
            h->setFont(f);
            boxes->addWidget(h, r, 2);
        }
        ++r;
    };
    addRow(QStringLiteral("Progr."), txtProgressivoGara);
    addRow(QStringLiteral("Ora"), txtOraGara, QStringLiteral("hh   .   mm"));
    addRow(QStringLiteral("Gara"), cboGara, QStringLiteral("specialità"));
    addRow(QString(), cboSessoGara, QStringLiteral("sesso"));
    addRow(QStringLiteral("Cod KTL"), txtCodGaraKTL);
    addRow(QStringLiteral("Categoria Gara"), cboCategoriaGara, QStringLiteral("categoria"));
    addRow(QString(), cboAnnoGara, QStringLiteral("anno"));
    addRow(QStringLiteral("Livello Gara"), cboLivelloGara);
    addRow(QStringLiteral("Tipo"), cboTipoGara);
    addRow(QStringLiteral("Durata (in minuti)"), txtDurataGara);
    addRow(QStringLiteral("Assenti               %"), txtAssenti);
    // The hint column takes spare width and the empty row after the last box takes spare height,
    // so the boxes stay packed at the top left.
    boxes->setColumnStretch(2, 1);
    boxes->setRowStretch(r, 1);

    auto* record = new QGridLayout;
    record->addWidget(cmdNuovo, 0, 0);
    record->addWidget(cmdModifica, 0, 1);
    record->addWidget(cmdCancella, 0, 2);
    record->addWidget(cmdSalva, 1, 0);
    record->addWidget(cmdAnnulla, 1, 1);
    record->addWidget(cmdEsci, 1, 2);

    auto* right = new QVBoxLayout;
    right->addLayout(boxes, 1);
    right->addLayout(record);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Filtro da "), this));
    filters->addWidget(cboFiltroDa);
    filters->addWidget(new QLabel(QStringLiteral("a"), this));
    filters->addWidget(cboFiltroA);
    filters->addSpacing(8);
    filters->addWidget(new QLabel(QStringLiteral("Tipo"), this));
    filters->addWidget(cboFiltroTipoGara);
    filters->addWidget(cmdFiltroTutti);
    filters->addStretch(1);
    filters->addWidget(chkSoloBatt);

    auto* jobs = new QGridLayout;
    jobs->addWidget(cmdCambiaTutte, 0, 0);
    jobs->addWidget(cmdRicalcolaSingolaGara, 0, 1);
    jobs->addWidget(cmdRicalcolaBatterie, 0, 2);
    jobs->addWidget(cmdAggiornaProgressivi, 0, 3);
    jobs->addWidget(cmdAggiornaOrari, 0, 4);
    jobs->addWidget(cmdCaricaGare, 1, 0);
    jobs->addWidget(cmdImportProgramma, 1, 1);
    jobs->addWidget(cmdFinali, 1, 2);
    jobs->addWidget(cmdTempiLimite, 2, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(grdProgramma, 1);
    left->addLayout(filters);
    left->addLayout(jobs);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addSpacing(8);
    top->addLayout(right);

    // Programme prints in column 0 with their options in column 1, the template list spanning all
    // four rows in column 2 and taking spare width, result prints in column 3 and their options in
    // columns 4 and 5.
    auto* print = new QGridLayout(frameStampa);
    print->addWidget(cmdElencoGare, 0, 0);
    print->addWidget(cmdProgrammaSingolaGara, 1, 0);
    print->addWidget(cmdProgrammaGare, 2, 0);
    print->addWidget(cmdFineStampa, 3, 0);
    print->addWidget(chkOraGara, 0, 1);
    print->addWidget(chkNumeroSerie, 1, 1);
    print->addWidget(listTipoDocumento, 0, 2, 4, 1);
    print->addWidget(cmdRisultatiSingolaGara, 0, 3);
    print->addWidget(cmdRisultatiPerBatterie, 1, 3);
    print->addWidget(cmdRisultatiGaraCompleto, 2, 3);
    print->addWidget(chkPassaggi, 0, 4);
    print->addWidget(chkPassaggiStaf, 1, 4);
    print->addWidget(chkOrdinamentoKTL, 2, 4);
    print->addWidget(chkSalvamento, 3, 4);
    print->addWidget(chkAggPunteggi, 0, 5);
    print->addWidget(chkStampaPunteggi, 1, 5);
    print->addWidget(chkAzzeraPunteggi, 2, 5);
    print->setColumnStretch(2, 1);

    auto* root = new QVBoxLayout(this);
    // No bottom margin, so the status panels sit on the window's bottom edge.
    root->setContentsMargins(6, 6, 6, 0);
    root->addLayout(top, 1);
    root->addWidget(frameStampa);
    root->addWidget(sbStato);
    // A print empties the frame's caption; without its caption line the frame would shrink and
    // everything above it would move. It keeps the height it has with a caption.
    frameStampa->setMinimumHeight(frameStampa->sizeHint().height());
    // Read after layout, while the frame still shows "Stampe", so both margins are those of the
    // captioned frame.
    m_captionedFrameTop = frameStampa->contentsMargins().top();
    m_printLayoutTop = print->contentsMargins().top();
}

void frmProgrammaGare::showPrintFrameState(const QString& caption, bool printOpen)
{
    // While a caption is still shown, the frame's current top margin is taken again as the
    // captioned one, so a later style or font change is followed.
    if (!frameStampa->title().isEmpty())
        m_captionedFrameTop = frameStampa->contentsMargins().top();
    frameStampa->setTitle(caption);
    // Without a caption the group box gives its line to the controls; the layout keeps it empty,
    // so that no control moves.
    QLayout* l = frameStampa->layout();
    QMargins m = l->contentsMargins();
    // The layout's top margin makes up what the group box loses with its caption. For example,
    // with a captioned frame top of 20 and a layout top of 9, a blanked caption that leaves a
    // frame top of 6 gives a layout top of 9 + (20 - 6) = 23, so the controls stay 29 below the
    // frame's edge; with the caption back the difference is 0 and the layout top returns to 9. The
    // max keeps the margin from going below the layout's own.
    m.setTop(m_printLayoutTop + std::max(0, m_captionedFrameTop - frameStampa->contentsMargins().top()));
    l->setContentsMargins(m);
    QPalette p = frameStampa->palette();
    // Yellow while a single-event print is open, otherwise the application's Button colour.
    p.setColor(QPalette::Window, printOpen ? QColor(255, 255, 0) : QApplication::palette().color(QPalette::Button));
    frameStampa->setPalette(p);
}

void frmProgrammaGare::caselleStampaIniziali()
{
    // Six boxes start unticked and both passage boxes ticked; chkSalvamento is left as it is.
    for (QCheckBox* b :
         {chkOraGara, chkNumeroSerie, chkOrdinamentoKTL, chkAggPunteggi, chkStampaPunteggi, chkAzzeraPunteggi})
        b->setChecked(false);
    chkPassaggi->setChecked(true);
    chkPassaggiStaf->setChecked(true);
}

void frmProgrammaGare::collega()
{
    connect(cmdNuovo, &QPushButton::clicked, this, &frmProgrammaGare::cmdNuovo_Click);
    connect(cmdModifica, &QPushButton::clicked, this, &frmProgrammaGare::cmdModifica_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmProgrammaGare::cmdAnnulla_Click);
    ListRead::goesOnAfterRead(cmdAnnulla);
    connect(cmdCancella, &QPushButton::clicked, this, &frmProgrammaGare::cmdCancella_Click);
    connect(cmdSalva, &QPushButton::clicked, this, &frmProgrammaGare::cmdSalva_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmProgrammaGare::cmdEsci_Click);
    ListRead::goesOnAfterRead(cmdEsci);
    connect(cmdFiltroTutti, &QPushButton::clicked, this, &frmProgrammaGare::cmdFiltroTutti_Click);
    connect(cmdAggiornaOrari, &QPushButton::clicked, this, &frmProgrammaGare::cmdAggiornaOrari_Click);
    connect(cmdAggiornaProgressivi, &QPushButton::clicked, this, &frmProgrammaGare::cmdAggiornaProgressivi_Click);
    connect(cmdCambiaTutte, &QPushButton::clicked, this, &frmProgrammaGare::cmdCambiaTutte_Click);
    connect(cmdTempiLimite, &QPushButton::clicked, this, &frmProgrammaGare::cmdTempiLimite_Click);
    connect(cmdCaricaGare, &QPushButton::clicked, this, &frmProgrammaGare::cmdCaricaGare_Click);
    connect(cmdImportProgramma, &QPushButton::clicked, this, &frmProgrammaGare::cmdImportProgramma_Click);
    connect(cmdFinali, &QPushButton::clicked, this, &frmProgrammaGare::cmdFinali_Click);
    connect(cmdRicalcolaBatterie, &QPushButton::clicked, this, &frmProgrammaGare::cmdRicalcolaBatterie_Click);
    connect(cmdRicalcolaSingolaGara, &QPushButton::clicked, this, &frmProgrammaGare::cmdRicalcolaSingolaGara_Click);
    connect(cmdProgrammaSingolaGara, &QPushButton::clicked, this, &frmProgrammaGare::cmdProgrammaSingolaGara_Click);
    connect(cmdFineStampa, &QPushButton::clicked, this, &frmProgrammaGare::cmdFineStampa_Click);
    ListRead::goesOnAfterRead(cmdFineStampa);
    connect(cmdProgrammaGare, &QPushButton::clicked, this, &frmProgrammaGare::cmdProgrammaGare_Click);
    connect(cmdElencoGare, &QPushButton::clicked, this, &frmProgrammaGare::cmdElencoGare_Click);
    connect(cmdRisultatiSingolaGara, &QPushButton::clicked, this, &frmProgrammaGare::cmdRisultatiSingolaGara_Click);
    connect(cmdRisultatiPerBatterie, &QPushButton::clicked, this, &frmProgrammaGare::cmdRisultatiPerBatterie_Click);
    connect(cmdRisultatiGaraCompleto, &QPushButton::clicked, this, &frmProgrammaGare::cmdRisultatiGaraCompleto_Click);
    // Only an item the operator chooses applies a bound; typed text does not.
    connect(cboFiltroDa, &QComboBox::activated, this, [this] { cboFiltroDa_Click(); });
    connect(cboFiltroA, &QComboBox::activated, this, [this] { cboFiltroA_Click(); });
    connect(cboFiltroTipoGara, &QComboBox::activated, this, [this] { cboFiltroTipoGara_Click(); });
    // An invalid current index, as with an empty list, reaches onGridRowChanged as -1.
    connect(grdProgramma->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& cur) { onGridRowChanged(cur.isValid() ? cur.row() : -1); });
    // A row the operator picked in the list is highlighted already, in the cell he clicked.
    connect(&rsProgrammaGare(), &Recordset::currentChanged, this, [this](int row) {
        // When the change came from the list itself, its current row already equals row, so no
        // highlight is redone and the current cell stays where it was clicked; a row moved by code
        // makes the list follow.
        if (grdProgramma->currentIndex().row() != row)
            highlightCurrentRow();
    });
    connect(grdProgramma->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { grdProgramma_HeaderClick(); });
    connect(grdProgramma, &QTableView::doubleClicked, this, [this] { grdProgramma_DblClick(); });
    // Ticked sets the rotation count to 999, unticked to 3; the value is set only when the box is
    // toggled.
    connect(chkSoloBatt, &QCheckBox::toggled, this,
            [](bool on) { numeroBatterieRotazione = on ? qint16(999) : qint16(3); });
}
