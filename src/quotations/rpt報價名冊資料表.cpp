/*
 * Lays out the catalogue listing on the ListingReport base: a heading section, one ruled band per
 * item and a closing section for the count. The constructor only places items; the detail fields
 * name the column of 報價資料 they print, while the fields with an empty source are bound to no column
 * here.
 */
#include "quotations/rpt報價名冊資料表.h"

#include <utility>

rpt報價名冊資料表::rpt報價名冊資料表()
    : ListingReport("rpt報價名冊資料表", "報價資料", "代號", 標題位置::群組首) {
    setTitle("報價名冊資料表");
    setOrientation(QPageLayout::Portrait);
    setMargins(300, 400, 200, 1000);

    const QString 標楷體 = "標楷體";
    ReportSection& h = 標題區();
    h.height = 2280;
    h.field("txt公司名稱", {}, 270, 0, 10710, 540).font(標楷體, 20).align(Qt::AlignHCenter);
    h.label("Label1", "報價名冊資料表", 4140, 540, 3060, 480).font(標楷體, 18).align(Qt::AlignHCenter);
    h.label("Label6", "印表日期：", 270, 1425, 1260, 300);
    h.field("txt印表日期", {}, 1530, 1425, 1080, 300);
    h.label("Label12", "頁　　次：", 9000, 1425, 1260, 300);
    h.field("txt頁次", {}, 10260, 1425, 720, 300);
    h.line({}, 270, 1815, 10980, 1815);
    struct Heading {
        const char* name;
        const char* text;
        double left, width;
    };
    for (const Heading& c : {Heading{"Label2", "代　　號", 270, 1350}, Heading{"Label3", "報　　價　　內　　容", 1710, 3690},
                             Heading{"Label10", "單　　　價", 5490, 1620}, Heading{"Label11", "單位", 7200, 810},
                             Heading{"Label5", "備　　　　　　註", 8100, 2880}}) {
        h.label(c.name, c.text, c.left, 1905, c.width, 300).align(Qt::AlignHCenter);
    }
    // Each pair is the left and right end of one heading, its left plus its width: 1710 + 3690 =
    // 5400. A heading that is moved or widened needs its pair changed too.
    const std::pair<int, int> 底線[] = {{270, 1620}, {1710, 5400}, {5490, 7110}, {7200, 8010}, {8100, 10980}};
    for (const auto& [x1, x2] : 底線) h.line({}, x1, 2270, x2, 2270);

    ReportSection& d = detail();
    d.height = 465;
    d.field("txt代號", "代號", 360, 75, 1260, 300);
    d.field("txt報價內容", "報價內容", 1710, 75, 3690, 300);
    // The right edge, 5505 + 1605 = 7110, meets the end of the heading's underline, so the prices
    // line up under it.
    d.field("txt單價", "單價", 5505, 75, 1605, 300).align(Qt::AlignRight);
    d.field("txt單位", "單位", 7200, 75, 810, 300);
    d.field("txt備註", "備註", 8100, 75, 2880, 300);
    d.line({}, 270, 450, 10980, 450);

    ReportSection& f = 結尾區();
    f.height = 525;
    f.label("Label7", "合　　計：", 270, 60, 1260, 300);
    f.field("txt筆數", {}, 1530, 60, 630, 300).align(Qt::AlignHCenter);
    f.label("Label8", "件", 2160, 60, 360, 300);
    f.line({}, 270, 450, 10980, 450);
}
