#pragma once
// A fresh database from the shipped schema, as an installer would ship it.
#include <QString>
#include <functional>

namespace sqldb {
class Connection;
}

// The schema script db/schema.sql as built into the program.
QString 資料庫結構();

// Creates FOLDER/Quillane.db keyed with password (empty: a plain file), with the rows a fresh
// installation needs. Refuses an existing file. Throws sqldb::Error; a half-made file is removed.
QString 建立資料庫(const QString& folder, const QString& password);

// Brings a file made by an older version to the schema, in one transaction: drops the tables,
// views and triggers that this version has no more (their pages are free for the file's own use
// and leave it at the next compaction), and builds every table, view, trigger and index of the
// schema that it lacks. A table T beside a view "T來源" holds the rows of that view, kept by
// triggers: one added here is filled from its view. Nothing else changes; a file that is up to
// date is not written. 開始 is called once there is something to do, before the write lock is
// taken. Throws sqldb::Error, with nothing changed.
void 補建結構(sqldb::Connection& c, const std::function<void()>& 開始 = {});

// Whether a table holds only what its triggers keep (see 補建結構): a copy of a database leaves
// it to them.
bool 由觸發維護(sqldb::Connection& c, const QString& 資料表);
