#include "invoices/rpt發票列印作業.h"

#include "common/mod一般.h"
#include "invoices/發票列印.h"
#include "support/drawn.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One row of 發票列印資料列: an item row, or a blank row (no item) of the same invoice.
QVariantList 列(const QString& 號碼, const QString& 品名, const QString& 客戶 = "甲乙丙股份有限公司") {
    const bool 空白 = 品名.isEmpty();
    return {號碼,       "112-05-03", "10:15",    "C001",     客戶,       "12345678",
            "應稅",     空白 ? QVariant() : QVariant(品名),
            空白 ? QVariant() : QVariant(2.5),  空白 ? QVariant() : QVariant(420.0),
            空白 ? QVariant() : QVariant(1050.0),
            "備註一",   "備註二",   " 備註三 ", 1000.0,     50.0,       1050.0,     1};
}

記錄陣列 陣列(const QVector<QVariantList>& 列們) {
    記錄陣列 a(列們[0].size(), QVector<QVariant>(列們.size()));
    for (int r = 0; r < 列們.size(); ++r)
        for (int c = 0; c < 列們[r].size(); ++c) a[c][r] = 列們[r][c];
    return a;
}

void 設定公司與印表(const QString& 上 = "450", const QString& 左 = "200", bool 不印時間 = false) {
    報表公司名稱 = "測試公司";
    報表公司地址 = "台北市中山路1號";
    報表公司電話 = "02-12345678";
    報表公司統編 = "87654321";
    印表上邊界 = 上;
    印表左邊界 = 左;
    印表不印時間 = 不印時間;
}

struct 版面型 {
    const char* 名稱;
    bool 長;
    bool 第二代;
    std::function<std::unique_ptr<發票列印版面>()> 建立;
};

const 版面型 k版面[] = {
    {"rpt發票列印作業", false, false, [] { return std::make_unique<rpt發票列印作業>(); }},
    {"rpt發票列印作業_xp", false, true, [] { return std::make_unique<rpt發票列印作業_xp>(); }},
    {"rpt發票列印作業1", true, false, [] { return std::make_unique<rpt發票列印作業1>(); }},
    {"rpt發票列印作業1_xp", true, true, [] { return std::make_unique<rpt發票列印作業1_xp>(); }},
};

struct 位置 {
    double l = -1, t = 0, w = 0, h = 225;
};
const 位置 無{-2};  // the layout has no such item

// The form: every printed item, the band it prints in (H page header, D the first row's
// band, F the fourth row's band), its text ("short|long" where the arrangements differ), its
// place in the four layouts (one left unset repeats the one before it) and its size (short,
// long) and alignment (first generation, later generation).
struct 項目 {
    const char* 名一代;
    const char* 名二代;
    char 區;
    QString 文字;
    位置 短一代, 短二代, 長一代, 長二代;
    double 字短, 字長;
    Qt::Alignment 對齊一代, 對齊二代;
};

const Qt::Alignment L = Qt::AlignLeft, R = Qt::AlignRight, C = Qt::AlignHCenter;

