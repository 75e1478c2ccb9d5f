/*
 * Prints each customer as a card of labelled fields, driven by a table of positions. The query is
 * built from the shared 報表條件 values while the report is being constructed, so they must be set
 * before that.
 */
#include "masterdata/rpt客戶名冊資料表.h"

#include "common/mod一般.h"
#include "masterdata/客戶規則.h"

rpt客戶名冊資料表::rpt客戶名冊資料表()
    : ListingReport("rpt客戶名冊資料表",
                    客戶名冊查詢(報表條件一起, 報表條件一迄, 報表條件三起, 報表條件三迄)) {
    setTitle("客戶名冊資料表（詳細報表）");
    setOrientation(QPageLayout::Portrait);
    setMargins(400, 400, 200, 300);
    const QString 細明體 = "新細明體";
    const double 字級 = 11, 高 = 270;

    ReportSection& h = pageHeader();
    h.height = 1650;
    h.field("txt公司名稱", {}, 180, 0, 10530, 540).font("標楷體", 20).align(Qt::AlignHCenter);
    h.label("Label1", "客戶名冊資料表", 3870, 540, 3150, 480).font("標楷體", 18).align(Qt::AlignHCenter);
    h.label({}, "印表日期：", 180, 1305, 1170, 高).font(細明體, 字級);
    h.field("txt印表日期", {}, 1350, 1305, 1350, 高).font(細明體, 字級);
    h.label({}, "頁　　次：", 7740, 1305, 1170, 高).font(細明體, 字級);
    h.field("txt頁次", {}, 8910, 1305, 720, 高).font(細明體, 字級);
    h.line({}, 180, 1620, 10710, 1620);

    // The card: a label and its field in up to three columns a line.
    ReportSection& d = detail();
    d.height = 3165;
    // A field starts 標籤寬 to the right of its label's left edge. In the left column 180 + 1170 +
    // 2610 = 3960, exactly where the middle column begins; in the right one 7740 + 1170 + 1800 =
    // 10710, the end of the rules.
    struct 項 {
        double 上;
        QString 標籤;
        double 標籤左;
        QString 欄名;
        double 欄寬;
    };
    const double 左欄 = 180, 中欄 = 3960, 右欄 = 7740, 標籤寬 = 1170;
    const 項 卡片[] = {
        {90, "客戶代號：", 左欄, "客戶代號", 2610},
        {90, "客戶簡稱：", 中欄, "客戶簡稱", 2610},
        {90, "建檔日期：", 右欄, "建檔日期", 1800},
        {360, "客戶全銜：", 左欄, "客戶全銜", 6390},
        {360, "收款方式：", 右欄, "收款方式", 1800},
        {630, "負  責  人：", 左欄, "負責人", 2610},
        {630, "聯  絡  人：", 中欄, "聯絡人", 2610},
        {630, "發票稅率：", 右欄, "發票稅率", 540},
        {900, "電話 (一)：", 左欄, "電話1", 2610},
        {900, "電話 (二)：", 中欄, "電話2", 2610},
        {900, "結  帳  日：", 右欄, "結帳日", 1800},
        {1170, "行動電話：", 左欄, "行動電話", 2610},
        {1170, "傳真號碼：", 中欄, "傳真號碼", 2610},
        {1170, "統一編號：", 右欄, "統一編號", 1800},
        {1440, "通訊地址：", 左欄, "通訊地址", 9360},
        {1710, "送貨地址：", 左欄, "送貨地址1", 9360},
        {1980, {}, 左欄, "送貨地址2", 9360},
        {2250, {}, 左欄, "送貨地址3", 9360},
        {2520, " E - MAIL：", 左欄, "EMAIL", 9360},
        {2790, "備　　註：", 左欄, "備註", 9360},
    };
    for (const 項& c : 卡片) {
        // The second and third delivery addresses have no label, but their fields keep the same
        // offset and so line up under the first.
        if (!c.標籤.isEmpty()) d.label({}, c.標籤, c.標籤左, c.上, 標籤寬, 高).font(細明體, 字級);
        d.field("txt" + c.欄名, c.欄名, c.標籤左 + 標籤寬, c.上, c.欄寬, 高).font(細明體, 字級);
    }
    // The loop named this field "txt" plus its column, so it can be looked up only after the loop.
    d.find("txt發票稅率")->align(Qt::AlignHCenter);
    // The sign stands directly after the rate: 7740 + 1170 + 540 = 9450.
    d.label({}, "%", 9450, 630, 270, 高).font(細明體, 字級);
    d.line({}, 180, 3150, 10710, 3150);
    d.onFormat = [this] {
        ReportItem& 日期 = item("txt建檔日期");
        日期.text = 建檔日期年月日(日期.text);
    };
}
