// The individual save and the window's keys of the entry window.
#include "entries/EntryKey.h"
#include "entries/EntryQueries.h"
#include "entries/frmIscrizioneAtleti.h"

#include "platform/Dialogs.h"
#include "platform/ListRead.h"
#include "platform/ReadCheck.h"
#include "platform/StatusPanels.h"
#include "registry/AthleteQueries.h"
#include "registry/ClubQueries.h"
#include "shell/FieldColours.h"
#include "shell/Globals.h"
#include "shell/KeyFilters.h"
#include "shell/KeyPreview.h"
#include "shell/Routines.h"
#include "shell/deOrvex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {
const QString kNuovo = QStringLiteral("NUOVO");
const QString kEdit = QStringLiteral("EDIT");
const QString kLeggo = QStringLiteral("LEGGO");

// The save's writes are rolled back before the box is shown: a box left open must not keep the
// file locked against every other program.
void erroreDatabase(Connection& db, Transaction* scrittura = nullptr)
{
    const QString error = db.lastError();
    if (scrittura)
        scrittura->rollback();
    Dialogs::msgBox(QStringLiteral("Impossibile salvare i dati: ") + error, Dialogs::Buttons::OK,
                    Dialogs::Icon::Critical);
}
} // namespace

void frmIscrizioneAtleti::txtTempo_Validate()
{
    if (!completeTimeBox(txtTempo, QStringLiteral("99.99.99")))
        segnala(txtTempo, timeBoxMessage(QStringLiteral("Tempo")), false);
}