const 項目 k項目[] = {
    {"fld公司名稱", "fld公司名稱", 'H', "測試公司", {90, 495, 3600, 255}, {}, {90, 495, 3600, 435}, {}, 11, 9, C, C},
    {"lbl公司統編", "Label1", 'H', "統編:", {630, 735, 720}, {630, 750, 720}, {630, 915, 720}, {}, 9, 9, L, L},
    {"fld統一編號", "fld統一編號", 'H', "87654321", {1080, 735, 900}, {1080, 750, 900}, {1080, 915, 900}, {}, 9, 9, L, L},
    {"Label11", "Label2", 'H', "TEL:", {1870, 735, 630}, {1875, 750, 630}, {1870, 915, 630}, {1875, 915, 630}, 9, 9, L, L},
    {"fld電話", "fld電話", 'H', "02-12345678", {2295, 735, 1395}, {2295, 750, 1395}, {2295, 915, 1395}, {}, 9, 9, L, L},
    {"fld公司地址", "fld公司地址", 'H', "台北市中山路1號", {90, 960, 3600, 255}, {}, {90, 1140, 3600, 255}, {}, 9, 9, C, C},
    {"fld建檔日期", "fld建檔日期", 'H', "112-05-03", {630, 1170, 855}, {}, {630, 1365, 855}, {}, 9, 9, L, L},
    {"fld建檔時間", "fld建檔時間", 'H', "10:15", {1440, 1170, 480}, {}, {1440, 1365, 480}, {1395, 1365, 480}, 9, 9, L, L},
    {"Label13", "Label3", 'H', "統一編號:|統號:", {630, 1360, 900}, {630, 1375, 900}, {1845, 1365, 570}, {}, 9, 9, L, L},
    {"fld客戶統一編號", "fld客戶統一編號", 'H', "12345678", {1440, 1360, 855}, {1440, 1375, 900}, {2295, 1365, 855}, {}, 9, 9, L, L},
    {"fld課稅別", "fld課稅別", 'H', "應稅", {2340, 1360, 870}, {2340, 1375, 870}, {3070, 1365, 615}, {}, 9, 9, L, L},
    {"fld客戶全銜", "fld客戶全銜", 'H', "甲乙丙股份有限公司", {630, 1575, 3060}, {}, {}, {}, 9, 9, L, L},
    {"fld發票品名", "fld發票品名", 'D', "影印紙", {180, 0, 3330}, {}, {}, {}, 10, 10, L, L},
    {"lbl數量", "lbl數量", 'D', "數量:", {180, 210, 630}, {}, {}, {}, 10, 10, L, L},
    {"fld數量", "fld數量", 'D', "2.5", {720, 210, 900}, {}, {}, {}, 10, 10, R, R},
    {"lbl單價", "lbl單價", 'D', "單價:", {1710, 210, 645}, {1710, 210, 630}, {1710, 210, 645}, {1710, 210, 630}, 10, 10, L, L},
    {"fld單價", "fld單價", 'D', "420", {2160, 210, 1080}, {}, {}, {}, 10, 10, R, R},
    {"lblTXTZ", "lblTXTZ", 'D', "元", 無, {3240, 210, 270}, 無, {3240, 210, 270}, 10, 10, L, L},
    {"lbl金額", "lbl金額", 'D', "金額:", {1710, 420, 645}, {1710, 420, 630}, {1710, 420, 645}, {1710, 420, 630}, 10, 10, L, L},
    {"fld金額", "fld金額", 'D', "$ 1,050", {2160, 420, 1080}, {}, {}, {}, 10, 10, R, R},
    {"lbl元", "lbl元", 'D', "元", {3240, 420, 270}, {}, {}, {}, 10, 10, C, L},
    {"Label8", "Label8", 'F', "備註:", {180, 810, 630}, {}, {}, {}, 10, 10, L, L},
    {"fld備註1", "fld備註1", 'F', "備註一", {720, 810, 2790}, {}, {}, {}, 10, 10, L, L},
    {"fld備註2", "fld備註2", 'F', "備註二", {720, 1020, 2790}, {}, {}, {}, 10, 10, L, L},
    {"fld備註3", "fld備註3", 'F', "備註三", {720, 1230, 2790}, {}, {}, {}, 10, 10, L, L},
    {"fld合計", "fld合計", 'F', "$ 1,000", {1710, 1690, 1530}, {}, {1710, 1575, 1530}, {}, 11, 11, R, R},
    {"Label5", "Label9", 'F', "元", {3240, 1690, 270}, {}, {3240, 1575, 270}, {}, 11, 11, C, L},
    {"fld稅額", "fld稅額", 'F', "$ 50", {1710, 1915, 1530}, {}, {1710, 1785, 1530}, {}, 11, 11, R, R},
    {"Label6", "Label10", 'F', "元", {3240, 1915, 270}, {}, {3240, 1785, 270}, {}, 11, 11, C, L},
    {"fld總計", "fld總計", 'F', "$ 1,050", {1710, 2140, 1530}, {}, {1710, 1995, 1530}, {}, 11, 11, R, R},
    {"Label7", "Label11", 'F', "元", {3240, 2140, 270}, {}, {3240, 1995, 270}, {}, 11, 11, C, L},
};

// The layout of that type holding one invoice of one item line (影印紙) and three blank rows.
std::unique_ptr<發票列印版面> 一張發票(const 版面型& 型) {
    auto 版面 = 型.建立();
    版面->取得欲列印陣列資料(陣列({列("AB00000001", "影印紙"), 列("AB00000001", {}),
                                   列("AB00000001", {}), 列("AB00000001", {})}));
    return 版面;
}

}  // namespace

