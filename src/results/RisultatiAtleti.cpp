// The "Atleti" tab of the results window: event boxes, the event's list, the fields of one
// entry, the athlete lookup, the running-number jump and the save.

#include "results/frmRisultatiPerCodice.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/ShownRow.h"
#include "platform/StatusPanels.h"
#include "platform/TextCase.h"
#include "registry/AthleteQueries.h"
#include "registry/frmAtletiMan.h"
#include "results/ResultQueries.h"
#include "shell/Boxes.h"
#include "shell/Globals.h"
#include "shell/KeyFilters.h"
#include "shell/deOrvex.h"
#include "shell/frmMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

const QString LEGGO = QStringLiteral("LEGGO");
const QString NUOVO = QStringLiteral("NUOVO");
const QString EDIT = QStringLiteral("EDIT");
const QString kNoTime = QStringLiteral("99.99.99");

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

} // namespace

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
    } else {
        // A list that cannot be read is told once for the step that reads it.
        ReadCheck reads;
        reads.note(ResultQueries::openIndividualList(*m_rs, chiaveEvento(), ordinamentoIscrizioni), *m_rs);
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
    // The fields stay empty until a row is shown: so does its position.
    sbStato->setPanel(1, QString());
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
    if (!inModifica() || !field->isEnabled())
        return;
    if (!tabAtleti()) {
        lasciaCampoStaf(field);
        return;
    }
    if (field == txtCodAtl) {
        bool cancel = false;
        txtCodAtl_Validate(cancel);
    } else if (field == txtTempo || field == txtTempoIscrizione) {
        completaTempo(static_cast<QLineEdit*>(field), kNoTime);
    } else if (field == txtTempoSqual) {
        completaTempo(txtTempoSqual, QString());
    } else {
        for (int k = 1; k <= 29; ++k)
            if (field == txtPassaggio[size_t(k)]) {
                completaTempo(txtPassaggio[size_t(k)], QString());
                break;
            }
    }
}

bool frmRisultatiPerCodice::completaTempo(QLineEdit* box, const QString& vuoto)
{
    if (completeTimeBox(box, vuoto)) {
        // A box without focus colours keeps a red of its own until it holds a time.
        if (m_colours.isRed(box))
            m_colours.paint(box, coloreSfondo.toInt());
        return true;
    }
    m_colours.paintRed(box);
    Dialogs::beep();
    sbStato->setPanel(2, timeBoxMessage(nomeTempo(box)));
    return false;
}

bool frmRisultatiPerCodice::tempiValidi(const QVector<QPair<QLineEdit*, QString>>& boxes)
{
    QLineEdit* primo = nullptr;
    for (const auto& [box, vuoto] : boxes)
        if (!completeTimeBox(box, vuoto)) {
            m_colours.paintRed(box);
            if (!primo)
                primo = box;
        }
    if (!primo)
        return true;
    primo->setFocus(Qt::OtherFocusReason);
    m_colours.paintRed(primo);
    Dialogs::beep();
    sbStato->setPanel(2, timeBoxMessage(nomeTempo(primo)));
    return false;
}

