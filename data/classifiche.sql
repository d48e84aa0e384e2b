-- Orvex cumulative club standings Classifiche.mdb.

-- Cumulative standings: one row per scored entry (points above 0) of each stored
-- meet, a store first deletes the rows of its meet code.
CREATE TABLE PunteggiAgg (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CodMan TEXT,  -- code of the stored meet
    DataMan TEXT,  -- dd/mm/yy
    NomeMan TEXT,
    CodAtl TEXT,  -- relay: first swimmer
    Cognome TEXT,
    Nome TEXT,
    Sesso TEXT,
    Anno INTEGER,
    CodSoc TEXT,
    Societa TEXT,
    Gara TEXT,
    SessoGara TEXT,
    CategoriaGara TEXT,
    Categoria TEXT,
    AnnoGara TEXT,
    LivelloGara TEXT,
    TempoConseguito TEXT,
    Piazzamento INTEGER,
    Punteggio REAL
);

CREATE INDEX ix_PunteggiAgg_CodMan ON PunteggiAgg (CodMan);
CREATE INDEX ix_PunteggiAgg_CodSoc ON PunteggiAgg (CodSoc, Societa);
