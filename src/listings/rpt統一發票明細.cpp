/*
 * Prints one line per invoice number on a ruled form and closes every full sheet of 25 lines with
 * totals. The constructor draws the whole form once; 取得欲列印陣列資料 then hands over the lines, the book
 * totals and the company's row, and must run before printing. During printing 明細格式 runs for each
 * line and tells from the row number alone where sheets and books begin and end. Sheet totals
 * build up in 本表_ as lines are formatted, while book totals were counted beforehand and are only
 * looked up.
 */
#include "listings/rpt統一發票明細.h"

#include "platform/clock.h"
#include "platform/vb.h"

namespace {

// A full sheet takes the header, 24 plain lines and the closing line: 3240 + 24 * 360 + 3240 =
// 15120. If any of these heights grows, the sum must still fit the page.
constexpr double k表頭高 = 3240;
constexpr double k列高 = 360;
constexpr double k結計列高 = 3240;  // the sheet's last line with its totals and closing line
constexpr double k左 = 90, k右 = 10800;
const QString k金額格式 = "###,###,###,##0";

// The texts of the form are 新細明體 10 pt unless they say otherwise.
ReportItem& 標籤(ReportSection& s, const QString& 文字, double l, double t, double w, double h = 270,
                 Qt::Alignment a = Qt::AlignHCenter) {
    // Returns the item so that a caller can override the font or size set here.
    return s.label({}, 文字, l, t, w, h).font("新細明體", 10).align(a);
}
ReportItem& 欄位(ReportSection& s, const QString& 名稱, double l, double t, double w, double h = 270,
                 Qt::Alignment a = Qt::AlignHCenter) {
    // The column name stays empty: the handlers set these texts by item name, so a renamed field
    // must be renamed there too.
    return s.field(名稱, {}, l, t, w, h).font("新細明體", 10).align(a);
}
void 橫線(ReportSection& s, double x1, double x2, double y) { s.line({}, x1, y, x2, y); }
void 直線(ReportSection& s, double x, double y1, double y2) { s.line({}, x, y1, x, y2); }

void 建立表頭(ReportSection& h) {
    h.height = k表頭高;
    標籤(h, "營業人使用收銀機專用統一發票明細表", 2520, 0, 5850, 450).font("標楷體", 16);
    標籤(h, "中  華  民  國", 3870, 540, 1260, 270, Qt::AlignLeft);
    欄位(h, "fld年", 5130, 540, 450).bold = true;
    標籤(h, "年", 5580, 540, 270, 270, Qt::AlignLeft);
    欄位(h, "fld月份", 5850, 540, 630).bold = true;
    標籤(h, "月份", 6480, 540, 450, 270, Qt::AlignLeft);
    標籤(h, "統 一 編 號", 90, 1080, 1350);
    欄位(h, "fld統一編號", 1530, 1080, 3150, 270, Qt::AlignLeft);
    標籤(h, "營業人名稱", 90, 1440, 1350, 285);
    欄位(h, "fld營業人名稱", 1530, 1440, 3150, 285, Qt::AlignLeft);
    標籤(h, "稅 籍 編 號", 90, 1800, 1350);
    欄位(h, "fld稅籍編號", 1530, 1800, 3150, 270, Qt::AlignLeft);
    標籤(h, "印表日期:", 8460, 1710, 900, 360, Qt::AlignLeft);
    欄位(h, "fld印表日期", 9360, 1710, 1440, 360, Qt::AlignLeft);
    標籤(h, "發票號碼", 270, 2610, 1350);
    標籤(h, "買       受       人", 1890, 2340, 1620);
    標籤(h, "統   一   編   號", 1890, 2610, 1620);
    標籤(h, "(二聯式免填)", 1890, 2880, 1620);
    標籤(h, "銷        售        額", 3780, 2610, 1620);
    標籤(h, "課       稅       別", 5580, 2160, 1620);
    標籤(h, "應", 5670, 2475, 360);
    標籤(h, "稅", 5670, 2925, 360);
    標籤(h, "零", 6210, 2475, 360);
    標籤(h, "稅", 6210, 2700, 360);
    標籤(h, "率", 6210, 2925, 360);
    標籤(h, "免", 6750, 2475, 360);
    標籤(h, "稅", 6750, 2925, 360);
    標籤(h, "稅                 額", 7380, 2610, 1350);
    標籤(h, "備                註", 9090, 2610, 1530);

    // The company box.
    for (double y : {990, 1350, 1710, 2070}) 橫線(h, 90, 4680, y);
    for (double x : {90, 1440, 4680}) 直線(h, x, 990, 2070);
    // The column headings.
    橫線(h, k左, k右, 2160);
    橫線(h, k左, k右, 3240);
    for (double x : {90, 1800, 3600, 5580, 7200, 8910, 10800}) 直線(h, x, 2160, 3240);
    橫線(h, 5580, 7200, 2430);
    for (double x : {6120, 6660}) 直線(h, x, 2430, 3240);
}

// Puts the plain line and the totals block into the same band. Everything of the plain line starts
// above 360 and everything of the block at 360 or below, which is how 明細格式 tells them apart; a new
// item must keep to that split.
void 建立明細(ReportSection& d) {
    d.height = k列高;
    欄位(d, "fld發票號碼", 270, 90, 1350);
    欄位(d, "fld買受人", 1890, 90, 1620);
    欄位(d, "fld銷售額", 3780, 90, 1620, 270, Qt::AlignRight);
    欄位(d, "fld應稅", 5670, 90, 360);
    欄位(d, "fld零稅率", 6210, 90, 360);
    欄位(d, "fld免稅", 6750, 90, 360);
    欄位(d, "fld稅額", 7380, 90, 1350, 270, Qt::AlignRight);
    欄位(d, "fld備註", 9270, 90, 1350, 270, Qt::AlignLeft);
    橫線(d, k左, k右, 0);
    for (double x : {90, 1800, 3600, 5580, 6120, 6660, 7200, 8910, 10800}) 直線(d, x, 0, k列高);

    // The totals block below the sheet's last line.
    const struct {
        const char* 文字;
        double 左, 上, 寬;
    } 標題[] = {
        {"申", 90, 630, 270},
        {"報", 90, 1260, 270},
        {"單", 90, 1890, 270},
        {"位", 90, 2520, 270},
        {"(請蓋統一發票專用章)", 360, 2250, 2070},
        {"申報日期:   年   月   日", 360, 2520, 2070},
        {"區", 2520, 360, 270},
        {"分", 2700, 630, 270},
        {"項", 2430, 1170, 270},
        {"目", 2610, 1440, 270},
        {"本表", 2430, 1710, 540},
        {"合計", 2430, 1980, 540},
        {"本月", 2430, 2250, 540},
        {"總計", 2430, 2520, 540},
        {"發  票  使  用  情  形", 2970, 360, 2430},
        {"使 用 分 數", 2970, 630, 1530},
        {"應", 2970, 900, 630},
        {"稅", 2970, 1440, 630},
        {"零", 3600, 900, 450},
        {"稅", 3600, 1170, 450},
        {"率", 3600, 1440, 450},
        {"免", 4050, 900, 450},
        {"稅", 4050, 1440, 450},
        {"作", 4500, 630, 450},
        {"廢", 4500, 1440, 450},
        {"空", 4950, 630, 450},
        {"白", 4950, 1440, 450},
        {"銷  售  額  及  稅  額  計  算", 5400, 360, 3240},
        {"應                    稅", 5400, 630, 3240},
        {"發票總金額", 5400, 1035, 1170},
        {"銷售額", 6570, 1035, 1170},
        {"稅額", 7740, 1035, 900},
        {"零稅率", 8730, 720, 900},
        {"銷售額", 8730, 1440, 900},
        {"免    稅", 9810, 720, 900},
        {"銷售額", 9810, 1440, 900},
    };
    for (const auto& t : 標題) 標籤(d, t.文字, t.左, t.上, t.寬);
    // The formulas are printed wording only. The figures beneath them are sums of the invoices'
    // own amounts, not worked out from one another.
    標籤(d, "(1)", 5400, 1350, 1170).fontSize = 9;
    標籤(d, "(2)=(1)100/105", 6570, 1350, 1170).fontSize = 9;
    標籤(d, "(3)=(2)5%", 7740, 1350, 900).fontSize = 9;

    const struct {
        const char* 名稱;
        double 左, 寬;
        Qt::Alignment 對齊;
    } 數值[] = {
        {"fld應稅", 2970, 630, Qt::AlignHCenter},         {"fld零稅率", 3600, 450, Qt::AlignHCenter},
        {"fld免稅", 4050, 450, Qt::AlignHCenter},         {"fld作廢", 4500, 450, Qt::AlignHCenter},
        {"fld空白", 4950, 450, Qt::AlignHCenter},         {"fld發票總金額", 5400, 1080, Qt::AlignRight},
        {"fld銷售額", 6570, 1080, Qt::AlignRight},        {"fld稅額", 7740, 810, Qt::AlignRight},
        {"fld零稅率銷售額", 8640, 990, Qt::AlignRight},  {"fld免稅銷售額", 9720, 990, Qt::AlignRight},
    };
    // Each figure appears twice in one column, at 1980 for the sheet and at 2520 for the book. The
    // suffix keeps the names distinct from each other and from the line's own fields, such as
    // fld應稅, and must match what 填入統計 is given.
    for (const auto& v : 數值) {
        欄位(d, QString(v.名稱) + "_本表", v.左, 1980, v.寬, 270, v.對齊);
        欄位(d, QString(v.名稱) + "_本月", v.左, 2520, v.寬, 270, v.對齊);
    }

    橫線(d, k左, k右, 360);
    橫線(d, k左, k右, 2790);
    for (double x : {90, 360, 2430, 2970, 5400, 8640, 9720, 10800}) 直線(d, x, 360, 2790);
    for (double x : {4500, 4950}) 直線(d, x, 630, 2790);
    for (double x : {3600, 4050, 6570, 7740}) 直線(d, x, 900, 2790);
    橫線(d, 2970, 8640, 630);
    橫線(d, 2970, 4500, 900);
    橫線(d, 5400, 8640, 900);
    橫線(d, 2430, k右, 1710);
    橫線(d, 2430, k右, 2250);
    // The slanting line that divides the corner cell between 區分 and 項目.
    d.line({}, 2430, 360, 2970, 1710);

    // The closing line.
    標籤(d, "籍徵機關編號頁次:", 450, 2880, 1710, 270, Qt::AlignLeft);
    d.box({}, 2250, 2880, 450, 270);
    d.box({}, 2700, 2880, 450, 270);
    標籤(d, "本表為本期(月)", 3750, 2880, 1485, 270, Qt::AlignLeft);
    標籤(d, "3", 5670, 2880, 180, 270, Qt::AlignLeft);
    標籤(d, "聯式發票明細表共", 5940, 2880, 1710, 270, Qt::AlignLeft);
    // Fixed text equal to k每本張數 / k每張列數, 250 / 25; it has to be changed by hand if either constant
    // changes.
    標籤(d, "10", 7650, 2880, 720);
    標籤(d, "張之第", 8370, 2880, 720, 270, Qt::AlignLeft);
    欄位(d, "fld頁數", 9090, 2880, 630);
    標籤(d, "張", 9720, 2880, 360, 270, Qt::AlignLeft);
}

QString 張數(int n) { return QString::number(n); }
QString 金額(double x) { return vb::format(x, k金額格式); }

// Fills one row of the totals block; 列 is the suffix "_本表" or "_本月" that picks the row.
void 填入統計(Report& r, const QString& 列, const 發票張數金額& t) {
    r.item("fld應稅" + 列).text = 張數(t.應稅張數);
    r.item("fld零稅率" + 列).text = 張數(t.零稅率張數);
    r.item("fld免稅" + 列).text = 張數(t.免稅張數);
    r.item("fld作廢" + 列).text = 張數(t.作廢張數);
    r.item("fld空白" + 列).text = 張數(t.空白張數);
    r.item("fld發票總金額" + 列).text = 金額(t.應稅總計額);
    r.item("fld銷售額" + 列).text = 金額(t.應稅銷售額);
    r.item("fld稅額" + 列).text = 金額(t.應稅稅額);
    r.item("fld零稅率銷售額" + 列).text = 金額(t.零稅率銷售額);
    r.item("fld免稅銷售額" + 列).text = 金額(t.免稅銷售額);
}

}  // namespace

