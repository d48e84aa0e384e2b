// The programme window's prints of the programme: one event at a time into a document that stays
// open until "Fine stampa", the whole programme with its start lists, the list of the events.

#include "entries/EntryQueries.h"
#include "platform/Dialogs.h"
#include "platform/Document.h"
#include "platform/DocumentWindow.h"
#include "platform/Paths.h"
#include "platform/StatusPanels.h"
#include "programme/frmProgrammaGare.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "shell/frmElaborazioneInCorso.h"
#include "startlists/ProgrammePrints.h"
#include "startlists/StartLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>

namespace ProgrammePrints {

std::shared_ptr<Document> nuovoDocumento(const frmProgrammaGare& w)
{
    const QString name = w.modelloScelto();
    if (name.isEmpty())
        return DocumentWindow::templateFolderThere(dirModelli) ? std::make_shared<Document>() : nullptr;
    const QString path = Paths::join(dirModelli, name);
    std::shared_ptr<Document> d = Document::fromTemplate(path);
    if (!d)
        Dialogs::msgBox(QStringLiteral("Impossibile aprire il file ") + path, Dialogs::Buttons::OK,
                        Dialogs::Icon::Exclamation);
    return d;
}

StampaInCorso::StampaInCorso(frmProgrammaGare& w) : m_w(w)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_w.setEnabled(false);
    progress().begin();
    progress().setValue(10);
}

StampaInCorso::~StampaInCorso()
{
    progress().end();
    m_w.setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void stampaNonRiuscita(const QString& error)
{
    Dialogs::msgBox(QStringLiteral("Stampa non riuscita: ") + error, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
}

void tempiNonTestoStampati(const QStringList& named)
{
    const QString word = EntryQueries::timeNotTextWord(named);
    if (!word.isEmpty())
        Dialogs::msgBox(word, Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
}

} // namespace ProgrammePrints

using namespace ProgrammePrints;

namespace {

const QString kLeggo = QStringLiteral("LEGGO");
const QString kStampa = QStringLiteral("STAMPA");

// The frame shows, on yellow, that a single-event print is open; its caption is empty after one.
void segnalaStampaAperta(frmProgrammaGare& w, bool aperta)
{
    w.showPrintFrameState(aperta ? QStringLiteral("Stampa in corso - 'Fine stampa' per terminare ") : QString(),
                          aperta);
}

StartListOptions opzioni(const frmProgrammaGare& w)
{
    StartListOptions o;
    o.oraGara = w.chkOraGara->isChecked();
    o.numeroSerie = w.chkNumeroSerie->isChecked();
    o.stampaElenco = w.StampaElenco;
    return o;
}

// "Programma Gare Completo" and "Elenco Gare in programma": every listed event into a new document.
void stampaTutto(frmProgrammaGare& w, bool elenco)
{
    if (w.statoEditProgramma != kLeggo || !w.elencoLetto())
        return;
    w.statoEditProgramma = kStampa;
    w.StampaElenco = elenco;
    w.sbStato->setPanel(2, elenco ? QStringLiteral("Stampa elenco gare in corso")
                                  : QStringLiteral("Stampa programma completo in corso"));
    QString error;
    QStringList tempiNonTesto;
    bool ok = false;
    {
        StampaInCorso job(w);
        if (elenco) {
            StampaInCorso::progress().setValue(20);
            StampaInCorso::progress().setValue(40);
        }
        std::shared_ptr<Document> d = nuovoDocumento(w);
        if (d) {
            w.wordDoc = d;
            StampaInCorso::progress().setValue(elenco ? 100 : 50);
            StartLists::typeMeetHeading(*d, nomeManifestazione.toText());
            Recordset& rs = frmProgrammaGare::rsProgrammaGare();
            if (rs.recordCount() > 0)
                rs.moveFirst();
            ok = StartLists::stampaGare(*d, deOrvex::Manifestazione(), rs, true, opzioni(w), &error, &tempiNonTesto);
            if (rs.recordCount() > 0)
                rs.moveFirst();
            DocumentWindow::present(d);
        } else {
            error.clear();
        }
        w.StampaElenco = false;
        w.statoEditProgramma = kLeggo;
        // The boxes show the first row, which the list highlights.
        w.aggiornaCampi();
        w.sbStato->setPanel(2, ok ? QStringLiteral("Stampa completata") : QString());
    }
    if (!ok && !error.isEmpty())
        stampaNonRiuscita(error);
    else if (ok)
        tempiNonTestoStampati(tempiNonTesto);
}

} // namespace

bool frmProgrammaGare::openSingleEventPrint()
{
    frmElaborazioneInCorso& progress = frmElaborazioneInCorso::instance();
    progress.setValue(20);
    progress.setValue(30);
    std::shared_ptr<Document> d = nuovoDocumento(*this);
    if (!d)
        return false;
    wordDoc = d;
    statoEditProgramma = kStampa;
    impostaBottoni();
    segnalaStampaAperta(*this, true);
    sbStato->setPanel(2, QStringLiteral("Stampa in corso"));
    progress.setValue(40);
    // Shown by the print that opened it, once its event is typed.
    return true;
}

void frmProgrammaGare::cmdProgrammaSingolaGara_Click()
{
    // A list never read is read now; a row to print is needed.
    if ((statoEditProgramma != kLeggo && statoEditProgramma != kStampa) || !elencoLetto() ||
        !rsProgrammaGare().hasCurrent())
        return;
    const bool giaAperta = statoEditProgramma == kStampa && wordDoc;
    QString error;
    QStringList tempiNonTesto;
    bool ok = false;
    {
        StampaInCorso job(*this);
        stampaProgramma = false;
        if (!giaAperta && !openSingleEventPrint()) {
            stampaProgramma = true;
            return;
        }
        // The current row only: the operator picks the next event in the grid.
        // An event that cannot be typed whole leaves an open print as it was.
        const Document::Typed before = wordDoc->typedSoFar();
        ok = StartLists::stampaGare(*wordDoc, deOrvex::Manifestazione(), rsProgrammaGare(), false, opzioni(*this),
                                    &error, &tempiNonTesto);
        if (ok) {
            StampaInCorso::progress().setValue(100);
            sbStato->setPanel(2, QStringLiteral("Stampa effettuata"));
            Dialogs::beep();
        } else if (!giaAperta) {
            // A print that failed as it opened leaves no job open.
            cmdFineStampa_Click();
        } else {
            wordDoc->takeBack(before);
        }
        DocumentWindow::present(wordDoc, true);
    }
    if (!ok)
        stampaNonRiuscita(error);
    else
        tempiNonTestoStampati(tempiNonTesto);
}

void frmProgrammaGare::cmdFineStampa_Click()
{
    if (statoEditProgramma != kStampa)
        return;
    statoEditProgramma = kLeggo;
    impostaBottoni();
    segnalaStampaAperta(*this, false);
    stampaProgramma = true;
    sbStato->setPanel(2, QString());
}

void frmProgrammaGare::cmdProgrammaGare_Click()
{
    stampaTutto(*this, false);
}

void frmProgrammaGare::cmdElencoGare_Click()
{
    stampaTutto(*this, true);
}
