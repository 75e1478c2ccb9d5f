#pragma once
// The quotation item pick-list: the whole catalogue 報價資料 in code order, whatever the caller
// typed. Chosen rows come back as 報價項目選取列: 0 代號, 1 報價內容, 2 單價 (as shown),
// 3 單位, 4 備註 (a hidden column).
#include "templates/輔助選取視窗.h"

class frm報價輔助視窗 : public 輔助選取視窗 {
public:
    explicit frm報價輔助視窗(QWidget* parent = nullptr);

protected:
    sqldb::Rows 查詢資料(sqldb::Connection& 連線, const QString& 篩選) override;
    QString 首次篩選條件() override;
};
