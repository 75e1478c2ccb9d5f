#pragma once
// The open quotations of a range of quotation dates and customers.
#include "quotations/成交明細視窗.h"

class frm未成交明細表 : public 成交明細視窗 {
public:
    frm未成交明細表();

protected:
    std::unique_ptr<Report> 建立報表(const 報表查詢& 查詢) override;
};
