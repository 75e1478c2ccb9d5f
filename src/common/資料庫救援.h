#pragma once
// A database file that may be damaged is read only by the program quillane-salvage beside this
// one: the checks that tell damage, and the salvage of a damaged file. SQLite is not hardened
// against every damaged record; a run that crashes, hangs or runs out of memory costs only that
// run, never this program.
#include "platform/sqldb.h"

#include <QDataStream>
#include <QString>

namespace 救援程式 {

inline constexpr const char* k程式 = "quillane-salvage";
inline constexpr QDataStream::Version k版本 = QDataStream::Qt_6_0;
// The helper's exit codes. 失敗 comes with the failure on its output (text and codes), to be
// thrown here as it was thrown there.
enum 結束 { 完成 = 0, 用法 = 1, 損壞 = 2, 非本系統 = 3, 失敗 = 4, 記憶體不足 = 5 };
// The helper's address space, in megabytes, and its processor time, in seconds.
inline constexpr int k記憶體上限MB = 1024;
inline constexpr int k時間上限秒 = 3600;
// Where the helper's environment names a page in this variable, a salvage is killed as it comes
// to read it: the tests' stand-in for a record that crashes SQLite.
inline constexpr const char* kKilledAtVariable = "QUILLANE_SALVAGE_KILLED_AT";
// Where the helper's environment names a file in this variable, each run adds a line of its
// arguments to it: the tests count how often a file is read through.
inline constexpr const char* kRunsVariable = "QUILLANE_SALVAGE_RUNS";

}  // namespace 救援程式

enum class 檔案狀態 { 完好, 損壞, 非本系統 };

// What the file is, with the key (an empty one: none): 非本系統 where no page of it reads as a
// database's page with the key (a wrong key, or no database file: an empty one too) or where it
// opens whole and holds none of the program's tables; 損壞 where it cannot be opened or read (a
// file shorter than one page too), or where the check crashes, hangs or runs out of memory;
// else 完好. 完整: the file must pass SQLite's integrity_check too (every index agrees with its
// table), and every field of every row of every table must read (integrity_check reads no
// record past its header, VACUUM copies one unread); otherwise it need only open. Throws
// sqldb::Error: a missing file (cannot open), a file that another workstation holds locked (busy).
檔案狀態 檢查資料庫檔案(const QString& 資料庫, const QString& 密碼, bool 完整, int 逾時毫秒 = 30 * 60 * 1000);

// The file beside a salvaged file where the salvage keeps the rows that proved no table.
QString 遺失資料檔(const QString& 來源);

// sqldb::salvageFile of 來源 into 目標 on the program's own schema (the tables that triggers keep
// left empty), run by the helper. Where a run crashes, hangs beyond 逾時毫秒 or runs out of
// memory, its leftovers are removed and the salvage runs again, stepping over the page that
// SQLite was reading; it gives up as a damaged database when the same page takes it down again.
// Throws what the salvage throws.
sqldb::Salvage 救回資料(const QString& 來源, const QString& 密碼, const QString& 目標, const QString& 頁暫存檔,
                        int 逾時毫秒 = 60 * 60 * 1000);

// The salvage's outcome and a failure, as the helper hands them over.
QDataStream& operator<<(QDataStream& out, const sqldb::Salvage& s);
QDataStream& operator>>(QDataStream& in, sqldb::Salvage& s);
QDataStream& operator<<(QDataStream& out, const sqldb::Error& e);
// The failure that the helper's output holds, thrown here.
[[noreturn]] void 拋出救援程式的錯誤(QByteArray 輸出);
