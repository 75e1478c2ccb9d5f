// The period invoice detail list as printed: sheets of 25 numbers, books of 10 sheets, the
// marks of each line, the sheet and book totals, and where they land (twips from the paper's
// edge: margins left 500, top 400; the page header 3240 high, a line 360).
#include "listings/rpt統一發票明細.h"

#include "platform/clock.h"
#include "support/drawn.h"
#include "support/drawnat.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QTemporaryDir>
#include <stdexcept>
#include <gtest/gtest.h>

namespace {

constexpr double k左 = 500, k頁首 = 400, k明細 = 400 + 3240, k列 = 360;
// The top of line n (from 0) of a sheet, and of the 25th line's totals rows.
constexpr double 列頂(int n) { return k明細 + n * k列; }
constexpr double k本表 = 列頂(24) + 1980, k本月 = 列頂(24) + 2520, k頁次 = 列頂(24) + 2880;

class 統一發票明細表 : public testing::Test {
protected:
    void SetUp() override {
        auto c = db.open();
        c->exec("INSERT INTO 公司基本資料 (公司名稱, 統一編號, 稅藉編號) VALUES ('大同文具有限公司', '12345678', '987654321')");
        c->exec("INSERT INTO 發票月份資料 VALUES ('1130506', 'CD00001000'), ('1130506', 'AB00000000')");
        const struct {
            const char *號碼, *月份, *課稅別, *作廢;
            double 合計, 稅額, 總計;
            const char* 統編;
        } 發票[] = {
            {"AB00000000", "1130506", "應稅", "N", 1000, 50, 1050, "22334455"},
            {"AB00000001", "1130506", "零稅率", "N", 300, 0, 300, ""},
            {"AB00000002", "1130506", "免稅", "N", 200, 0, 200, ""},
            {"AB00000003", "1130506", "應稅", "Y", 999, 50, 1049, "22334455"},
            {"AB00000024", "1130506", "應稅", "N", 1234567, 61728, 1296295, ""},
            {"AB00000030", "1130304", "應稅", "N", 100, 5, 105, ""},  // an earlier period's, on this book
            {"CD00001000", "1130506", "免稅", "N", 500, 0, 500, ""},
            {"CD00001100", "1130506", "應稅", "N", 2000, 100, 2100, ""},
            {"CD00001249", "1130506", "零稅率", "Y", 700, 0, 700, ""},
        };
        for (const auto& i : 發票)
            c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 統一編號, 課稅別, 作廢, 合計, 稅額, 總計)"
                    " VALUES (?1, '113-05-07', ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                    {i.號碼, i.月份, i.統編, i.課稅別, i.作廢, i.合計, i.稅額, i.總計});
        發票明細資料 資料;
        ASSERT_EQ(產生發票明細資料(*c, "1130506", "", 資料), 處理結果::完成);
        報表.取得欲列印陣列資料(std::move(資料), 取得發票明細表公司列(*c));
    }

    // The texts of an item on a page, top to bottom.
    static QStringList 文字(const QVector<DrawnText>& drawn, const QString& 名稱, int 頁) {
        QStringList out;
        for (const auto& t : named(drawn, 名稱))
            if (t.page == 頁) out << t.text;
        return out;
    }
    // The ten totals of a row (_本表 or _本月) on a page.
    static QStringList 合計(const QVector<DrawnText>& drawn, const QString& 列, int 頁) {
        QStringList out;
        for (const char* 欄 : {"fld應稅", "fld零稅率", "fld免稅", "fld作廢", "fld空白", "fld發票總金額", "fld銷售額",
                                "fld稅額", "fld零稅率銷售額", "fld免稅銷售額"})
            out << drawnItem(drawn, 欄 + 列, 頁).text;
        return out;
    }

    FixedClock today{QDateTime(QDate(2024, 5, 7), QTime(9, 30))};
    TestDb db;
    rpt統一發票明細 報表;
};

}  // namespace

