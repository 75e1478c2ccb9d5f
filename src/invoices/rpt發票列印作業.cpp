/*
 * Places the items of the invoice form once, at construction, then fills them row by row while
 * printing. The constructor hooks two handlers: 報表開始 sets paper and margins, 明細格式 sizes the band
 * and writes the row's values into the items by name. Company lines and printer settings come from
 * shared variables, which must be loaded before printing starts.
 */
#include "invoices/rpt發票列印作業.h"

#include "platform/vb.h"

namespace {

constexpr double k紙寬 = 12240, k紙高 = 7920;  // 8.5 × 5.5 inches
constexpr double k表頭高 = 2180;
constexpr double k列高 = 630;

}  // namespace

發票列印版面::發票列印版面(const QString& 名稱, bool 長, bool 第二代) : 陣列報表(名稱), 第二代_(第二代) {
    // Of two values the first is the short-name arrangement's, the second the long-name one's.
    auto 依名稱 = [長](double 短值, double 長值) { return 長 ? 長值 : 短值; };
    // Of two values the first is the first generation's, the second the later one's.
    auto 依代 = [第二代](auto 一代, auto 二代) { return 第二代 ? 二代 : 一代; };
    const Qt::Alignment 元對齊 = 依代(Qt::AlignHCenter, Qt::AlignLeft);

    setTitle("統一發票");
    ReportSection& 表頭 = pageHeader();
    表頭.height = k表頭高;
    auto 表頭欄 = [&](const QString& 名, double l, double t, double w, double h = 225) -> ReportItem& {
        return 表頭.field(名, {}, l, t, w, h).font("新細明體", 9);
    };
    auto 表頭標籤 = [&](const QString& 名, const QString& 文字, double l, double t, double w) -> ReportItem& {
        return 表頭.label(名, 文字, l, t, w, 225).font("新細明體", 9);
    };
    ReportItem& 公司名稱 = 表頭欄("fld公司名稱", 90, 495, 3600, 依名稱(255, 435))
                               .font("新細明體", 依名稱(11, 9))
                               .align(Qt::AlignHCenter);
    // A long name prints on two lines, broken at the space after its 19th character.
    if (長) 公司名稱.wrap();
    const double 統編列 = 長 ? 915 : 依代(735, 750);
    表頭標籤(依代("lbl公司統編", "Label1"), "統編:", 630, 統編列, 720);
    表頭欄("fld統一編號", 1080, 統編列, 900);
    表頭標籤(依代("Label11", "Label2"), "TEL:", 依代(1870, 1875), 統編列, 630);
    表頭欄("fld電話", 2295, 統編列, 1395);
    表頭欄("fld公司地址", 90, 依名稱(960, 1140), 3600, 255).align(Qt::AlignHCenter);
    // A two-line name uses up a header line, so the long arrangement puts the customer's number
    // beside the date at 1365, where the short one gives it its own line. 客戶全銜 sits at 1575 in
    // both.
    if (!長) {
        表頭欄("fld建檔日期", 630, 1170, 855);
        表頭欄("fld建檔時間", 1440, 1170, 480);
        const double 買方列 = 依代(1360, 1375);
        表頭標籤(依代("Label13", "Label3"), "統一編號:", 630, 買方列, 900);
        表頭欄("fld客戶統一編號", 1440, 買方列, 依代(855, 900));
        表頭欄("fld課稅別", 2340, 買方列, 870);
    } else {
        表頭欄("fld建檔日期", 630, 1365, 855);
        表頭欄("fld建檔時間", 依代(1440, 1395), 1365, 480);
        表頭標籤(依代("Label13", "Label3"), "統號:", 1845, 1365, 570);
        表頭欄("fld客戶統一編號", 2295, 1365, 855);
        表頭欄("fld課稅別", 3070, 1365, 615);
    }
    表頭欄("fld客戶全銜", 630, 1575, 3060);

    ReportSection& 明細 = detail();
    明細.height = k列高;
    // The two band heights, carried by markers that print nothing.
    明細.label("lbl_D", {}, 90, 0, 90, k列高).font("Arial", 8);
    // 明細格式 reads these heights back through item(), so lbl_PF must reach past the last total: 2140
    // + 225 = 2365 in the short arrangement, 1995 + 225 = 2220 within 2250 in the long one.
    明細.label("lbl_PF", {}, 0, 0, 90, 依名稱(2365, 2250)).font("Arial", 8);
    auto 明細欄 = [&](const QString& 名, double l, double t, double w, double 字級 = 10) -> ReportItem& {
        return 明細.field(名, {}, l, t, w, 225).font("新細明體", 字級);
    };
    auto 明細標籤 = [&](const QString& 名, const QString& 文字, double l, double t, double w,
                        double 字級 = 10) -> ReportItem& {
        return 明細.label(名, 文字, l, t, w, 225).font("新細明體", 字級);
    };
    明細欄("fld發票品名", 180, 0, 3330);
    明細標籤("lbl數量", "數量:", 180, 210, 630);
    明細欄("fld數量", 720, 210, 900).align(Qt::AlignRight);
    明細標籤("lbl單價", "單價:", 1710, 210, 依代(645, 630));
    明細欄("fld單價", 2160, 210, 1080).align(Qt::AlignRight);
    if (第二代) 明細標籤("lblTXTZ", "元", 3240, 210, 270);
    明細標籤("lbl金額", "金額:", 1710, 420, 依代(645, 630));
    明細欄("fld金額", 2160, 420, 1080).align(Qt::AlignRight);
    明細標籤("lbl元", "元", 3240, 420, 270).align(元對齊);
    明細標籤("Label8", "備註:", 180, 810, 630);
    明細欄("fld備註1", 720, 810, 2790);
    明細欄("fld備註2", 720, 1020, 2790);
    明細欄("fld備註3", 720, 1230, 2790);
    const char* const 總額欄[] = {"fld合計", "fld稅額", "fld總計"};
    // Items are looked up by name, so names stay distinct within a generation: Label11 is the
    // header's TEL: label in the first and a 元 label here in the second.
    const QStringList 元標籤 = 依代(QStringList{"Label5", "Label6", "Label7"},
                                   QStringList{"Label9", "Label10", "Label11"});
    const double 總額列[] = {依名稱(1690, 1575), 依名稱(1915, 1785), 依名稱(2140, 1995)};
    for (int i = 0; i < 3; ++i) {
        明細欄(總額欄[i], 1710, 總額列[i], 1530, 11).align(Qt::AlignRight);
        明細標籤(元標籤[i], "元", 3240, 總額列[i], 270, 11).align(元對齊);
    }
    pageFooter().height = 0;

    onReportStart = [this] { 報表開始(); };
    明細.onFormat = [this] { 明細格式(); };
}

