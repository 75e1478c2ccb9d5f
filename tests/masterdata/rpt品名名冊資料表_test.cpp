/*
 * Checks the printed product listing by recording what the report draws and comparing names,
 * texts, rectangles and page numbers with fixed values. The fixture fills the product table and
 * sets the global from/to pair, and the report is then built and recorded. Because the criteria
 * are globals, they must be set before a report is recorded. The remaining tests read the paper
 * settings, the ruled lines, the company globals and the text of a PDF file.
 */
#include "masterdata/rpt品名名冊資料表.h"

#include "common/mod一般.h"
#include "platform/clock.h"
#include "support/drawn.h"
#include "support/listingtest.h"

#include <gtest/gtest.h>

namespace {

class ProductListing : public ListingTest {
protected:
    ProductListing() : ListingTest("  大同文具有限公司 ") { c->exec("UPDATE 公司基本資料 SET 公司地址 = '台北市'"); }

    void addProducts(int n) {
        // Codes are padded to three digits so that text order equals number order: i = 7 gives
        // P007, 品名7 and a price of 70. The date is stored as seven digits, 1130507, and prints as
        // 113/05/07.
        for (int i = 1; i <= n; ++i)
            c->exec("INSERT INTO 品名資料 (品名代號, 發票品名, 單價, 建檔日期) VALUES (?, ?, ?, ?)",
                    {QString("P%1").arg(i, 3, 10, QChar('0')), QString("品名%1").arg(i), i * 10, "1130507"});
    }

    // The listing for pair one of 報表條件, made as the print pane makes it.
    QVector<DrawnText> print(const QString& from, const QString& to) {
        報表條件一起 = from;
        報表條件一迄 = to;
        rpt品名名冊資料表 r;
        return record(r);
    }
    static QStringList codes(const QVector<DrawnText>& drawn) { return texts(drawn, "txt品名代號"); }
};

}  // namespace

TEST_F(ProductListing, PageHeaderDetailAndCountStandWhereTheLayoutPutsThem) {
    addProducts(2);
    // P002 gets a fraction above one thousand, to show the separator and the decimal, and an empty
    // date.
    c->exec("UPDATE 品名資料 SET 單價 = 1234.5, 建檔日期 = '' WHERE 品名代號 = 'P002'");
    const auto drawn = print(全部列印碼, {});
    // Margins: left 400, top 400; the page header is 2280 high, each product 465.
    struct Case {
        // Either a control name, such as txt頁次, or the printed text itself, such as P001.
        QString item;
        QString text;
        // Left, top, width, height. Products start at 400 + 2280 = 2680 with their text 75 lower,
        // so P001 is at 2755 and P002 at 2755 + 465 = 3220. The count follows both rows: 2680 +
        // 930 + 90 = 3700.
        QRectF rect;
    } cases[] = {
        {"txt公司名稱", "大同文具有限公司", {490, 400, 10710, 540}},
        {"Label1", "品名名冊資料表", {4360, 940, 2970, 480}},
        {"印表日期：", "印表日期：", {490, 1825, 1260, 300}},
        {"txt印表日期", "113/5/7", {1750, 1825, 1170, 300}},
        {"頁　　次：", "頁　　次：", {9220, 1825, 1260, 300}},
        {"txt頁次", "1", {10480, 1825, 720, 300}},
        {"品   名   代   號", "品   名   代   號", {490, 2305, 2340, 300}},
        {"品　　　名", "品　　　名", {2875, 2305, 5400, 300}},
        {"單　　價", "單　　價", {8320, 2305, 1665, 300}},
        {"建檔日期", "建檔日期", {10030, 2305, 1170, 300}},
        {"P001", "P001", {490, 2755, 2340, 300}},
        {"品名1", "品名1", {2875, 2755, 5400, 300}},
        {"10", "10", {8320, 2755, 1665, 300}},
        {"113/05/07", "113/05/07", {10030, 2755, 1170, 300}},
        {"P002", "P002", {490, 3220, 2340, 300}},
        {"1,234.5", "1,234.5", {8320, 3220, 1665, 300}},
        {"合　　計：", "合　　計：", {490, 3700, 1260, 300}},
        {"txt筆數", "2", {1750, 3700, 630, 300}},
        {"件", "件", {2380, 3700, 360, 300}},
    };
    for (const auto& k : cases) {
        const DrawnText& t = drawnItem(drawn, k.item);
        EXPECT_EQ(t.text, k.text) << k.item.toStdString();
        EXPECT_EQ(t.rect, k.rect) << k.item.toStdString();
    }
    // P002's empty date prints nothing.
    int dates = 0;
    for (const auto& t : drawn) dates += t.name == "txt建檔日期";
    EXPECT_EQ(dates, 1);
    EXPECT_EQ(pages, 1);
}

