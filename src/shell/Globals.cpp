/*
 * Defines the process-wide values declared in the header, with numbers and flags starting at zero
 * or false. resetProcessWideValues clears them back to that start. meetIsOpen and requireOpenMeet
 * read only codiceManifestazione, so opening or closing a meet comes down to setting or clearing
 * that one value.
 */
#include "shell/Globals.h"

#include "platform/Dialogs.h"

TextOrNumber dirAnagrafe;
TextOrNumber dirManifestazioni;
QString dirModelli;
TextOrNumber dirProgramma;
TextOrNumber fileIni;
TextOrNumber fileManifestazione;
QString stringaConnessione;
QString fileAres;

QString codiceManifestazioneNonAperta;
TextOrNumber codiceManifestazione;
TextOrNumber nomeManifestazione;
TextOrNumber dataManifestazione;
TextOrNumber luogoManifestazione;
QString intervalloPassaggi;
TextOrNumber tipoCronometraggio;
QString lunghezzaVasca;
TextOrNumber maxGareAtleta;
// The qint16 and bool values are given their start explicitly; resetProcessWideValues sets the
// same numbers back.
qint16 numeroCorsie = 0;
TextOrNumber durataBatteria25;
TextOrNumber durataBatteria50;
TextOrNumber durataBatteria100;
TextOrNumber durataBatteria200;
TextOrNumber durataBatteria400;
TextOrNumber durataBatteria800;
TextOrNumber durataBatteria1500;
TextOrNumber durataBatteria4x100;
TextOrNumber durataBatteria4x200;

TextOrNumber annoESBdaM, annoESAdaM, annoRdaM, annoJdaM, annoCdaM;
qint16 annoSdaM = 0;
TextOrNumber annoESBaM, annoESAaM, annoRaM, annoJaM, annoCaM;
TextOrNumber annoESBdaF, annoESAdaF, annoRdaF, annoJdaF, annoCdaF;
qint16 annoSdaF = 0;
TextOrNumber annoESBaF, annoESAaF, annoRaF, annoJaF, annoCaF;
TextOrNumber durataDefault25, durataDefault50, durataDefault100, durataDefault200, durataDefault400,
    durataDefault800, durataDefault1500, durataDefault4x100, durataDefault4x200;
TextOrNumber percentualeAssenti;

TextOrNumber coloreNormale;
TextOrNumber coloreFocus;
QString coloreSfondo;

TextOrNumber dataScelta;
TextOrNumber dirScelta;
QString filtroFile;
TextOrNumber fileScelto;
TextOrNumber dirFileScelto;
TextOrNumber driveFileScelto;
TextOrNumber nomeFileScelto;

TextOrNumber selChiamante;
TextOrNumber selCodSoc;
TextOrNumber selSocieta;
QString selSesso;
TextOrNumber selCodAtl;
TextOrNumber selCognome;
TextOrNumber selNome;
qint16 selAnno = 0;
TextOrNumber selAnagrafe;
QString selTitolo;
QString selSessoAtleta;

bool flagSalvamento = false;
qint16 flagChiusuraGrafica = 0;
TextOrNumber flagMaster;
TextOrNumber numeroFinalisti;
qint16 numeroRiserve = 0;
qint16 numeroBatterieRotazione = 0;
TextOrNumber filtroDaProgressivo;
TextOrNumber filtroAProgressivo;
QString filtroTipoGara;

void resetProcessWideValues()
{
    // The TextOrNumber values are cleared through one list of pointers; a value defined above but
    // missing here would keep its content across a reset, so the list must follow the definitions.
    for (TextOrNumber* v :
         {&dirAnagrafe,       &dirManifestazioni,   &dirProgramma,       &fileIni,           &fileManifestazione,
          &codiceManifestazione, &nomeManifestazione, &dataManifestazione, &luogoManifestazione,
          &tipoCronometraggio, &maxGareAtleta,       &durataBatteria25,   &durataBatteria50,  &durataBatteria100,
          &durataBatteria200, &durataBatteria400,   &durataBatteria800,  &durataBatteria1500, &durataBatteria4x100,
          &durataBatteria4x200, &annoESBdaM,        &annoESAdaM,         &annoRdaM,          &annoJdaM,
          &annoCdaM,          &annoESBaM,           &annoESAaM,          &annoRaM,           &annoJaM,
          &annoCaM,           &annoESBdaF,          &annoESAdaF,         &annoRdaF,          &annoJdaF,
          &annoCdaF,          &annoESBaF,           &annoESAaF,          &annoRaF,           &annoJaF,
          &annoCaF,           &durataDefault25,     &durataDefault50,    &durataDefault100,  &durataDefault200,
          &durataDefault400,  &durataDefault800,    &durataDefault1500,  &durataDefault4x100, &durataDefault4x200,
          &percentualeAssenti, &coloreNormale,      &coloreFocus,        &dataScelta,        &dirScelta,
          &fileScelto,        &dirFileScelto,       &driveFileScelto,    &nomeFileScelto,    &selChiamante,
          &selCodSoc,         &selSocieta,          &selCodAtl,          &selCognome,        &selNome,
          &selAnagrafe,       &flagMaster,          &numeroFinalisti,    &filtroDaProgressivo, &filtroAProgressivo})
        v->clear();
    // The plain QString values, codiceManifestazioneNonAperta among them, go through a second
    // list.
    for (QString* s : {&dirModelli, &stringaConnessione, &fileAres, &intervalloPassaggi, &lunghezzaVasca,
                       &coloreSfondo, &filtroFile, &selSesso, &selTitolo, &selSessoAtleta, &filtroTipoGara,
                       &codiceManifestazioneNonAperta})
        s->clear();
    // The numeric and flag values get the same start values as their definitions.
    numeroCorsie = 0;
    annoSdaM = annoSdaF = 0;
    selAnno = 0;
    flagSalvamento = false;
    flagChiusuraGrafica = 0;
    numeroRiserve = 0;
    numeroBatterieRotazione = 0;
}

bool meetIsOpen()
{
    // Only the code's text form decides: a meet whose name or date is set but whose code is empty
    // counts as not open.
    return !codiceManifestazione.toText().isEmpty();
}

bool requireOpenMeet()
{
    if (meetIsOpen())
        return true;
    // The message box is shown here, before returning false, so a caller only has to stop.
    Dialogs::msgBox(QStringLiteral("Nessuna manifestazione aperta"), Dialogs::Buttons::OK, Dialogs::Icon::Exclamation);
    return false;
}
