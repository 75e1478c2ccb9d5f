#pragma once
// The turnover of a range of invoice periods.
#include "templates/報表條件視窗.h"

class frm營業額總表 : public 報表條件視窗 {
public:
    frm營業額總表();

    QLineEdit* txt發票月份_起;
    QLineEdit* txt發票月份_末;

protected:
    void 設定預設值() override;
    void 設定報表條件() override;
    報表查詢 報表資料查詢() override;
    std::unique_ptr<Report> 建立報表(const 報表查詢& 查詢) override;
};
