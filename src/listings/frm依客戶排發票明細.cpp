/*
 * Needs no criteria of its own: the base window's rows and query suffice, sorted by customer.
 */
#include "listings/frm依客戶排發票明細.h"

#include "listings/rpt依客戶排發票明細.h"

frm依客戶排發票明細::frm依客戶排發票明細() : 發票清單視窗("依客戶排發票明細", 發票清單排序::依客戶) {
    setObjectName("frm依客戶排發票明細");
    加入建檔日期列();
    加入客戶及作廢列();
}

std::unique_ptr<Report> frm依客戶排發票明細::建立報表(const 報表查詢& 查詢) {
    return std::make_unique<rpt依客戶排發票明細>(查詢);
}
