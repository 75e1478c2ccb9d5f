#pragma once
// Compaction, repair and backup of the database file. Several workstations, under several
// system accounts, share the file, which may be a symbolic link: it is only ever changed in
// place, never replaced, so that it keeps its inode, owner, group, mode and links and the
// connections of other workstations stay valid. Compaction is atomic under SQLite's journal; a
// repair writes its whole result beside the file before the file changes.
#include "common/資料庫救援.h"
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
    // Entries of the file's schema could not be read: they were taken from the program's own.
    bool 結構重建 = false;
    // Lost pages that no table could be told for, where they may have held rows.
    qint64 無法讀取頁數 = 0;
    // Rows that proved no table, kept with the page each came from in this file beside the
    // kept original (none where there were none).
    qint64 遺失資料筆數 = 0;
    QString 遺失資料檔;
    // Every leaf page of every table was read and no row refused.
    bool 全部讀回 = false;
    // No login user was left: the default user of a fresh file was added.
    bool 使用者重設 = false;
};

// The rebuilt file and the marker that names it (its length and checksum), beside the real
// database file (links followed). Both are written whole and synced before the first byte of the
// database file changes; whoever opens the database while the marker is there finishes the copy
// (完成中斷的重建). Neither may be the target of a backup.
QString 重建檔路徑(const QString& 資料庫);
QString 重建標記路徑(const QString& 資料庫);

// Finishes the copy of a rebuilt file into the database that a kill or a power cut stopped,
// where its marker says so and checks out (a regular file of a marker's size and format, naming
// the regular rebuilt file beside it by its length and checksum; no FIFO, link or device is
// read): with the file to itself (獨佔使用), writes the rebuilt file into the database, then
// removes the marker and the rebuilt file. A marker that does not check out is renamed aside with
// the time and the clerk told, and the database is used as it is (a marker that another opener
// set aside meanwhile is no error); a rebuilt file left without a marker (or their scratch files)
// is removed where this program may have the file alone and its content is the program's
// (ownfiles::clearLeftovers), a file of such a name that is not set aside and the clerk told. Nothing
// to do without either (two looks at the folder). Throws sqldb::Error: busy while another
// program runs on the file (or, for a marker that does not check out, has it alone).
void 完成中斷的重建(const QString& 資料庫);

// Compacts the database in place (VACUUM); what a killed run left of 暫存檔 and the repair's other
// files is cleared first (ownfiles::clearLeftovers: the program's own removed, another's set
// aside, the clerk told). A damaged file that VACUUM cannot read (or whose schema cannot be read) is
// rebuilt as 修復資料庫檔案 does, and the rebuild's outcome returned. Fails while another program
// runs on the file (獨佔使用), or when another workstation holds it longer than the busy
// timeout. Throws sqldb::Error; on failure 資料庫 stays as it was. 已查狀態: what the full check
// (檢查資料庫檔案) found of the file just before, where the caller made it, so that the file is
// not read through twice; without it (or where an interrupted rebuild is finished first) the file
// is checked here.
std::optional<重建結果> 重整資料庫(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼,
                                  std::optional<檔案狀態> 已查狀態 = std::nullopt);

// Rebuilds the database from every row that can still be read, with the file to itself for the
// whole repair: the damaged original is kept beside the real file (with its group and mode), a
// copy is rebuilt from its rows into 暫存檔 (sqldb::salvageFile: on the file's own schema, or on
// the program's where that cannot be read; a file left without a login user gets the default
// user of a fresh file), written whole beside the real file with its marker, and then written
// into the database file itself, so that it keeps its inode, owner, group, mode and links. A kill
// or a power cut at any moment leaves the damaged file (its original kept) or the rebuilt one,
// once the next program that opens it has finished the copy. Only a file that cannot be opened
// for writing is replaced: the rebuilt copy takes its place under its name (已取代). Fails as
// 重整資料庫 does, on a file that opens but is not the program's database, and as a damaged
// database where no row at all can be read. Throws sqldb::Error; the database stays as it was
// until the copy begins.
重建結果 修復資料庫檔案(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼);

// What the clerk reads of a rebuild: that the file was damaged and rebuilt, how many rows of
// which table could not be read (exactly, at least, or that it is not known; the login users as
// a count of users), the rows kept aside that proved no table and where, where the damaged original is kept, whether the schema was
// rebuilt, whether the login users were lost and who may log in now, and whether the file was
// replaced.
QString 重建說明(const 重建結果& 結果);
// Whether the clerk must hear of the rebuild: rows or users were lost (or kept aside), the schema
// was rebuilt, or the file was replaced.
bool 重建有損失(const 重建結果& 結果);
// A failed compaction or repair of 資料庫 as the clerk reads it: a file damaged beyond
// rebuilding says so, that a backup must restore it, and where the damaged originals are kept;
// anything else as 錯誤說明 tells it.
QString 重建錯誤說明(const std::exception& e, const QString& 資料庫);

// Writes a compacted copy of the database, with the same key, to 目標 (the file that a link of
// that name leads to): the pages are copied under a read lock only (other workstations' saves
// wait for it, within the busy timeout) into a scratch file of its own beside it
// (wholefile::newScratch), which is compacted and takes the name 目標 only when complete
// (wholefile::putInPlace; durable::step tells of it). A target that 確認寫入目標 refuses is refused
// before anything is read.
// Throws sqldb::Error (busy), wholefile::Failure (naming 目標 and the cause: a full disk as the
// target's) or std::runtime_error (naming 目標 and the cause); on failure an older 目標 stays as
// it was, and the scratch file made for it is removed, by the identity it had when it was made.
void 備份資料庫(const QString& 資料庫, const QString& 目標, const QString& 密碼);
