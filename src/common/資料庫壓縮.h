#pragma once
// Compaction, repair and backup of the database file. Several workstations, under several
// system accounts, share the file, which may be a symbolic link: it is only ever changed in
// place through SQLite, never replaced, so that it keeps its inode, owner, group, mode and
// links, every step is atomic under SQLite's journal, and the connections of other
// workstations stay valid.
#include "platform/fileusers.h"
#include "platform/sqldb.h"

#include <QString>

// While it lives, this program has the database file to itself: every other running program
// holds its lifetime lock on the file (fileusers), so none may be running. Throws sqldb::Error
// (busy) while another program runs on the file, (cannot open) when its lock file cannot be
// opened. Compaction, repair and backup take it themselves; taking it again inside is free.
class 獨佔使用 {
public:
    explicit 獨佔使用(const QString& 檔案);

private:
    fileusers::Exclusive 鎖;
};

// Throws sqldb::Error (not a database) when the connection's file does not hold the program's
// tables: an empty file, or another program's database.
void 確認本系統資料庫(sqldb::Connection& 連線);

// Compacts the database in place (VACUUM); a leftover scratch file 暫存檔 and its journal are
// removed first. A damaged file that VACUUM cannot read is mended as 修復資料庫檔案 does. Fails
// while another program runs on the file (獨佔使用). Throws sqldb::Error; on failure 資料庫 stays as it was.
void 重整資料庫(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼);

// Repairs the database: with the file locked for the whole repair, a copy rebuilt row by row
// (every index built anew) is written into 暫存檔 and copied back page by page over 資料庫.
// 暫存檔 and its journal are removed before and after. Fails as 重整資料庫 does, and on a file
// that is not the program's database. Throws sqldb::Error; on failure 資料庫 stays as it was.
void 修復資料庫檔案(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼);

// Writes a compacted copy of the database, with the same key, to 目標: the pages are copied
// under a read lock only (other workstations' saves wait for it, within the busy timeout) into
// 目標 + ".part", which is compacted and takes the name 目標 only when complete. Leftovers of a killed run (the ".part" file and
// its journal) are removed first. Throws sqldb::Error; on failure an older 目標 stays as it was.
void 備份資料庫(const QString& 資料庫, const QString& 目標, const QString& 密碼);
