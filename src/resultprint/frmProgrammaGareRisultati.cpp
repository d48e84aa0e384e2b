// The programme window's result prints: the current event, whole or heat by heat, into the
// single-event print that stays open until "Fine stampa", and every event into a document of
// its own.

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/DocumentWindow.h"
#include "platform/StatusPanels.h"
#include "programme/frmProgrammaGare.h"
#include "resultprint/ResultLists.h"
#include "shell/Globals.h"
#include "shell/deOrvex.h"
#include "startlists/ProgrammePrints.h"

#include <QCheckBox>

namespace {

const QString kLeggo = QStringLiteral("LEGGO");
const QString kStampa = QStringLiteral("STAMPA");

ResultPrintOptions opzioni(const frmProgrammaGare& w)
{
    ResultPrintOptions o;
    o.passaggi = w.chkPassaggi->isChecked();
    o.passaggiStaf = w.chkPassaggiStaf->isChecked();
    o.stampaPunteggi = w.chkStampaPunteggi->isChecked();
    o.aggPunteggi = w.chkAggPunteggi->isChecked();
    o.azzeraPunteggi = w.chkAzzeraPunteggi->isChecked();
    o.ordinamentoKTL = w.chkOrdinamentoKTL->isChecked();
    o.salvamento = flagSalvamento;
    o.fromOpenMeet();
    return o;
}

} // namespace

void frmProgrammaGare::cmdRisultatiSingolaGara_Click()
{
    stampaPerBatterie = false;
    flagSalvamento = chkSalvamento->isChecked();
    avviaStampaRisultati();
}

void frmProgrammaGare::cmdRisultatiPerBatterie_Click()
{
    // The lists per heat score nothing: the lifesaving mode stays as the last print left it.
    stampaPerBatterie = true;
    avviaStampaRisultati();
}

void frmProgrammaGare::avviaStampaRisultati()
{
    // A list never read is read now; a row to print is needed.
    if ((statoEditProgramma != kLeggo && statoEditProgramma != kStampa) || !elencoLetto() ||
        !rsProgrammaGare().hasCurrent())
        return;
    stampaCompleta = false;
    const bool giaAperta = statoEditProgramma == kStampa && wordDoc;
    QString error;
    bool ok = false;
    {
        ProgrammePrints::StampaInCorso job(*this);
        if (!giaAperta && !openSingleEventPrint())
            return;
        ProgrammePrints::StampaInCorso::progress().setValue(50);
        // An event that cannot be typed whole leaves an open print as it was.
        const Document::Typed before = wordDoc->typedSoFar();
        ok = ResultLists::stampaRisultatiGara(*wordDoc, deOrvex::Manifestazione(), rsProgrammaGare(), false,
                                              stampaPerBatterie, opzioni(*this), &descrizioneGara, &error);
        if (ok) {
            ProgrammePrints::StampaInCorso::progress().setValue(100);
            sbStato->setPanel(2, QStringLiteral("Stampa effettuata"));
        } else if (!giaAperta) {
            // A print that failed as it opened leaves no job open.
            cmdFineStampa_Click();
        } else {
            wordDoc->takeBack(before);
        }
        DocumentWindow::present(wordDoc, true);
    }
    if (ok)
        Dialogs::beep();
    else
        ProgrammePrints::stampaNonRiuscita(error);
}

void frmProgrammaGare::cmdRisultatiGaraCompleto_Click()
{
    if (statoEditProgramma != kLeggo || !elencoLetto())
        return;
    statoEditProgramma = kStampa;
    flagSalvamento = chkSalvamento->isChecked();
    QString error;
    bool ok = false;
    bool aperto = false;
    {
        ProgrammePrints::StampaInCorso job(*this);
        Recordset& rs = rsProgrammaGare();
        if (chkOrdinamentoKTL->isChecked()) {
            // The whole programme in federation order; the list keeps it after the print.
            mySQL = ResultRows::programmeKtlOrder();
            mySQLParametri.clear();
            if (!rs.open(mySQL)) {
                aperto = true;
                error = rs.lastError();
            }
        }
        sbStato->setPanel(2, QStringLiteral("Stampa risultati gara completi in corso"));
        std::shared_ptr<Document> d = error.isEmpty() ? ProgrammePrints::nuovoDocumento(*this) : nullptr;
        if (d) {
            aperto = true;
            wordDoc = d;
            ProgrammePrints::StampaInCorso::progress().setValue(30);
            if (rs.recordCount() > 0)
                rs.moveFirst();
            stampaCompleta = true;
            ok = ResultLists::stampaRisultatiGara(*d, deOrvex::Manifestazione(), rs, true, stampaPerBatterie,
                                                  opzioni(*this), &descrizioneGara, &error);
            DocumentWindow::present(d);
        }
        statoEditProgramma = kLeggo;
        if (rs.recordCount() > 0)
            rs.moveFirst();
        aggiornaCampi();
        sbStato->setPanel(2, ok ? QStringLiteral("Stampa completata") : QString());
    }
    if (aperto && !ok)
        ProgrammePrints::stampaNonRiuscita(error);
}
