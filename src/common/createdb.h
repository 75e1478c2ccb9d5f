#pragma once
// A fresh database from the shipped schema, as an installer would ship it, and the upgrade of a
// file made by an older version: PRAGMA user_version names the version of a file's schema.
#include <QString>
#include <functional>
#include <stdexcept>

namespace sqldb {
class Connection;
}

// The schema script db/schema.sql as built into the program.
QString 資料庫結構();

// The schema of a version (1 up to 資料庫結構版本()) as a script of the statements that build it:
// that of version 1 with the migrations up to that version applied to an empty database.
QString 資料庫結構於版本(int 版本);

// The version of the schema that this program builds: that of its last migration
// (db/migrations, numbered from 1; a file made before the schema had a version is version 0).
int 資料庫結構版本();

// The one login user of a fresh installation, without a password.
inline const QString k預設使用者 = "demo";
// Adds that user to a file that has no login user left; returns whether it did.
bool 補入預設使用者(sqldb::Connection& c);

// Creates FOLDER/Quillane.db keyed with password (empty: a plain file), with the rows a fresh
// installation needs, at the current version. Refuses an existing file. Throws sqldb::Error; a
// half-made file is removed.
QString 建立資料庫(const QString& folder, const QString& password);

// A file whose schema is newer than this program knows: it would undo what the newer one built.
class 結構版本較新 : public std::runtime_error {
public:
    結構版本較新(int 檔案版本);
};

// Whether the file's schema is older than the program's. Throws 結構版本較新 for a newer one.
bool 需要升級(sqldb::Connection& c);
// Whether a file of the current version lacks a table of the program's schema: a piece of its
// schema was lost with damage (an older file gets its tables from the upgrade).
bool 缺少資料表(sqldb::Connection& c);

// Brings the file to the current version, one migration after the other, each in one
// transaction that also sets the version: a failure leaves the file at the version of the last
// migration that went through, and the next call goes on from there. A table that a migration
// drops is emptied first, a batch of rows at a time, each batch a short transaction of its own,
// so that no step holds the database for long. A migration that builds a table anew copies its
// rows in the order of their rowids ("INSERT INTO … SELECT … FROM … ORDER BY rowid") a batch at
// a time inside its transaction. 進度 hears the work done of the whole (rows emptied, rows
// copied, migrations done) after each batch and each migration. A migration that another
// workstation has applied meanwhile is not applied again, and each meets what it builds already
// there (a file whose version was lost). A file that carries the current structure under a lower
// version (a copy made by sqlcipher_export keeps no version) only has its version set. Throws
// sqldb::Error, or 結構版本較新.
void 升級資料庫結構(sqldb::Connection& c, const std::function<void(qint64 完成, qint64 全部)>& 進度 = {});

// Whether a table holds only what its triggers keep (a table T beside a view "T來源" that its
// rows are written from): a copy of a database leaves it to them.
bool 由觸發維護(sqldb::Connection& c, const QString& 資料表);
