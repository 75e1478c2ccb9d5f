/*
 * Binds the shared deal window to 已成交 and builds its report from the query.
 */
#include "quotations/frm已成交明細表.h"

#include "quotations/rpt已成交明細表.h"

frm已成交明細表::frm已成交明細表() : 成交明細視窗("已成交明細表", 成交別::已成交) {
    setObjectName("frm已成交明細表");
}

std::unique_ptr<Report> frm已成交明細表::建立報表(const 報表查詢& 查詢) {
    return std::make_unique<rpt已成交明細表>(查詢);
}
