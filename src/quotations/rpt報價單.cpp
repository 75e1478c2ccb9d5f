/*
 * Draws the quotation form and fills it row by row from an array. The constructor places every
 * item once, collects the closing block in 頁尾項目_ and looks up the items that change in 項目_; two
 * callbacks then do the work. 報表開始 resets the page count and the paper, and 明細格式 runs for each
 * detail band, sizing it, showing or hiding the block and setting the texts. The page breaks
 * depend only on the row position, so the rows must arrive padded to whole pages for each
 * quotation.
 */
#include "quotations/rpt報價單.h"

#include "templates/detailgrid.h"
#include "common/日期格式.h"
#include "platform/vb.h"
#include "quotations/報價列印.h"

namespace {

// Left and right edge of the form, shared by the header's rulings and the detail band's, so that
// the frame stays in line.
constexpr double k左 = 90, k右 = 10800;
const QString k楷體 = QStringLiteral("標楷體");
const QString k明體 = QStringLiteral("新細明體");

}  // namespace

rpt報價單::rpt報價單() : 陣列報表("rpt報價單") {
    setTitle("報價單");
    const Qt::Alignment L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;

    ReportSection& 表頭 = pageHeader();
    表頭.height = 3975;
    // Both helpers set 新細明體 and return the item, so a font call chained after them, as for the
    // title, replaces that face.
    auto 標籤 = [](ReportSection& s, const QString& 名, const QString& 文字, double l, double t, double w, double h,
                   double 字級, Qt::Alignment a) -> ReportItem& {
        return s.label(名, 文字, l, t, w, h).font(k明體, 字級).align(a);
    };
    auto 欄 = [](ReportSection& s, const QString& 名, double l, double t, double w, double h, double 字級,
                Qt::Alignment a) -> ReportItem& { return s.field(名, {}, l, t, w, h).font(k明體, 字級).align(a); };
    欄(表頭, "fld公司名稱", 90, 0, 10710, 540, 20, C).font(k楷體, 20);
    欄(表頭, "fld公司地址", 90, 540, 10710, 270, 11, C);
    標籤(表頭, "lbl標題", "報  價  單", 4230, 900, 2610, 540, 18, C).font(k楷體, 18);
    標籤(表頭, "Label39", "頁　　次：", 8280, 1440, 1260, 360, 12, L);
    欄(表頭, "fld頁數", 9540, 1440, 1260, 360, 12, L);
    標籤(表頭, "Label40", "客戶：", 90, 1740, 1080, 360, 14, C);
    欄(表頭, "fld客戶名稱", 1080, 1710, 7200, 360, 16, L).font(k楷體, 16);
    標籤(表頭, "Label13", "報價日期：", 8280, 1800, 1260, 360, 12, L);
    欄(表頭, "fld報價日期", 9540, 1800, 1260, 360, 12, L);
    // The print job's block: a caption and its value in each half of three rows.
    struct 格 {
        const char* 標籤名;
        const char* 標題;
        const char* 欄名;
        double 左, 上, 欄左, 欄寬;
    };
    const 格 方格[] = {
        {"Label18", "印件名稱", "fld印件名稱", 90, 2220, 1440, 5580},
        {"Label35", "訂購數量", "fld訂購數量", 7020, 2220, 8370, 2430},
        {"Label20", "成品規格", "fld成品規格", 90, 2655, 1440, 5580},
        {"Label36", "報價單號", "fld報價單號", 7020, 2655, 8370, 2430},
        {"Label16", "聯絡電話", "fld聯絡電話", 90, 3105, 1440, 5580},
        {"Label17", "傳真電話", "fld傳真電話", 7020, 3105, 8370, 2430},
    };
    for (const 格& g : 方格) {
        標籤(表頭, g.標籤名, g.標題, g.左, g.上, 1260, 360, 14, C);
        欄(表頭, g.欄名, g.欄左, g.上, g.欄寬, 360, 14, L);
    }
    // The column headings, each underlined over its own width.
    struct 欄頭 {
        const char* 名;
        const char* 標題;
        double 左, 寬;
    };
    const 欄頭 欄頭們[] = {
        {"Field1", "內　　　　　　　　　容", 90, 4320}, {"Field2", "規          格", 4455, 1800},
        {"Field3", "數　量", 6300, 1170},             {"Field4", "單位", 7515, 630},
        {"Field5", "單　價", 8190, 1170},             {"Field6", "金　額", 9405, 1395},
    };
    // The underline lies at the foot of the heading, 3600 + 360 = 3960, just inside the header's
    // height of 3975.
    for (const 欄頭& h : 欄頭們) {
        標籤(表頭, h.名, h.標題, h.左, 3600, h.寬, 360, 12, C);
        表頭.line(QString(h.名) + "_底線", h.左, 3960, h.左 + h.寬, 3960);
    }
    for (double y : {2160, 2610, 3060, 3510}) 表頭.line(QString("橫線%1").arg(y), k左, y, k右, y);
    // The inner verticals part captions from values: a caption is 1260 wide, so they stand at 90 +
    // 1260 = 1350 and 7020 + 1260 = 8280, with 7020 dividing the two halves.
    for (double x : {1350, 7020, 8280}) 表頭.line(QString("直線%1").arg(x), x, 2160, x, 3510);
    for (double x : {k左, k右}) 表頭.line(QString("直線%1").arg(x), x, 2160, x, 4140);

    ReportSection& 明細 = detail();
    明細.height = 455;
    欄(明細, "fld內容", 135, 60, 4275, 360, 12, L);
    欄(明細, "fld規格", 4455, 60, 1800, 360, 12, L);
    欄(明細, "fld數量", 6300, 60, 1170, 360, 12, R);
    欄(明細, "fld單位", 7515, 60, 630, 360, 12, L);
    欄(明細, "fld單價", 8190, 60, 1170, 360, 12, R);
    欄(明細, "fld金額", 9405, 60, 1350, 360, 12, R);
    明細.line("line_D", k左, 0, k左, 450);
    明細.line("Line18", k右, 0, k右, 450);
    明細.line("line", k左, 450, k右, 450);
    // The two band heights, carried by markers that print nothing.
    明細.label("lbl_D", {}, 0, 0, 90, 455);
    // The tall band must hold the line slot and the whole block, whose lowest ruling is at 4590.
    明細.label("lbl_PF", {}, 0, 0, 90, 4680);

    // The block under the fifteenth line.
    auto 頁尾 = [this](ReportItem& i) { 頁尾項目_.push_back(&i); };
    // Each item of the block passes through 頁尾, which keeps its address so that 明細格式 can switch
    // the block as a whole. An item added without it would show in every band, and the addresses
    // must stay valid while more items are added.
    頁尾(標籤(明細, "Label22", "備註：", 180, 540, 1080, 360, 12, L));
    // The remark wraps within 540 + 2340 = 2880 and so ends above the ruling at 2970.
    頁尾(欄(明細, "fld備註", 990, 540, 9810, 2340, 12, L).wrap());
    頁尾(標籤(明細, "Label23", "總金額：", 180, 3240, 1170, 360, 14, L));
    頁尾(欄(明細, "fld總計", 1350, 3195, 4590, 450, 18, L).font(k明體, 18, true));
    頁尾(標籤(明細, "Label14", "單價：", 5940, 3240, 990, 360, 14, L));
    頁尾(欄(明細, "fld成交單價", 6750, 3240, 1260, 360, 14, L));
    頁尾(標籤(明細, "Label24", "金額", 8010, 3060, 720, 360, 12, C));
    頁尾(標籤(明細, "Label26", "NT$", 8730, 3060, 540, 360, 12, L));
    頁尾(欄(明細, "fld合計", 9270, 3030, 1485, 360, 14, R));
    頁尾(標籤(明細, "Label25", "稅額", 8010, 3495, 720, 360, 12, C));
    頁尾(標籤(明細, "Label27", "NT$", 8730, 3495, 540, 360, 12, L));
    頁尾(欄(明細, "fld稅額", 9270, 3465, 1485, 375, 14, R));
    頁尾(標籤(明細, "Label28", "主管", 90, 4140, 720, 360, 12, C));
    頁尾(標籤(明細, "Label29", "審核", 3600, 4140, 720, 360, 12, C));
    頁尾(標籤(明細, "Label30", "業務", 7200, 4140, 720, 360, 12, C));
    // The ruling at 460 stands in for the ordinary underline at 450, which is hidden in the
    // fifteenth band.
    for (double y : {460, 2970, 3870, 4050, 4590}) 頁尾(明細.line(QString("頁尾橫線%1").arg(y), k左, y, k右, y));
    頁尾(明細.line("line_PF", k左, 450, k左, 3870));
    頁尾(明細.line("Line19", k右, 450, k右, 3870));
    for (double x : {8010, 8730}) 頁尾(明細.line(QString("金額直線%1").arg(x), x, 2970, x, 3870));
    頁尾(明細.line("金額橫線", 8010, 3420, k右, 3420));
    for (double x : {90, 810, 3600, 4320, 7200, 7920, 10800})
        頁尾(明細.line(QString("簽核直線%1").arg(x), x, 4050, x, 4590));

    // The closing block belongs to the detail band, so the page footer takes no room.
    pageFooter().height = 0;

    // The names stand in the order of the enum 項, because the index alone ties them together: a
    // new entry must go in at the same place in both, before 項數.
    static const char* const 名稱[項數] = {
        "lbl_D",       "lbl_PF",     "fld公司名稱", "fld公司地址", "fld頁數",     "fld客戶名稱", "fld報價日期",
        "fld印件名稱", "fld訂購數量", "fld成品規格", "fld報價單號", "fld聯絡電話", "fld傳真電話", "fld內容",
        "fld規格",     "fld數量",    "fld單位",     "fld單價",     "fld金額",     "line",        "fld備註",
        "fld總計",     "fld成交單價", "fld合計",     "fld稅額"};
    for (int i = 0; i < 項數; ++i) 項目_[i] = &item(名稱[i]);
    onReportStart = [this] { 報表開始(); };
    明細.onFormat = [this] { 明細格式(); };
}

