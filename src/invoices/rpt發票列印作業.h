#pragma once
// The four invoice layouts for the pre-printed uniform-invoice form: one form per page, four
// rows of 發票列印資料列 to a form, the fourth closing it with the remarks and totals. They
// differ in the arrangement (a company name under 20 characters on one line, a longer one on
// two) and in the generation (the later "_xp" pair, chosen by 印表作業系統 "2").
#include "common/陣列報表.h"

// The array handed over holds rows of 發票列印資料列.
class 發票列印版面 : public 陣列報表 {
protected:
    發票列印版面(const QString& 名稱, bool 長公司名稱, bool 第二代);

private:
    void 報表開始();
    void 明細格式();

    bool 第二代_;
};

class rpt發票列印作業 : public 發票列印版面 {
public:
    rpt發票列印作業() : 發票列印版面("rpt發票列印作業", false, false) {}
};

class rpt發票列印作業1 : public 發票列印版面 {
public:
    rpt發票列印作業1() : 發票列印版面("rpt發票列印作業1", true, false) {}
};

class rpt發票列印作業_xp : public 發票列印版面 {
public:
    rpt發票列印作業_xp() : 發票列印版面("rpt發票列印作業_xp", false, true) {}
};

class rpt發票列印作業1_xp : public 發票列印版面 {
public:
    rpt發票列印作業1_xp() : 發票列印版面("rpt發票列印作業1_xp", true, true) {}
};
