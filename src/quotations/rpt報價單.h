#pragma once
// The printed quotation on plain Letter paper, drawing its own ruling: the company, the title,
// the customer, the date and the page number, the print job's block and the column headings
// on every page; fifteen line slots; below the fifteenth, the remark, the total, the deal unit
// price, the amount and tax and the signature row. A quotation runs over as many pages as its
// lines fill (the print run pads it to whole pages); every page but its last shows
// continuation marks in place of the amounts, and the pages of each quotation count from 1.
//
// The array handed over holds rows of 報價單列印資料列 (positions 0 to 23 of the view 報價單).
#include "common/陣列報表.h"

#include <array>
#include <vector>

class rpt報價單 : public 陣列報表 {
public:
    rpt報價單();

private:
    void 報表開始();
    void 明細格式();

    // The items every band sets, found once: the band's two height markers, the page header's
    // fields, the line's fields and underline, the fields of the block under the fifteenth line.
    enum 項 {
        一般列, 頁尾列, 公司名稱, 公司地址, 頁數, 客戶名稱, 報價日期, 印件名稱, 訂購數量, 成品規格, 報價單號,
        聯絡電話, 傳真電話, 內容, 規格, 數量, 單位, 單價, 金額, 底線, 備註, 總計, 成交單價, 合計, 稅額, 項數
    };
    std::array<ReportItem*, 項數> 項目_{};
    // The items of the block under the fifteenth line.
    std::vector<ReportItem*> 頁尾項目_;
    int 報價單頁次 = 1;
};
