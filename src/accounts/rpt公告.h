#pragma once
// The announcement: a memo's eleven summary lines and its target in large type under the title
// "公　告", one memo to a page; no code, date or company name.
#include "accounts/備忘錄報表.h"

class rpt公告 : public 備忘錄報表 {
public:
    rpt公告();
};
