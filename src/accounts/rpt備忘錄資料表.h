#pragma once
// The memo listing: every field of each memo, one memo to a page, under the company's name,
// the print date and the page number.
#include "accounts/備忘錄報表.h"

class rpt備忘錄資料表 : public 備忘錄報表 {
public:
    rpt備忘錄資料表();
};
