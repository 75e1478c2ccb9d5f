#pragma once
// The shared part of the two deal listing windows: a range of quotation dates (7-digit ROC
// dates, the current month by default, digits only, a six-digit date padded with its leading
// 0, checked before printing), the customer range, and the deal query of the window's listing.
#include "templates/報表條件視窗.h"
#include "quotations/成交明細查詢.h"

class 成交明細視窗 : public 報表條件視窗 {
public:
    QLineEdit* txt報價日期_起;
    QLineEdit* txt報價日期_末;

protected:
    成交明細視窗(const QString& 標題, 成交別 別);

    void 設定預設值() override;
    bool 檢查條件() override;
    void 設定報表條件() override;
    報表查詢 報表資料查詢() override;

private:
    成交別 別_;
};
