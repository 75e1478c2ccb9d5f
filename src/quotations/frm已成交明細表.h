#pragma once
// The quotations that became deals of a range of quotation dates and customers.
#include "quotations/成交明細視窗.h"

class frm已成交明細表 : public 成交明細視窗 {
public:
    frm已成交明細表();

protected:
    std::unique_ptr<Report> 建立報表(const 報表查詢& 查詢) override;
};
