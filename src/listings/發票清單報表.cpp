/*
 * Builds the common page of the listings from a table of positions and columns, and keeps three
 * running totals while the rows print. The totals are cleared at report start, grow as 填入金額
 * formats each row, and are written by 填入合計 in the footer, so they are complete only after the
 * last row. The invoice listing adds its date window and row count on top and leaves void invoices
 * out of the sums.
 */
#include "listings/發票清單報表.h"

#include "common/mod一般.h"
#include "invoices/發票規則.h"
#include "platform/vb.h"

namespace {
const QString 楷體 = "標楷體";
}  // namespace

清單報表::清單報表(const QString& name, 報表資料 資料, const 版面& 設定)
    : ListingReport(name, std::move(資料)) {
    setTitle(設定.標題);
    setOrientation(QPageLayout::Portrait);
    setMargins(400, 400, 200, 1000);
    // Every output runs the report anew, so the totals start from nothing at each start.
    const auto 開始 = onReportStart;
    // Wraps the handler already in place instead of replacing it, so the base's own start work
    // still runs. It is called without a check, so the base must have set one by now.
    onReportStart = [this, 開始] {
        開始();
        合計累計 = 稅額累計 = 總計累計 = 0;
    };

    ReportSection& h = pageHeader();
    h.height = 2280;
    h.field("txt公司名稱", {}, 設定.名稱左, 0, 設定.名稱寬, 540).font(楷體, 20).align(Qt::AlignHCenter);
    h.label("Label1", 設定.標題, 設定.標題左, 540, 設定.標題寬, 480).font(楷體, 18).align(Qt::AlignHCenter);
    h.line({}, 設定.線左, 1815, 設定.線右, 1815);
    for (const 欄& c : 設定.欄位) {
        h.label({}, c.標題, c.左, 1905, c.寬, 360).align(Qt::AlignHCenter);
        h.line({}, c.左, 2265, c.左 + c.寬, 2265);
    }

    ReportSection& d = detail();
    d.height = 465;
    // The field name comes from the column name, and 填入金額 looks up txt合計, txt稅額 and txt總計. Every
    // layout therefore has to list those three columns.
    for (const 欄& c : 設定.欄位) d.field("txt" + c.欄名, c.欄名, c.左, 75, c.寬, 360).align(c.對齊);
    d.line({}, 設定.線左, 450, 設定.線右, 450);

    ReportSection& f = reportFooter();
    f.height = 設定.頁尾高;
    f.label({}, "合　　計：", 設定.線左, 90, 1260, 360);
    f.line({}, 設定.線左, 設定.頁尾線, 設定.線右, 設定.頁尾線);
}

// Call it once for each printed row, as every call with 計入 adds to the totals again.
void 清單報表::填入金額(bool 計入) {
    const QVariant 合計 = value("合計"), 稅額 = value("稅額"), 總計 = value("總計");
    if (計入) {
        合計累計 += vb::number(合計);
        稅額累計 += vb::number(稅額);
        總計累計 += vb::number(總計);
    }
    const auto 文字 = [](const QVariant& v) {
        // Without this test a Null amount would print as "0" and look like a real zero.
        return v.isValid() && !v.isNull() ? vb::format(vb::number(v), "#,##0") : QString();
    };
    item("txt合計").text = 文字(合計);
    item("txt稅額").text = 文字(稅額);
    item("txt總計").text = 文字(總計);
}

// The field names are parameters because the reports name their footer fields differently, Field1
// in one and txt合計1 in the other.
void 清單報表::填入合計(const QString& 合計欄, const QString& 稅額欄, const QString& 總計欄) {
    item(合計欄).text = vb::format(合計累計, "#,##0");
    item(稅額欄).text = vb::format(稅額累計, "#,##0");
    item(總計欄).text = vb::format(總計累計, "#,##0");
}

發票清單報表::發票清單報表(const QString& name, 報表資料 資料, const QString& 標題,
                           const QVector<欄>& 欄位, const 合計位置& 合計)
    : 清單報表(name, std::move(資料),
               {.標題 = 標題,
                .標題左 = 3600,
                .標題寬 = 3690,
                .名稱左 = 90,
                .名稱寬 = 10710,
                .線左 = 90,
                .線右 = 10800,
                .欄位 = 欄位,
                .頁尾高 = 615,
                .頁尾線 = 540}) {
    ReportSection& h = pageHeader();
    h.label({}, "頁　　次：", 8460, 1080, 1260, 360);
    h.field("txt頁次", {}, 9720, 1080, 810, 360);
    h.label({}, "印表日期：", 8460, 1425, 1260, 360);
    h.field("txt印表日期", {}, 9720, 1425, 1080, 360);
    h.label({}, "建檔日期：", 90, 1425, 1260, 360).align(Qt::AlignHCenter);
    h.field("txt日期1", {}, 1350, 1425, 1080, 360).align(Qt::AlignHCenter);
    h.label({}, "～", 2430, 1425, 360, 360).align(Qt::AlignHCenter);
    h.field("txt日期2", {}, 2790, 1425, 1080, 360).align(Qt::AlignHCenter);

    ReportSection& f = reportFooter();
    f.field("txt筆數", {}, 1350, 90, 810, 360).align(Qt::AlignHCenter);
    f.label({}, "件", 2160, 90, 360, 360).align(Qt::AlignHCenter);
    f.field("txt合計1", {}, 合計.合計左, 合計.上, 合計.合計寬, 360).font("新細明體", 14).align(Qt::AlignRight);
    f.field("txt稅額1", {}, 6795, 合計.上, 1170, 360).font("新細明體", 14).align(Qt::AlignRight);
    f.field("txt總計1", {}, 8010, 合計.上, 1260, 360).font("新細明體", 14).align(Qt::AlignRight);

    // The amounts of a void invoice print but stay out of the totals; every row counts.
    detail().onFormat = [this] {
        const bool 作廢 = 是作廢發票(value("作廢"));
        // A void invoice of 500 shows 500 in its row and adds nothing to the footer.
        填入金額(!作廢);
        item("txt作廢").text = 作廢 ? "Y" : "";
    };
    // Keeps the footer handler set earlier and runs it first; assigning over it would lose its
    // work.
    const auto 頁尾 = reportFooter().onFormat;
    reportFooter().onFormat = [this, 頁尾] {
        頁尾();
        填入合計("txt合計1", "txt稅額1", "txt總計1");
    };
}

void 發票清單報表::填入頁首() {
    // The base fills its own header fields first; only the two ends of the date window are added
    // here.
    ListingReport::填入頁首();
    item("txt日期1").text = 報表條件三起;
    item("txt日期2").text = 報表條件三迄;
}
