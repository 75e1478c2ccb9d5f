/*
 * Prints one row per invoice period and sums those rows for the footer. The base class draws the
 * shared layout from the positions given here; this constructor adds the page and date fields and
 * sets the handlers that fill the amounts.
 */
#include "listings/rpt營業額總表.h"

rpt營業額總表::rpt營業額總表(報表資料 資料)
    : 清單報表("rpt營業額總表", std::move(資料),
               {.標題 = "營業額總表",
                .標題左 = 4230,
                .標題寬 = 2430,
                .名稱左 = 360,
                .名稱寬 = 10170,
                .線左 = 360,
                .線右 = 10530,
                .欄位 = {{"發 票 月 份", "發票月份", 360, 1530, Qt::AlignHCenter},
                         {"營　　業　　額", "合計", 2340, 2520, Qt::AlignRight},
                         {"稅　　　　額", "稅額", 5310, 2250, Qt::AlignRight},
                         {"總　　金　　額", "總計", 8010, 2520, Qt::AlignRight}},
                .頁尾高 = 585,
                .頁尾線 = 540}) {
    setPaper(Letter);
    ReportSection& h = pageHeader();
    h.label({}, "印表日期：", 375, 1425, 1260, 360).align(Qt::AlignHCenter);
    h.field("txt印表日期", {}, 1635, 1425, 1260, 360);
    h.label({}, "頁　　次：", 8475, 1425, 1350, 360).align(Qt::AlignHCenter);
    h.field("txt頁次", {}, 9735, 1425, 810, 360);

    ReportSection& f = reportFooter();
    // Each total ends at the right edge of its column: 2610 + 2250 and 2340 + 2520 are both 4860.
    f.field("Field1", {}, 2610, 75, 2250, 360).font("新細明體", 14).align(Qt::AlignRight);
    f.field("Field2", {}, 5310, 75, 2250, 360).font("新細明體", 14).align(Qt::AlignRight);
    f.field("Field3", {}, 7920, 90, 2610, 360).font("新細明體", 14).align(Qt::AlignRight);

    // The footer's totals are the sums of the printed periods.
    detail().onFormat = [this] { 填入金額(true); };
    // Replaces any earlier footer handler instead of chaining it, as this footer has no txt筆數.
    reportFooter().onFormat = [this] { 填入合計("Field1", "Field2", "Field3"); };
}
