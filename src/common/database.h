#pragma once
// The database action pattern: every action opens its own connection with the path and key
// that Main set, works, and closes it; several rows are written in one transaction.
#include "platform/sqldb.h"

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

// The database file of the installation: QUILLANE_DATA_DIR/Quillane.db.
QString 資料庫檔案路徑();
// The scratch file of compaction and repair, beside the database: QUILLANE_DATA_DIR/Tmp.db.
QString 暫存資料庫路徑();
// Opens 資料庫連線字串 with 資料庫密碼. Throws sqldb::Error. While another workstation's login
// upgrades the file (結構升級中), the connection waits for its locks up to k升級等候上限毫秒.
std::unique_ptr<sqldb::Connection> 開啟資料庫();
inline constexpr int k升級等候上限毫秒 = 15 * 60 * 1000;

// For its life, the database actions of this thread (動作連線, 資料庫動作, 資料庫交易) share one
// connection, opened at the first of them and closed at its end: an action of several steps (a
// save, then the next number and defaults of the new record) opens the database once, where a
// keyed open costs as much as a small transaction. Scopes nest; the outermost closes it. Never
// around anything that needs the file alone (compaction, repair, backup, conversion).
class 共用連線 {
public:
    共用連線();
    ~共用連線();
    共用連線(const 共用連線&) = delete;
    共用連線& operator=(const 共用連線&) = delete;
};

// The connection of one step of an action: the shared one while a 共用連線 of this thread lives,
// else one of its own, opened here and closed with this. Throws sqldb::Error.
class 動作連線 {
public:
    動作連線();
    sqldb::Connection& operator*() const { return *連線_; }
    sqldb::Connection* operator->() const { return 連線_; }

private:
    std::unique_ptr<sqldb::Connection> 自有_;
    sqldb::Connection* 連線_;
};

// Counts, up to 上限, the rows of 來源 ("table WHERE condition"); 參數 are the values of its
// parameters. A search counts so far to choose its way, since SQLite keeps no statistics.
// Throws sqldb::Error.
int 筆數至多(sqldb::Connection& 連線, const QString& 來源, const QVariantList& 參數, int 上限);

// Held while a login upgrades an older database file (升級資料庫結構), which holds the
// database's lock for longer than the busy timeout at times: a marker beside the database file,
// for which another workstation that finds the database busy meanwhile waits, and by which,
// should it wait in vain, it tells its clerk why.
class 結構升級標記 {
public:
    結構升級標記();
    ~結構升級標記();
    結構升級標記(const 結構升級標記&) = delete;
    結構升級標記& operator=(const 結構升級標記&) = delete;

private:
    QLockFile 鎖_;
};
// Whether a program holds the marker.
bool 結構升級中();
// The marker of a database: beside the file itself (links resolved), where every workstation
// sees it.
QString 升級標記路徑(const QString& 資料庫);

// What the clerk reads of a failed action: a database error as a plain sentence by its kind
// (locked, or being upgraded by another workstation's login, cannot be opened, not a database or
// wrong password, damaged, disk full, read-only, read or write failure), SQLite's short
// description of it on a second line; no file names.
// Any other error (a row that the schema refuses, say) as its own text.
QString 錯誤說明(const std::exception& e);
// Shows 錯誤說明 with the critical icon under the action's title.
void 顯示錯誤(const QString& title, const std::exception& e);

// An action as the windows run it: the busy pointer for its length; on a failure the pointer
// is restored before the error shows under the title. Returns whether the work ran through.
bool 忙碌執行(const QString& title, const std::function<void()>& work);
// A database action: the same on a connection of its own (動作連線), opened for the work and
// closed after.
bool 資料庫動作(const QString& title, const std::function<void(sqldb::Connection&)>& work);
// The same with the work in one transaction, committed when it returns, rolled back on a failure.
bool 資料庫交易(const QString& title, const std::function<void(sqldb::Connection&)>& work);