TEST_F(統一發票明細表, PageAndHeader) {
    EXPECT_EQ(報表.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(報表.paper(), Report::A4);
    EXPECT_EQ(報表.margins(), QMarginsF(500, 400, 500, 400));
    const auto drawn = 報表.record();
    for (int 頁 : {1, 20})
        expectDrawnAt(drawn, {
            {"營業人使用收銀機專用統一發票明細表", "營業人使用收銀機專用統一發票明細表", {3020, 400, 5850, 450}, 頁},
            {"fld年", "113", {5630, 940, 450, 270}, 頁},
            {"fld月份", "05-06", {6350, 940, 630, 270}, 頁},
            {"fld統一編號", "12345678", {2030, 1480, 3150, 270}, 頁},
            {"fld營業人名稱", "大同文具有限公司", {2030, 1840, 3150, 285}, 頁},
            {"fld稅籍編號", "987654321", {2030, 2200, 3150, 270}, 頁},
            {"fld印表日期", "113年5月7日", {9860, 2110, 1440, 360}, 頁},
            {"備                註", "備                註", {9590, 3010, 1530, 270}, 頁},
        });
    auto 標籤 = [](ReportSection& s, const QString& 文字) -> const ReportItem& {
        for (const ReportItem& i : s.items())
            if (i.text == 文字) return i;
        throw std::runtime_error("no label " + 文字.toStdString());
    };
    EXPECT_EQ(標籤(報表.pageHeader(), "營業人使用收銀機專用統一發票明細表").fontFamily, "標楷體");
    EXPECT_EQ(標籤(報表.pageHeader(), "營業人使用收銀機專用統一發票明細表").fontSize, 16);
    EXPECT_EQ(標籤(報表.detail(), "(1)").fontSize, 9);
    EXPECT_EQ(報表.item("fld年").bold, true);
    EXPECT_EQ(報表.item("fld發票號碼").fontSize, 10);
}

TEST_F(統一發票明細表, LinesAndTheirMarks) {
    const auto drawn = 報表.record();
    // 25 numbers a sheet, book by book.
    for (int 頁 : {1, 2, 10, 11, 20}) EXPECT_EQ(文字(drawn, "fld發票號碼", 頁).size(), 25) << 頁;
    EXPECT_EQ(文字(drawn, "fld發票號碼", 10).last(), "AB00000249");
    EXPECT_EQ(文字(drawn, "fld發票號碼", 11).first(), "CD00001000");
    expectDrawnAt(drawn, {
        {"fld發票號碼", "AB00000000", {770, 列頂(0) + 90, 1350, 270}},
        {"fld買受人", "22334455", {2390, 列頂(0) + 90, 1620, 270}},
        {"fld銷售額", "1,000", {4280, 列頂(0) + 90, 1620, 270}},
        {"fld應稅", "V", {6170, 列頂(0) + 90, 360, 270}},
        {"fld稅額", "50", {7880, 列頂(0) + 90, 1350, 270}},
        {"fld零稅率", "V", {6710, 列頂(1) + 90, 360, 270}},
        {"fld免稅", "V", {7250, 列頂(2) + 90, 360, 270}},
    });
    // A void invoice and an unused number: their mark alone.
    const QStringList 備註 = 文字(drawn, "fld備註", 1);
    EXPECT_EQ(備註.size(), 21);
    EXPECT_EQ(備註[0], "作廢");
    EXPECT_EQ(備註[1], "空白");
    EXPECT_EQ(drawnItem(drawn, "作廢").rect, QRectF(9770, 列頂(3) + 90, 1350, 270));
    EXPECT_EQ(文字(drawn, "fld買受人", 1), QStringList{"22334455"});
    EXPECT_EQ(文字(drawn, "fld銷售額", 1), (QStringList{"1,000", "300", "200", "1,234,567"}));
    EXPECT_EQ(文字(drawn, "fld稅額", 1), (QStringList{"50", "0", "0", "61,728"}));
    // The earlier period's invoice stays on its number; the last number of book 2 is void.
    EXPECT_EQ(文字(drawn, "fld發票號碼", 2)[5], "AB00000030");
    EXPECT_EQ(文字(drawn, "fld應稅", 2), QStringList{"V"});
    EXPECT_EQ(drawnItem(drawn, "作廢", 20).rect.top(), 列頂(24) + 90);
}

TEST_F(統一發票明細表, SheetAndBookTotals) {
    const auto drawn = 報表.record();
    expectDrawnAt(drawn, {
        {"fld應稅_本表", "2", {3470, k本表, 630, 270}},
        {"fld空白_本表", "20", {5450, k本表, 450, 270}},
        {"fld發票總金額_本表", "1,297,345", {5900, k本表, 1080, 270}},
        {"fld免稅銷售額_本表", "200", {10220, k本表, 990, 270}},
        {"fld應稅_本月", "3", {3470, k本月, 630, 270}},
        {"fld免稅銷售額_本月", "200", {10220, k本月, 990, 270}},
        {"fld頁數", "1", {9590, k頁次, 630, 270}},
        {"籍徵機關編號頁次:", "籍徵機關編號頁次:", {950, k頁次, 1710, 270}},
    });
    const QStringList 第一本{"3", "1", "1", "1", "244", "1,297,450", "1,235,667", "61,783", "300", "200"};
    const QStringList 第二本{"1", "0", "1", "1", "247", "2,100", "2,000", "100", "0", "500"};
    EXPECT_EQ(合計(drawn, "_本表", 1),
              (QStringList{"2", "1", "1", "1", "20", "1,297,345", "1,235,567", "61,778", "300", "200"}));
    EXPECT_EQ(合計(drawn, "_本表", 2), (QStringList{"1", "0", "0", "0", "24", "105", "100", "5", "0", "0"}));
    EXPECT_EQ(合計(drawn, "_本表", 3), (QStringList{"0", "0", "0", "0", "25", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(合計(drawn, "_本表", 15), (QStringList{"1", "0", "0", "0", "24", "2,100", "2,000", "100", "0", "0"}));
    EXPECT_EQ(合計(drawn, "_本表", 20), (QStringList{"0", "0", "0", "1", "24", "0", "0", "0", "0", "0"}));
    for (int 頁 = 1; 頁 <= 20; ++頁) {
        EXPECT_EQ(合計(drawn, "_本月", 頁), 頁 <= 10 ? 第一本 : 第二本) << 頁;
        EXPECT_EQ(drawnItem(drawn, "fld頁數", 頁).text, QString::number((頁 - 1) % 10 + 1)) << 頁;
    }
    // An ordinary line shows none of the totals block.
    EXPECT_EQ(named(drawn, "fld應稅_本表").size(), 20);
    EXPECT_EQ(named(drawn, "fld頁數").size(), 20);
}

TEST_F(統一發票明細表, PrintedPdfReadsAsTheForm) {
    QTemporaryDir dir;
    const QString 檔 = dir.filePath("list.pdf");
    報表.exportPdf(檔);
    const PrintedPdf pdf = readPdf(檔);
    ASSERT_EQ(pdf.pages.size(), 20);
    EXPECT_NEAR(pdf.pages[0].width(), 11906, 20);  // A4
    EXPECT_NEAR(pdf.pages[0].height(), 16838, 20);
    for (int 頁 : {1, 11}) EXPECT_EQ(missingCharacters(報表.record(), pdf, 頁), "") << 頁;
    EXPECT_EQ(printedLine(pdf, k頁首, 1), "營業人使用收銀機專用統一發票明細表");
    EXPECT_EQ(printedLine(pdf, 列頂(0) + 90, 1), "AB00000000223344551,000V50");
    EXPECT_EQ(printedLine(pdf, 列頂(3) + 90, 1), "AB00000003作廢");
    EXPECT_EQ(printedLine(pdf, 列頂(24) + 90, 1), "AB000000241,234,567V61,728");
    EXPECT_EQ(printedLine(pdf, 列頂(0) + 90, 11), "CD00001000500V0");
    EXPECT_EQ(printedLine(pdf, k本月, 11), "位申報日期:年月日總計1011247" "2,1002,0001000500");
    EXPECT_EQ(printedLine(pdf, k頁次, 20), "籍徵機關編號頁次:本表為本期(月)3聯式發票明細表共10張之第10張");
}

TEST_F(統一發票明細表, NoCompanyRowLeavesItsFieldsEmpty) {
    auto c = db.open();
    c->exec("DELETE FROM 公司基本資料");
    發票明細資料 資料;
    ASSERT_EQ(產生發票明細資料(*c, "1130506", "CD00001000", 資料), 處理結果::完成);
    報表.取得欲列印陣列資料(std::move(資料), 取得發票明細表公司列(*c));
    const auto drawn = 報表.record();
    EXPECT_EQ(報表.pageCount(), 10);
    EXPECT_TRUE(named(drawn, "fld營業人名稱").isEmpty());
    EXPECT_TRUE(named(drawn, "fld統一編號").isEmpty());
    EXPECT_EQ(drawnItem(drawn, "fld發票號碼").text, "CD00001000");
}

// The form's captions are spaced out with blanks to fill their boxes: with the Ming face's
// narrow blank each prints whole inside its box, at its own size (not condensed), and "中  華
// 民  國" stops short of the year. The year and the period print in the face's bold.
TEST_F(統一發票明細表, SpacedCaptionsFitTheirBoxesAndTheDateIsBold) {
    QTemporaryDir dir;
    const QString path = dir.filePath("form.pdf");
    報表.exportPdf(path);
    const PrintedPdf pdf = readPdf(path);
    const auto drawn = 報表.record();
    int captions = 0;
    for (const DrawnText& t : drawn) {
        if (t.page != 1 || !t.text.contains(' ')) continue;
        SCOPED_TRACE(t.text.toStdString());
        ++captions;
        const QStringList pieces = t.text.split(' ', Qt::SkipEmptyParts);
        QRectF printed;
        QString text;
        QRectF last;
        for (const PrintedWord& w : pdf.words)
            if (w.page == 1 && qAbs(emTop(w) - t.rect.top()) < 20 && w.rect.center().x() > t.rect.left() &&
                w.rect.center().x() < t.rect.right() && pieces.contains(w.text)) {
                printed |= w.rect;
                text += w.text;
                last = w.rect;
            }
        EXPECT_EQ(text, pieces.join(""));
        EXPECT_GE(printed.left(), t.rect.left() - 20);
        EXPECT_LE(printed.right(), t.rect.right() + 20);
        // Its last character, Chinese, a full em of 10 pt wide: not condensed.
        EXPECT_NEAR(last.width(), pieces.last().size() * 200, 10);
    }
    EXPECT_GE(captions, 8);
    const QString year = drawnItem(drawn, "fld年").text;
    const auto 國 = pdf.find("國"), 年 = pdf.find(year);
    ASSERT_FALSE(國.isEmpty());
    ASSERT_EQ(年.size(), 1);
    EXPECT_LT(國[0].rect.right(), 年[0].rect.left());
    // Only the year and the period are bold on the form.
    const QString fonts = runTool("pdffonts", {path});
    EXPECT_TRUE(fonts.contains("NotoSerifCJKtc-Bold")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("NotoSerifCJKtc-Regular")) << fonts.toStdString();
}
