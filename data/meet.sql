-- Orvex meet database: the schema of every meet file "QX-<code>.mdb" and of
-- the empty meet QXTemplate.mdb (with the rows a new meet starts with).
-- Times are swim time texts mm.ss.cc ("99.99.99" = no time), codes are texts.
-- No column has a default: a column that a writer leaves out stays NULL.

-- Meet header: one row per meet file, written by the meet header window.
-- Holds at least 20 columns, files whose header has fewer are refused as too old.
CREATE TABLE InfGenMan (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    codman TEXT,  -- meet code, capitals, at most 8 characters
    nomeman TEXT,
    dataman TEXT,  -- dd/mm/yy
    luogoman TEXT,
    numgareman INTEGER,  -- individual events allowed per athlete: 1 to 12, or 99
    cronoman TEXT,  -- "A" automatic, "M" manual timing
    vascaman TEXT,  -- pool length "25" or "50"
    numcorsieman INTEGER,  -- lanes: 5, 6, 8 or 10
    linguaman TEXT,  -- split interval in metres "50" or "100" (older files: "Italiano"/"Inglese")
    durata25 REAL,  -- minutes per heat by distance, halves allowed (1.5)
    durata50 REAL,
    durata100 REAL,
    durata200 REAL,
    durata400 REAL,
    durata800 REAL,
    durata1500 REAL,
    durata4x100 REAL,
    durata4x200 REAL,
    note1 TEXT,  -- further header columns: never named or written by the program
    note2 TEXT
);

-- Clubs of the meet: one row per club.
CREATE TABLE Societa (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CodSoc TEXT,  -- six digits, zero-padded
    Societa TEXT,  -- club name, capitals
    Regione TEXT  -- three-letter region code or empty
);

CREATE INDEX ix_Societa_CodSoc ON Societa (CodSoc);

-- Athletes of the meet: one row per athlete.
CREATE TABLE Atleti (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CodAtl TEXT,  -- digits, six or seven wide by writer
    Cognome TEXT,
    Nome TEXT,
    Sesso TEXT,  -- "M" or "F"
    Anno INTEGER,  -- birth year
    DataNascita TEXT,  -- yyyymmdd or empty
    CodSoc TEXT,  -- club of the athlete
    Categoria TEXT,  -- category name in capitals
    CategoriaKtl TEXT,
    AnnoTesseramento INTEGER  -- registration year, shown only
);

CREATE INDEX ix_Atleti_CodAtl ON Atleti (CodAtl);
CREATE INDEX ix_Atleti_CodSoc ON Atleti (CodSoc);

-- Entries: one row per individual entry (FlagStaffetta "A") or relay team ("S")
-- in one event, with its heat, lane, result, splits, placing and points.
-- Event key: Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara.
CREATE TABLE Iscrizioni (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CodAtl TEXT,  -- athlete, relay: leg-1 swimmer
    CodAtl1 TEXT,  -- relay: legs 2-4 swimmers
    CodAtl2 TEXT,
    CodAtl3 TEXT,
    Staff1 TEXT,  -- relay: printable names of legs 1-4
    Staff2 TEXT,
    Staff3 TEXT,
    Staff4 TEXT,
    CodSoc TEXT,  -- club, six digits
    ProgrStaf TEXT,  -- relay team number within its club, "1" to "40"
    FlagStaffetta TEXT,  -- "A" individual, "S" relay
    Gara TEXT,
    CodGaraKTL TEXT,  -- federation event number or "???"
    SessoGara TEXT,  -- "M", "F" or "X"
    CategoriaGara TEXT,
    AnnoGara TEXT,
    LivelloGara TEXT,
    Categoria TEXT,  -- athlete category at entry time, capitals
    TempoIscrizione TEXT,  -- entry time
    TempoIscrizioneForm TEXT,
    TempoConseguito TEXT,  -- result time, "99.99.99", empty or NULL = none
    TempoConseguitoForm TEXT,
    temposqual TEXT,  -- time swum by a disqualified swimmer
    Note TEXT,  -- result status ("Non part.", "Squal. ...")
    Batteria INTEGER,  -- heat, 0 = none
    Corsia INTEGER,  -- lane, 0 = none
    BatteriaForm TEXT,
    CorsiaForm TEXT,
    Progr INTEGER,  -- running order after seeding
    ProgressivoStampa INTEGER,  -- race-card order, 0 = not chosen
    Concentramento TEXT,  -- gathering code
    fraz1 TEXT,  -- relay: entry splits of legs 1-4
    fraz2 TEXT,
    fraz3 TEXT,
    fraz4 TEXT,
    Passaggio1 TEXT,  -- split k at k x 50 m
    Passaggio2 TEXT,
    Passaggio3 TEXT,
    Passaggio4 TEXT,
    Passaggio5 TEXT,
    Passaggio6 TEXT,
    Passaggio7 TEXT,
    Passaggio8 TEXT,
    Passaggio9 TEXT,
    Passaggio10 TEXT,
    Passaggio11 TEXT,
    Passaggio12 TEXT,
    Passaggio13 TEXT,
    Passaggio14 TEXT,
    Passaggio15 TEXT,
    Passaggio16 TEXT,
    Passaggio17 TEXT,
    Passaggio18 TEXT,
    Passaggio19 TEXT,
    Passaggio20 TEXT,
    Passaggio21 TEXT,
    Passaggio22 TEXT,
    Passaggio23 TEXT,
    Passaggio24 TEXT,
    Passaggio25 TEXT,
    Passaggio26 TEXT,
    Passaggio27 TEXT,
    Passaggio28 TEXT,
    Passaggio29 TEXT,
    passaggio30 TEXT,
    Piazzamento INTEGER,  -- placing, 0 = none
    Punteggio REAL,  -- points, fractional
    DataGara TEXT,  -- dd/mm/yyyy
    OraGara TEXT,  -- hh.mm or hh:mm
    numerocartellino TEXT,
    CodParte TEXT
);

