#pragma once

#include <QString>
#include <optional>

// One row of the import work table `tempIscrizioni` as the entries and results file readers fill
// it and their saves read it back.
struct WorkRow
{
    struct Member
    {
        QString codAtl, cognome, nome, sesso, dataNascita, categoria;
    };

    qint64 id = 0;   // the table's row identity, when read back
    int numRiga = 0; // data line number, 1 = the first line after the header
    QString tipoAtl, sessoAtl, categoriaAtl;
    QString gara, codGaraKTL;
    QString codAtl, cognome, nome, dataNascitaAtl, anno;
    QString codSoc, societa;
    std::optional<QString> tempoIscrizione;  // nothing: the time could not be completed
    std::optional<QString> numerocartellino; // only a card number that reads as a number
    QString sessoGara, categoriaGara, annoGara, livelloGara;
    QString codParte, dataGara;
    QString flagStaffetta; // "A" individual entry, "S" relay team

    // Results files only.
    std::optional<QString> tempoConseguito; // result or split time; nothing when not a time
    QString tipoRisultato;                  // "R" result row, "P" split row
    std::optional<QString> passaggio;       // split distance in metres; nothing when not given

    // Relay rows only; on an individual row these columns stay without a value.
    bool relay() const { return flagStaffetta == QLatin1String("S"); }
    QString progrStaf;
    Member members[4];
};
