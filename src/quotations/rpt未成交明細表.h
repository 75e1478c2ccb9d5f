#pragma once
// The open quotations, by quotation date and number: "未成交明細表".
#include "quotations/成交明細報表.h"

class rpt未成交明細表 : public 成交明細報表 {
public:
    explicit rpt未成交明細表(const 報表查詢& 查詢);
};
