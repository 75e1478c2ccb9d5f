#pragma once
// The invoice period pick-list: the books whose period contains 報表條件一起 and whose first
// number contains 報表條件一迄 (the books of the period alone when none does), newest period
// first and by first number within a period. A chosen book comes back as 發票月份選取列:
// 0 發票月份, 1 發票號碼. A double-click chooses nothing.
#include "templates/輔助選取視窗.h"

class frm發票月份輔助視窗 : public 輔助選取視窗 {
public:
    explicit frm發票月份輔助視窗(QWidget* parent = nullptr);

protected:
    sqldb::Rows 查詢資料(sqldb::Connection& 連線, const QString& 篩選) override;
    QString 首次篩選條件() override;
};
