#pragma once
// The period invoice detail list on the form "營業人使用收銀機專用統一發票明細表": A4, one line
// per number, 25 lines to a sheet and 10 sheets to a book of 250 numbers. The 25th line of a
// sheet carries the sheet's totals ("本表" "合計"), its book's totals ("本月" "總計") and the
// sheet's number within its book.
#include "listings/發票明細資料.h"
#include "platform/report.h"

class rpt統一發票明細 : public Report {
public:
    rpt統一發票明細();

    // The lines, the book totals and the period of a run, and the company's row.
    void 取得欲列印陣列資料(發票明細資料 資料, const 發票明細表公司列& 公司);

private:
    void 頁首格式();
    void 明細格式();

    發票明細資料 資料_;
    發票明細表公司列 公司_;
    發票張數金額 本表_;  // the current sheet's
};
