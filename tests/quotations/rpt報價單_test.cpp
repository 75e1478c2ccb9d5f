#include "quotations/rpt報價單.h"

#include "common/mod一般.h"
#include "support/drawn.h"
#include "support/drawnat.h"

#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The rows of one quotation as the print run hands them over: its lines (content 項目i,
// quantity i, price 1234.5, amount 1234.5 × i), then blank lines up to whole pages of 15.
struct 報價單 {
    QString 號碼 = "114050001";
    int 明細數 = 1;
    double 合計 = 11757, 稅額 = 588, 總計 = 12345;
    QString 日期 = "1140507", 聯絡人 = "李小姐";
};

QVector<QVariantList> 列們(const 報價單& q) {
    QVector<QVariantList> out;
    const int 列數 = qMax(15, (q.明細數 + 14) / 15 * 15);
    for (int i = 1; i <= 列數; ++i) {
        const bool 有 = i <= q.明細數;
        auto 值 = [有](const QString& s) { return 有 ? s : QString(); };
        out << QVariantList{q.號碼,
                            q.日期,
                            i,
                            "甲印刷股份有限公司",
                            "02-2345-6789",
                            "02-2345-0000",
                            q.聯絡人,
                            "型錄",
                            "A4 彩色",
                            5000.0,
                            2.35,
                            "C001",
                            "N",
                            值("A1"),
                            值(QString("項目%1").arg(i)),
                            值("厚"),
                            值(QString::number(i)),
                            值("令"),
                            值("1234.5"),
                            值(QString::number(1234.5 * i)),
                            "一、有效期三十天",
                            q.合計,
                            q.稅額,
                            q.總計};
    }
    return out;
}

記錄陣列 陣列(const QVector<QVariantList>& 列) {
    記錄陣列 a(24, QVector<QVariant>(列.size()));
    for (int r = 0; r < 列.size(); ++r)
        for (int c = 0; c < 24; ++c) a[c][r] = 列[r][c];
    return a;
}

class 報價單報表 : public ::testing::Test {
protected:
    void SetUp() override {
        報表公司名稱 = "測試印刷有限公司";
        報表公司地址 = "台北市中山路1號";
        報表公司電話 = "02-1111";
        報表公司傳真 = "02-2222";
    }
    void 交給(const QVector<QVariantList>& 列) { 報表.取得欲列印陣列資料(陣列(列)); }
    rpt報價單 報表;
};

// Twips from the paper's edge: margins left 400 and top 400; the page header is 3975 high,
// an ordinary line 455, the fifteenth 4680 with the block under its line.
constexpr double 左 = 400, 頁頂 = 400, 明細頂 = 400 + 3975, 第十五列 = 明細頂 + 14 * 455;

QRectF 框(double x, double y, double w, double h) { return QRectF(左 + x, y, w, h); }

}  // namespace

