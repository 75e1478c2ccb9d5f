/*
 * Supplies the base pick-list window with its layout and its customer query, which falls back to
 * the full list when the filter matches nothing.
 */
#include "templates/frm客戶輔助視窗.h"

#include "common/代號規則.h"

namespace {
// Chosen rows are read by position, so this order must match both 客戶選取列 and the nine column widths
// below; the six of width 0 only carry data.
const QString 客戶欄位 =
    "SELECT 客戶代號, 客戶簡稱, 電話1 AS 聯絡電話, 傳真號碼, 聯絡人, 發票稅率, 結帳日, 內稅, 統一編號"
    " FROM 客戶資料";
}

frm客戶輔助視窗::frm客戶輔助視窗(QWidget* parent)
    : 輔助選取視窗({.標題 = "客戶輔助視窗",
                    .大小 = {5745, 6660},
                    .面板 = {0, 0, 5715, 6315},
                    .表格 = {120, 120, 5475, 6075},
                    .欄位 = {{1300}, {2000}, {1800}, {0}, {0}, {0}, {0}, {0}, {0}},
                    .錯誤標題 = "取得所有客戶資料錯誤"},
                   parent) {
    setObjectName("frm客戶輔助視窗");
}

sqldb::Rows frm客戶輔助視窗::查詢資料(sqldb::Connection& 連線, const QString& 篩選) {
    // ?1 appears twice but is bound once, so code and short name are tested against the same
    // pattern.
    sqldb::Rows 資料 = 連線.query(客戶欄位 + " WHERE 客戶代號 LIKE ?1 OR 客戶簡稱 LIKE ?1 ORDER BY 客戶代號",
                                   {比對樣式(篩選, 比對方式::包含)});
    if (資料.empty()) 資料 = 連線.query(客戶欄位 + " ORDER BY 客戶代號");
    return 資料;
}