rpt統一發票明細::rpt統一發票明細() : Report("rpt統一發票明細") {
    setTitle("營業人使用收銀機專用統一發票明細表");
    setOrientation(QPageLayout::Portrait);
    setPaper(A4);
    setMargins(500, 400, 500, 400);
    // The fields must exist before the handlers below look them up by name.
    建立表頭(pageHeader());
    建立明細(detail());
    pageFooter().height = 0;
    pageHeader().onFormat = [this] { 頁首格式(); };
    detail().onFormat = [this] { 明細格式(); };
}

void rpt統一發票明細::取得欲列印陣列資料(發票明細資料 資料, const 發票明細表公司列& 公司) {
    資料_ = std::move(資料);
    公司_ = 公司;
    // Reads through 資料_, because the parameter has been moved from. The captured shared pointer
    // keeps the run's private file alive for as long as the source is held.
    setSource([檔 = 資料_.檔] { return 檔->open(); }, 發票明細資料::來源);
}

void rpt統一發票明細::頁首格式() {
    const QString& 期 = 資料_.發票月份;
    // The first three characters are the year, and the conversion to a number drops a leading
    // zero: "0990102" gives 99, with the months "01-02" below.
    item("fld年").text = QString::number(int(vb::val(期.left(3))));
    item("fld月份").text = 期.mid(3, 2) + "-" + 期.right(2);
    item("fld統一編號").text = 公司_.統一編號;
    item("fld營業人名稱").text = 公司_.公司名稱;
    item("fld稅籍編號").text = 公司_.稅藉編號;
    const QDate 今天 = clock_::today();
    // The year is counted in the Republic of China calendar, so 2024 prints as 113.
    item("fld印表日期").text = QString("%1年%2月%3日").arg(今天.year() - 1911).arg(今天.month()).arg(今天.day());
}

