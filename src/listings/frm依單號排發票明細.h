#pragma once
// The invoices of a range of creation dates, invoice numbers and customers, in period, date
// and number order.
#include "listings/發票清單視窗.h"

class frm依單號排發票明細 : public 發票清單視窗 {
public:
    frm依單號排發票明細();

    QLineEdit* txt發票號碼_起;
    QLineEdit* txt發票號碼_末;

protected:
    void 設定預設值() override;
    發票清單條件 查詢條件() const override;
    std::unique_ptr<Report> 建立報表(const 報表查詢& 查詢) override;
};
