/*
 * Lists invoice books by matching period and first number together, and falls back to the period
 * alone when that finds nothing.
 */
#include "invoices/frm發票月份輔助視窗.h"

#include "common/mod一般.h"
#include "common/代號規則.h"

namespace {
// Ends inside the WHERE clause so that a further AND condition can follow before 排序 closes the
// statement.
const QString 發票月份欄位 = "SELECT 發票月份, 發票號碼 FROM 發票月份資料 WHERE 發票月份 LIKE ?1";
const QString 排序 = " ORDER BY 發票月份 DESC, 發票號碼";
}

frm發票月份輔助視窗::frm發票月份輔助視窗(QWidget* parent)
    : 輔助選取視窗({.標題 = "發票月份輔助視窗",
                    .大小 = {4215, 6660},
                    .面板 = {0, 0, 4185, 6315},
                    .表格 = {120, 120, 3945, 6075},
                    .欄位 = {{1200}, {2000}},
                    .錯誤標題 = "取得所有資料錯誤",
                    .雙擊選取 = false,
                    .篩選中顯示提示 = false},
                   parent) {
    setObjectName("frm發票月份輔助視窗");
}

QString frm發票月份輔助視窗::首次篩選條件() { return 報表條件一起; }

sqldb::Rows frm發票月份輔助視窗::查詢資料(sqldb::Connection& 連線, const QString& 篩選) {
    const QString 月份 = 比對樣式(篩選, 比對方式::包含);
    // The period comes from the filter passed in, but the number is read from 報表條件一迄 at every
    // query.
    sqldb::Rows 資料 = 連線.query(發票月份欄位 + " AND 發票號碼 LIKE ?2" + 排序,
                                   {月份, 比對樣式(報表條件一迄, 比對方式::包含)});
    if (資料.empty()) 資料 = 連線.query(發票月份欄位 + 排序, {月份});
    return 資料;
}