void frmIscrizioneAtleti::salvaIscrizione()
{
    Connection& db = deOrvex::Manifestazione();
    // Up to the commit, a failed read stops the save and its one box says nothing was saved;
    // the lists read again after it are reads like any other.
    std::optional<ReadCheck> save(std::in_place, ReadCheck::Step::Saving);
    const bool nuovo = m_statoEdit == kNuovo;
    const int sfondo = coloreSfondo.toInt();
    m_colours->paint(txtCodAtl, sfondo);
    m_colours->paint(cboGara, sfondo);
    m_colours->paint(txtTempo, sfondo);

    const QString codAtl = txtCodAtl->text();
    // A code whose athlete is not in the meet (the quick window was left) counts as no code.
    if (nuovo && (codAtl.isEmpty() || !m_atletaTrovato)) {
        segnala(txtCodAtl, QStringLiteral("Inserire il Codice"), true);
        return;
    }
    const qint64 self = nuovo ? 0 : m_lista.value(QStringLiteral("ID")).toLongLong();
    if (!nuovo && self <= 0)
        return;
    // A changed entry keeps the key it is stored with but for what the operator chose; while the
    // category box is ticked to follow the athlete's category, that is his choice too.
    EntryKey::Choices scelte = m_chiaveScelta;
    scelte.categoria = scelte.categoria || chkCategoriaGara->isChecked();
    const EventKey chiave = EntryKey::keyToSave(
        nuovo ? std::nullopt : std::optional<EventKey>(EventKey::fromRow(m_lista)),
        EventKey{cboGara->currentText(), cboSessoGara->currentText(), cboCategoriaGara->currentText(),
                 cboAnnoGara->currentText(), cboLivelloGara->currentText()},
        scelte);
    if (chiave.gara.isEmpty()) {
        segnala(cboGara, QStringLiteral("Inserire gara"), true);
        return;
    }
    // The time box is completed as leaving it does: the last text typed or pasted may not have been left.
    if (!completeTimeBox(txtTempo, QStringLiteral("99.99.99"))) {
        segnala(txtTempo, timeBoxMessage(QStringLiteral("Tempo")), true);
        return;
    }
    const QString gara = chiave.gara;
    const qint64 same = EntryQueries::firstSameEntry(db, codAtl, gara, chiave.categoria, chiave.livello, chiave.anno);
    if (same < 0) {
        erroreDatabase(db);
        return;
    }
    if (same > 0 && (nuovo || same != self)) {
        segnala(cboGara, QStringLiteral("Gara già in archivio"), false);
    } else {
        m_colours->paint(cboGara, sfondo);
        sbStato->setPanel(2, QString());
    }
    if (nuovo) {
        const int held = EntryQueries::individualEntries(db, codAtl);
        if (held < 0) {
            erroreDatabase(db);
            return;
        }
        if (held > maxGareAtleta.toNumber() - 1)
            segnala(txtCodAtl, QStringLiteral("Max gare"), false);
    }
    if (isRosso(txtCodAtl) || isRosso(cboGara))
        return;

    // The club, the athlete and the entry are written together or not at all.
    Transaction t(db);
    bool clubAggiunto = false;
    if (m_atletaTrovato && !lblCodSoc->text().isEmpty()) {
        bool ok = true;
        const auto club = ClubQueries::clubByCode(db, lblCodSoc->text(), &ok);
        if (!ok) {
            erroreDatabase(db, &t);
            return;
        }
        if (!club) {
            if (ClubQueries::addClub(db, lblCodSoc->text(), lblSocieta->text()) == 0) {
                erroreDatabase(db, &t);
                return;
            }
            clubAggiunto = true;
        }
    }
    if (m_atletaTrovato) {
        bool ok = true;
        const auto athlete = AthleteQueries::athleteByCode(db, codAtl, &ok);
        if (!ok) {
            erroreDatabase(db, &t);
            return;
        }
        if (!athlete) {
            AthleteQueries::NewAthlete a;
            a.codAtl = codAtl;
            a.cognome = lblCognome->text();
            a.nome = lblNome->text();
            a.sesso = lblSesso->text();
            if (!lblAnno->text().isEmpty())
                a.anno = lblAnno->text().toLongLong();
            a.codSoc = lblCodSoc->text();
            if (AthleteQueries::addAthlete(db, a) == 0) {
                erroreDatabase(db, &t);
                return;
            }
        }
    }

    EntryQueries::IndividualEntry e;
    e.codAtl = codAtl;
    e.gara = gara;
    e.codGaraKtl = numeroDaCodiceGara(gara);
    const QString tempo = txtTempo->text();
    e.tempoIscrizione = tempo;
    e.tempoIscrizioneForm = e.tempoIscrizione == QLatin1String("99.99.99") ? QStringLiteral("  ----  ") : tempo;
    // An entry whose athlete is gone keeps the club and category it was stored with.
    if (m_atletaTrovato) {
        e.codSoc = lblCodSoc->text();
        e.categoria = lblCategoria->text();
    }
    e.sessoGara = chiave.sesso;
    e.concentramento = txtConcentramento->text();
    e.categoriaGara = chiave.categoria;
    e.annoGara = chiave.anno;
    e.batteria = cboBatteria->currentText().toInt();
    e.batteriaForm = EntryQueries::printedHeatOrLane(e.batteria, false);
    e.corsia = cboCorsia->currentText().toInt();
    e.corsiaForm = EntryQueries::printedHeatOrLane(e.corsia, false);
    e.livelloGara = chiave.livello;
    qint64 id = self;
    bool rifiutato = false;
    if (nuovo) {
        id = EntryQueries::addIndividual(db, e);
    } else {
        const ShownSave saved = EntryQueries::updateIndividual(db, self, e, m_rigaMostrata);
        rifiutato = saved.refused();
        if (rifiutato)
            db.setError(saved.refusal(QStringLiteral("L'iscrizione di ") +
                                      (lblCognome->text() + u' ' + lblNome->text()).trimmed() + QStringLiteral(" in ") +
                                      gara));
        else if (!saved.written())
            id = 0;
    }
    if (rifiutato || id == 0 || !t.commit()) {
        erroreDatabase(db, &t);
        // An entry changed or deleted meanwhile is shown as it now stands; the message keeps the values typed.
        if (!rifiutato)
            return;
    }
    save.reset();
    if (clubAggiunto && !rifiutato)
        caricaSocietaStaf();

    if (m_statoEdit == kEdit)
        m_statoEdit = kLeggo;
    if (m_statoEdit == kNuovo) {
        aggiornaElenco();
        m_filtri->fill();
    } else {
        // The changed row is read again and stays current.
        aggiornaElenco();
        if (!m_lista.findId(id))
            m_lista.moveFirst();
        bloccaCampi(true);
    }
    svuotaCampi(false);
    impostaBottoni();
    aggiornaPosizione();
    sbStato->setPanel(2, QString());
    if (m_statoEdit == kNuovo)
        cmdFineInserimento->setVisible(true);
}

bool frmIscrizioneAtleti::Form_KeyDown(QKeyEvent* e)
{
    const bool editing = m_statoEdit == kNuovo || m_statoEdit == kEdit;
    switch (e->key()) {
    case Qt::Key_PageDown:
        if (!editing)
            return false;
        cmdSalva_Click();
        return true;
    case Qt::Key_PageUp:
        // Neither saves nor moves, in any mode.
        return true;
    case Qt::Key_Escape:
        for (QPushButton* b : {cmdFineInserimento, cmdAnnulla, cmdEsci})
            if (b->isVisibleTo(this)) {
                b->click();
                break;
            }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_statoEdit == kLeggo)
            return false;
        KeyPreview::sendTab(this);
        return true;
    default:
        return false;
    }
}
