#pragma once

#include <QString>

// The federation results file: 30 ";"-separated fields, numbered from 1 as the federation numbers
// them. The writer and the reader both reach a field through these numbers, and the header line
// is written from the one table of names.
namespace ResultsFileLayout {

enum Field : int {
    CodiceGara = 1,
    CategoriaGaraProgramma = 2,
    SessoGara = 3,
    DallAnnoNascita = 4,
    AllAnnoNascita = 5,
    LivelloGara = 6,
    CodiceAtleta = 7,
    Cognome = 8,
    Nome = 9,
    CodiceSocieta = 10,
    DenominazioneSocieta = 11,
    ProgressivoSocietaStaffetta = 12,
    ProgressivoStaffettista = 13,
    Batteria = 14,
    Corsia = 15,
    TempoRisultato = 16,
    Cronometraggio = 17,
    Status = 18,
    MotivazioneSqualifica = 19,
    TipoRisultato = 20,
    Passaggio = 21,
    NomeManifestazione = 22,
    DataGara = 23,
    OraGara = 24,
    Vasca = 25,
    LuogoGara = 26,
    Piazzamento = 27,
    FuoriClassifica = 28,
    PunteggioOttenuto = 29,
    NumeroCartellino = 30,
};

constexpr int kFieldCount = 30;
// Shorter lines are refused; a line of 28 or 29 fields has no card number.
constexpr int kMinimumFields = 28;

// The name of a field (1 to 30), as the header line spells it.
QString fieldName(int field);
// The 30 names joined by ";".
QString headerLine();

} // namespace ResultsFileLayout
