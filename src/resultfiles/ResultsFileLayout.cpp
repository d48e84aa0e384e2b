/*
 * Holds the results file's field names, numbered from 1, and builds the header line that joins
 * them in that order.
 */
#include "resultfiles/ResultsFileLayout.h"

#include <QStringList>

namespace ResultsFileLayout {

namespace {

// The federation's own spellings, the lower-case accented "società" included.
const char* const kNames[kFieldCount] = {
    "Codice_gara",
    "Categoria_gara_programma",
    "Sesso_gara",
    "Dall_Anno_nascita",
    "All_Anno_nascita",
    "Livello_gara",
    "Codice_atleta",
    "Cognome",
    "Nome",
    "Codice_società",
    "Denominazione_società",
    "Progressivo_società_staffetta",
    "Progressivo_staffettista",
    "Batteria",
    "Corsia",
    "Tempo_risultato",
    "Cronometraggio",
    "Status",
    "Motivazione_squalifica",
    "Tipo_risultato",
    "Passaggio",
    "Nome_Manifestazione",
    "Data_Gara",
    "Ora_gara",
    "Vasca",
    "Luogo_gara",
    "Piazzamento",
    "Fuori_classifica",
    "Punteggio_ottenuto",
    "Numero_Cartellino",
};

} // namespace

QString fieldName(int field)
{
    // Numbers run from 1 to kFieldCount: field 1 gives "Codice_gara", while 0 or any number past
    // the last gives an empty string.
    if (field < 1 || field > kFieldCount)
        return QString();
    return QString::fromUtf8(kNames[field - 1]);
}

QString headerLine()
{
    QStringList names;
    for (int f = 1; f <= kFieldCount; ++f)
        names.append(fieldName(f));
    // Semicolons go only between names, with none at the end:
    // "Codice_gara;Categoria_gara_programma;…".
    return names.join(u';');
}

} // namespace ResultsFileLayout
