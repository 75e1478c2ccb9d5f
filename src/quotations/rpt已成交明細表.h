#pragma once
// The quotations that became deals, by number: "已成交明細表".
#include "quotations/成交明細報表.h"

class rpt已成交明細表 : public 成交明細報表 {
public:
    explicit rpt已成交明細表(const 報表查詢& 查詢);
};
