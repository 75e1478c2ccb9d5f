#pragma once
// The invoices in customer order: "依客戶排發票明細表".
#include "listings/發票清單報表.h"

class rpt依客戶排發票明細 : public 發票清單報表 {
public:
    explicit rpt依客戶排發票明細(報表資料 資料);
};
