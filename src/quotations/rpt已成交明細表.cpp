/*
 * Passes the shared deal report its name, title and query.
 */
#include "quotations/rpt已成交明細表.h"

rpt已成交明細表::rpt已成交明細表(const 報表查詢& 查詢)
    : 成交明細報表("rpt已成交明細表", "已成交明細表", 查詢) {}
