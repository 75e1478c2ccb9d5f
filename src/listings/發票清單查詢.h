#pragma once
// The queries of the invoice listings and of the turnover summary. Every bound is bound as a
// parameter and compared as text, both ends included; an empty "to" leaves that end open, so
// that codes sorting after any sentinel (Chinese text, say) are not cut off.
#include "templates/listingreport.h"

#include <optional>

struct 範圍 {
    QString 起;  // empty: from the lowest
    QString 迄;  // empty: no upper end
};

// Adds "欄位 BETWEEN 起 AND 迄" to 條件 and the bounds to 參數, or "欄位 >= 起" when the
// range has no upper end.
void 加入範圍(QStringList& 條件, QVariantList& 參數, const QString& 欄位, const 範圍& r);

struct 發票清單條件 {
    範圍 建檔日期;
    std::optional<範圍> 發票號碼;  // none: no condition on the number
    範圍 客戶代號;
    bool 作廢要列印 = false;  // false: void invoices are left out
};

enum class 發票清單排序 {
    依客戶,  // customer, period, creation date, number
    依單號,  // period, creation date, number
};

// The invoices with their customer's short name: 發票號碼, 建檔日期, 發票月份, 客戶簡稱, 合計,
// 稅額, 總計, 課稅別, 作廢, 客戶代號, listed in the order's keys (the number last, which tells
// them apart). An invoice whose customer has no row in 客戶資料 is never listed.
報表查詢 發票清單查詢(const 發票清單條件& 條件, 發票清單排序 排序);

// Per period of the range, the sums of 合計, 稅額 and 總計 of its non-void invoices, in period
// order; a period without a non-void invoice has no row.
報表查詢 營業額查詢(const 範圍& 發票月份);
