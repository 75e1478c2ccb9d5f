#pragma once
// The shared layout of the two deal listings on Letter paper. The heading, a group header
// repeated at the top of every page: the company's name, the title, the page, the range of
// quotation dates of 報表條件 and the print date over the column headings. One band per
// quotation with its date as month/day, its quantity and unit price with the decimals they
// have and its total without decimals. The number of quotations once after the last one, in
// the group's footer.
#include "templates/listingreport.h"

class 成交明細報表 : public ListingReport {
protected:
    成交明細報表(const QString& name, const QString& 標題, const 報表查詢& 查詢);
    void 填入頁首() override;
};
