/*
 * Prints the customers as a landscape table, one line each, with a count at the end. One table of
 * columns drives both the headings and the detail fields, and the page heading is completed when
 * 填入頁首 runs. The 報表條件 values are read during construction and must be set beforehand.
 */
#include "masterdata/rpt客戶名冊資料表_簡表.h"

#include "common/mod一般.h"
#include "masterdata/客戶規則.h"

rpt客戶名冊資料表_簡表::rpt客戶名冊資料表_簡表()
    : ListingReport("rpt客戶名冊資料表_簡表",
                    客戶名冊查詢(報表條件一起, 報表條件一迄, 報表條件三起, 報表條件三迄)) {
    setTitle("客戶名冊資料表（簡易報表）");
    setOrientation(QPageLayout::Landscape);
    setMargins(400, 400, 200, 500);
    const double 字級 = 10;

    // Printed at the top of every page.
    ReportSection& h = pageHeader();
    h.height = 1275;
    h.field("txt公司名稱", {}, 90, 0, 14670, 540).font("標楷體", 20).align(Qt::AlignHCenter);
    h.label({}, "印表日期：", 90, 630, 990, 270).font("新細明體", 字級);
    h.field("txt印表日期", {}, 1080, 630, 990, 270).font("新細明體", 字級);
    h.label({}, "頁　　次：", 12960, 630, 1080, 270).font("新細明體", 字級);
    h.field("txt頁次", {}, 14040, 630, 720, 270).font("新細明體", 字級);
    h.line({}, 90, 900, 14760, 900);

    struct 欄 {
        QString 名稱;
        QString 標題;
        double 左, 標題寬, 欄寬;
    };
    // The first heading is 945 wide over a field of 990, because the next column starts at 1080
    // without a gap; the shorter heading keeps the two underlines 45 apart. The last column ends
    // at 9900 + 4860 = 14760, level with the full-width rules.
    const 欄 欄表[] = {
        {"客戶代號", "客戶代號", 90, 945, 990},
        {"客戶全銜", "客　　戶　　名　　稱", 1080, 3780, 3780},
        {"電話1", "聯  絡  電  話", 4905, 1440, 1440},
        {"傳真號碼", "傳  真  號  碼", 6390, 1440, 1440},
        {"統一編號", "統一編號", 7875, 900, 900},
        {"聯絡人", "聯 絡 人", 8820, 1035, 1035},
        {"通訊地址", "通　　　　訊　　　　地　　　　址", 9900, 4860, 4860},
    };
    ReportSection& d = detail();
    d.height = 375;
    for (const 欄& c : 欄表) {
        h.label({}, c.標題, c.左, 975, c.標題寬, 270).font("新細明體", 字級).align(Qt::AlignHCenter);
        h.line({}, c.左, 1260, c.左 + c.標題寬, 1260);
        d.field("txt" + c.名稱, c.名稱, c.左, 60, c.欄寬, 270).font("新細明體", 字級);
    }
    d.line({}, 90, 360, 14760, 360);

    // Once, after the last customer.
    ReportSection& f = reportFooter();
    f.height = 495;
    f.line({}, 90, 450, 14760, 450);
    f.label({}, "合　　計：", 90, 90, 1080, 270).font("新細明體", 字級);
    f.field("txt筆數", {}, 1170, 90, 540, 270).font("新細明體", 字級).align(Qt::AlignHCenter);
    f.label({}, "件", 1710, 90, 360, 270).font("新細明體", 字級);
}

void rpt客戶名冊資料表_簡表::填入頁首() {
    // The base class fills the heading first, so the company line set next stands whatever the
    // base put there. It carries the listing's name as well, since this heading has no label for
    // it.
    ListingReport::填入頁首();
    item("txt公司名稱").text = 報表公司名稱 + " 客戶名冊資料表";
}
