#pragma once
// The turnover per invoice period: "營業額總表", with the totals of all listed periods.
#include "listings/發票清單報表.h"

class rpt營業額總表 : public 清單報表 {
public:
    explicit rpt營業額總表(報表資料 資料);
};
