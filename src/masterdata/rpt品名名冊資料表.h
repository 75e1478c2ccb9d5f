#pragma once
// The product listing: one line per product of 品名資料, chosen by 報表條件 (one product, all,
// or a range of codes), on Letter paper.
#include "templates/listingreport.h"

class rpt品名名冊資料表 : public ListingReport {
public:
    rpt品名名冊資料表();
};
