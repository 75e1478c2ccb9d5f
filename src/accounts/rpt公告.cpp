/*
 * Builds the announcement page from a memo: the summary lines sit between two rules and the target
 * stands below them.
 */
#include "accounts/rpt公告.h"

rpt公告::rpt公告() : 備忘錄報表("rpt公告") {
    setTitle("公告");
    const QString 細明體 = "新細明體", 標楷體 = "標楷體";

    ReportSection& h = pageHeader();
    h.height = 1890;
    h.label("Label1", "公　告", 3960, 270, 2880, 900).font(標楷體, 36, true).align(Qt::AlignHCenter);
    h.label("Label28", "頁　　次：", 7740, 720, 1260, 360).font(細明體, 12);
    h.field("Field2", {}, 9000, 720, 720, 360).font(細明體, 12).showPageNumber();
    h.label("Label21", "印表日期：", 630, 1530, 1260, 360).font(細明體, 12);
    // The name must stay txt列表日期, because 備忘錄報表::填入頁首 writes the date to it.
    h.field("txt列表日期", {}, 8550, 1440, 1710, 450).font(細明體, 18, true);

    ReportSection& d = detail();
    d.height = 12585;
    d.line("Line3", 450, 0, 10530, 0);
    d.label("Label20", "摘　要：", 630, 375, 1260, 360).font(細明體, 14);
    資料欄(d, "摘要", 1890, 360, 8640).font(細明體, 16).name = "txt摘要1";
    for (int i = 2; i <= 11; ++i) 資料欄(d, QString("摘要%1").arg(i), 1890, 810 + 450 * (i - 2), 8640).font(細明體, 16);
    d.line("Line4", 450, 5580, 10530, 5580);
    d.label("Label4", "對　象：", 630, 5940, 1260, 360).font(細明體, 14);
    資料欄(d, "對象", 1890, 5910, 8640).font(細明體, 16);
}
