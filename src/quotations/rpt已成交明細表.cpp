#include "quotations/rpt已成交明細表.h"

rpt已成交明細表::rpt已成交明細表(sqldb::Rows 資料)
    : 成交明細報表("rpt已成交明細表", "已成交明細表", std::move(資料)) {}
