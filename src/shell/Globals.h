#pragma once

// The program's process-wide values: the working folders and files, the open meet's header,
// the settings, the field colours and the values windows hand to each other. Every window
// reads and writes them by name; the one GUI thread makes every access whole.

#include "platform/TextOrNumber.h"

#include <QString>
#include <QtGlobal>

// Folders and files
extern TextOrNumber dirAnagrafe;
extern TextOrNumber dirManifestazioni;
extern QString dirModelli;
extern TextOrNumber dirProgramma;
extern TextOrNumber fileIni;
extern TextOrNumber fileManifestazione;
extern QString stringaConnessione;
extern QString fileAres;

// The meet code the settings named when the start-up could not open that meet: the settings
// keep it until another meet is opened, so a meet that was not there this time (a key not plugged
// in, a folder renamed) opens again once it is.
extern QString codiceManifestazioneNonAperta;

// Header of the open meet; codiceManifestazione "" means no meet is open.
extern TextOrNumber codiceManifestazione;
extern TextOrNumber nomeManifestazione;
extern TextOrNumber dataManifestazione;
extern TextOrNumber luogoManifestazione;
extern QString intervalloPassaggi;
extern TextOrNumber tipoCronometraggio;
extern QString lunghezzaVasca;
extern TextOrNumber maxGareAtleta;
extern qint16 numeroCorsie;
extern TextOrNumber durataBatteria25;
extern TextOrNumber durataBatteria50;
extern TextOrNumber durataBatteria100;
extern TextOrNumber durataBatteria200;
extern TextOrNumber durataBatteria400;
extern TextOrNumber durataBatteria800;
extern TextOrNumber durataBatteria1500;
extern TextOrNumber durataBatteria4x100;
extern TextOrNumber durataBatteria4x200;

// Settings lines 5 to 36: category birth-year bounds, default minutes per heat, absentees.
extern TextOrNumber annoESBdaM, annoESAdaM, annoRdaM, annoJdaM, annoCdaM;
extern qint16 annoSdaM;
extern TextOrNumber annoESBaM, annoESAaM, annoRaM, annoJaM, annoCaM;
extern TextOrNumber annoESBdaF, annoESAdaF, annoRdaF, annoJdaF, annoCdaF;
extern qint16 annoSdaF;
extern TextOrNumber annoESBaF, annoESAaF, annoRaF, annoJaF, annoCaF;
extern TextOrNumber durataDefault25, durataDefault50, durataDefault100, durataDefault200, durataDefault400,
    durataDefault800, durataDefault1500, durataDefault4x100, durataDefault4x200;
extern TextOrNumber percentualeAssenti;

// Field colours (0xBBGGRR numbers, as the colour values are kept).
extern TextOrNumber coloreNormale;
extern TextOrNumber coloreFocus;
extern QString coloreSfondo;

// Picker hand-over values
extern TextOrNumber dataScelta;
extern TextOrNumber dirScelta;
extern QString filtroFile;
extern TextOrNumber fileScelto;
extern TextOrNumber dirFileScelto;
extern TextOrNumber driveFileScelto;
extern TextOrNumber nomeFileScelto;

// Athlete-picker values
extern TextOrNumber selChiamante;
extern TextOrNumber selCodSoc;
extern TextOrNumber selSocieta;
extern QString selSesso;
extern TextOrNumber selCodAtl;
extern TextOrNumber selCognome;
extern TextOrNumber selNome;
extern qint16 selAnno;
extern TextOrNumber selAnagrafe;
extern QString selTitolo;
// Sex of the athlete last picked from the main registry ("" for a pick from the meet's own).
extern QString selSessoAtleta;

// Cross-window flags, finals defaults and programme filters
extern bool flagSalvamento;
extern qint16 flagChiusuraGrafica; // yes = -1
extern TextOrNumber flagMaster;
extern TextOrNumber numeroFinalisti;
extern qint16 numeroRiserve;
extern qint16 numeroBatterieRotazione;
extern TextOrNumber filtroDaProgressivo;
extern TextOrNumber filtroAProgressivo;
extern QString filtroTipoGara;

// Puts every value back to its state at the start of a run (tests start from it).
void resetProcessWideValues();

// Whether a meet is open; an action on the open meet says "Nessuna manifestazione aperta"
// through requireOpenMeet() and refuses when none is.
bool meetIsOpen();
bool requireOpenMeet();
