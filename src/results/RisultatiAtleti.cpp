// The "Atleti" tab of the results window: event boxes, the event's list, the fields of one
// entry, the athlete lookup, the running-number jump and the save.

#include "results/frmRisultatiPerCodice.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "registry/AthleteQueries.h"
#include "registry/frmAtletiMan.h"
#include "results/ResultQueries.h"
#include "results/TimeCellDelegate.h"
#include "shell/Globals.h"
#include "shell/KeyFilters.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString LEGGO = QStringLiteral("LEGGO");
const QString NUOVO = QStringLiteral("NUOVO");
const QString EDIT = QStringLiteral("EDIT");
const QString kNoTime = QStringLiteral("99.99.99");
constexpr int kColTempo = 11;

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

QStringList numbers(int from, int to, bool emptyFirst)
{
    QStringList out;
    if (emptyFirst)
        out.append(QString());
    for (int i = from; i <= to; ++i)
        out.append(QString::number(i));
    return out;
}

// A heat or lane list shows a stored number; one the list lacks is added to it, so a save
// never turns it into 0.
void scegliNumero(QComboBox* box, int n)
{
    if (n <= 0) {
        box->setCurrentIndex(-1);
        return;
    }
    int i = box->findText(QString::number(n));
    if (i < 0) {
        box->addItem(QString::number(n));
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

QVector<RecordsetModel::Column> gridColumns()
{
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
    m_model = new RecordsetModel(this);
    m_model->setColumns(gridColumns());
    m_model->setRecordset(m_rs.get());
    grdRisultati->setModel(m_model);
    m_model->attachView(grdRisultati);
    grdRisultati->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdRisultati->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRisultati->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRisultati->verticalHeader()->setDefaultSectionSize(18);
    grdRisultati->verticalHeader()->setFixedWidth(22);
    grdRisultati->horizontalHeader()->setSectionsClickable(true);
    grdRisultati->horizontalHeader()->setHighlightSections(false);
    const int widths[] = {68, 100, 80, 38, 42, 120, 52, 22, 74, 40, 66, 64, 62, 44, 44};
    for (int i = 0; i < 15; ++i)
        grdRisultati->setColumnWidth(i, widths[i]);
    m_timeDelegate = new TimeCellDelegate(kNoTime, grdRisultati, true);
    grdRisultati->setItemDelegateForColumn(kColTempo, m_timeDelegate);
    grdRisultati->setMinimumHeight(200);

    const auto combo = [page](QComboBox*& b, const char* name, const QStringList& items, int width) {
        b = new QComboBox(page);
        b->setObjectName(QString::fromUtf8(name));
        b->addItems(items);
        b->setCurrentIndex(-1);
        b->setFixedWidth(width);
    };
    const auto label = [page](QLabel*& l, const char* name, int width) {
        l = new QLabel(page);
        l->setObjectName(QString::fromUtf8(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(width);
    };
    const auto line = [page](QLineEdit*& e, const char* name, int maxLength, int width, bool right) {
        e = new QLineEdit(page);
        e->setObjectName(QString::fromUtf8(name));
        e->setMaxLength(maxLength);
        e->setFixedWidth(width);
        if (right)
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    const auto caption = [page](const QString& text) { return new QLabel(text, page); };

    combo(cboGara, "cboGara", eventCodes(), 80);
    combo(cboSessoGara, "cboSessoGara", {QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X")}, 44);
    combo(cboCategoriaGara, "cboCategoriaGara",
          {QString(), QStringLiteral("Propaganda"), QStringLiteral("Esordienti C"), QStringLiteral("Esordienti B"),
           QStringLiteral("Esordienti A"), QStringLiteral("Ragazzi"), QStringLiteral("Juniores"),
           QStringLiteral("Cadetti"), QStringLiteral("Seniores"), QStringLiteral("Assoluti"), QString(),
           QStringLiteral("Amatori 20"), QStringLiteral("Allievi"), QStringLiteral("Baby"),
           QStringLiteral("Esordienti"), QStringLiteral("Giovanissimi"), QStringLiteral("Over")},
          110);
    combo(cboAnnoGara, "cboAnnoGara", numbers(1980, 2013, true), 64);
    combo(cboLivelloGara, "cboLivelloGara",
          {QString(), QStringLiteral("Eliminatorie"), QStringLiteral("Semi-Finali"), QStringLiteral("Finali"),
           QStringLiteral("Spareggio"), QStringLiteral("Fuori Gara")},
          100);
    combo(cboPassaggi, "cboPassaggi",
          {QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("15"),
           QStringLiteral("29")},
          50);
    line(txtProgressivo, "txtProgressivo", 8, 60, true);
    label(lblProgr, "lblProgr", 40);

    line(txtCodAtl, "txtCodAtl", 7, 90, false);
    QFont big = txtCodAtl->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    txtCodAtl->setFont(big);
    DigitKeyFilter::install(txtCodAtl);
    cmdCercaAtleta = new QPushButton(QStringLiteral("..."), page);
    cmdCercaAtleta->setObjectName(QStringLiteral("cmdCercaAtleta"));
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
    cboCodAtl->hide();
    label(lblCognome, "lblCognome", 130);
    label(lblNome, "lblNome", 110);
    label(lblSesso, "lblSesso", 24);
    label(lblAnno, "lblAnno", 40);
    label(lblCodSoc, "lblCodSoc", 60);
    label(lblSocieta, "lblSocieta", 180);
    label(lblCategoria, "lblCategoria", 90);

    line(txtTempo, "txtTempo", 8, 72, true);
    combo(cboNote, "cboNote",
          {QString(), QStringLiteral("Non part."), QStringLiteral("Squal. V"), QStringLiteral("Squal. C"),
           QStringLiteral("Squal. N"), QStringLiteral("Squal. A"), QStringLiteral("Squal. R")},
          96);
    cboNote->setEditable(true);
    cboNote->setInsertPolicy(QComboBox::NoInsert);
    line(txtTempoIscrizione, "txtTempoIscrizione", 8, 72, true);
    line(txtTempoSqual, "txtTempoSqual", 8, 72, true);
    combo(cboBatteria, "cboBatteria", numbers(1, 50, true), 52);
    combo(cboCorsia, "cboCorsia", numbers(1, 10, true), 52);
    for (QLineEdit* e : {txtTempo, txtTempoIscrizione, txtTempoSqual})
        TimeKeyFilter::install(e);

    auto* passaggi = new QGridLayout;
    passaggi->setHorizontalSpacing(4);
    passaggi->setVerticalSpacing(0);
    for (int k = 1; k <= 29; ++k) {
        QLineEdit*& e = txtPassaggio[size_t(k)];
        line(e, "txtPassaggio", 8, 70, true);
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
    FieldColours::Options tempo = codice;
    tempo.keepRedOnFocus = false;
    FieldColours::Options aperto = tempo;
    aperto.focusWhileBrowsing = false;
    FieldColours::Options numero;
    numero.keepRedOnFocus = false;
    numero.focusWhileBrowsing = false;
    m_colours.add(txtCodAtl, codice);
    m_colours.add(cboCodAtl, codice);
    m_colours.add(txtTempo, tempo);
    m_colours.add(txtTempoIscrizione, tempo);
    for (int k = 1; k <= 29; ++k)
        m_colours.add(txtPassaggio[size_t(k)], aperto);
    m_colours.add(cboNote, aperto);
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
    int c = 0;
    atleta->addWidget(caption(QStringLiteral("Codice Atleta")), 0, c, 1, 2);
    atleta->addWidget(txtCodAtl, 1, c++);
    atleta->addWidget(cmdCercaAtleta, 1, c++);
    const std::pair<const char*, QLabel*> labels[] = {
        {"Cognome", lblCognome},     {"Nome", lblNome},       {"Sesso", lblSesso},        {"Anno", lblAnno},
        {"Cod. Società", lblCodSoc}, {"Società", lblSocieta}, {"Categoria", lblCategoria}};
    for (const auto& [text, l] : labels) {
        atleta->addWidget(caption(QString::fromUtf8(text)), 0, c);
        atleta->addWidget(l, 1, c++);
    }
    atleta->setColumnStretch(c, 1);

    auto* risultato = new QGridLayout;
    risultato->setHorizontalSpacing(8);
    risultato->setVerticalSpacing(1);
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
    lay->addWidget(grdRisultati, 1);
    lay->addLayout(evento);
    lay->addLayout(atleta);
    lay->addLayout(risultato);
    lay->addWidget(caption(QStringLiteral("Passaggi")));
    lay->addLayout(passaggi);
}

// ------------------------------------------------------------------------------ the list

EventKey frmRisultatiPerCodice::chiaveEvento() const
{
    return EventKey{cboGara->currentText(), cboSessoGara->currentText(), cboCategoriaGara->currentText(),
                    cboAnnoGara->currentText(), cboLivelloGara->currentText()};
}

void frmRisultatiPerCodice::caricaIscrizioni()
{
    m_model->discardPending();
    if (!meetIsOpen()) {
        m_rs->close();
    } else if (!ResultQueries::openIndividualList(*m_rs, chiaveEvento(), ordinamentoIscrizioni)) {
        Dialogs::msgBox(QStringLiteral("Impossibile leggere le iscrizioni: ") + m_rs->lastError(), Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
    }
    if (m_rs->recordCount() > 0)
        m_rs->moveFirst();
    seguiRiga();
}

void frmRisultatiPerCodice::seguiRiga()
{
    m_syncing = true;
    if (m_rs->hasCurrent()) {
        const int column = grdRisultati->currentIndex().isValid() ? grdRisultati->currentIndex().column() : 0;
        grdRisultati->setCurrentIndex(m_model->index(m_rs->position(), column));
    } else {
        grdRisultati->setCurrentIndex(QModelIndex());
    }
    m_syncing = false;
}

void frmRisultatiPerCodice::mostraIscrizione()
{
    if (m_statoEdit == NUOVO)
        return;
    const QString prima = m_statoEdit;
    setStato(QStringLiteral("RIPOSIZIONO"));
    impostaCampi();
    if (m_rs->hasCurrent())
        sbStato->setPanel(1, QStringLiteral("Iscrizione ") + QString::number(m_rs->absolutePosition()) +
                                 QStringLiteral(" di ") + QString::number(m_rs->recordCount()));
    setStato(prima);
}

void frmRisultatiPerCodice::cboEvento_Click()
{
    if (m_statoEdit != LEGGO)
        return;
    pulisciCampi();
    caricaIscrizioni();
    impostaBottoni();
}

void frmRisultatiPerCodice::grdRisultati_RowColChange(int row)
{
    if (row < 0 || row >= m_rs->recordCount())
        return;
    m_rs->setPosition(row);
    if (m_statoEdit == LEGGO)
        mostraIscrizione();
}

void frmRisultatiPerCodice::grdRisultati_DblClick()
{
    const int column = grdRisultati->currentIndex().column();
    if (m_statoEdit == LEGGO && column < 8 && m_rs->hasCurrent()) {
        cmdModifica_Click();
        if (txtTempo->text() == kNoTime)
            txtTempo->clear();
        txtTempo->setFocus();
    } else if (m_statoEdit == NUOVO && m_rs->hasCurrent()) {
        impostaCampi();
        txtTempo->setFocus();
    }
}

void frmRisultatiPerCodice::grdRisultati_HeaderClick(int column)
{
    ordinamentoIscrizioni = ResultQueries::orderForColumn(column, ordinamentoIscrizioni);
    caricaIscrizioni();
}

// ------------------------------------------------------------------------------ the fields

void frmRisultatiPerCodice::pulisciCampi()
{
    cboCodAtl->setCurrentIndex(0);
    txtCodAtl->clear();
    for (QLabel* l : {lblCognome, lblNome, lblSesso, lblAnno, lblCodSoc, lblSocieta, lblCategoria})
        l->clear();
    txtTempo->clear();
    txtTempoSqual->clear();
    txtTempoIscrizione->clear();
    cboNote->setEditText(QString());
    cboBatteria->setCurrentIndex(-1);
    cboCorsia->setCurrentIndex(-1);
    txtProgressivo->clear();
    lblProgr->clear();
    impostaNumeroPassaggi();
    for (int k = 1; k <= 29; ++k)
        txtPassaggio[size_t(k)]->clear();
}

void frmRisultatiPerCodice::impostaNumeroPassaggi()
{
    if (const auto n = ResultQueries::splitCountForEvent(cboGara->currentText()))
        cboPassaggi->setCurrentIndex(cboPassaggi->findText(QString::number(*n)));
}

void frmRisultatiPerCodice::bloccaCampi(bool Blocca)
{
    coloreSfondo = Blocca ? QString::number(FieldColours::kWhite) : coloreNormale.toText();
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodAtl, cboCodAtl, cmdCercaAtleta, txtTempo, txtTempoSqual,
                                                      txtTempoIscrizione, cboBatteria, cboCorsia, cboNote})
        w->setEnabled(!Blocca);
    for (QWidget* w : std::initializer_list<QWidget*>{cboGara, cboCategoriaGara, cboAnnoGara, cboSessoGara,
                                                      cboLivelloGara, cboPassaggi, txtProgressivo})
        w->setEnabled(Blocca);
    const int sfondo = coloreSfondo.toInt();
    for (QWidget* w : std::initializer_list<QWidget*>{txtCodAtl, cboCodAtl, txtTempo, cboBatteria, cboCorsia,
                                                      txtTempoSqual, txtTempoIscrizione, cboNote})
        m_colours.paint(w, sfondo);
    mostraPassaggi(Blocca);
}

void frmRisultatiPerCodice::mostraPassaggi(bool Blocca)
{
    const int n = cboPassaggi->currentText().trimmed().toInt();
    const int sfondo = coloreSfondo.toInt();
    for (int k = 1; k <= 29; ++k) {
        QLineEdit* e = txtPassaggio[size_t(k)];
        const bool visibile = k <= n;
        e->setVisible(visibile);
        lblPassaggi[size_t(k)]->setVisible(visibile);
        if (visibile) {
            m_colours.paint(e, sfondo);
            e->setEnabled(!Blocca);
        }
    }
}

void frmRisultatiPerCodice::impostaCampi()
{
    if (!m_rs->hasCurrent()) {
        pulisciCampi();
        return;
    }
    copiaRigaNeiCampi();
    bool cancel = true;
    txtCodAtl_Validate(cancel);
}

void frmRisultatiPerCodice::copiaRigaNeiCampi()
{
    const Recordset& r = *m_rs;
    txtCodAtl->setText(r.text(QStringLiteral("CodAtl")));
    txtTempo->setText(r.text(QStringLiteral("TempoConseguito")));
    txtTempoIscrizione->setText(r.text(QStringLiteral("TempoIscrizione")));
    txtTempoSqual->setText(r.text(QStringLiteral("temposqual")));
    scegliNumero(cboBatteria, r.value(QStringLiteral("Batteria")).toInt());
    scegliNumero(cboCorsia, r.value(QStringLiteral("Corsia")).toInt());
    txtProgressivo->clear();
    lblProgr->setText(r.text(QStringLiteral("Progr")));
    cboNote->setEditText(r.text(QStringLiteral("Note")));
    for (int k = 1; k <= 29; ++k)
        txtPassaggio[size_t(k)]->setText(r.text(QStringLiteral("Passaggio%1").arg(k)));
}

void frmRisultatiPerCodice::lasciaCampo(QWidget* field)
{
    if (!inModifica() || !field->isEnabled() || !tabAtleti())
        return;
    if (field == txtCodAtl) {
        bool cancel = false;
        txtCodAtl_Validate(cancel);
    } else if (field == txtTempo || field == txtTempoIscrizione) {
        auto* e = static_cast<QLineEdit*>(field);
        e->setText(ResultQueries::completeResultBox(e->text()));
    } else {
        for (int k = 1; k <= 29; ++k)
            if (field == txtPassaggio[size_t(k)]) {
                txtPassaggio[size_t(k)]->setText(ResultQueries::completeSplitBox(txtPassaggio[size_t(k)]->text()));
                break;
            }
    }
}

// ------------------------------------------------------------------------------ running-number jump

void frmRisultatiPerCodice::saltaAProgressivo()
{
    if (m_rs->recordCount() == 0)
        return;
    setStato(QStringLiteral("PROGRESSIVO"));
    const QString testo = txtProgressivo->text();
    bool trovata = true;
    m_rs->moveFirst();
    if (!testo.isEmpty()) {
        bool ok = false;
        const qlonglong numero = testo.toLongLong(&ok);
        trovata = ok && m_rs->find([numero](const Recordset& r, int row) {
            const QVariant v = r.valueAt(row, QStringLiteral("Progr"));
            return !v.isNull() && v.toLongLong() == numero;
        });
        if (!trovata)
            m_rs->moveFirst(); // the list stays on a row the operator can see
    }
    if (trovata) {
        m_colours.paint(txtProgressivo, FieldColours::kWhite);
    } else {
        m_colours.paintRed(txtProgressivo);
        Dialogs::beep();
    }
    setStato(LEGGO);
    seguiRiga();
    mostraIscrizione();
    if (!trovata)
        return;
    cmdModifica_Click();
    if (txtTempo->text() == kNoTime)
        txtTempo->clear();
    txtTempo->setFocus();
}

// ------------------------------------------------------------------------------ athlete lookup

void frmRisultatiPerCodice::txtCodAtl_Validate(bool& Cancel)
{
    Q_UNUSED(Cancel); // the focus always leaves the box
    QString codice = txtCodAtl->text();
    if (!codice.isEmpty() && codice.size() < 6) {
        codice = codice.rightJustified(6, u'0');
        txtCodAtl->setText(codice);
    }
    const bool nuovo = m_statoEdit == NUOVO;
    // While adding, an athlete who already has a row in the event gets that row, its fields filled.
    const auto cercaRiga = [this, &codice]() {
        const int prima = m_rs->position();
        const bool found =
            m_rs->recordCount() > 0 && m_rs->findValue(QStringLiteral("CodAtl"), codice, true) && !codice.isEmpty();
        if (!found && m_rs->recordCount() > 0)
            m_rs->setPosition(qBound(-1, prima, m_rs->recordCount() - 1));
        if (found) {
            seguiRiga();
            if (!m_copying) {
                m_copying = true;
                copiaRigaNeiCampi();
                m_copying = false;
            }
        }
        return found;
    };
    if (nuovo)
        flagNuovaIscrizione = !cercaRiga();

    bool ok = true;
    const auto a = AthleteQueries::athleteByCode(deOrvex::Manifestazione(), codice, &ok);
    if (a && !codice.isEmpty()) {
        lblCognome->setText(a->cognome);
        lblNome->setText(a->nome);
        lblSesso->setText(a->sesso);
        // An "X" event keeps its sex: a result never moves an entry out of its event.
        if (cboSessoGara->currentText() != QLatin1String("X") &&
            (a->sesso == QLatin1String("M") || a->sesso == QLatin1String("F")))
            cboSessoGara->setCurrentIndex(cboSessoGara->findText(a->sesso));
        lblAnno->setText(a->anno.isNull() ? QString() : a->anno.toString());
        lblCodSoc->setText(a->codSoc);
        lblSocieta->setText(a->societa);
        lblCategoria->setText(a->categoria);
    } else {
        for (QLabel* l : {lblCognome, lblNome, lblSesso, lblAnno, lblCodSoc, lblSocieta, lblCategoria})
            l->clear();
        Dialogs::beep();
    }
    if (nuovo && flagNuovaIscrizione) {
        // The list follows the athlete's sex; he may have his row in that event.
        caricaIscrizioni();
        flagNuovaIscrizione = !cercaRiga();
    }
}

void frmRisultatiPerCodice::cmdCercaAtleta_Click()
{
    selChiamante = TextOrNumber(QStringLiteral("RisultatiPerCodice"));
    frmAtletiMan& atleti = frmAtletiMan::instance();
    frmMain::instance().showChild(&atleti);
    atleti.setFocus();
}

void frmRisultatiPerCodice::prendiAtleta(const QString& codAtl)
{
    txtCodAtl->setText(codAtl);
    txtTempo->clear();
    txtTempoIscrizione->clear();
    bool cancel = false;
    txtCodAtl_Validate(cancel);
    frmMain::instance().showChild(this);
    txtCodAtl->setFocus();
}

// ------------------------------------------------------------------------------ the save

void frmRisultatiPerCodice::salvaRisultato()
{
    m_colours.paint(txtCodAtl, coloreSfondo.toInt());
    if (lblCognome->text().isEmpty() || txtCodAtl->text().isEmpty()) {
        txtCodAtl->setFocus();
        m_colours.paintRed(txtCodAtl);
        Dialogs::beep();
        sbStato->setPanel(2, QStringLiteral("Inserire un Codice valido"));
        return;
    }
    if (cboGara->currentText().isEmpty()) {
        m_colours.paintRed(cboGara);
        sbStato->setPanel(2, QStringLiteral("Inserire gara"));
        Dialogs::beep();
        return;
    }
    txtTempo->setText(ResultQueries::completeResultBox(txtTempo->text()));
    const int n = cboPassaggi->currentText().trimmed().toInt();
    for (int k = 1; k <= n && k <= 29; ++k)
        txtPassaggio[size_t(k)]->setText(ResultQueries::completeSplitBox(txtPassaggio[size_t(k)]->text()));

    ResultQueries::ResultInput in;
    in.key = chiaveEvento();
    in.codAtl = txtCodAtl->text();
    in.tempo = txtTempo->text();
    in.tempoSqual = txtTempoSqual->text();
    in.tempoIscrizione = txtTempoIscrizione->text();
    in.note = cboNote->currentText();
    in.batteria = cboBatteria->currentText().toInt();
    in.corsia = cboCorsia->currentText().toInt();
    for (int k = 1; k <= 29; ++k)
        in.passaggi[size_t(k - 1)] = txtPassaggio[size_t(k)]->text();
    in.cognome = lblCognome->text();
    in.nome = lblNome->text();
    in.sesso = lblSesso->text();
    in.anno = lblAnno->text();
    in.codSoc = lblCodSoc->text();
    in.societa = lblSocieta->text();
    in.categoria = lblCategoria->text();
    // A change writes the row it opened; a new result finds the athlete's row by his code.
    const qint64 rowId = m_statoEdit == EDIT ? m_idInModifica : 0;
    const auto o = ResultQueries::saveIndividualResult(deOrvex::Manifestazione(), in, rowId);
    if (!o.ok) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + o.error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
        return;
    }
    flagNuovaIscrizione = o.entryAdded;
    if (o.clubAdded)
        caricaSocietaStaf();
    const QString avviso = ResultQueries::categoryWarning(in.categoria, in.key.categoria);
    if (!avviso.isEmpty())
        Dialogs::msgBox(avviso, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);

    if (m_statoEdit == EDIT)
        setStato(LEGGO);
    // The list is read again and stands on the saved row.
    caricaIscrizioni();
    if (!m_rs->findId(o.id) && m_rs->recordCount() > 0)
        m_rs->moveFirst();
    seguiRiga();
    if (m_statoEdit != NUOVO)
        bloccaCampi(true);
    pulisciCampi();
    impostaBottoni();
    mostraIscrizione();
    sbStato->setPanel(2, QString());
    if (m_statoEdit == NUOVO)
        cmdFineInserimento->setVisible(true);
}
