#pragma once

// What the programme window's prints share: the new document from the chosen template, the
// window held busy while a print runs, and the failure message.

#include "shell/frmElaborazioneInCorso.h"

#include <QString>
#include <QStringList>
#include <memory>

class Document;
class frmProgrammaGare;

namespace ProgrammePrints {

// A new document from the template chosen in the frame, or a plain one when the folder offers
// none. Nothing, after telling the operator, when the template cannot be read.
std::shared_ptr<Document> nuovoDocumento(const frmProgrammaGare& w);

// The window while a print runs: hourglass, disabled, progress shown; all undone at the end.
class StampaInCorso
{
public:
    explicit StampaInCorso(frmProgrammaGare& w);
    ~StampaInCorso();
    StampaInCorso(const StampaInCorso&) = delete;
    StampaInCorso& operator=(const StampaInCorso&) = delete;
    static frmElaborazioneInCorso& progress() { return frmElaborazioneInCorso::instance(); }

private:
    frmProgrammaGare& m_w;
};

// "Stampa non riuscita: " and the reason.
void stampaNonRiuscita(const QString& error);
// The entries a print listed with no time because their time is stored as no text, named.
void tempiNonTestoStampati(const QStringList& named);

} // namespace ProgrammePrints
