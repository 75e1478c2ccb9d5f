#pragma once
// The other income and expense listing: one line per entry of 其他收支資料, chosen by
// 報表條件 (one entry, all, or a range of numbers), on Letter paper. The heading is a group
// header repeated at the top of every page; the count and the sums of the cash and cheque
// amounts close the group after the last entry.
#include "templates/listingreport.h"

class rpt其他收支明細表 : public ListingReport {
public:
    // Lists the entries of 報表條件一起 and 報表條件一迄 as they stand now.
    rpt其他收支明細表();

protected:
    void 填入頁首() override;
};
