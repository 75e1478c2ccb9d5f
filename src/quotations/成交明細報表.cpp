/*
 * Lays the deal listing out once, in the constructor, and fills it while the report runs. The base
 * class is told to use the group header, so 標題區 is repeated on every page and 結尾區 is that group's
 * footer. One column table drives the headings, their underlines and the detail fields, which
 * keeps the three aligned. For each row onFormat then rewrites the date, the quantity and the two
 * prices, and 填入頁首 adds the date range to the heading.
 */
#include "quotations/成交明細報表.h"

#include "common/mod一般.h"
#include "common/日期格式.h"
#include "platform/vb.h"

namespace {

const QString 楷體 = "標楷體";
const QString 明體 = "新細明體";
constexpr double 字級 = 11;

struct 欄 {
    QString 標題;
    QString 欄名;  // the column of 報價明細表; the field is "txt" + 欄名
    double 左, 寬;
    Qt::Alignment 對齊;
};

// Columns lie 45 units apart, for example 90 + 1080 + 45 = 1215, and the last ends at 9405 + 1395
// = 10800, where the horizontal rules end; widening one means moving those after it.
const 欄 k欄位[] = {
    {"報價單號", "報價單號", 90, 1080, Qt::AlignHCenter},
    {"日期", "報價日期", 1215, 540, Qt::AlignHCenter},
    {"客　戶", "客戶簡稱", 1800, 990, Qt::AlignLeft},
    {"印　　 件　　 名　　 稱", "印件名稱", 2835, 3690, Qt::AlignLeft},
    {"訂購數量", "數量", 6570, 900, Qt::AlignRight},
    {"成交單價", "成交單價", 7515, 900, Qt::AlignRight},
    {"成交總價", "成交總價", 8460, 900, Qt::AlignRight},
    {"聯 絡 電 話", "聯絡電話", 9405, 1395, Qt::AlignLeft},
};

}  // namespace

成交明細報表::成交明細報表(const QString& name, const QString& 標題, const 報表查詢& 查詢)
    : ListingReport(name, 查詢, 標題位置::群組首) {
    setTitle(標題);
    setOrientation(QPageLayout::Portrait);
    setPaper(Letter);
    setMargins(400, 400, 200, 1000);

    ReportSection& h = 標題區();
    h.height = 1995;
    h.field("txt公司名稱", {}, 90, 0, 10710, 540).font(楷體, 20).align(Qt::AlignHCenter);
    h.label("Label1", 標題, 4320, 540, 2700, 540).font(楷體, 18).align(Qt::AlignHCenter);
    h.label("Label19", "頁　　次：", 8730, 1035, 1275, 270).font(明體, 字級);
    h.field("txt頁次", {}, 9810, 1035, 990, 270).font(明體, 字級);
    h.label("Label10", "報價日期：", 90, 1305, 1260, 270).font(明體, 字級);
    h.field("txt日期1", {}, 1170, 1305, 990, 270).font(明體, 字級).align(Qt::AlignHCenter);
    h.label("Label15", "～", 2160, 1305, 360, 270).font(明體, 字級).align(Qt::AlignHCenter);
    h.field("txt日期2", {}, 2520, 1305, 990, 270).font(明體, 字級).align(Qt::AlignHCenter);
    h.label("Label9", "印表日期：", 8730, 1305, 1275, 270).font(明體, 字級);
    h.field("txt印表日期", {}, 9810, 1305, 990, 270).font(明體, 字級);
    h.line({}, 90, 1620, 10800, 1620);

    ReportSection& d = detail();
    d.height = 420;
    for (const 欄& c : k欄位) {
        h.label({}, c.標題, c.左, 1680, c.寬, 270).font(明體, 字級).align(Qt::AlignHCenter);
        h.line({}, c.左, 1980, c.左 + c.寬, 1980);
        // onFormat finds the fields by these names, so a changed 欄名 has to be changed there too.
        d.field("txt" + c.欄名, c.欄名, c.左, 75, c.寬, 270).font(明體, 字級).align(c.對齊);
    }
    d.line({}, 90, 405, 10800, 405);
    d.onFormat = [this] {
        // The last five characters keep month and day: 113/05/20 prints as 05/20.
        item("txt報價日期").text = 日期格式(vb::text(value("報價日期"))).right(5);
        item("txt數量").text = 格式化數字(vb::text(value("數量")));
        item("txt成交單價").text = 格式化數字(vb::text(value("成交單價")));
        // A null total prints blank, while a stored 0 goes through the pattern and prints 0.
        const QVariant 總價 = value("成交總價");
        item("txt成交總價").text = 總價.isNull() ? QString() : vb::format(vb::number(總價), "#,##0");
    };

    ReportSection& f = 結尾區();
    f.height = 510;
    f.label("Label20", "合　　計：", 90, 90, 1260, 270).font(明體, 字級);
    f.field("txt筆數", {}, 1170, 90, 540, 270).font(明體, 字級).align(Qt::AlignHCenter);
    f.label("Label11", "件", 1710, 90, 360, 270).font(明體, 字級);
    f.line({}, 90, 450, 10800, 450);
}

// The heading's range of quotation dates as 報表條件 holds it, "###/##/##".
void 成交明細報表::填入頁首() {
    ListingReport::填入頁首();
    item("txt日期1").text = 日期格式(報表條件三起);
    item("txt日期2").text = 日期格式(報表條件三迄);
}
