-- The empty song database that "New DataBase" copies (Database.new).
-- Text fields compare without case, as the songs' names and authors always have;
-- MidiFile keeps exact case because Linux paths are case-sensitive.

-- The SQL text of each saved query, as the user wrote it; the query itself is the view
-- of the same name.
CREATE TABLE MSysZelQueries (
    Name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    SQL TEXT NOT NULL
);

CREATE TABLE [All Songs] (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name VARCHAR(255) COLLATE NOCASE,
    Author VARCHAR(255) COLLATE NOCASE,
    Transpose SMALLINT DEFAULT 0,
    ITempo SMALLINT DEFAULT 0,
    IVolume SMALLINT DEFAULT 0,
    MelodyCh SMALLINT DEFAULT 0,
    MutedCh VARCHAR(35) COLLATE NOCASE,
    Category VARCHAR(255) COLLATE NOCASE,
    Codes VARCHAR(50) COLLATE NOCASE,
    Quality SMALLINT DEFAULT 0,
    MidiFile VARCHAR(255) COLLATE BINARY
);

CREATE UNIQUE INDEX MidiFile ON [All Songs] (MidiFile);

-- Sorting the grid by name or author walks these instead of sorting every row.
CREATE INDEX Name ON [All Songs] (Name);
CREATE INDEX Author ON [All Songs] (Author);
