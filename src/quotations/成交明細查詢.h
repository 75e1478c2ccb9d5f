#pragma once
// The deal query: the quotations of the stored query 報價明細表 in a range of quotation dates
// and customer codes, either those still open or those that became deals.
#include "listings/發票清單查詢.h"

// The two deal listings.
enum class 成交別 {
    未成交,  // 成交 "N", by 報價日期 then 報價單號
    已成交,  // 成交 "Y", by 報價單號
};

// The value of 成交 that a listing lists.
QString 成交值(成交別 別);

struct 成交明細條件 {
    範圍 報價日期;
    範圍 客戶代號;
};

// Every column of 報價明細表 for the quotations of that deal state whose 報價日期 and
// 客戶代號 lie in the ranges (compared as text, both ends included, an empty "to" open), in
// the listing's order. A quotation whose 成交 is neither "Y" nor "N" is in neither listing.
報表查詢 成交明細查詢(const 成交明細條件& 條件, 成交別 別);
