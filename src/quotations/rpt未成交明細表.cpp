#include "quotations/rpt未成交明細表.h"

rpt未成交明細表::rpt未成交明細表(sqldb::Rows 資料)
    : 成交明細報表("rpt未成交明細表", "未成交明細表", std::move(資料)) {}
