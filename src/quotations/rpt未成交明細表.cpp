/*
 * Passes the shared deal report its name, title and query.
 */
#include "quotations/rpt未成交明細表.h"

rpt未成交明細表::rpt未成交明細表(const 報表查詢& 查詢)
    : 成交明細報表("rpt未成交明細表", "未成交明細表", 查詢) {}
