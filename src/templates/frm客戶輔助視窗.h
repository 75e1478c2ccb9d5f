#pragma once
// The customer pick-list: customers whose code or short name contains the filter (taken as
// typed), in code order; all customers when none does. Chosen rows come back as 客戶選取列:
// 0 客戶代號, 1 客戶簡稱, 2 聯絡電話 (電話1), 3 傳真號碼, 4 聯絡人, 5 發票稅率, 6 結帳日,
// 7 內稅, 8 統一編號.
#include "templates/輔助選取視窗.h"

class frm客戶輔助視窗 : public 輔助選取視窗 {
public:
    explicit frm客戶輔助視窗(QWidget* parent = nullptr);

protected:
    sqldb::Rows 查詢資料(sqldb::Connection& 連線, const QString& 篩選) override;
};
