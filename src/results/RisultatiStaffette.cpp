// The "Staffette" tab of the results window: relay event boxes, the event's teams, the fields of
// one team with its legs and leg splits, the club search and the save.

#include "results/frmRisultatiPerCodice.h"

#include "entries/PickLists.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/ReadCheck.h"
#include "platform/RecordsetModel.h"
#include "platform/StatusPanels.h"
#include "platform/PlainText.h"
#include "registry/RelayClubMembers.h"
#include "results/ResultQueries.h"
#include "results/TimeCellDelegate.h"
#include "shell/Globals.h"
#include "shell/KeyFilters.h"
#include "shell/SwimTimes.h"
#include "shell/ValueKinds.h"
#include "shell/deOrvex.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The edit states that m_statoEdit is compared against: browsing, a new team being typed, a stored
// team being changed.
const QString LEGGO = QStringLiteral("LEGGO");
const QString NUOVO = QStringLiteral("NUOVO");
const QString EDIT = QStringLiteral("EDIT");
// The same marker as on the athletes' tab. completaTempo fills the main time boxes with it, and a
// double click clears it before typing.
const QString kNoTime = QStringLiteral("99.99.99");
// kColTempo and kColPunti are the grid columns where a typed key goes to the cell editor and not
// to ResultQueries::tastoGriglia.
constexpr int kColTempo = 11;
constexpr int kColPunti = 14;

