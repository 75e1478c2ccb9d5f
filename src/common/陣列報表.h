#pragma once
// A report that prints the array its window hands over, one detail band per row in array
// order (the invoice forms, the quotation).
#include "common/mod一般.h"
#include "platform/report.h"

class 陣列報表 : public Report {
public:
    using Report::Report;

    // Keeps the array ([position][row]) for the run that follows.
    void 取得欲列印陣列資料(const 記錄陣列& 陣列);

protected:
    // The array as handed over; its last position (below 1: nothing fills the bands) and its
    // last row.
    記錄陣列 列印陣列;
    int 最末欄 = -1;
    int 最末列 = -1;
};