// Fills one line, adds it to the sheet's totals and, on a closing line, fills the totals block.
// The adding comes before the block is filled, so the closing line is part of its own sheet's
// totals.
void rpt統一發票明細::明細格式() {
    const int 列 = row();
    // Every 25th line closes its sheet: the tall band with the totals and the closing line,
    // then a new sheet (never after the last line).
    const bool 結計 = (列 + 1) % k每張列數 == 0;
    ReportSection& d = detail();
    // Set for every line, since the same band serves both kinds and would otherwise stay tall
    // after a closing line.
    d.height = 結計 ? k結計列高 : k列高;
    d.pageBreakAfter = 結計;
    // On a plain line this hides the whole totals block, including the rule at exactly 360,
    // because the comparison is strict.
    for (ReportItem& i : d.items()) i.visible = i.top < d.height;
    // Rows count from 0, so a sheet starts at rows 0, 25, 50 and so on. Clearing at row 0 also
    // gives a repeated run a fresh start.
    if (列 % k每張列數 == 0) 本表_ = {};

    const auto 值 = [this](const char* 欄) { return value(QString::fromUtf8(欄)); };
    auto 文字 = [&](const char* 欄) { return vb::trim(vb::text(值(欄))); };
    item("fld發票號碼").text = 文字("發票號碼");
    item("fld買受人").text = 文字("統一編號");
    item("fld銷售額").text = 金額(vb::number(值("合計")));
    item("fld稅額").text = 金額(vb::number(值("稅額")));
    // Clears what the previous line left; the switch below sets one mark at most.
    for (const char* 欄 : {"fld應稅", "fld零稅率", "fld免稅", "fld備註"}) item(欄).text.clear();
    // A blank number and a void invoice show their mark alone.
    auto 標示 = [this](const QString& 備註) {
        // Takes back the buyer and the amounts filled in above, so it has to run after them.
        item("fld備註").text = 備註;
        for (const char* 欄 : {"fld買受人", "fld銷售額", "fld稅額"}) item(欄).text.clear();
    };
    // One call both counts the line and returns its kind, so the printed mark and the totals
    // cannot disagree. Call it once per line, or the line is counted twice.
    switch (本表_.計入(值)) {
    case 發票明細分類::空白: 標示("空白"); break;
    case 發票明細分類::作廢: 標示("作廢"); break;
    case 發票明細分類::應稅: item("fld應稅").text = "V"; break;
    case 發票明細分類::零稅率: item("fld零稅率").text = "V"; break;
    case 發票明細分類::免稅: item("fld免稅").text = "V"; break;
    // The amounts stay printed, but no mark is set and nothing is added to the totals.
    case 發票明細分類::不計: break;
    }
    if (!結計) return;
    填入統計(*this, "_本表", 本表_);
    // Row 274 closes the first sheet of the second book: 274 / 250 = 1 picks the book's totals.
    const int 本 = 列 / k每本張數;
    // A row beyond the counted books prints zeros instead of reading past the end of the list.
    填入統計(*this, "_本月", 本 < 資料_.發票本統計.size() ? 資料_.發票本統計[本] : 發票張數金額{});
    // The sheet number starts again in each book: row 249 gives 249 / 25 + 1 = 10, and row 274
    // gives 24 / 25 + 1 = 1.
    item("fld頁數").text = QString::number(列 % k每本張數 / k每張列數 + 1);
}
