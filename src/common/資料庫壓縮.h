#pragma once
// Compaction, repair and backup of the database file. Several workstations, under several
// system accounts, share the file, which may be a symbolic link: it is only ever changed in
// place through SQLite, never replaced, so that it keeps its inode, owner, group, mode and
// links, every step is atomic under SQLite's journal, and the connections of other
// workstations stay valid.
#include "platform/fileusers.h"
#include "platform/sqldb.h"

#include <QString>
#include <QVector>
#include <optional>

// While it lives, this program has the database file to itself: every other running program
// holds its lifetime lock on the file (fileusers), so none may be running. Throws sqldb::Error
// (busy) while another program runs on the file; std::runtime_error, telling 鎖定檔說明, when
// its lock file cannot be opened for writing. Compaction, repair and backup take it themselves;
// taking it again inside is free.
class 獨佔使用 {
public:
    explicit 獨佔使用(const QString& 檔案);

private:
    fileusers::Exclusive 鎖;
};

// Why the lock file of 資料庫 cannot serve this program, as the clerk reads it: the lock file, its
// owner, group and permissions beside the database file's and what its owner or the administrator
// can change (or the folder where it cannot be made, or that the folder is missing), the system's
// description of 錯誤碼 on a last line. 獨佔: for an action that needs the file alone; otherwise
// for the program's start.
QString 鎖定檔說明(const QString& 資料庫, int 錯誤碼, bool 獨佔);

// Throws sqldb::Error (not a database) when the connection's file does not hold the program's
// tables: an empty file, or another program's database.
void 確認本系統資料庫(sqldb::Connection& 連線);

// What the rebuild of a damaged database made of it.
struct 重建結果 {
    // The tables rebuilt from their rows, with the rows copied and those that could not be read.
    QVector<sqldb::SalvagedTable> 資料表;
    // The damaged original, kept as it was (keyed as it was) beside the database.
    QString 原檔副本;
    // The file could not be written: the rebuilt copy took its place under its name, as a new
    // file of this account.
    bool 已取代 = false;
};

// Compacts the database in place (VACUUM); a leftover scratch file 暫存檔 and its journal are
// removed first. A damaged file that VACUUM cannot read is rebuilt as 修復資料庫檔案 does, and
// the rebuild's outcome returned. Fails while another program runs on the file (獨佔使用), or
// when another workstation holds it longer than the busy timeout. Throws sqldb::Error;
// on failure 資料庫 stays as it was.
std::optional<重建結果> 重整資料庫(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼);

// Rebuilds the database from every row that can still be read: with the file locked for the
// whole repair, the damaged original is kept as a copy beside it, a copy rebuilt from its rows
// (every index built anew) is written into 暫存檔 and then, page by page under SQLite's journal,
// into the database file itself, so that it keeps its inode, owner, group, mode and links. Where
// an old page cannot be read for the journal (a damaged keyed page), the rebuilt file's bytes are
// written into it as they are instead (same key and salt), under the same lock. Only a file that
// cannot be opened for writing is replaced: the rebuilt copy takes its place under its name
// (已取代). 暫存檔 and its journal are removed before and after. Fails as 重整資料庫 does, on a
// file that is not the program's database, and on one whose schema cannot be read. Throws
// sqldb::Error; on failure 資料庫 stays as it was, except where the byte copy failed half-way
// (the damaged original is kept beside it even then).
重建結果 修復資料庫檔案(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼);

// What the clerk reads of a rebuild: that the file was damaged and rebuilt, how many rows of
// which table could not be read, where the damaged original is kept, and whether the file was
// replaced.
QString 重建說明(const 重建結果& 結果);
// Whether the clerk must hear of the rebuild: rows were lost, or the file was replaced.
bool 重建有損失(const 重建結果& 結果);
// A failed compaction or repair as the clerk reads it: a file damaged beyond rebuilding says
// so (and that a backup must restore it); anything else as 錯誤說明 tells it.
QString 重建錯誤說明(const std::exception& e);

// Writes a compacted copy of the database, with the same key, to 目標 (the file that a link of
// that name leads to): the pages are copied under a read lock only (other workstations' saves
// wait for it, within the busy timeout) into 目標 + ".part", which is compacted and takes the
// name 目標 only when complete (wholefile::putInPlace). Leftovers of a killed run (the ".part"
// file and its journal) are removed first. A folder, the database and the files beside it that
// the programs keep (by name, through a link or as another name of the same file) are refused
// before anything is read, with a std::runtime_error that says which. Throws sqldb::Error,
// wholefile::Failure or std::runtime_error; on failure an older 目標 stays as it was.
void 備份資料庫(const QString& 資料庫, const QString& 目標, const QString& 密碼);