// Runs at each start of the report, so that a second run of the same object does not go on from
// the page count of the first.
void rpt報價單::報表開始() {
    報價單頁次 = 1;
    setOrientation(QPageLayout::Portrait);
    setPaper(Letter);
    setMargins(400, 400, 200, 0);
}

void rpt報價單::明細格式() {
    // Every fifteenth band closes its page: the tall band with the block under its line, then
    // a new page (never after the last band).
    const int 列 = row();
    // Rows count from 0: row 13 gives 14 and stays ordinary, rows 14 and 29 give 15 and 30 and
    // close a page.
    const bool 第十五列 = (列 + 1) % k報價單每頁列數 == 0;
    ReportSection& 明細 = detail();
    // The height is set anew for every band, since the band after a tall one would otherwise keep
    // its height.
    明細.height = 項目_[第十五列 ? 頁尾列 : 一般列]->height;
    明細.pageBreakAfter = 第十五列;
    for (ReportItem* i : 頁尾項目_) i->visible = 第十五列;
    項目_[底線]->visible = !第十五列;
    // Rows of a single position fill nothing.
    if (columnCount() <= 1) return;

    // The positions passed to these helpers are the columns of the view 報價單, counted from 0; a
    // change in their order there must be followed here.
    auto 文字 = [this](int 位置) { return vb::trim(vb::text(value(位置))); };
    auto 設 = [this](項 i, const QString& t) { 項目_[i]->text = t; };
    auto 數字 = [&](項 i, int 位置, const QString& 格式) { 設(i, 依格式整理(文字(位置), 格式)); };
    設(公司名稱, 報表公司名稱);
    設(公司地址, 報表公司地址 + "　TEL：" + 報表公司電話 + "　FAX：" + 報表公司傳真);
    設(報價單號, 文字(0));
    設(報價日期, 日期格式(文字(1)));
    設(客戶名稱, 文字(3));
    // The contact person follows the telephone number after two spaces; without one the number
    // stands alone.
    設(聯絡電話, 文字(6).isEmpty() ? 文字(4) : 文字(4) + "  " + 文字(6));
    設(傳真電話, 文字(5));
    設(印件名稱, 文字(7));
    設(成品規格, 文字(8));
    數字(訂購數量, 9, "###,###,##0");
    數字(成交單價, 10, "###,###,##0.00");
    設(內容, 文字(14));
    設(規格, 文字(15));
    數字(數量, 16, "###,###,##0.00");
    設(單位, 文字(17));
    數字(單價, 18, "###,###,##0.00");
    數字(金額, 19, "#,##0");
    設(備註, 文字(20));
    // The amounts go through a number first, so 12345 prints as 12,345 and an empty text as 0.
    auto 金額文字 = [&](int 位置) { return vb::format(vb::val(文字(位置)), "###,###,##0"); };
    設(合計, 金額文字(21));
    設(稅額, 金額文字(22));
    設(總計, "NT$ " + 金額文字(23) + " 元整");
    // Set before the count is changed below, so a page's last band still carries that page's own
    // number.
    設(頁數, QString::number(報價單頁次));

    // The last page of a quotation shows its amounts; a page that another page of the same
    // quotation follows shows continuation marks, and the next page counts on.
    if (!第十五列 || !hasNextRow()) return;
    // A quotation of 20 lines fills 30 rows. At row 14 the next row has the same number, so the
    // amounts just set are overwritten with marks and the count becomes 2; at row 29 another
    // number follows, so the amounts stay and the count returns to 1.
    if (vb::trim(vb::text(nextValue(0))) == 文字(0)) {
        ++報價單頁次;
        設(合計, "***********");
        設(稅額, "***********");
        設(總計, "接  下  頁");
    } else {
        報價單頁次 = 1;
    }
}
