#pragma once
// The database action pattern: every action opens its own connection with the path and key
// that Main set, works, and closes it; several rows are written in one transaction.
#include "platform/sqldb.h"

#include <QString>
#include <memory>

// The database file of the installation: QUILLANE_DATA_DIR/Quillane.db.
QString 資料庫檔案路徑();
// The scratch file of compaction and repair, beside the database: QUILLANE_DATA_DIR/Tmp.db.
QString 暫存資料庫路徑();
// Opens 資料庫連線字串 with 資料庫密碼. Throws sqldb::Error.
std::unique_ptr<sqldb::Connection> 開啟資料庫();

// Shows a failed action's own description with the critical icon under the action's title.
void 顯示錯誤(const QString& title, const std::exception& e);
