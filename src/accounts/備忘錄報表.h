#pragma once
// What the memo listing and the announcement share: the memos of 報表條件 pair one (one memo,
// all, or a range of codes) in code order, one to a page, portrait, and the print date in the
// page header's txt列表日期. Every data field is a one-line text: condensed where it is wider
// than its box, and at its longest set smaller on the lines its box holds.
#include "templates/listingreport.h"

class 備忘錄報表 : public ListingReport {
protected:
    explicit 備忘錄報表(const QString& name);
    void 填入頁首() override;
    // A field bound to a column of the memo.
    ReportItem& 資料欄(ReportSection& 區段, const QString& 欄名, double left, double top, double width);
};
