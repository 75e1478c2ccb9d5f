/*
 * Looks up the invoice number a period starts from, by lowest rowid.
 */
#include "invoices/發票月份資料.h"

#include "platform/vb.h"

QString 取得首本發票號碼(sqldb::Connection& 連線, const QString& 發票月份) {
    return vb::trim(vb::text(連線.scalar(
        "SELECT 發票號碼 FROM 發票月份資料 WHERE 發票月份 = ?1 ORDER BY rowid LIMIT 1", {發票月份})));
}
