#pragma once
// The detailed customer listing: one labelled card per customer, portrait, on the printer's own
// paper. It lists the customers of 報表條件 as the customer window sets it: codes from
// 報表條件一起 to 報表條件一迄, short names containing 報表條件三起, addresses containing
// 報表條件三迄.
#include "templates/listingreport.h"

class rpt客戶名冊資料表 : public ListingReport {
public:
    rpt客戶名冊資料表();
};
