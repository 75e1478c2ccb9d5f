#pragma once
// SQLite's own writes as steps. A compaction (VACUUM) and the copy of a backup are written by
// SQLite, under its journal, inside single calls of the program's: while a SqliteWriteSteps lives,
// every file that SQLite opens goes through a layer of its own, which tells durable::step of what
// SQLite changes of a database file or its journal (not of the temporary files of a statement or
// a VACUUM), once it is made. SQLite writes a file in runs (the journal's records, then the pages
// of the database): the first write of each run is told ("sqlite write Quillane.db-journal"), and
// its last ("sqlite wrote Quillane.db-journal") when SQLite turns to anything else; so is each
// truncation ("sqlite truncate Quillane.db") and removal ("sqlite delete Quillane.db-journal"). A
// test stops the work there, as a kill would: a file half written, whole, cut short or gone.
//
// Only the files opened while it lives are seen; they go on through the layer afterwards.
class SqliteWriteSteps {
public:
    SqliteWriteSteps();
    ~SqliteWriteSteps();
    SqliteWriteSteps(const SqliteWriteSteps&) = delete;
    SqliteWriteSteps& operator=(const SqliteWriteSteps&) = delete;
};
