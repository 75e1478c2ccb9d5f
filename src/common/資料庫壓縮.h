#pragma once
// Compaction of the database file: a compacted copy with the same key (backup), and the
// replacement of the live file by such a copy (compaction, repair). Both need the file to
// themselves: they fail while another program has it open, and hold an exclusive lock on it
// while they copy, so that nobody reads or writes it in between.
#include <QString>

// Throws sqldb::Error (busy) when a process other than this one has the file open.
void 確認獨佔使用(const QString& 檔案);

// Writes a compacted copy of the database 來源 (keyed with 密碼) into the new file 目標, with
// the same key. 目標 must not exist. Throws sqldb::Error; 來源 stays as it was and no 目標 is
// left behind.
void 壓縮資料庫(const QString& 來源, const QString& 目標, const QString& 密碼);

// Compacts the database 資料庫 through the scratch file 暫存檔: a leftover 暫存檔 is removed, the
// compacted copy is written into it and renamed over 資料庫 in one step, so that there is never
// a moment without a database. Throws sqldb::Error; on failure 資料庫 stays as it was and no
// 暫存檔 is left behind.
void 重整資料庫(const QString& 資料庫, const QString& 暫存檔, const QString& 密碼);
