/*
 * Builds a columnar listing whose captions, underlines and data fields all come from one column
 * table, so they stay aligned. The base class supplies the entries; onFormat rewrites dates and
 * amounts for each line, and 填入頁首 replaces the print date in the heading.
 */
#include "accounts/rpt其他收支明細表.h"

#include "common/mod一般.h"
#include "common/日期格式.h"
#include "platform/vb.h"

namespace {

const QString 標楷體 = "標楷體";
const QString 新細明體 = "新細明體";

// An amount under "#,##0"; an empty column prints nothing.
QString 金額格式(const QVariant& 值) { return 值.isNull() ? QString() : vb::format(vb::number(值), "#,##0"); }

}  // namespace

rpt其他收支明細表::rpt其他收支明細表() : ListingReport("rpt其他收支明細表", "其他收支資料", "單號", 標題位置::群組首) {
    setTitle("其他收支明細表");
    setOrientation(QPageLayout::Portrait);
    setPaper(Letter);
    setMargins(400, 400, 200, 1000);

    // Returns the same item it was given, so a call can be chained with align.
    auto small = [](ReportItem& i) -> ReportItem& { return i.font(新細明體, 11); };

    ReportSection& h = 標題區();
    h.height = 1995;
    h.field("txt公司名稱", {}, 90, 0, 10710, 540).font(標楷體, 20).align(Qt::AlignHCenter);
    h.label("Label1", "其他收支明細表", 3960, 540, 2970, 540).font(標楷體, 18).align(Qt::AlignHCenter);
    small(h.label({}, "印表日期：", 90, 1305, 1170, 270)).align(Qt::AlignHCenter);
    small(h.field("txt印表日期", {}, 1170, 1305, 1080, 270));
    small(h.label({}, "頁　　次：", 9090, 1305, 1170, 270));
    small(h.field("txt頁次", {}, 10170, 1305, 630, 270));
    h.line({}, 90, 1620, 10800, 1620);

    struct Column {
        const char* caption;
        const char* field;
        double left, width;
        Qt::Alignment align;
    };
    // Each column starts 45 after the previous one ends: 90 + 1170 + 45 = 1305. The last ends at
    // 9630 + 1170 = 10800, where the long rules end too, so widening one column means moving those
    // after it.
    const Column columns[] = {
        {"單　號", "單號", 90, 1170, Qt::AlignLeft},
        {"日期", "日期", 1305, 630, Qt::AlignHCenter},
        {"內　　　　　　容", "內容", 1980, 2520, Qt::AlignLeft},
        {"現金金額", "現金金額", 4545, 900, Qt::AlignRight},
        {"支票金額", "支票金額", 5490, 900, Qt::AlignRight},
        {"支 票 號 碼", "支票號碼", 6435, 1170, Qt::AlignLeft},
        {"到期日", "到期日", 7650, 900, Qt::AlignHCenter},
        {"付 款 人", "付款人", 8595, 990, Qt::AlignLeft},
        {"付 款 銀 行", "付款銀行", 9630, 1170, Qt::AlignLeft},
    };
    ReportSection& d = detail();
    d.height = 420;
    for (const Column& c : columns) {
        small(h.label({}, c.caption, c.left, 1680, c.width, 270)).align(Qt::AlignHCenter);
        h.line({}, c.left, 1980, c.left + c.width, 1980);
        // The field is named "txt" plus its column name; onFormat finds the items by these names.
        small(d.field(QString("txt") + c.field, c.field, c.left, 75, c.width, 270)).align(c.align);
    }
    d.line({}, 90, 405, 10800, 405);
    d.onFormat = [this] {
        // Keeps only month and day, 113/05/07 becoming 05/07, because this column is just 630
        // wide. The due date keeps its year.
        item("txt日期").text = 日期格式(item("txt日期").text).right(5);
        item("txt到期日").text = 日期格式(item("txt到期日").text);
        // Reads the column value rather than the item's text, so that null stays blank while a
        // stored 0 prints as 0.
        item("txt現金金額").text = 金額格式(value("現金金額"));
        item("txt支票金額").text = 金額格式(value("支票金額"));
    };

    ReportSection& f = 結尾區();
    f.height = 495;
    small(f.label({}, "合　　計：", 90, 90, 1260, 270));
    small(f.field("txt筆數", {}, 1170, 90, 630, 270)).align(Qt::AlignHCenter);
    small(f.label({}, "件", 1800, 90, 360, 270));
    // The box is wider than the cash column but ends at the same right edge, 2970 + 2475 = 4545 +
    // 900 = 5445, so the total lines up under the amounts.
    small(合計欄("Field3", "現金金額", 2970, 90, 2475, 270, "#,##0")).align(Qt::AlignRight);
    small(合計欄("Field4", "支票金額", 5490, 90, 900, 270, "#,##0")).align(Qt::AlignRight);
    f.line({}, 90, 450, 10800, 450);
}

// The print date with a two-digit month and day: 113/05/07.
void rpt其他收支明細表::填入頁首() {
    ListingReport::填入頁首();
    // Set after the base call, so this format is the one that remains.
    item("txt印表日期").text = 日期格式(取得民國日期());
}
