/*
 * Sets the page shared by the memo reports and adds the print date to the header, relying on each
 * derived layout to create txt列表日期.
 */
#include "accounts/備忘錄報表.h"

#include "common/mod一般.h"

備忘錄報表::備忘錄報表(const QString& name) : ListingReport(name, "備忘錄", "代號") {
    setOrientation(QPageLayout::Portrait);
    setMargins(300, 400, 200, 300);
}

void 備忘錄報表::填入頁首() {
    ListingReport::填入頁首();
    item("txt列表日期").text = 取得民國日期文字();
}

ReportItem& 備忘錄報表::資料欄(ReportSection& 區段, const QString& 欄名, double left, double top, double width) {
    return 區段.field("txt" + 欄名, 欄名, left, top, width, 360);
}