TEST_F(ProductListing, OnLetterPaperWithItsMarginsAndLines) {
    報表條件一起 = 全部列印碼;
    rpt品名名冊資料表 r;
    EXPECT_EQ(r.paper(), Report::Letter);
    EXPECT_EQ(r.paperSize(), QSizeF(12240, 15840));
    EXPECT_EQ(r.margins(), QMarginsF(400, 400, 200, 1000));
    // Added after the report was constructed, so the rows must be read when it is recorded, not in
    // its constructor.
    addProducts(1);
    QVector<QRectF> lines;
    for (const auto& s : r.recordShapes()) lines << s.rect;
    // Sorted so that the drawing order doesn't matter. The four caption lines share the top 2665,
    // so the left edge has to break the tie.
    std::sort(lines.begin(), lines.end(), [](const QRectF& a, const QRectF& b) {
        return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
    });
    EXPECT_EQ(lines, QVector<QRectF>({
                         QRectF(QPointF(490, 2215), QPointF(11200, 2215)),  // under the date
                         QRectF(QPointF(490, 2665), QPointF(2830, 2665)),   // under the captions
                         QRectF(QPointF(2875, 2665), QPointF(8275, 2665)),
                         QRectF(QPointF(8320, 2665), QPointF(9985, 2665)),
                         QRectF(QPointF(10030, 2665), QPointF(11200, 2665)),
                         QRectF(QPointF(490, 3130), QPointF(11200, 3130)),  // under the product
                         QRectF(QPointF(490, 3685), QPointF(11200, 3685)),  // the count's
                     }));
}

TEST_F(ProductListing, OneAllOrARangeOfCodes) {
    addProducts(6);
    // With 單筆列印碼 as "from", the wanted code stands in "to". Otherwise both ends are inclusive, and
    // a reversed range is empty. The quoted text is compared as an ordinary code: it sorts after
    // P002 and before P003, so the list starts at P003.
    struct Case {
        QString from, to;
        QStringList expected;
    } cases[] = {
        {單筆列印碼, "P004", {"P004"}},
        {單筆列印碼, "p004", {"P004"}},  // codes compare without regard to case
        {全部列印碼, {}, {"P001", "P002", "P003", "P004", "P005", "P006"}},
        {"P002", "P005", {"P002", "P003", "P004", "P005"}},
        {"", "P002", {"P001", "P002"}},
        {"P002", "", {}},  // an empty "to" is not widened
        {"P005", "P002", {}},
        {"P002' OR '1'='1", "zzzz", {"P003", "P004", "P005", "P006"}},
    };
    for (const auto& k : cases) {
        const auto drawn = print(k.from, k.to);
        EXPECT_EQ(codes(drawn), k.expected) << k.from.toStdString() << "-" << k.to.toStdString();
        // The count is drawn for an empty selection too, as "0".
        EXPECT_EQ(drawnItem(drawn, "txt筆數").text, QString::number(k.expected.size()));
    }
}

TEST_F(ProductListing, EveryPageRepeatsTheHeaderWithItsNumber) {
    // (15840 - 1000 - 400 - 2280) / 465: 26 products to a page.
    addProducts(30);
    const auto drawn = print(全部列印碼, {});
    EXPECT_EQ(pages, 2);
    // The 26th product has 25 rows above it; the next one starts again right under the second
    // page's header.
    EXPECT_EQ(drawnItem(drawn, "P026", 1).rect.top(), 2680 + 25 * 465 + 75);
    EXPECT_EQ(drawnItem(drawn, "P027", 2).rect.top(), 2680 + 75);
    for (int page : {1, 2}) {
        EXPECT_EQ(drawnItem(drawn, "txt頁次", page).text, QString::number(page));
        EXPECT_EQ(drawnItem(drawn, "txt公司名稱", page).text, "大同文具有限公司");
        EXPECT_EQ(drawnItem(drawn, "txt印表日期", page).text, "113/5/7");
    }
    const DrawnText& count = drawnItem(drawn, "txt筆數", 2);
    EXPECT_EQ(count.text, "30");
    // Four products, P027 to P030, precede the count on page 2, yet it gives all 30.
    EXPECT_EQ(count.rect.top(), 2680 + 4 * 465 + 90);
}

TEST_F(ProductListing, CompanyDataComeFromTheFirstRowOrStayEmpty) {
    addProducts(1);
    c->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('第二家')");
    print(全部列印碼, {});
    EXPECT_EQ(報表公司名稱, "大同文具有限公司");
    EXPECT_EQ(報表公司地址, "台北市");
    EXPECT_EQ(報表公司電話, "");

    c->exec("DELETE FROM 公司基本資料");
    // A leftover name must be overwritten with an empty one when the company table has no row.
    報表公司名稱 = "舊名稱";
    const auto drawn = print(全部列印碼, {});
    EXPECT_EQ(報表公司名稱, "");
    // An empty name is not drawn at all, so the check is for the item's absence; the products are
    // still listed.
    for (const auto& t : drawn) EXPECT_NE(t.name, "txt公司名稱");
    EXPECT_EQ(codes(drawn), QStringList({"P001"}));
}

TEST_F(ProductListing, PrintsIntoThePdfFolder) {
    addProducts(3);
    報表條件一起 = 全部列印碼;
    rpt品名名冊資料表 r;
    ASSERT_TRUE(r.print(true));
    const auto pdfs = QDir(db.folder()).entryList({"rpt品名名冊資料表-*.pdf"});
    // Stops the test here unless there is exactly one file, since pdfs[0] is read next.
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = pdftotext({"-layout", QDir(db.folder()).filePath(pdfs[0]), "-"});
    for (const char* s : {"大同文具有限公司", "品名名冊資料表", "P003", "品名2", "113/05/07"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}