QString frmRisultatiPerCodice::nomeTempo(QLineEdit* box) const
{
    if (box == txtTempo || box == txtTempoStaf)
        return QStringLiteral("Tempo");
    if (box == txtTempoIscrizione || box == txtTempoIscrizioneStaf)
        return QStringLiteral("Tempo Iscrizione");
    if (box == txtTempoSqual || box == txtTempoSqualStaf)
        return QStringLiteral("Tempo squal.");
    for (int k = 1; k <= 29; ++k)
        if (box == txtPassaggio[size_t(k)])
            return QStringLiteral("Passaggio ") + lblPassaggi[size_t(k)]->text();
    for (int k = 1; k <= 15; ++k)
        if (box == txtPassaggioStaf[size_t(k)])
            return QStringLiteral("Passaggio ") + lblPassaggiStaf[size_t(k)]->text();
    return box->objectName();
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
    // The athlete as the meet holds him, leading zeros aside: a seven-digit code typed as its number
    // names him, and no row is ever written under a second form of his code.
    if (const auto held = AthleteQueries::codeAsHeld(deOrvex::Manifestazione(), codice);
        held.verdict == AthleteQueries::HeldCode::Verdict::Held && held.code != codice) {
        codice = held.code;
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
    // A stored row's event does not move with the athlete typed into it: one of the other sex is
    // refused there, by the rule of every row an athlete is typed into (the row's own athlete, stored
    // before, is no athlete typed in).
    QString rifiuto;
    const bool altroAtleta = m_statoEdit == EDIT && m_rs->hasCurrent() &&
                             m_rs->value(QStringLiteral("ID")).toLongLong() == m_idInModifica &&
                             m_rs->text(QStringLiteral("CodAtl")) != codice;
    const QString sessoRiga = altroAtleta ? cboSessoGara->currentText() : QStringLiteral("X");
    const auto a = ResultQueries::athleteForRow(deOrvex::Manifestazione(), codice, sessoRiga, &rifiuto, &ok);
    if (!rifiuto.isEmpty())
        Dialogs::msgBox(rifiuto, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    if (a && !codice.isEmpty()) {
        lblCognome->setText(a->cognome);
        lblNome->setText(a->nome);
        lblSesso->setText(a->sesso);
        // Only a new row takes the athlete's sex, and never in an "X" event: a stored entry,
        // shown or found here, keeps its own event.
        if (nuovo && flagNuovaIscrizione && TextCase::compareAsIndex(cboSessoGara->currentText(), u"X") != 0 &&
            (a->sesso == QLatin1String("M") || a->sesso == QLatin1String("F")))
            cboSessoGara->setCurrentIndex(Boxes::findKey(cboSessoGara, a->sesso));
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
    // Every time box is completed as leaving it does, so a box not entered (an older meet's
    // disqualification time) is completed too; the hidden splits keep the row's stored values.
    QVector<QPair<QLineEdit*, QString>> tempi{{txtTempo, kNoTime}, {txtTempoIscrizione, kNoTime}, {txtTempoSqual, {}}};
    const int n = cboPassaggi->currentText().trimmed().toInt();
    for (int k = 1; k <= n && k <= 29; ++k)
        tempi.append({txtPassaggio[size_t(k)], QString()});
    if (!tempiValidi(tempi))
        return;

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
    // A change writes the row it opened; a new result writes the athlete's row the lookup found in
    // the event, else finds his row by his code.
    qint64 rowId = m_statoEdit == EDIT ? m_idInModifica : 0;
    QVariantMap mostrata = m_statoEdit == EDIT ? m_rigaMostrata : QVariantMap();
    if (m_statoEdit == NUOVO && !flagNuovaIscrizione && m_rs->hasCurrent() &&
        m_rs->text(QStringLiteral("CodAtl")) == in.codAtl) {
        rowId = m_rs->value(QStringLiteral("ID")).toLongLong();
        mostrata = ShownRow::shownRow(*m_rs);
    }
    const auto o = ResultQueries::saveIndividualResult(deOrvex::Manifestazione(), in, rowId, mostrata);
    if (!o.ok) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + o.error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
        // A row changed or deleted meanwhile is shown as it now stands; the message keeps the values typed.
        if (!o.refused)
            return;
    } else {
        flagNuovaIscrizione = o.entryAdded;
        if (o.clubAdded)
            caricaSocietaStaf();
        if (!o.laneShared.isEmpty())
            Dialogs::msgBox(o.laneShared, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
        const QString avviso = ResultQueries::categoryWarning(in.categoria, in.key.categoria);
        if (!avviso.isEmpty())
            Dialogs::msgBox(avviso, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    }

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
    else
        // The locked boxes would hand the focus on to a delete button, where the next Space or
        // Enter would ask to delete; it goes where the next result is typed instead.
        txtProgressivo->setFocus();
}