// Runs when the report starts, so the margins are the ones set by then.
void 發票列印版面::報表開始() {
    setOrientation(QPageLayout::Portrait);
    setPaper(Custom, k紙寬, k紙高);
    setMargins(float(vb::val(印表左邊界)), float(vb::val(印表上邊界)), 0, 0);
}

void 發票列印版面::明細格式() {
    // Every fourth row closes its form: the tall band with the remarks and totals, then a new
    // form (never after the last row).
    const bool 第四列 = (row() + 1) % 4 == 0;
    ReportSection& 明細 = detail();
    // Rows 0 to 2 get 630, row 3 the height of lbl_PF. A short-name form thus takes 2180 + 3 × 630
    // + 2365 = 6435 of the 7920.
    明細.height = item(第四列 ? "lbl_PF" : "lbl_D").height;
    明細.pageBreakAfter = 第四列;
    // Only what begins inside the band prints: an ordinary row shows no remarks or totals.
    for (ReportItem& i : 明細.items()) i.visible = i.top < 明細.height;
    // Returns before value() is read when there is no column past the first; the band already has
    // its size.
    if (最末欄 <= 0) return;
    if (印表不印時間) item("fld建檔時間").visible = false;

    // Positions are columns of the array and must follow its order; 0 and 3 are not used here.
    auto 文字 = [this](int 位置) { return vb::trim(vb::text(value(位置))); };
    auto 數字 = [this](int 位置) { return 格式化數字(vb::text(value(位置))); };
    auto 金額 = [&](int 位置) { return "$ " + 數字(位置); };
    item("fld公司名稱").text = 報表公司名稱;
    item("fld公司地址").text = 報表公司地址;
    item("fld電話").text = 報表公司電話;
    item("fld統一編號").text = 報表公司統編;
    item("fld建檔日期").text = 文字(1);
    item("fld建檔時間").text = 文字(2);
    item("fld客戶全銜").text = 文字(4);
    item("fld客戶統一編號").text = 文字(5);
    item("fld課稅別").text = 文字(6);
    item("fld發票品名").text = 文字(7);
    item("fld數量").text = 數字(8);
    item("fld單價").text = 數字(9);
    item("fld金額").text = 金額(10);
    item("fld備註1").text = 文字(11);
    item("fld備註2").text = 文字(12);
    item("fld備註3").text = 文字(13);
    // A filler row is known by its empty 發票品名. fld金額 is hidden with the labels because 金額() puts
    // "$ " before even an empty number. All five begin above 630, so showing them undoes nothing
    // the loop above hid.
    const bool 空白列 = 文字(7).isEmpty();
    for (const char* 名 : {"lbl數量", "lbl單價", "lbl金額", "lbl元", "fld金額"})
        item(名).visible = !空白列;
    // lblTXTZ is created for the later generation only, hence the guard.
    if (第二代_) item("lblTXTZ").text = 空白列 ? QString() : QStringLiteral("元");
    item("fld合計").text = 金額(14);
    item("fld稅額").text = 金額(15);
    item("fld總計").text = 金額(16);
}
