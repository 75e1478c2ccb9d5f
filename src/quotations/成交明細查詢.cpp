/*
 * Builds the deal query as data: conditions with placeholders, their values and the sort order.
 * Nothing is read here; the returned 報表查詢 is for a listing to run.
 */
#include "quotations/成交明細查詢.h"

QString 成交值(成交別 別) { return 別 == 成交別::已成交 ? "Y" : "N"; }

報表查詢 成交明細查詢(const 成交明細條件& 條件, 成交別 別) {
    QStringList where;
    QVariantList params;
    加入範圍(where, params, "報價作業.報價日期", 條件.報價日期);
    加入範圍(where, params, "報價作業.客戶代號", 條件.客戶代號);
    where << "報價作業.成交 = ?";
    // Placeholders take their values by position, so each value must be added in the same order as
    // its condition.
    params << 成交值(別);
    QStringList order = {"報價單號"};
    if (別 == 成交別::未成交) order.prepend("報價日期");
    // The columns of the view 報價明細表, read from its tables.
    return {.table = "報價作業",
            .join = "客戶資料 ON 客戶資料.客戶代號 = 報價作業.客戶代號",
            .columns = {"報價作業.報價單號", "報價作業.報價日期", "報價作業.客戶代號", "客戶資料.客戶簡稱",
                        "報價作業.印件名稱", "報價作業.數量", "報價作業.成交單價", "報價作業.成交總價",
                        "報價作業.聯絡電話", "報價作業.成交"},
            .where = where.join(" AND "),
            .params = params,
            .order = order};
}
