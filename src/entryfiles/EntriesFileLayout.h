#pragma once

#include <QString>
#include <QStringList>

// The federation entries file: 60 ";"-separated columns, numbered from 1 as the federation
// numbers them. The reader and the writer both reach a column through these numbers, and the
// header line is written from the one table of names.
namespace EntriesFileLayout {

enum Column : int {
    TipoAtleta = 1,
    SessoAtleta = 2,
    CategoriaAtleta = 3,
    CodiceGara = 4,
    Batteria = 5,
    Corsia = 6,
    CodiceAtleta = 7,
    CognomeAtleta = 8,
    NomeAtleta = 9,
    DataNascitaAtleta = 10,
    CodiceSocieta = 11,
    DenominazioneSocieta = 12,
    NazionalitaAtleta = 13,
    NazioneSocieta = 14,
    TempoIscrizione = 15,
    SocietaMilitare = 16,
    TipoTesseramentoAtleta = 17,
    CodiceSocietaOrigine = 18,
    DenominazioneSocietaOrigine = 19,
    NumeroCartellino = 20,
    Wildcard = 21,
    IscrittoConSegnalazione = 22,
    SessoGaraProgramma = 23,
    CategoriaGaraProgramma = 24,
    FuoriClassifica = 25,
    NumeroTurniGara = 26,
    AnnoNascitaGaraDal = 27,
    AnnoNascitaGaraAl = 28,
    RapportoVasca = 29,
    StranieroResidenteDal = 30,
    CodiceConcentramento = 31,
    CodiceParte = 32,
    DataGiornata = 33,
    OraGiornata = 34,
    // Four relay swimmers of six columns each, leg 1 first; see legColumn().
    PrimaFrazione = 35,
    ProgressivoSquadraStaffetta = 59,
    Comitato = 60,
};

// The six columns of one relay swimmer, in their order within the leg.
enum LegField : int { LegCodice = 0, LegCognome, LegNome, LegSesso, LegDataNascita, LegCategoria, LegWidth };

constexpr int kColumnCount = 60;
// Every line must reach the event's time of day; a relay line must reach its team number.
constexpr int kMinimumColumns = OraGiornata;
constexpr int kMinimumRelayColumns = ProgressivoSquadraStaffetta;

// Column of a relay swimmer's field; leg counts from 0.
constexpr int legColumn(int leg, LegField field)
{
    return PrimaFrazione + LegWidth * leg + field;
}

// The name of a column (1 to 60), as the header line spells it.
QString columnName(int column);
// The 60 names joined by ";".
QString headerLine();

} // namespace EntriesFileLayout
