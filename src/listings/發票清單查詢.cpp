/*
 * Turns the user's listing conditions into queries on the invoice table. Conditions and parameters
 * grow side by side, so each "?" must meet its value in the same order.
 */
#include "listings/發票清單查詢.h"

#include "invoices/發票規則.h"

// Both ends are included. With an empty 迄 the range is open upwards and binds one value instead of
// two. A row with Null in the column matches neither form.
void 加入範圍(QStringList& 條件, QVariantList& 參數, const QString& 欄位, const 範圍& r) {
    參數 << r.起;
    if (r.迄.isEmpty()) {
        條件 << 欄位 + " >= ?";
        return;
    }
    條件 << 欄位 + " BETWEEN ? AND ?";
    參數 << r.迄;
}

報表查詢 發票清單查詢(const 發票清單條件& 條件, 發票清單排序 排序) {
    QStringList where;
    QVariantList params;
    加入範圍(where, params, "發票列印作業.建檔日期", 條件.建檔日期);
    if (條件.發票號碼) 加入範圍(where, params, "發票列印作業.發票號碼", *條件.發票號碼);
    加入範圍(where, params, "發票列印作業.客戶代號", 條件.客戶代號);
    if (!條件.作廢要列印) where << 未作廢條件("發票列印作業.作廢");
    QStringList order = {"發票月份", "建檔日期", "發票號碼"};
    // Customers come first; within one customer the usual order holds.
    if (排序 == 發票清單排序::依客戶) order.prepend("客戶代號");
    return {.table = "發票列印作業",
            .join = "客戶資料 ON 發票列印作業.客戶代號 = 客戶資料.客戶代號",
            .columns = {"發票列印作業.發票號碼", "發票列印作業.建檔日期", "發票列印作業.發票月份", "客戶資料.客戶簡稱",
                        "發票列印作業.合計", "發票列印作業.稅額", "發票列印作業.總計", "發票列印作業.課稅別",
                        "發票列印作業.作廢", "發票列印作業.客戶代號"},
            .where = where.join(" AND "),
            .params = params,
            .order = order};
}

報表查詢 營業額查詢(const 範圍& 發票月份) {
    // Void invoices are left out before the grouping, with no option to include them.
    QStringList where;
    QVariantList params;
    加入範圍(where, params, "發票月份", 發票月份);
    where << 未作廢條件("作廢");
    return {.table = "發票列印作業",
            .columns = {"發票月份", "合計", "稅額", "總計"},
            .where = where.join(" AND "),
            .params = params,
            .groupBy = {"發票月份"},
            .order = {"發票月份"}};
}
