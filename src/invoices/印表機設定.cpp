/*
 * Reads and replaces the stored printer settings. Values are taken by position, so the SELECT list
 * must keep the field order of 印表機設定列. Emptying the table before the insert keeps it at one row.
 */
#include "invoices/印表機設定.h"

#include "platform/vb.h"

std::optional<印表機設定列> 讀取印表機設定(sqldb::Connection& db) {
    const sqldb::Rows rows = db.query(
        "SELECT 發票上邊界, 發票左邊界, 作業系統, 不印時間 FROM 印表機設定 ORDER BY rowid LIMIT 1");
    if (rows.empty()) return std::nullopt;
    const QVariantList& r = rows.rows[0];
    return 印表機設定列{vb::text(r[0]), vb::text(r[1]), vb::text(r[2]), vb::text(r[3])};
}

void 寫入印表機設定(sqldb::Connection& db, const 印表機設定列& 設定) {
    sqldb::Transaction tx(db);
    db.exec("DELETE FROM 印表機設定");
    db.exec("INSERT INTO 印表機設定 (發票上邊界, 發票左邊界, 作業系統, 不印時間) VALUES (?, ?, ?, ?)",
            {設定.發票上邊界, 設定.發票左邊界, 設定.作業系統, 設定.不印時間});
    tx.commit();
}
