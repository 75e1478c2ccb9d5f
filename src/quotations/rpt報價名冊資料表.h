#pragma once
// The catalogue listing: the quotation items of the print pane's scope, in code order, with
// the heading on every page and the number of items at the end.
#include "templates/listingreport.h"

class rpt報價名冊資料表 : public ListingReport {
public:
    rpt報價名冊資料表();
};
