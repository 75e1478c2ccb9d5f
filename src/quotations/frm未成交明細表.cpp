/*
 * Binds the shared deal window to 未成交 and builds its report from the query.
 */
#include "quotations/frm未成交明細表.h"

#include "quotations/rpt未成交明細表.h"

frm未成交明細表::frm未成交明細表() : 成交明細視窗("未成交明細表", 成交別::未成交) {
    setObjectName("frm未成交明細表");
}

std::unique_ptr<Report> frm未成交明細表::建立報表(const 報表查詢& 查詢) {
    return std::make_unique<rpt未成交明細表>(查詢);
}
