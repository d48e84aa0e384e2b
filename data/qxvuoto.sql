-- Orvex meet list QXvuoto.mdb: one row per meet file listed by the meet list
-- window, rebuilt at every listing.

-- Meet list: the header columns of a meet file plus passaggi. codman holds the
-- file name without ".mdb" ("QX-" and the code), passaggi is "*" for a meet
-- file of the current layout.
CREATE TABLE InfGenMan (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    codman TEXT,  -- "QX-" followed by the meet code
    nomeman TEXT,
    dataman TEXT,
    luogoman TEXT,
    numgareman INTEGER,
    cronoman TEXT,
    vascaman TEXT,
    numcorsieman INTEGER,
    linguaman TEXT,
    durata25 REAL,
    durata50 REAL,
    durata100 REAL,
    durata200 REAL,
    durata400 REAL,
    durata800 REAL,
    durata1500 REAL,
    durata4x100 REAL,
    durata4x200 REAL,
    note1 TEXT,
    note2 TEXT,
    passaggi TEXT  -- "*" for a file of the current layout, else not set
);