CREATE INDEX ix_Iscrizioni_CodAtl_Gara ON Iscrizioni (CodAtl, Gara);
CREATE INDEX ix_Iscrizioni_Evento ON Iscrizioni (Gara COLLATE NOCASE, SessoGara COLLATE NOCASE,
    CategoriaGara COLLATE NOCASE, AnnoGara COLLATE NOCASE, LivelloGara COLLATE NOCASE);
CREATE INDEX ix_Iscrizioni_Gara_Societa ON Iscrizioni (Gara, SessoGara, CategoriaGara, CodSoc, ProgrStaf);
-- A club's relay team in an event, found whatever the letter case of the event key.
CREATE INDEX ix_Iscrizioni_Societa_Evento ON Iscrizioni (CodSoc, Gara COLLATE NOCASE, SessoGara COLLATE NOCASE,
    CategoriaGara COLLATE NOCASE);

-- Import work table: one row per line of the last entries file or results file read,
-- emptied by each import window when it opens and before each read.
CREATE TABLE tempIscrizioni (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    NumRiga INTEGER,  -- line number, 1 = first line after the header
    TipoAtl TEXT,  -- entries: athlete type, results: status of the swim
    SessoAtl TEXT,  -- entries: athlete sex, results: disqualification reason
    CategoriaAtl TEXT,
    Gara TEXT,
    CodGaraKTL TEXT,
    CodAtl TEXT,
    Cognome TEXT,
    Nome TEXT,
    DataNascitaAtl TEXT,
    Anno TEXT,  -- first four characters of the birth date
    CodSoc TEXT,
    Societa TEXT,
    TempoIscrizione TEXT,
    numerocartellino TEXT,
    SessoGara TEXT,
    CategoriaGara TEXT,
    AnnoGara TEXT,
    LivelloGara TEXT,
    CodParte TEXT,
    DataGara TEXT,  -- as read from the file
    FlagStaffetta TEXT,
    ProgrStaf TEXT,
    CodAtl1 TEXT,  -- relay members 1-4
    CodAtl2 TEXT,
    CodAtl3 TEXT,
    CodAtl4 TEXT,
    Cognome1 TEXT,
    Cognome2 TEXT,
    Cognome3 TEXT,
    Cognome4 TEXT,
    Nome1 TEXT,
    Nome2 TEXT,
    Nome3 TEXT,
    Nome4 TEXT,
    SessoAtl1 TEXT,
    SessoAtl2 TEXT,
    SessoAtl3 TEXT,
    SessoAtl4 TEXT,
    DataNascita1 TEXT,
    DataNascita2 TEXT,
    DataNascita3 TEXT,
    DataNascita4 TEXT,
    CategoriaAtl1 TEXT,
    CategoriaAtl2 TEXT,
    CategoriaAtl3 TEXT,
    CategoriaAtl4 TEXT,
    TempoConseguito TEXT,
    TipoRisultato TEXT,  -- results: "R" result row, "P" split row
    Passaggio TEXT,  -- results: split distance in metres
    Status TEXT  -- shown only
);

CREATE INDEX ix_tempIscrizioni_NumRiga ON tempIscrizioni (NumRiga);

-- Work table of the athlete list for the technical trial: one row per athlete
-- of the last such print, emptied at the start of every print.
CREATE TABLE tempRisultati (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CodAtl TEXT,
    Cognome TEXT,
    Nome TEXT,
    Sesso TEXT,
    Anno INTEGER,
    CodSoc TEXT,
    Societa TEXT,
    Categoria TEXT
);

-- Programme of the meet: one row per event and level, in running order.
CREATE TABLE Programma (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProgressivoGara INTEGER,  -- running number
    DataGara TEXT,  -- dd/mm/yyyy
    OraGara TEXT,  -- hh.mm (hh:mm from the portal file)
    Gara TEXT,
    SessoGara TEXT,
    CategoriaGara TEXT,
    AnnoGara TEXT,
    LivelloGara TEXT,
    CodGaraKTL TEXT,
    TipoGara TEXT,  -- "E1", "E2", "S ", "B ", "F "
    DurataGara INTEGER,  -- minutes
    NumeroIscrizioni INTEGER,  -- expected swimmers
    NumeroBatterie INTEGER,  -- heats
    Selezionato INTEGER  -- shown in the programme list only
);

