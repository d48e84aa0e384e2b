-- Main registry (Anagrafe.mdb in the registry folder): the athletes of every club, with the
-- columns of a meet's athlete table. The athlete picker lists it; nothing writes it.
CREATE TABLE Atleti (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CodAtl TEXT,  -- digits
    Cognome TEXT,
    Nome TEXT,
    Sesso TEXT,  -- "M" or "F"
    Anno INTEGER,  -- birth year
    DataNascita TEXT,  -- yyyymmdd or empty
    CodSoc TEXT,  -- club of the athlete, six digits
    Categoria TEXT,
    CategoriaKtl TEXT,
    AnnoTesseramento INTEGER
);

CREATE INDEX ix_Atleti_CodSoc ON Atleti (CodSoc);