// Each item where the form expects it, in its font, printed at its size: the totals at 11 pt,
// the lines' values and captions at 10 pt.
TEST(發票列印版面, EveryItemLandsWhereTheFormExpectsIt) {
    設定公司與印表("500", "300");
    for (const 版面型& 型 : k版面) {
        SCOPED_TRACE(型.名稱);
        auto 版面 = 一張發票(型);
        const auto drawn = 版面->record();
        QTemporaryDir dir;
        版面->exportPdf(dir.filePath("invoice.pdf"));
        const PrintedPdf pdf = readPdf(dir.filePath("invoice.pdf"));
        EXPECT_EQ(版面->name(), 型.名稱);
        EXPECT_EQ(版面->pageCount(), 1);
        EXPECT_EQ(版面->paperSize(), QSizeF(12240, 7920));
        EXPECT_EQ(版面->orientation(), QPageLayout::Portrait);
        EXPECT_EQ(版面->pageHeader().height, 2180);
        EXPECT_EQ(版面->margins(), QMarginsF(300, 500, 0, 0));
        // The two markers that carry the band heights.
        const ReportItem& 一般列 = 版面->item("lbl_D");
        const ReportItem& 末列 = 版面->item("lbl_PF");
        EXPECT_EQ(QRectF(一般列.left, 一般列.top, 一般列.width, 一般列.height), QRectF(90, 0, 90, 630));
        EXPECT_EQ(QRectF(末列.left, 末列.top, 末列.width, 末列.height), QRectF(0, 0, 90, 型.長 ? 2250 : 2365));
        for (const ReportItem* m : {&一般列, &末列}) {
            EXPECT_EQ(m->fontFamily, "Arial");
            EXPECT_EQ(m->fontSize, 8);
            EXPECT_TRUE(m->text.isEmpty());
        }

        int 應印 = 0;
        for (const 項目& i : k項目) {
            const 位置 各[4] = {i.短一代, i.短二代, i.長一代, i.長二代};
            位置 p = 各[0];
            for (int k = 1; k <= (型.長 ? 2 : 0) + (型.第二代 ? 1 : 0); ++k)
                if (各[k].l != -1) p = 各[k];
            const QString 名 = 型.第二代 ? i.名二代 : i.名一代;
            SCOPED_TRACE(名.toStdString());
            if (p.l == 無.l) {
                EXPECT_EQ(版面->findItem(名), nullptr);
                continue;
            }
            ++應印;
            const double 區頂 = i.區 == 'H' ? 500 : 500 + 2180 + (i.區 == 'F' ? 3 * 630 : 0);
            const auto 印 = named(drawn, 名);
            ASSERT_EQ(印.size(), 1);
            const QStringList 文字 = i.文字.split('|');
            EXPECT_EQ(印[0].text, 型.長 ? 文字.last() : 文字.first());
            EXPECT_EQ(印[0].rect, QRectF(300 + p.l, 區頂 + p.t, p.w, p.h));
            const ReportItem& item = 版面->item(名);
            EXPECT_EQ(item.fontFamily, "新細明體");
            EXPECT_FALSE(item.bold);
            EXPECT_EQ(item.fontSize, 型.長 ? i.字長 : i.字短);
            EXPECT_EQ(item.alignment, 型.第二代 ? i.對齊二代 : i.對齊一代);
            // Printed at that size: the words whose middle lies in its box (a reader may join a
            // value with the "元" beside it, or a header's value with its caption: their sizes
            // are alike).
            int 字數 = 0;
            for (const PrintedWord& w : pdf.words) {
                if (!印[0].rect.contains(w.rect.center())) continue;
                ++字數;
                EXPECT_NEAR(settingOf(w, "新細明體", false).points, item.fontSize, 0.1) << w.text.toStdString();
            }
            if (i.區 != 'H' && 名.startsWith("fld")) {
                EXPECT_GT(字數, 0);
            }
        }
        // Nothing else prints: no remarks or totals in the ordinary bands, no item captions
        // on the blank rows, no sample texts, no markers.
        EXPECT_EQ(drawn.size(), 應印);
    }
}