TEST_F(報價單報表, EveryItemOfAOnePageQuotationIsInItsPlace) {
    交給(列們({}));
    EXPECT_EQ(報表.pageCount(), 1);
    EXPECT_EQ(報表.paper(), Report::Letter);
    EXPECT_EQ(報表.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(報表.margins(), QMarginsF(400, 400, 200, 0));
    const auto drawn = 報表.record();
    expectDrawnAt(drawn, {
        {"fld公司名稱", "測試印刷有限公司", 框(90, 頁頂, 10710, 540)},
        {"fld公司地址", "台北市中山路1號　TEL：02-1111　FAX：02-2222", 框(90, 頁頂 + 540, 10710, 270)},
        {"lbl標題", "報  價  單", 框(4230, 頁頂 + 900, 2610, 540)},
        {"Label39", "頁　　次：", 框(8280, 頁頂 + 1440, 1260, 360)},
        {"fld頁數", "1", 框(9540, 頁頂 + 1440, 1260, 360)},
        {"Label40", "客戶：", 框(90, 頁頂 + 1740, 1080, 360)},
        {"fld客戶名稱", "甲印刷股份有限公司", 框(1080, 頁頂 + 1710, 7200, 360)},
        {"Label13", "報價日期：", 框(8280, 頁頂 + 1800, 1260, 360)},
        {"fld報價日期", "114/05/07", 框(9540, 頁頂 + 1800, 1260, 360)},
        {"Label18", "印件名稱", 框(90, 頁頂 + 2220, 1260, 360)},
        {"fld印件名稱", "型錄", 框(1440, 頁頂 + 2220, 5580, 360)},
        {"Label35", "訂購數量", 框(7020, 頁頂 + 2220, 1260, 360)},
        {"fld訂購數量", "5,000", 框(8370, 頁頂 + 2220, 2430, 360)},
        {"Label20", "成品規格", 框(90, 頁頂 + 2655, 1260, 360)},
        {"fld成品規格", "A4 彩色", 框(1440, 頁頂 + 2655, 5580, 360)},
        {"Label36", "報價單號", 框(7020, 頁頂 + 2655, 1260, 360)},
        {"fld報價單號", "114050001", 框(8370, 頁頂 + 2655, 2430, 360)},
        {"Label16", "聯絡電話", 框(90, 頁頂 + 3105, 1260, 360)},
        {"fld聯絡電話", "02-2345-6789  李小姐", 框(1440, 頁頂 + 3105, 5580, 360)},
        {"Label17", "傳真電話", 框(7020, 頁頂 + 3105, 1260, 360)},
        {"fld傳真電話", "02-2345-0000", 框(8370, 頁頂 + 3105, 2430, 360)},
        {"Field1", "內　　　　　　　　　容", 框(90, 頁頂 + 3600, 4320, 360)},
        {"Field2", "規          格", 框(4455, 頁頂 + 3600, 1800, 360)},
        {"Field3", "數　量", 框(6300, 頁頂 + 3600, 1170, 360)},
        {"Field4", "單位", 框(7515, 頁頂 + 3600, 630, 360)},
        {"Field5", "單　價", 框(8190, 頁頂 + 3600, 1170, 360)},
        {"Field6", "金　額", 框(9405, 頁頂 + 3600, 1395, 360)},
        {"fld內容", "項目1", 框(135, 明細頂 + 60, 4275, 360)},
        {"fld規格", "厚", 框(4455, 明細頂 + 60, 1800, 360)},
        {"fld數量", "1.00", 框(6300, 明細頂 + 60, 1170, 360)},
        {"fld單位", "令", 框(7515, 明細頂 + 60, 630, 360)},
        {"fld單價", "1,234.50", 框(8190, 明細頂 + 60, 1170, 360)},
        {"fld金額", "1,235", 框(9405, 明細頂 + 60, 1350, 360)},
        {"Label22", "備註：", 框(180, 第十五列 + 540, 1080, 360)},
        {"fld備註", "一、有效期三十天", 框(990, 第十五列 + 540, 9810, 2340)},
        {"Label23", "總金額：", 框(180, 第十五列 + 3240, 1170, 360)},
        {"fld總計", "NT$ 12,345 元整", 框(1350, 第十五列 + 3195, 4590, 450)},
        {"Label14", "單價：", 框(5940, 第十五列 + 3240, 990, 360)},
        {"fld成交單價", "2.35", 框(6750, 第十五列 + 3240, 1260, 360)},
        {"Label24", "金額", 框(8010, 第十五列 + 3060, 720, 360)},
        {"Label26", "NT$", 框(8730, 第十五列 + 3060, 540, 360)},
        {"fld合計", "11,757", 框(9270, 第十五列 + 3030, 1485, 360)},
        {"Label25", "稅額", 框(8010, 第十五列 + 3495, 720, 360)},
        {"Label27", "NT$", 框(8730, 第十五列 + 3495, 540, 360)},
        {"fld稅額", "588", 框(9270, 第十五列 + 3465, 1485, 375)},
        {"Label28", "主管", 框(90, 第十五列 + 4140, 720, 360)},
        {"Label29", "審核", 框(3600, 第十五列 + 4140, 720, 360)},
        {"Label30", "業務", 框(7200, 第十五列 + 4140, 720, 360)},
    });
    // Fonts and alignment of the texts that differ from 12 pt 新細明體 on the left.
    struct 字 {
        const char* 名;
        QString 字型;
        double 大小;
        bool 粗;
        Qt::Alignment 對齊;
    } 字們[] = {
        {"fld公司名稱", "標楷體", 20, false, Qt::AlignHCenter}, {"fld公司地址", "新細明體", 11, false, Qt::AlignHCenter},
        {"lbl標題", "標楷體", 18, false, Qt::AlignHCenter},     {"fld客戶名稱", "標楷體", 16, false, Qt::AlignLeft},
        {"Label40", "新細明體", 14, false, Qt::AlignHCenter},    {"fld印件名稱", "新細明體", 14, false, Qt::AlignLeft},
        {"Field1", "新細明體", 12, false, Qt::AlignHCenter},     {"fld數量", "新細明體", 12, false, Qt::AlignRight},
        {"fld總計", "新細明體", 18, true, Qt::AlignLeft},        {"fld合計", "新細明體", 14, false, Qt::AlignRight},
    };
    for (const 字& z : 字們) {
        const ReportItem& i = 報表.item(z.名);
        EXPECT_EQ(i.fontFamily, z.字型) << z.名;
        EXPECT_EQ(i.fontSize, z.大小) << z.名;
        EXPECT_EQ(i.bold, z.粗) << z.名;
        EXPECT_EQ(i.alignment, z.對齊) << z.名;
    }
    // The blank lines print no cells; the only texts of the page are those above.
    EXPECT_EQ(named(drawn, "fld內容").size(), 1);
    EXPECT_EQ(drawn.size(), 48);
}

// The ruling: the print job's block, the column headings' underlines, the line slots with
// their rules (the fifteenth without its underline) and the block under the fifteenth line.
TEST_F(報價單報表, TheRulingIsDrawnAroundTheHeaderLinesAndTotals) {
    交給(列們({}));
    const auto shapes = 報表.recordShapes();
    auto 線 = [&](double x1, double y1, double x2, double y2) {
        const QRectF r(QPointF(左 + x1, y1), QPointF(左 + x2, y2));
        return std::count_if(shapes.begin(), shapes.end(), [&](const DrawnShape& s) { return s.rect == r; });
    };
    for (double y : {2160, 2610, 3060, 3510}) EXPECT_EQ(線(90, 頁頂 + y, 10800, 頁頂 + y), 1) << y;
    for (double x : {1350, 7020, 8280}) EXPECT_EQ(線(x, 頁頂 + 2160, x, 頁頂 + 3510), 1) << x;
    for (double x : {90, 10800}) EXPECT_EQ(線(x, 頁頂 + 2160, x, 頁頂 + 4140), 1) << x;
    const double 底線[][2] = {{90, 4410}, {4455, 6255}, {6300, 7470}, {7515, 8145}, {8190, 9360}, {9405, 10800}};
    for (const auto& u : 底線) EXPECT_EQ(線(u[0], 頁頂 + 3960, u[1], 頁頂 + 3960), 1) << u[0];
    for (int i = 0; i < 15; ++i) {
        const double y = 明細頂 + i * 455;
        EXPECT_EQ(線(90, y, 90, y + 450), 1) << i;
        EXPECT_EQ(線(10800, y, 10800, y + 450), 1) << i;
        EXPECT_EQ(線(90, y + 450, 10800, y + 450), i < 14 ? 1 : 0) << i;
    }
    for (double y : {460, 2970, 3870, 4050, 4590}) EXPECT_EQ(線(90, 第十五列 + y, 10800, 第十五列 + y), 1) << y;
    for (double x : {90, 10800}) EXPECT_EQ(線(x, 第十五列 + 450, x, 第十五列 + 3870), 1) << x;
    for (double x : {8010, 8730}) EXPECT_EQ(線(x, 第十五列 + 2970, x, 第十五列 + 3870), 1) << x;
    EXPECT_EQ(線(8010, 第十五列 + 3420, 10800, 第十五列 + 3420), 1);
    for (double x : {90, 810, 3600, 4320, 7200, 7920, 10800})
        EXPECT_EQ(線(x, 第十五列 + 4050, x, 第十五列 + 4590), 1) << x;
    EXPECT_EQ(shapes.size(), 4 + 3 + 2 + 6 + 15 * 2 + 14 + 5 + 2 + 2 + 1 + 7);
}

// A quotation of 40 lines prints on three pages numbered 1 to 3, with continuation marks on
// the first two and its amounts on the third; the next quotation starts again at page 1, and
// no empty page ends the printout.
TEST_F(報價單報表, ALongQuotationNumbersItsPagesAndMarksTheContinuations) {
    QVector<QVariantList> 列 = 列們({"114050001", 40});
    列 << 列們({"114050002", 1, 100, 0, 100, "0990507", ""});
    交給(列);
    EXPECT_EQ(報表.pageCount(), 4);
    const auto drawn = 報表.record();
    struct 頁 {
        QString 號碼, 頁次, 合計, 稅額, 總計;
        int 第一項;
    } 頁們[] = {
        {"114050001", "1", "***********", "***********", "接  下  頁", 1},
        {"114050001", "2", "***********", "***********", "接  下  頁", 16},
        {"114050001", "3", "11,757", "588", "NT$ 12,345 元整", 31},
        {"114050002", "1", "100", "0", "NT$ 100 元整", 1},
    };
    for (int p = 1; p <= 4; ++p) {
        const 頁& k = 頁們[p - 1];
        SCOPED_TRACE(p);
        EXPECT_EQ(drawnItem(drawn, "fld報價單號", p).text, k.號碼);
        EXPECT_EQ(drawnItem(drawn, "fld頁數", p).text, k.頁次);
        EXPECT_EQ(drawnItem(drawn, "fld合計", p).text, k.合計);
        EXPECT_EQ(drawnItem(drawn, "fld稅額", p).text, k.稅額);
        EXPECT_EQ(drawnItem(drawn, "fld總計", p).text, k.總計);
        const DrawnText& 第一列 = drawnItem(drawn, "fld內容", p);
        EXPECT_EQ(第一列.text, QString("項目%1").arg(k.第一項));
        EXPECT_EQ(第一列.rect.top(), 明細頂 + 60);
        EXPECT_EQ(drawnItem(drawn, "fld合計", p).rect.top(), 第十五列 + 3030);
    }
    // The page of 40 lines holds its last ten, then five empty slots.
    int 第三頁 = 0;
    for (const DrawnText& t : named(drawn, "fld內容")) 第三頁 += t.page == 3;
    EXPECT_EQ(第三頁, 10);
    // The second quotation: a year of two digits, the telephone without a contact.
    EXPECT_EQ(drawnItem(drawn, "fld報價日期", 4).text, "99/05/07");
    EXPECT_EQ(drawnItem(drawn, "fld聯絡電話", 4).text, "02-2345-6789");
}

TEST_F(報價單報表, ARowWithoutValuesPrintsOnlyTheLayout) {
    報表.取得欲列印陣列資料(記錄陣列{QVector<QVariant>(15)});
    const auto drawn = 報表.record();
    EXPECT_EQ(報表.pageCount(), 1);
    EXPECT_TRUE(named(drawn, "fld報價單號").isEmpty());
    EXPECT_EQ(drawnItem(drawn, "Label23").rect.top(), 第十五列 + 3240);
}

// The remark's box holds nine lines at its own 12 pt; the window sets no limit on the remark's
// length. However many lines it has, no character prints below the smallest size: the lines
// beyond those the box holds at 5 pt are left off, the last printed ending in "…".
TEST_F(報價單報表, ARemarkOfManyLinesPrintsNoCharacterBelowTheSmallestSize) {
    for (int 行數 : {30, 300}) {
        SCOPED_TRACE(行數);
        QStringList 行們;
        for (int k = 1; k <= 行數; ++k) 行們 << QString("第%1行").arg(k);
        QVector<QVariantList> 列 = 列們({});
        for (auto& r : 列) r[20] = 行們.join("\r\n");
        交給(列);
        QTemporaryDir dir;
        報表.exportPdf(dir.filePath("quotation.pdf"));
        const PrintedPdf pdf = readPdf(dir.filePath("quotation.pdf"));
        const QRectF 備註框 = 框(990, 第十五列 + 540, 9810, 2340);
        QMap<double, QString> 各行;  // by their tops
        for (const PrintedWord& w : pdf.words) {
            if (!備註框.contains(w.rect.center())) continue;
            const PrintedSetting set = settingOf(w, "新細明體", false);
            EXPECT_NEAR(set.points, Report::smallestSize, 0.1) << w.text.toStdString();
            EXPECT_LE(set.inkBottom, 備註框.bottom() + 1) << w.text.toStdString();
            各行[w.rect.top()] += w.text;
        }
        const QStringList 印出 = 各行.values();
        ASSERT_GT(印出.size(), 9);
        EXPECT_LT(印出.size(), 行數);
        QStringList 應印 = 行們.mid(0, 印出.size());
        應印.last() += "…";
        EXPECT_EQ(印出, 應印);
    }
}