// Signals are blocked, so emptying the box fires none of its handlers, such as a club lookup.
void svuotaTesto(QComboBox* box)
{
    const QSignalBlocker b(box);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace

// ------------------------------------------------------------------------------ the list

EventKey frmRisultatiPerCodice::chiaveEventoStaf() const
{
    // The same five boxes make the key for reading the teams and for saving one, so both always
    // refer to the same event.
    return EventKey{cboGaraStaf->currentText(), cboSessoStaf->currentText(), cboCategoriaGaraStaf->currentText(),
                    cboAnnoGaraStaf->currentText(), cboLivelloGaraStaf->currentText()};
}

void frmRisultatiPerCodice::caricaIscrizioniStaf()
{
    // Edits still pending in the model are dropped before the recordset is read again or closed.
    // After that the list has rows only while a meet is open.
    m_modelStaf->discardPending();
    if (!meetIsOpen()) {
        m_rsStaf->close();
    } else {
        // A list that cannot be read is told once for the step that reads it.
        ReadCheck reads;
        reads.note(ResultQueries::openRelayList(*m_rsStaf, chiaveEventoStaf(), ordinamentoIscrizioniStaf), *m_rsStaf);
    }
    // The first team becomes current only if there is one. seguiRigaStaf then puts the grid on it,
    // or on no cell.
    if (m_rsStaf->recordCount() > 0)
        m_rsStaf->moveFirst();
    seguiRigaStaf();
}

void frmRisultatiPerCodice::seguiRigaStaf()
{
    // m_syncing is raised only while the grid's current cell is moved to match the recordset. The
    // column the operator was in is kept, or column 0 if there was none.
    m_syncing = true;
    if (m_rsStaf->hasCurrent()) {
        const QModelIndex at = grdRisultatiStaf->currentIndex();
        const int column = at.isValid() ? at.column() : 0;
        grdRisultatiStaf->setCurrentIndex(m_modelStaf->index(m_rsStaf->position(), column));
    } else {
        grdRisultatiStaf->setCurrentIndex(QModelIndex());
    }
    m_syncing = false;
}

void frmRisultatiPerCodice::mostraIscrizioneStaf()
{
    // While a new team is being typed the fields hold it, and a row change must not overwrite
    // them.
    if (m_statoEdit == NUOVO)
        return;
    impostaCampiStaf();
    // Panel 1 counts teams from 1, e.g. "Iscrizione 3 di 12".
    if (m_rsStaf->hasCurrent())
        sbStato->setPanel(1, QStringLiteral("Iscrizione ") + QString::number(m_rsStaf->absolutePosition()) +
                                 QStringLiteral(" di ") + QString::number(m_rsStaf->recordCount()));
}

void frmRisultatiPerCodice::cboEventoStaf_Click(bool gara)
{
    // The event can change only while browsing. A change would otherwise drop a team being typed
    // or edited.
    if (m_statoEdit != LEGGO)
        return;
    pulisciCampiStaf();
    // After a new event is chosen the fields are locked again and the event boxes are open.
    if (gara)
        bloccaCampiStaf(true);
    caricaIscrizioniStaf();
    impostaBottoni();
    // The fields show the first team at once: a change opened now must start from its row.
    mostraIscrizioneStaf();
}

void frmRisultatiPerCodice::grdRisultatiStaf_RowColChange(int row)
{
    // A row outside the recordset is ignored, and so is -1 for no current cell.
    if (row < 0 || row >= m_rsStaf->recordCount())
        return;
    m_rsStaf->setPosition(row);
    if (m_statoEdit == LEGGO)
        mostraIscrizioneStaf();
}

void frmRisultatiPerCodice::grdRisultatiStaf_HeaderClick(int column)
{
    // The new order comes from the clicked column and the current order, then the list is read
    // again in it.
    ordinamentoIscrizioniStaf = ResultQueries::relayOrderForColumn(column, ordinamentoIscrizioniStaf);
    caricaIscrizioniStaf();
    if (m_statoEdit == LEGGO)
        mostraIscrizioneStaf();
}

void frmRisultatiPerCodice::grdRisultatiStaf_DblClick()
{
    const QModelIndex at = grdRisultatiStaf->currentIndex();
    const int column = at.isValid() ? at.column() : 0;
    // Only the first eight columns open the current team for a change. Before typing, the time box
    // is cleared if it holds the no-time marker.
    if (m_statoEdit == LEGGO && column < 8 && m_rsStaf->hasCurrent()) {
        cmdModifica_Click();
        if (txtTempoStaf->text() == kNoTime)
            txtTempoStaf->clear();
        txtTempoStaf->setFocus();
    } else if (m_statoEdit == NUOVO) {
        // Only the cursor moves: a team copied into the fields would be saved as a second row.
        txtTempoStaf->setFocus();
    }
}

void frmRisultatiPerCodice::txtCercaSoc_Change()
{
    const QString testo = ValueKinds::searchText(txtCercaSoc);
    // Searching works only while browsing and with teams listed. A blank search leaves the current
    // row where it is.
    if (testo.isEmpty() || m_rsStaf->recordCount() == 0 || m_statoEdit != LEGGO)
        return;
    m_rsStaf->moveFirst();
    // The search runs from the first team, and the first club whose plain form starts with the
    // text wins, with case ignored. If none matches, the list goes back to the first team.
    if (!m_rsStaf->find([&testo](const Recordset& r, int row) {
            return PlainText::form(r.valueAt(row, QStringLiteral("societa")).toString())
                .startsWith(testo, Qt::CaseInsensitive);
        }))
        m_rsStaf->moveFirst();
    seguiRigaStaf();
    mostraIscrizioneStaf();
}

bool frmRisultatiPerCodice::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the relay grid are handled here, and returning true keeps the key from
    // the grid.
    if (watched == grdRisultatiStaf && event->type() == QEvent::KeyPress)
        return tastoGrigliaStaf(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool frmRisultatiPerCodice::tastoGrigliaStaf(QKeyEvent* e)
{
    const int code = keyCodeOf(*e);
    // Keys with no code and Backspace go on to the grid.
    if (code < 0 || code == KeyBackspace)
        return false;
    const QModelIndex at = grdRisultatiStaf->currentIndex();
    // Only while browsing does the Tempo or Punti cell take the key itself.
    const bool editabile =
        m_statoEdit == LEGGO && at.isValid() && (at.column() == kColTempo || at.column() == kColPunti);
    // An editable cell opens its editor with the key, whose own filter judges it.
    if (editabile)
        return false;
    // Elsewhere nothing takes the key: a refused one still beeps.
    const KeyVerdict v = ResultQueries::tastoGriglia(code, at.isValid() ? at.data().toString() : QString());
    if (v.beep)
        Dialogs::beep();
    return true;
}

// ------------------------------------------------------------------------------ the fields

void frmRisultatiPerCodice::pulisciCampiStaf()
{
    // The club boxes and the search box are emptied with signals blocked, so no lookup or search
    // runs. Every one of the 15 split boxes is cleared, not only those of the event.
    svuotaTesto(cboCodSocStaf);
    svuotaTesto(cboSocietaStaf);
    PickLists::nessunaVoce(cboProgrStaf);
    PickLists::nessunaVoce(cboBatteriaStaf);
    PickLists::nessunaVoce(cboCorsiaStaf);
    {
        const QSignalBlocker b(txtCercaSoc);
        txtCercaSoc->clear();
    }
    txtTempoStaf->clear();
    txtTempoIscrizioneStaf->clear();
    txtTempoSqualStaf->clear();
    cboNoteStaf->setCurrentIndex(0);
    m_relay->svuotaAtleti();
    for (int k = 1; k <= 15; ++k)
        txtPassaggioStaf[size_t(k)]->clear();
}

void frmRisultatiPerCodice::bloccaCampiStaf(bool Blocca)
{
    // Locked fields are painted white and unlocked ones in the normal colour. coloreSfondo keeps
    // that choice as text, and the save reads it back.
    coloreSfondo = Blocca ? QString::number(FieldColours::kWhite) : coloreNormale.toText();
    const int sfondo = coloreSfondo.toInt();
    const std::initializer_list<QWidget*> campi{
        cboCodSocStaf,          cboSocietaStaf, cboProgrStaf,  txtTempoStaf,    txtTempoSqualStaf,
        txtTempoIscrizioneStaf, cboNoteStaf,    cboCorsiaStaf, cboBatteriaStaf, cboCodAtlStaf,
        cboCodAtlStaf1,         cboCodAtlStaf2, cboCodAtlStaf3};
    for (QWidget* w : campi)
        w->setEnabled(!Blocca);
    // The event boxes are always the reverse of the team fields: open while the team is locked,
    // closed while it is being typed.
    const std::initializer_list<QWidget*> evento{cboGaraStaf, cboAnnoGaraStaf, cboCategoriaGaraStaf, cboSessoStaf,
                                                 cboLivelloGaraStaf};
    for (QWidget* w : evento) {
        w->setEnabled(Blocca);
        m_colours.paint(w, FieldColours::kWhite);
    }
    txtCercaSoc->setEnabled(Blocca);
    for (QWidget* w : campi)
        m_colours.paint(w, sfondo);

    // Every split is hidden, then only the boxes the event uses are shown. Labels count by
    // position, not by box: the fourth box shown reads "200m" whatever its slot.
    for (int k = 1; k <= 15; ++k) {
        txtPassaggioStaf[size_t(k)]->hide();
        lblPassaggiStaf[size_t(k)]->hide();
    }
    const QVector<int> layout = ResultQueries::relaySplitBoxes(cboGaraStaf->currentText());
    for (int i = 0; i < layout.size(); ++i) {
        QLineEdit* e = txtPassaggioStaf[size_t(layout[i])];
        m_colours.paint(e, sfondo);
        e->show();
        e->setEnabled(!Blocca);
        QLabel* l = lblPassaggiStaf[size_t(layout[i])];
        l->show();
        l->setText(QStringLiteral("%1m").arg((i + 1) * 50));
    }
}

void frmRisultatiPerCodice::impostaCampiStaf()
{
    // With no current team the fields are emptied rather than left holding the last one.
    if (!m_rsStaf->hasCurrent()) {
        pulisciCampiStaf();
        return;
    }
    const Recordset& r = *m_rsStaf;
    {
        // The club boxes are set without signals, so showing a stored team runs no club lookup.
        const QSignalBlocker b1(cboSocietaStaf), b2(cboCodSocStaf);
        cboSocietaStaf->setCurrentIndex(-1);
        cboSocietaStaf->setEditText(r.text(QStringLiteral("societa")));
        cboCodSocStaf->setCurrentIndex(-1);
        cboCodSocStaf->setEditText(r.text(QStringLiteral("CodSoc")));
    }
    txtTempoStaf->setText(r.text(QStringLiteral("TempoConseguito")));
    txtTempoIscrizioneStaf->setText(r.text(QStringLiteral("TempoIscrizione")));
    txtTempoSqualStaf->setText(r.text(QStringLiteral("temposqual")));
    const QString note = r.text(QStringLiteral("Note"));
    // An empty note selects the first item. Any other note is written as text, which also shows a
    // note missing from the items.
    if (note.isEmpty())
        cboNoteStaf->setCurrentIndex(0);
    else
        cboNoteStaf->setEditText(note);
    const QVector<int> layout = ResultQueries::relaySplitBoxes(cboGaraStaf->currentText());
    // The stored splits Passaggio1, Passaggio2, … go, in order, into the boxes the event shows.
    for (int i = 0; i < layout.size(); ++i)
        txtPassaggioStaf[size_t(layout[i])]->setText(r.text(QStringLiteral("Passaggio%1").arg(i + 1)));
    const char* legs[] = {"CodAtl", "CodAtl1", "CodAtl2", "CodAtl3"};
    std::array<QString, 4> codici, nomi;
    for (int i = 0; i < 4; ++i) {
        codici[size_t(i)] = r.text(QString::fromLatin1(legs[i]));
        nomi[size_t(i)] = r.text(QStringLiteral("Staff%1").arg(i + 1));
    }
    // The saved team goes to m_relay before the athletes are loaded. The four leg boxes are then
    // filled without signals, and the names come after them.
    m_relay->mostraSquadraSalvata(codici, nomi);
    caricaAtletiStaf();
    const std::array<QComboBox*, 4> boxes{cboCodAtlStaf, cboCodAtlStaf1, cboCodAtlStaf2, cboCodAtlStaf3};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker b(boxes[size_t(i)]);
        boxes[size_t(i)]->setCurrentIndex(-1);
        boxes[size_t(i)]->setEditText(r.text(QString::fromLatin1(legs[i])));
    }
    impostaNomiStaf();
    // A stored number the lists lack is shown as an extra item, so a save keeps it.
    PickLists::mostraVoce(cboProgrStaf, r.text(QStringLiteral("ProgrStaf")));
    // A lane or heat of 0 is shown blank.
    const int corsia = r.value(QStringLiteral("Corsia")).toInt();
    const int batteria = r.value(QStringLiteral("Batteria")).toInt();
    PickLists::mostraVoce(cboCorsiaStaf, corsia > 0 ? QString::number(corsia) : QString());
    PickLists::mostraVoce(cboBatteriaStaf, batteria > 0 ? QString::number(batteria) : QString());
}

void frmRisultatiPerCodice::lasciaCampoStaf(QWidget* field)
{
    // The result and entry times are completed with the no-time marker. The disqualification time
    // and the splits are completed with nothing.
    if (field == txtTempoStaf || field == txtTempoIscrizioneStaf) {
        completaTempo(static_cast<QLineEdit*>(field), kNoTime);
    } else if (field == txtTempoSqualStaf) {
        completaTempo(txtTempoSqualStaf, QString());
    } else if (field == cboCodSocStaf) {
        cercaSocietaDaCodiceStaf();
    } else if (field == cboSocietaStaf) {
        cercaSocietaDaNomeStaf();
    } else if (field == cboCodAtlStaf || field == cboCodAtlStaf1 || field == cboCodAtlStaf2 ||
               field == cboCodAtlStaf3) {
        m_relay->lasciaFrazione();
    } else {
        for (int k = 1; k <= 15; ++k)
            if (field == txtPassaggioStaf[size_t(k)]) {
                completaTempo(txtPassaggioStaf[size_t(k)], QString());
                break;
            }
    }
}

// ------------------------------------------------------------------------------ club and legs

void frmRisultatiPerCodice::caricaSocietaStaf()
{
    // This and the wrappers below all hand the work to m_relay. The find buttons pass the leg
    // index, from 0 for the first leg to 3.
    m_relay->caricaSocieta();
}

void frmRisultatiPerCodice::cercaSocietaDaCodiceStaf()
{
    m_relay->trovaSocietaDaCodice();
}

void frmRisultatiPerCodice::cercaSocietaDaNomeStaf()
{
    m_relay->trovaSocietaDaNome();
}

void frmRisultatiPerCodice::caricaAtletiStaf()
{
    m_relay->caricaAtleti();
}

void frmRisultatiPerCodice::impostaNomiStaf()
{
    m_relay->trovaNomi();
}

void frmRisultatiPerCodice::cmdTrovaAtletaStaf_Click()
{
    m_relay->cercaAtleta(0);
}

void frmRisultatiPerCodice::cmdTrovaAtletaStaf1_Click()
{
    m_relay->cercaAtleta(1);
}

void frmRisultatiPerCodice::cmdTrovaAtletaStaf2_Click()
{
    m_relay->cercaAtleta(2);
}

void frmRisultatiPerCodice::cmdTrovaAtletaStaf3_Click()
{
    m_relay->cercaAtleta(3);
}

// ------------------------------------------------------------------------------ the save

void frmRisultatiPerCodice::salvaRisultatoStaf()
{
    // The club and event boxes are repainted first, so a red one left by an earlier refused save
    // is cleared.
    const int sfondo = coloreSfondo.toInt();
    m_colours.paint(cboCodSocStaf, sfondo);
    m_colours.paint(cboGaraStaf, sfondo);
    // Both the club name and its code are needed. Either one missing stops the save with a beep.
    if (cboSocietaStaf->currentText().isEmpty() || cboCodSocStaf->currentText().isEmpty()) {
        cboCodSocStaf->setFocus();
        m_colours.paintRed(cboCodSocStaf);
        Dialogs::beep();
        sbStato->setPanel(2, QStringLiteral("Inserire società"));
        return;
    }
    if (cboGaraStaf->currentText().isEmpty()) {
        m_colours.paintRed(cboGaraStaf);
        sbStato->setPanel(2, QStringLiteral("Inserire gara"));
        Dialogs::beep();
        return;
    }
    // Every leg an athlete of the meet, or the stored team's own: a refused one stores nothing.
    if (!m_relay->frazioniValide())
        return;
    // Every shown time box is completed as leaving it does, the last one typed may not have been left.
    QVector<QPair<QLineEdit*, QString>> tempi{
        {txtTempoStaf, kNoTime}, {txtTempoIscrizioneStaf, kNoTime}, {txtTempoSqualStaf, {}}};
    // The split boxes are added in the order the event shows them, the same order used for
    // in.passaggi below.
    for (int box : ResultQueries::relaySplitBoxes(chiaveEventoStaf().gara))
        tempi.append({txtPassaggioStaf[size_t(box)], QString()});
    if (!tempiValidi(tempi))
        return;

    ResultQueries::RelayInput in;
    in.key = chiaveEventoStaf();
    in.codSoc = cboCodSocStaf->currentText();
    in.progrStaf = cboProgrStaf->currentText();
    in.codAtl = {cboCodAtlStaf->currentText(), cboCodAtlStaf1->currentText(), cboCodAtlStaf2->currentText(),
                 cboCodAtlStaf3->currentText()};
    in.nomi = {txtCognomeNomeStaf->text(), txtCognomeNomeStaf1->text(), txtCognomeNomeStaf2->text(),
               txtCognomeNomeStaf3->text()};
    in.tempo = txtTempoStaf->text();
    in.tempoSqual = txtTempoSqualStaf->text();
    in.tempoIscrizione = txtTempoIscrizioneStaf->text();
    in.note = cboNoteStaf->currentText();
    in.batteria = cboBatteriaStaf->currentText().toInt();
    in.corsia = cboCorsiaStaf->currentText().toInt();
    for (int box : ResultQueries::relaySplitBoxes(in.key.gara))
        in.passaggi.append(txtPassaggioStaf[size_t(box)]->text());
    // When editing, the save gets the team's id and the row shown when the change began. Otherwise
    // it gets id 0 and an empty map.
    const qint64 rowId = m_statoEdit == EDIT ? m_idInModifica : 0;
    const auto o = ResultQueries::saveRelayResult(deOrvex::Manifestazione(), in, rowId,
                                                  m_statoEdit == EDIT ? m_rigaMostrata : QVariantMap());
    // A failed save that was not refused leaves the fields and state as they were. A refused one
    // goes on to read the list again.
    if (!o.ok) {
        Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + o.error, Dialogs::Buttons::OK,
                        Dialogs::Icon::Critical);
        // A team changed or deleted meanwhile is shown as it now stands; the message keeps the values typed.
        if (!o.refused)
            return;
    }
    // A lane shared with another team is reported, but the save still stands.
    if (!o.laneShared.isEmpty())
        Dialogs::msgBox(o.laneShared, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    if (m_statoEdit == EDIT)
        setStato(LEGGO);
    caricaIscrizioniStaf();
    // The saved team becomes current if the new list holds it. Otherwise the first team does.
    if (!m_rsStaf->findId(o.id) && m_rsStaf->recordCount() > 0)
        m_rsStaf->moveFirst();
    seguiRigaStaf();
    // After an edit the fields are locked and show the current team. While typing new teams they
    // stay open and empty for the next, and the button to end entry is shown.
    if (m_statoEdit != NUOVO)
        bloccaCampiStaf(true);
    pulisciCampiStaf();
    impostaBottoni();
    if (m_statoEdit != NUOVO)
        mostraIscrizioneStaf();
    if (m_statoEdit == NUOVO)
        cmdFineInserimento->setVisible(true);
    // Panel 2 loses any earlier error message.
    sbStato->setPanel(2, QString());
}
