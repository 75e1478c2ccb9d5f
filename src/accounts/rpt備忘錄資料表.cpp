/*
 * Lays out one memo as a form filling the page: a header, then a detail whose fields are bound to
 * the memo's columns through 資料欄. The base class fills the print date, and onFormat reshapes the
 * memo's own date.
 */
#include "accounts/rpt備忘錄資料表.h"

#include "common/日期格式.h"

rpt備忘錄資料表::rpt備忘錄資料表() : 備忘錄報表("rpt備忘錄資料表") {
    setTitle("備忘錄資料表");
    const QString 標楷體 = "標楷體";

    ReportSection& h = pageHeader();
    h.height = 1800;
    h.field("txt公司名稱", {}, 450, 0, 10080, 540).font(標楷體, 20).align(Qt::AlignHCenter);
    h.label("Label1", "備忘錄資料表", 4050, 540, 2880, 540).font(標楷體, 18).align(Qt::AlignHCenter);
    h.label("Label21", "印表日期：", 630, 1440, 1260, 360);
    h.field("txt列表日期", {}, 1890, 1440, 1350, 360);
    h.label("Label28", "頁　　次：", 8280, 1440, 1260, 360);
    h.field("txt頁次", {}, 9540, 1440, 720, 360);

    ReportSection& d = detail();
    d.height = 12330;
    d.line("Line3", 450, 0, 10530, 0);
    d.label("Label2", "代　　號：", 630, 270, 1260, 360);
    資料欄(d, "代號", 1890, 270, 3690);
    d.label("Label3", "日　　期：", 630, 990, 1260, 360);
    資料欄(d, "日期", 1890, 990, 3690);
    d.label("Label4", "對　　象：", 630, 1710, 1260, 360);
    資料欄(d, "對象", 1890, 1710, 8280);
    d.label("Label20", "摘　　要：", 630, 2430, 1260, 360);
    資料欄(d, "摘要", 1890, 2430, 8280).name = "txt摘要1";
    // Continues at the same 450 step as the first line at 2430: i = 2 lands on 2880 and i = 11 on
    // 6930.
    for (int i = 2; i <= 11; ++i) 資料欄(d, QString("摘要%1").arg(i), 1890, 2880 + 450 * (i - 2), 8280);
    d.line("Line2", 450, 12240, 10530, 12240);
    d.onFormat = [this] {
        ReportItem& 日期 = item("txt日期");
        // Replaces the raw column text in place, so it must run for each memo after the field is
        // filled.
        日期.text = 日期格式(日期.text);
    };
}
