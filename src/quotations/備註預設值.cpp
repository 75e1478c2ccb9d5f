/*
 * Reads and replaces the default remark kept in the database.
 */
#include "quotations/備註預設值.h"

#include "platform/vb.h"

QString 讀取備註預設值(sqldb::Connection& db) {
    return vb::text(db.scalar("SELECT 備註 FROM 備註預設值 ORDER BY rowid LIMIT 1"));
}

void 寫入備註預設值(sqldb::Connection& db, const QString& 備註) {
    sqldb::Transaction tx(db);
    // Emptying the table first leaves the new row as the one the read finds.
    db.exec("DELETE FROM 備註預設值");
    db.exec("INSERT INTO 備註預設值 (備註) VALUES (?1)", {vb::trim(備註)});
    tx.commit();
}

QString 取得報價預設備註(sqldb::Connection& db) { return vb::trim(讀取備註預設值(db)); }
