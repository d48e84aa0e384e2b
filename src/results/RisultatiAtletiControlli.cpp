// The controls of the results window's "Atleti" tab and their field colours.

#include "results/frmRisultatiPerCodice.h"

#include "platform/Database.h"
#include "platform/ListRead.h"
#include "platform/RecordsetModel.h"
#include "results/TimeCellDelegate.h"
#include "shell/Boxes.h"
#include "platform/GridColumns.h"
#include "shell/KeyFilters.h"
#include "shell/ValueKinds.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kNoTime = QStringLiteral("99.99.99");
// The Tempo column's index in gridColumns(), counted from 0: CodAtl is 0 and TempoConseguito is
// 11. Reordering or inserting columns there means changing this too, or the time delegate lands on
// the wrong column.
constexpr int kColTempo = 11;

// The items of cboGara, in this order; each QString() adds a blank item between one group of codes
// and the next.
QStringList eventCodes()
{
    return {QStringLiteral("SL25"),
            QStringLiteral("SL50"),
            QStringLiteral("SL100"),
            QStringLiteral("SL200"),
            QStringLiteral("SL400"),
            QStringLiteral("SL800"),
            QStringLiteral("SL1500"),
            QStringLiteral("SL3000"),
            QStringLiteral("SL5000"),
            QString(),
            QStringLiteral("DO25"),
            QStringLiteral("DO50"),
            QStringLiteral("DO100"),
            QStringLiteral("DO200"),
            QString(),
            QStringLiteral("RA25"),
            QStringLiteral("RA50"),
            QStringLiteral("RA100"),
            QStringLiteral("RA200"),
            QString(),
            QStringLiteral("FA25"),
            QStringLiteral("FA50"),
            QStringLiteral("FA100"),
            QStringLiteral("FA200"),
            QString(),
            QStringLiteral("MI100"),
            QStringLiteral("MI200"),
            QStringLiteral("MI400"),
            QString(),
            QStringLiteral("PSmat"),
            QStringLiteral("PSpom"),
            QString(),
            QStringLiteral("PD1"),
            QStringLiteral("PD2"),
            QStringLiteral("PD3"),
            QStringLiteral("PD4"),
            QStringLiteral("PD5"),
            QString(),
            QStringLiteral("OS50"),
            QStringLiteral("OS100"),
            QStringLiteral("OS200"),
            QStringLiteral("TA50"),
            QStringLiteral("TR50"),
            QStringLiteral("TP50"),
            QStringLiteral("PI50"),
            QStringLiteral("MX100"),
            QStringLiteral("PT100"),
            QStringLiteral("MP50"),
            QStringLiteral("MP100"),
            QStringLiteral("LS200"),
            QStringLiteral("LT25")};
}

// Builds the list of a number box. numbers(1, 10, true) gives "", "1", … "10", eleven items. If
// from is greater than to, only the optional blank is returned.
QStringList numbers(int from, int to, bool emptyFirst)
{
    QStringList out;
    if (emptyFirst)
        out.append(QString());
    for (int i = from; i <= to; ++i)
        out.append(QString::number(i));
    return out;
}

// Every grid column takes its field from the recordset and its heading from here, and only
// TempoConseguito can be edited. SessoGara and AnnoGara show no heading. The order fixes kColTempo
// and the widths passed to fitColumns, so all three change together.
QVector<RecordsetModel::Column> gridColumns()
{
    // A column is read-only unless its third argument says otherwise.
    const auto col = [](const char* field, const char* heading, bool editable = false) {
        RecordsetModel::Column c;
        c.field = QString::fromUtf8(field);
        c.heading = QString::fromUtf8(heading);
        c.editable = editable;
        return c;
    };
    return {col("CodAtl", "Cod. Atleta"), col("Cognome", "Cognome"),     col("nome", "Nome"),
            col("sesso", "Sesso"),        col("Anno", "Anno"),           col("societa", "Società"),
            col("Gara", "Gara"),          col("SessoGara", ""),          col("CategoriaGara", "Cat. Gara"),
            col("AnnoGara", ""),          col("LivelloGara", "Livello"), col("TempoConseguito", "Tempo", true),
            col("Note", "Note"),          col("Piazzamento", "Piazz."),  col("Punteggio", "Punti")};
}

} // namespace

// ------------------------------------------------------------------------------ building

