/*
 * Keeps the federation's 60 column names in file order and hands them out by the same 1-based
 * numbers the Column enum uses. headerLine builds the file's first line by asking columnName for
 * every column in turn, so the header and the numbered lookups both come from the one table.
 */
#include "entryfiles/EntriesFileLayout.h"

namespace EntriesFileLayout {

namespace {

// The federation's own spellings, "Alteta" and the lower-case "società" included: files are
// compared with theirs by eye and by other programs.
const char* const kNames[kColumnCount] = {
    "Tipo_Atleta",
    "Sesso_Atleta",
    "Categoria_Atleta",
    "Codice_Gara",
    "Batteria",
    "Corsia",
    "Codice_Atleta",
    "Cognome_Atleta",
    "Nome_Atleta",
    "Data_Nascita_Atleta",
    "Codice_Societa",
    "Denominazione_Societa",
    "Nazionalita_Atleta",
    "Nazione_Societa",
    "Tempo_Iscrizione",
    "Societa_Militare",
    "Tipo_Tesseramento_Atleta",
    "Codice_Societa_Origine",
    "Denominazione_società_origine",
    "Numero_Cartellino",
    "Wildcard",
    "Iscritto_Con_Segnalazione",
    "Sesso_Gara_Programma",
    "Categoria_Gara_Programma",
    "Fuori_Classifica",
    "Numero_Turni_Gara",
    "Anno_Nascita_Gara_Dal",
    "Anno_Nascita_Gara_Al",
    "Rapporto_Vasca",
    "Straniero_Residente_Dal",
    "Codice_Concentramento",
    "Codice_Parte",
    "Data_Giornata",
    "Ora_Giornata",
    "1_Codice_Alteta_Staff",
    "1_Cognome_Atleta_Staff",
    "1_Nome_Atleta_Staff",
    "1_Sesso_Atleta_Staff",
    "1_DataNascita_Atleta_Staff",
    "1_Categoria_Atleta_Staff",
    "2_Codice_Alteta_Staff",
    "2_Cognome_Atleta_Staff",
    "2_Nome_Atleta_Staff",
    "2_Sesso_Atleta_Staff",
    "2_DataNascita_Atleta_Staff",
    "2_Categoria_Atleta_Staff",
    "3_Codice_Alteta_Staff",
    "3_Cognome_Atleta_Staff",
    "3_Nome_Atleta_Staff",
    "3_Sesso_Atleta_Staff",
    "3_DataNascita_Atleta_Staff",
    "3_Categoria_Atleta_Staff",
    "4_Codice_Alteta_Staff",
    "4_Cognome_Atleta_Staff",
    "4_Nome_Atleta_Staff",
    "4_Sesso_Atleta_Staff",
    "4_DataNascita_Atleta_Staff",
    "4_Categoria_Atleta_Staff",
    "Progressivo_Squadra_Staffetta",
    "Comitato",
};

// Checks at compile time that the fourth leg's last field (35 + 6*3 + 5 = 58) sits just before
// column 59, so the leg layout and the enum agree.
static_assert(legColumn(3, LegCategoria) + 1 == ProgressivoSquadraStaffetta);

} // namespace

QString columnName(int column)
{
    // A number outside 1 to 60, such as 0 or 61, gives an empty string instead of reading past the
    // table.
    if (column < 1 || column > kColumnCount)
        return QString();
    // Column 1 is table index 0; reading as UTF-8 matters because one name holds an accented
    // letter.
    return QString::fromUtf8(kNames[column - 1]);
}

QString headerLine()
{
    QStringList names;
    names.reserve(kColumnCount);
    // Every c is in range, so no empty name reaches the header.
    for (int c = 1; c <= kColumnCount; ++c)
        names.append(columnName(c));
    return names.join(u';');
}

} // namespace EntriesFileLayout