TEST(發票列印版面, BlankRowsCloseTheFormWithTheirInvoicesRemarksAndTotals) {
    設定公司與印表();
    for (const 版面型& 型 : k版面) {
        SCOPED_TRACE(型.名稱);
        auto 版面 = 型.建立();
        QVector<QVariantList> 列們;
        // Three items, then a second invoice of one item; its own customer and totals.
        for (const char* 品名 : {"甲", "乙", "丙", ""}) 列們 << 列("AB00000001", 品名);
        for (const char* 品名 : {"丁", "", "", ""}) {
            QVariantList r = 列("AB00000002", 品名, "丁戊有限公司");
            r[16] = 0.0;
            r[12] = QVariant();
            列們 << r;
        }
        版面->取得欲列印陣列資料(陣列(列們));
        const auto drawn = 版面->record();
        EXPECT_EQ(版面->pageCount(), 2);
        QStringList 品名;
        for (const auto& t : named(drawn, "fld發票品名")) 品名 << QString("%1:%2").arg(t.page).arg(t.text);
        EXPECT_EQ(品名, QStringList({"1:甲", "1:乙", "1:丙", "2:丁"}));
        for (const char* 名 : {"lbl數量", "lbl單價", "lbl金額", "lbl元", "fld金額", "fld數量", "fld單價"})
            EXPECT_EQ(named(drawn, 名).size(), 4) << 名;
        // The unit after the unit price comes back on the next invoice's item row.
        EXPECT_EQ(named(drawn, "lblTXTZ").size(), 型.第二代 ? 4 : 0);
        const auto 客戶 = named(drawn, "fld客戶全銜");
        ASSERT_EQ(客戶.size(), 2);
        EXPECT_EQ(客戶[0].text, "甲乙丙股份有限公司");
        EXPECT_EQ(客戶[1].text, "丁戊有限公司");
        const auto 總計 = named(drawn, "fld總計");
        ASSERT_EQ(總計.size(), 2);
        EXPECT_EQ(總計[0].text, "$ 1,050");
        EXPECT_EQ(總計[1].text, "$ 0");
        EXPECT_EQ(named(drawn, "fld備註2").size(), 1);  // a Null remark prints nothing
        // No empty page after the last form.
        EXPECT_EQ(drawn.back().page, 2);
    }
}

TEST(發票列印版面, TimeIsLeftOffEveryFormWhenAsked) {
    for (bool 不印 : {false, true}) {
        設定公司與印表("450", "200", 不印);
        rpt發票列印作業_xp 版面;
        QVector<QVariantList> 列們;
        for (int i = 0; i < 8; ++i) 列們 << 列(i < 4 ? "AB00000001" : "AB00000002", i % 4 ? "" : "紙");
        版面.取得欲列印陣列資料(陣列(列們));
        EXPECT_EQ(named(版面.record(), "fld建檔時間").size(), 不印 ? 0 : 2);
    }
}

TEST(發票列印版面, LargeAmountsAndLongCompanyNamesPrintWhole) {
    // A 19-character name prints on one line through the short-name layouts; a longer one on
    // two lines through the long-name layouts, split after its 19th character.
    const QString 十九字 = "台灣北部文具用品批發零售業股份有限公司";
    ASSERT_EQ(十九字.size(), 19);
    const QString 較長 = 十九字 + "台北分公司";
    for (const 版面型& 型 : k版面) {
        SCOPED_TRACE(型.名稱);
        設定公司與印表();
        報表公司名稱 = 型.長 ? 較長 : 十九字;
        const std::unique_ptr<發票列印版面> 選 = 選擇發票版面();  // inserts the space
        EXPECT_EQ(選->item("fld公司名稱").height, 型.長 ? 435 : 255);
        auto 版面 = 型.建立();
        QVector<QVariantList> 列們;
        for (const QString 品名 : {"影印紙", "", "", ""}) {
            QVariantList r = 列("AB00000001", 品名);
            if (!品名.isEmpty()) {
                r[8] = 1.0;
                r[9] = r[10] = 9999999.0;
            }
            r[14] = 9999999.0;
            r[15] = 500000.0;
            r[16] = 10499999.0;
            列們 << r;
        }
        版面->取得欲列印陣列資料(陣列(列們));
        QTemporaryDir dir;
        const QString 檔 = dir.filePath("invoice.pdf");
        版面->exportPdf(檔);
        const PrintedPdf pdf = readPdf(檔);
        ASSERT_EQ(pdf.pages.size(), 1);
        EXPECT_EQ(missingCharacters(版面->record(), pdf), "");
        for (const auto& w : pdf.words)
            EXPECT_TRUE(QRectF(QPointF(0, 0), pdf.pages[0]).contains(w.rect)) << w.text.toStdString();
        // Each amount on its own line, the "元" beside it (margins 450 and 200).
        const double 頁首 = 450, 明細 = 450 + 2180;
        EXPECT_EQ(printedLine(pdf, 明細 + 420), "金額:$9,999,999元");
        const double 總計列 = 明細 + 3 * 630 + (型.長 ? 1995 : 2140);
        EXPECT_EQ(printedLine(pdf, 總計列), "$10,499,999元");
        if (型.長) {
            EXPECT_EQ(printedLine(pdf, 頁首 + 495), 十九字);
            EXPECT_EQ(printedLine(pdf, 頁首 + 495 + 200), "台北分公司");
        } else {
            EXPECT_EQ(printedLine(pdf, 頁首 + 495), 十九字);
        }
    }
}