void frmRisultatiPerCodice::costruisciAtleti(QWidget* page)
{
    grdRisultati = new QTableView(page);
    grdRisultati->setObjectName(QStringLiteral("grdRisultati"));
    // The model shows the rows of m_rs through the columns above, so it needs those columns before
    // it gets the recordset.
    m_model = new RecordsetModel(this);
    m_model->setColumns(gridColumns());
    m_model->setRecordset(m_rs.get());
    grdRisultati->setModel(m_model);
    // Read again at the operator's touch, the buttons follow the rows as after choosing the event.
    new ListRead(grdRisultati, *m_rs, [this] {
        // The rows are read before the buttons are set, so the buttons follow the rows just read.
        caricaIscrizioni();
        impostaBottoni();
    });
    m_model->attachView(grdRisultati);
    grdRisultati->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdRisultati->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view's own triggers never open a cell; only the Tempo column has an editing delegate.
    grdRisultati->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRisultati->verticalHeader()->setDefaultSectionSize(18);
    grdRisultati->verticalHeader()->setFixedWidth(22);
    grdRisultati->horizontalHeader()->setSectionsClickable(true);
    grdRisultati->horizontalHeader()->setHighlightSections(false);
    // Fifteen widths, one for each column of gridColumns in the same order: the Tempo column
    // (index 11) gets 64, and the two columns without a heading get 22 and 40.
    fitColumns(grdRisultati, {68, 100, 80, 38, 42, 120, 52, 22, 74, 40, 66, 64, 62, 44, 44});
    m_timeDelegate = new TimeCellDelegate(kNoTime, grdRisultati, true);
    // The note is looked up by the view row in m_rs, so a grid row must be the same as a recordset
    // row. A sorting proxy between them would show another row's note.
    m_timeDelegate->noteAt = [this](const QModelIndex& at) { return m_rs->valueAt(at.row(), QStringLiteral("Note")); };
    grdRisultati->setItemDelegateForColumn(kColTempo, m_timeDelegate);
    grdRisultati->setMinimumHeight(200);

    // The pointer is taken by reference, so the call sets the member it names.
    const auto label = [page](QLabel*& l, const char* name, int width) {
        l = new QLabel(page);
        l->setObjectName(QString::fromUtf8(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(width);
    };
    // Time and number boxes are right-aligned, text boxes are not.
    const auto line = [page](QLineEdit*& e, const char* name, int maxLength, int width, bool right) {
        e = Boxes::text(page, name, maxLength, width);
        if (right)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    const auto caption = [page](const QString& text) { return new QLabel(text, page); };

    cboGara = Boxes::list(page, "cboGara", false, eventCodes(), 80);
    cboSessoGara =
        Boxes::list(page, "cboSessoGara", false, {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X")}, 44);
    cboCategoriaGara = Boxes::list(
        page, "cboCategoriaGara", false,
        {QString(), QStringLiteral("Propaganda"), QStringLiteral("Esordienti C"), QStringLiteral("Esordienti B"),
         QStringLiteral("Esordienti A"), QStringLiteral("Ragazzi"), QStringLiteral("Juniores"),
         QStringLiteral("Cadetti"), QStringLiteral("Seniores"), QStringLiteral("Assoluti"), QString(),
         QStringLiteral("Amatori 20"), QStringLiteral("Allievi"), QStringLiteral("Baby"), QStringLiteral("Esordienti"),
         QStringLiteral("Giovanissimi"), QStringLiteral("Over")},
        110);
    cboAnnoGara = Boxes::list(page, "cboAnnoGara", false, Boxes::yearsToThisYear(1980), 64);
    cboLivelloGara = Boxes::list(page, "cboLivelloGara", false,
                                 {QString(), QStringLiteral("Eliminatorie"), QStringLiteral("Semi-Finali"),
                                  QStringLiteral("Finali"), QStringLiteral("Spareggio"), QStringLiteral("Fuori Gara")},
                                 100);
    // The first item is a single space, not an empty string like the blank first items of the
    // other lists.
    cboPassaggi = Boxes::list(page, "cboPassaggi", false,
                              {QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("7"),
                               QStringLiteral("15"), QStringLiteral("29")},
                              50);
    // Eight characters at most, right-aligned.
    line(txtProgressivo, "txtProgressivo", 8, 60, true);
    // Any running number the box beside it takes (eight digits) shows whole.
    label(lblProgr, "lblProgr", 72);

    line(txtCodAtl, "txtCodAtl", 7, 90, false);
    // The code box uses a font 1.3 times as large and bold: a 10-point font becomes 13-point.
    QFont big = txtCodAtl->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    txtCodAtl->setFont(big);
    // Only digits are typed here. The code kind's length of 7 matches the box's maxLength of 7.
    DigitKeyFilter::install(txtCodAtl);
    ValueKinds::attach(txtCodAtl, ValueKinds::BoxKind::code(QStringLiteral("Codice Atleta"), 7, 0));
    // The jump to a progressive number finds a row; it stores nothing.
    ValueKinds::attach(txtProgressivo, ValueKinds::BoxKind::search());
    cmdCercaAtleta = new QPushButton(QStringLiteral("..."), page);
    cmdCercaAtleta->setObjectName(QStringLiteral("cmdCercaAtleta"));
    // Without this, Enter typed in a box of the page could press the search button.
    cmdCercaAtleta->setAutoDefault(false);
    cmdCercaAtleta->setFixedWidth(28);
    // The region list is kept for the code box's company; it is never shown.
    cboCodAtl = new QComboBox(page);
    cboCodAtl->setObjectName(QStringLiteral("cboCodAtl"));
    cboCodAtl->addItems({QStringLiteral("SRV"), QStringLiteral("ABR"), QStringLiteral("BAS"), QStringLiteral("CAL"),
                         QStringLiteral("CAM"), QStringLiteral("EMR"), QStringLiteral("FVG"), QStringLiteral("LAZ"),
                         QStringLiteral("LIG"), QStringLiteral("LOM"), QStringLiteral("MAR"), QStringLiteral("MOL"),
                         QStringLiteral("PIE"), QStringLiteral("PUG"), QStringLiteral("SAR"), QStringLiteral("SIC"),
                         QStringLiteral("TOS"), QStringLiteral("TAA"), QStringLiteral("UMB"), QStringLiteral("VDA"),
                         QStringLiteral("VEN"), QStringLiteral("BZO"), QStringLiteral("TNO"), QStringLiteral("EST"),
                         QStringLiteral("FIN")});
    // The box is filled and added to the field colours, yet never shown.
    cboCodAtl->hide();
    label(lblCognome, "lblCognome", 130);
    label(lblNome, "lblNome", 110);
    label(lblSesso, "lblSesso", 24);
    label(lblAnno, "lblAnno", 40);
    label(lblCodSoc, "lblCodSoc", 60);
    label(lblSocieta, "lblSocieta", 180);
    label(lblCategoria, "lblCategoria", 90);

    // Like the other time boxes, eight characters right-aligned, and the key filter below limits
    // what is typed.
    line(txtTempo, "txtTempo", 8, 72, true);
    cboNote =
        Boxes::list(page, "cboNote", false,
                    {QString(), QStringLiteral("Non part."), QStringLiteral("Squal. V"), QStringLiteral("Squal. C"),
                     QStringLiteral("Squal. N"), QStringLiteral("Squal. A"), QStringLiteral("Squal. R")},
                    96);
    // The note can be typed as well as picked. NoInsert keeps typed text out of the items.
    cboNote->setEditable(true);
    cboNote->setInsertPolicy(QComboBox::NoInsert);
    // A note is stored without blanks round it: " Squal. V" is a disqualification too.
    ValueKinds::attach(cboNote, ValueKinds::BoxKind::note(QStringLiteral("Note"), 0));
    line(txtTempoIscrizione, "txtTempoIscrizione", 8, 72, true);
    line(txtTempoSqual, "txtTempoSqual", 8, 72, true);
    // A blank item first, then heats 1 to 50. The lane list built below runs from 1 to 10.
    cboBatteria = Boxes::list(page, "cboBatteria", false, numbers(1, 50, true), 52);
    cboCorsia = Boxes::list(page, "cboCorsia", false, numbers(1, 10, true), 52);
    // The same time key filter is used by the result, entry and disqualification times and, in the
    // loop below, by every split.
    for (QLineEdit* e : {txtTempo, txtTempoIscrizione, txtTempoSqual})
        TimeKeyFilter::install(e);

    auto* passaggi = new QGridLayout;
    passaggi->setHorizontalSpacing(4);
    passaggi->setVerticalSpacing(0);
    // Slots 1 to 29 are filled and slot 0 is left empty. Split k is labelled k·50 m: k=1 gives
    // "50m" and k=29 gives "1450m". With r=(k-1)/10 and c=(k-1)%10, splits sit in bands of ten.
    // k=11 goes to band 1, column 0, so its label is in grid row 2 and its box in row 3. The third
    // band holds only nine.
    for (int k = 1; k <= 29; ++k) {
        QLineEdit*& e = txtPassaggio[size_t(k)];
        line(e, "txtPassaggio", 8, 70, true);
        // The name given by line() is replaced at once with one numbered by split.
        e->setObjectName(QStringLiteral("txtPassaggio%1").arg(k));
        TimeKeyFilter::install(e);
        QLabel*& l = lblPassaggi[size_t(k)];
        l = new QLabel(QStringLiteral("%1m").arg(k * 50), page);
        l->setObjectName(QStringLiteral("lblPassaggi%1").arg(k));
        const int r = (k - 1) / 10, c = (k - 1) % 10;
        passaggi->addWidget(l, r * 2, c, Qt::AlignHCenter | Qt::AlignBottom);
        passaggi->addWidget(e, r * 2 + 1, c);
    }

    // Field colours: the code and time boxes take the focus colour in every mode, the others
    // only while a row is open; the heat and lane keep the editable colour when left.
    FieldColours::Options codice;
    codice.whiteWhenLeftBrowsing = true;
    // Each option set starts as a copy of the one before: tempo from codice, aperto from tempo. A
    // change to codice therefore reaches tempo and aperto, but never numero, which starts from the
    // defaults.
    FieldColours::Options tempo = codice;
    tempo.keepRedOnFocus = false;
    FieldColours::Options aperto = tempo;
    aperto.focusWhileBrowsing = false;
    FieldColours::Options numero;
    numero.keepRedOnFocus = false;
    numero.focusWhileBrowsing = false;
    m_colours.add(txtCodAtl, codice);
    // The hidden list gets the same colour options as the code box it belongs to.
    m_colours.add(cboCodAtl, codice);
    m_colours.add(txtTempo, tempo);
    m_colours.add(txtTempoIscrizione, tempo);
    for (int k = 1; k <= 29; ++k)
        m_colours.add(txtPassaggio[size_t(k)], aperto);
    m_colours.add(cboNote, aperto);
    // No focus colours: only its leaving rule.
    FieldColours::Options nessuno;
    nessuno.focusColour = false;
    m_colours.add(txtTempoSqual, nessuno);
    m_colours.add(cboBatteria, numero);
    m_colours.add(cboCorsia, numero);

    // Layout: the grid, the event row, the athlete row, the result row and the splits.
    auto* evento = new QGridLayout;
    evento->setHorizontalSpacing(6);
    evento->addWidget(caption(QStringLiteral("Tipo   Sesso")), 0, 1, 1, 2);
    evento->addWidget(caption(QStringLiteral("Gara")), 1, 0);
    evento->addWidget(cboGara, 1, 1);
    evento->addWidget(cboSessoGara, 1, 2);
    evento->addWidget(caption(QStringLiteral("Categoria Gara")), 0, 3);
    evento->addWidget(cboCategoriaGara, 1, 3);
    evento->addWidget(cboAnnoGara, 1, 4);
    evento->addWidget(caption(QStringLiteral("Livello")), 0, 5);
    evento->addWidget(cboLivelloGara, 1, 5);
    evento->addWidget(caption(QStringLiteral("N. Passaggi")), 0, 6);
    evento->addWidget(cboPassaggi, 1, 6);
    evento->addWidget(caption(QStringLiteral("Progressivo")), 0, 8);
    evento->addWidget(txtProgressivo, 1, 8);
    evento->addWidget(lblProgr, 1, 9);
    evento->setColumnStretch(7, 1);

    auto* atleta = new QGridLayout;
    atleta->setHorizontalSpacing(6);
    atleta->setVerticalSpacing(1);
    // c moves one column after each widget. The code caption spans two columns, above the box and
    // its button.
    int c = 0;
    atleta->addWidget(caption(QStringLiteral("Codice Atleta")), 0, c, 1, 2);
    atleta->addWidget(txtCodAtl, 1, c++);
    atleta->addWidget(cmdCercaAtleta, 1, c++);
    const std::pair<const char*, QLabel*> labels[] = {
        {"Cognome", lblCognome},     {"Nome", lblNome},       {"Sesso", lblSesso},        {"Anno", lblAnno},
        {"Cod. Società", lblCodSoc}, {"Società", lblSocieta}, {"Categoria", lblCategoria}};
    // The seven captioned labels fill columns 2 to 8, which leaves c at 9 for the stretch after
    // them.
    for (const auto& [text, l] : labels) {
        atleta->addWidget(caption(QString::fromUtf8(text)), 0, c);
        atleta->addWidget(l, 1, c++);
    }
    atleta->setColumnStretch(c, 1);

    auto* risultato = new QGridLayout;
    risultato->setHorizontalSpacing(8);
    risultato->setVerticalSpacing(1);
    // c is reused for the result row: six captioned fields in columns 0–5, with the stretch in
    // column 6.
    c = 0;
    const std::pair<const char*, QWidget*> fields[] = {{"Tempo", txtTempo},
                                                       {"Note", cboNote},
                                                       {"Tempo Iscrizione", txtTempoIscrizione},
                                                       {"Tempo squal.", txtTempoSqual},
                                                       {"Serie/Batteria", cboBatteria},
                                                       {"Corsia", cboCorsia}};
    for (const auto& [text, w] : fields) {
        risultato->addWidget(caption(QString::fromUtf8(text)), 0, c);
        risultato->addWidget(w, 1, c++);
    }
    risultato->setColumnStretch(c, 1);

    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(6);
    // Only the grid has a stretch factor, so it alone takes the extra height when the window
    // grows.
    lay->addWidget(grdRisultati, 1);
    lay->addLayout(evento);
    lay->addLayout(atleta);
    lay->addLayout(risultato);
    lay->addWidget(caption(QStringLiteral("Passaggi")));
    lay->addLayout(passaggi);
}
