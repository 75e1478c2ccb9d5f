/*
 * Gives the base pick-list its layout and its query; the order of the selected columns must match
 * that of the entries in .欄位, where the fifth has width 0.
 */
#include "quotations/frm報價輔助視窗.h"

#include "common/mod一般.h"

namespace {
constexpr Qt::Alignment 靠右 = Qt::AlignRight | Qt::AlignVCenter;
}

frm報價輔助視窗::frm報價輔助視窗(QWidget* parent)
    : 輔助選取視窗({.標題 = "報價輔助視窗",
                    .大小 = {6180, 5400},
                    .面板 = {0, 0, 6180, 5040},
                    .表格 = {120, 120, 5940, 4800},
                    .欄位 = {{900}, {2600}, {1000, 靠右, 靠右}, {900}, {0}},
                    .錯誤標題 = "取得所有報價資料錯誤",
                    .篩選中顯示提示 = false},
                   parent) {
    setObjectName("frm報價輔助視窗");
}

// Empties the filter and returns empty text, so the first listing is not narrowed.
QString frm報價輔助視窗::首次篩選條件() {
    輔助視窗篩選.clear();
    return {};
}

sqldb::Rows frm報價輔助視窗::查詢資料(sqldb::Connection& 連線, const QString&) {
    return 連線.query("SELECT 代號, 報價內容, 單價, 單位, 備註 FROM 報價資料 ORDER BY 代號");
}