CREATE INDEX ix_Programma_ProgressivoGara ON Programma (ProgressivoGara);
CREATE INDEX ix_Programma_Evento ON Programma (Gara, SessoGara, CategoriaGara, AnnoGara, LivelloGara);

-- Entry time limits: one row per birth year (9999 = absolute limit) and event,
-- with the slowest entry time admitted for males and for females.
CREATE TABLE Tempilimite (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Anno INTEGER,
    Gara TEXT,
    TempoLimiteM TEXT,
    TempoLimiteF TEXT
);

CREATE INDEX ix_Tempilimite_Anno ON Tempilimite (Anno);

-- Points per placing: one row per placing with the points it earns in an
-- individual event and in a relay. Rows are read in ID order, a placing
-- without a row earns 0 points.
CREATE TABLE Punteggi (
    ID INTEGER PRIMARY KEY,
    Piazzamento INTEGER,
    PuntiGaraIndividuale REAL,
    PuntiGaraStaffetta REAL
);

INSERT INTO Punteggi (ID, Piazzamento, PuntiGaraIndividuale, PuntiGaraStaffetta) VALUES (1, 1, 9, 18);
INSERT INTO Punteggi (ID, Piazzamento, PuntiGaraIndividuale, PuntiGaraStaffetta) VALUES (2, 2, 7, 14);
INSERT INTO Punteggi (ID, Piazzamento, PuntiGaraIndividuale, PuntiGaraStaffetta) VALUES (3, 3, 6, 12);
INSERT INTO Punteggi (ID, Piazzamento, PuntiGaraIndividuale, PuntiGaraStaffetta) VALUES (4, 4, 5, 10);
INSERT INTO Punteggi (ID, Piazzamento, PuntiGaraIndividuale, PuntiGaraStaffetta) VALUES (5, 5, 4, 8);
INSERT INTO Punteggi (ID, Piazzamento, PuntiGaraIndividuale, PuntiGaraStaffetta) VALUES (6, 6, 3, 6);
INSERT INTO Punteggi (ID, Piazzamento, PuntiGaraIndividuale, PuntiGaraStaffetta) VALUES (7, 7, 2, 4);
INSERT INTO Punteggi (ID, Piazzamento, PuntiGaraIndividuale, PuntiGaraStaffetta) VALUES (8, 8, 1, 2);

-- Timing records from the timing console, the PC timing module and ARES files:
-- "Start" rows, one "Tempo" row per touch and "Reset" rows, every row of one
-- start carries the same TimeStamp.
CREATE TABLE Crono (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Tipo TEXT,  -- "Start", "Tempo" or "Reset"
    Tempo TEXT,  -- touch time on "Tempo" rows
    TimeStamp TEXT,  -- identity of the start
    Caricato TEXT,  -- "OK" once loaded into a heat
    Corsia INTEGER,  -- lane of the touch
    Vasca INTEGER  -- ordinal of the touch within its lane
);

CREATE INDEX ix_Crono_TimeStamp ON Crono (TimeStamp);

-- Scoreboard lines: row 1 (ID 1) is the header (page interval, event title,
-- heat label, display mode), rows 2-21 are lines 1-20. Rows are kept in ID order,
-- the program only overwrites the four columns, never adds or deletes a row.
CREATE TABLE Grafica (
    ID INTEGER PRIMARY KEY,
    progressivo TEXT,
    cognomenome TEXT,
    societa TEXT,
    tempo TEXT
);

INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (1, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (2, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (3, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (4, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (5, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (6, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (7, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (8, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (9, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (10, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (11, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (12, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (13, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (14, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (15, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (16, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (17, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (18, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (19, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (20, '', '', '', '');
INSERT INTO Grafica (ID, progressivo, cognomenome, societa, tempo) VALUES (21, '', '', '', '');

-- Work table of the results management window: one row per distinct event key
-- of the entries, with its number of entries, rebuilt after every operation.
CREATE TABLE tempGare (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Gara TEXT,
    SessoGara TEXT,
    CategoriaGara TEXT,
    AnnoGara TEXT,
    LivelloGara TEXT,
    NumeroIscrizioni INTEGER,
    NumeroBatterie INTEGER,
    NumeroAmmessi INTEGER  -- admitted swimmers, typed by the operator
);

-- Bit 1 of user_version: the NOCASE indexes follow SQLite's own NOCASE (A-Z folded only), so
-- SQLite's own tools read and check the file as the program does. A file without it whose event
-- keys hold letters beyond ASCII has its NOCASE indexes rebuilt once when the program opens it.
PRAGMA user_version = 1;
