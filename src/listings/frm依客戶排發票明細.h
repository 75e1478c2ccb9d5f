#pragma once
// The invoices of a range of creation dates and customers, in customer order.
#include "listings/發票清單視窗.h"

class frm依客戶排發票明細 : public 發票清單視窗 {
public:
    frm依客戶排發票明細();

protected:
    std::unique_ptr<Report> 建立報表(const 報表查詢& 查詢) override;
};
