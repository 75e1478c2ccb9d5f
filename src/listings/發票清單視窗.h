#pragma once
// The shared part of the invoice listing windows: the creation-date range (9-character ROC
// dates YYY-MM-DD, the current month by default, checked before printing as the invoice
// window checks its date), the customer range, the check box "作廢要列印", and the listing
// query in the window's order.
#include "listings/發票清單查詢.h"
#include "templates/報表條件視窗.h"

class QCheckBox;

class 發票清單視窗 : public 報表條件視窗 {
public:
    QLineEdit* txt建檔日期_起 = nullptr;
    QLineEdit* txt建檔日期_末 = nullptr;
    QCheckBox* chk作廢要列印 = nullptr;

protected:
    發票清單視窗(const QString& 標題, 發票清單排序 排序);

    // The rows of the window: the date range; the customer range and the check box.
    void 加入建檔日期列();
    void 加入客戶及作廢列();

    // The criteria of the query from the boxes (the instance adds its own).
    virtual 發票清單條件 查詢條件() const;

    void 設定預設值() override;
    bool 檢查條件() override;
    void 設定報表條件() override;
    報表查詢 報表資料查詢() override;

private:
    發票清單排序 排序_;
};
