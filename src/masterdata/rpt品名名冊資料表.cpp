/*
 * Builds the product listing once, in the constructor: a page heading, one ruled line for each
 * product and a closing count. A field takes its text from the column named in its second
 * argument; those with an empty one have no column.
 */
#include "masterdata/rpt品名名冊資料表.h"

#include "common/mod一般.h"
#include "platform/vb.h"

rpt品名名冊資料表::rpt品名名冊資料表() : ListingReport("rpt品名名冊資料表", "品名資料", "品名代號") {
    setTitle("品名名冊資料表");
    setOrientation(QPageLayout::Portrait);
    setPaper(Letter);
    setMargins(400, 400, 200, 1000);

    const QString 標楷體 = "標楷體";
    ReportSection& h = pageHeader();
    h.height = 2280;
    h.field("txt公司名稱", {}, 90, 0, 10710, 540).font(標楷體, 20).align(Qt::AlignHCenter);
    h.label("Label1", "品名名冊資料表", 3960, 540, 2970, 480).font(標楷體, 18);
    h.label({}, "印表日期：", 90, 1425, 1260, 300);
    h.field("txt印表日期", {}, 1350, 1425, 1170, 300);
    h.label({}, "頁　　次：", 8820, 1425, 1260, 300);
    h.field("txt頁次", {}, 10080, 1425, 720, 300);
    h.line({}, 90, 1815, 10800, 1815);
    h.label({}, "品   名   代   號", 90, 1905, 2340, 300);
    h.label({}, "品　　　名", 2475, 1905, 5400, 300);
    h.label({}, "單　　價", 7920, 1905, 1665, 300);
    h.label({}, "建檔日期", 9630, 1905, 1170, 300);
    // Each rule runs from a column's left edge to left plus width, as 90 + 2340 = 2430, and the
    // next column starts 45 further on, at 2475. The detail fields repeat these figures, so a
    // column is moved in all three places.
    h.line({}, 90, 2265, 2430, 2265);
    h.line({}, 2475, 2265, 7875, 2265);
    h.line({}, 7920, 2265, 9585, 2265);
    h.line({}, 9630, 2265, 10800, 2265);

    ReportSection& d = detail();
    d.height = 465;
    d.field("txt品名代號", "品名代號", 90, 75, 2340, 300);
    d.field("txt發票品名", "發票品名", 2475, 75, 5400, 300);
    d.field("txt單價", "單價", 7920, 75, 1665, 300).align(Qt::AlignRight);
    d.field("txt建檔日期", "建檔日期", 9630, 75, 1170, 300);
    d.line({}, 90, 450, 10800, 450);
    // Finds the fields by name, so a renamed field must be renamed here too.
    d.onFormat = [this] {
        ReportItem& 單價 = item("txt單價");
        單價.text = 格式化數字(vb::trim(單價.text));
        ReportItem& 日期 = item("txt建檔日期");
        日期.text = 報表日期格式(日期.text);
    };

    ReportSection& f = reportFooter();
    f.height = 585;
    f.label({}, "合　　計：", 90, 90, 1260, 300);
    f.field("txt筆數", {}, 1350, 90, 630, 300);
    f.label({}, "件", 1980, 90, 360, 300);
    f.line({}, 90, 540, 10800, 540);
}
