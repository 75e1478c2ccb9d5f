/*
 * Fills the 報價資料 table with numbered items, prints the listing and checks which codes appear,
 * where each text lands and how the pages break. The print range travels through the globals
 * 報表條件一起 and 報表條件一迄, which are set before the report object is built. Most checks use the recorded
 * drawing, and the last test reads an exported PDF back. Expected positions are sums in twips of
 * the top margin, heading height and row height.
 */
#include "quotations/rpt報價名冊資料表.h"

#include "common/mod一般.h"
#include "support/drawn.h"
#include "support/listingtest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace {

class CatalogueListing : public ListingTest {
protected:
    // The blanks around the company name are deliberate: the first test expects it printed without
    // them.
    CatalogueListing() : ListingTest("  大同印刷有限公司 ") {}
    void addItems(int n) {
        // Codes are padded to four digits so that their text order matches their numeric order.
        // Numbering restarts at 0001 on each call, so a test that refills the table empties it
        // first.
        for (int i = 1; i <= n; ++i)
            c->exec("INSERT INTO 報價資料 (代號, 報價內容, 單價, 單位, 備註) VALUES (?, ?, ?, '張', '')",
                    {QString("%1").arg(i, 4, 10, QChar('0')), QString("項目%1").arg(i), i * 1200.5});
    }
    QVector<DrawnText> print(const QString& from, const QString& to) {
        報表條件一起 = from;
        報表條件一迄 = to;
        rpt報價名冊資料表 r;
        // Whole rows that fit once 400 above, 1000 below and the 2280 heading are taken off; the
        // cast drops the fraction. A sheet 15840 high would give 12160 / 465, so 26.
        rowsPerPage = int((r.paperSize().height() - 400 - 1000 - 2280) / 465);
        return record(r);
    }
    static QStringList codes(const QVector<DrawnText>& drawn) { return texts(drawn, "txt代號"); }

    // Stays 0 until print() has run, so tests must print before using it.
    int rowsPerPage = 0;
};

}  // namespace

// Margins left 300 and top 400; the heading band is 2280 high, each item 465, the closing
// band follows the last item.
TEST_F(CatalogueListing, HeadingItemsAndCountStandWhereTheLayoutPutsThem) {
    addItems(2);
    const auto drawn = print(全部列印碼, {});
    struct Case {
        QString item, text;
        // Rows start at 400 + 2280 = 2680 and their texts sit 75 lower: 2755 for the first, 3220
        // for the second. The count sits 60 into its band: 2680 + 2 × 465 + 60 = 3670.
        QRectF rect;
    } cases[] = {
        {"txt公司名稱", "大同印刷有限公司", {570, 400, 10710, 540}},
        {"Label1", "報價名冊資料表", {4440, 940, 3060, 480}},
        {"Label6", "印表日期：", {570, 1825, 1260, 300}},
        {"txt印表日期", "113/5/7", {1830, 1825, 1080, 300}},
        {"Label12", "頁　　次：", {9300, 1825, 1260, 300}},
        {"txt頁次", "1", {10560, 1825, 720, 300}},
        {"Label2", "代　　號", {570, 2305, 1350, 300}},
        {"Label3", "報　　價　　內　　容", {2010, 2305, 3690, 300}},
        {"Label10", "單　　　價", {5790, 2305, 1620, 300}},
        {"Label11", "單位", {7500, 2305, 810, 300}},
        {"Label5", "備　　　　　　註", {8400, 2305, 2880, 300}},
        {"0001", "0001", {660, 2755, 1260, 300}},
        {"項目1", "項目1", {2010, 2755, 3690, 300}},
        {"1200.5", "1200.5", {5805, 2755, 1605, 300}},
        {"0002", "0002", {660, 3220, 1260, 300}},
        {"2401", "2401", {5805, 3220, 1605, 300}},
        {"Label7", "合　　計：", {570, 3670, 1260, 300}},
        {"txt筆數", "2", {1830, 3670, 630, 300}},
        {"Label8", "件", {2460, 3670, 360, 300}},
    };
    for (const auto& k : cases) {
        const DrawnText& t = drawnItem(drawn, k.item);
        EXPECT_EQ(t.text, k.text) << k.item.toStdString();
        EXPECT_EQ(t.rect, k.rect) << k.item.toStdString();
    }
    EXPECT_EQ(pages, 1);
}

TEST_F(CatalogueListing, OneAllOrARangeOfCodes) {
    addItems(6);
    struct Case {
        QString from, to;
        QStringList expected;
    };
    // For a single item the first value is the marker 單筆列印碼 and the second holds the code. A
    // reversed range or an empty upper end selects nothing.
    for (const Case& k : {Case{單筆列印碼, "0004", {"0004"}}, Case{全部列印碼, {}, {"0001", "0002", "0003", "0004", "0005", "0006"}},
                          Case{"0002", "0005", {"0002", "0003", "0004", "0005"}}, Case{"0005", "0002", {}},
                          Case{"0002", "", {}}}) {
        const auto drawn = print(k.from, k.to);
        EXPECT_EQ(codes(drawn), k.expected) << k.from.toStdString() << "-" << k.to.toStdString();
    }
}

// The heading tops every page with the next page number; the count follows the last item
// once, on the last page.
TEST_F(CatalogueListing, EveryPageHeadedAndTheCountAtTheEnd) {
    addItems(23);
    auto drawn = print(全部列印碼, {});
    // The position expected below holds only if all 23 items share one page.
    ASSERT_GE(rowsPerPage, 23);
    EXPECT_EQ(drawnItem(drawn, "txt筆數").text, "23");
    EXPECT_EQ(drawnItem(drawn, "txt筆數").rect.top(), 2680 + 23 * 465 + 60);

    c->exec("DELETE FROM 報價資料");
    // One item more than two full pages forces a third page holding a single row.
    addItems(2 * rowsPerPage + 1);
    drawn = print(全部列印碼, {});
    EXPECT_EQ(pages, 3);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(drawnItem(drawn, "txt頁次", page).text, QString::number(page));
        EXPECT_EQ(drawnItem(drawn, "Label2", page).rect.top(), 2305);
        // Rows are recorded in print order, so this index is the first row of the page.
        EXPECT_EQ(named(drawn, "txt代號")[(page - 1) * rowsPerPage].rect.top(), 2755);
    }
    const auto counts = named(drawn, "txt筆數");
    // Stops the test before counts[0] is read from an empty list.
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts[0].page, 3);
    EXPECT_EQ(counts[0].text, QString::number(2 * rowsPerPage + 1));
    EXPECT_EQ(counts[0].rect.top(), 2680 + 465 + 60);
}

// On the printed page the texts stand where the layout puts them (a reader's word box lies
// within a few twips of its item's line).
TEST_F(CatalogueListing, PrintedPdfPlacesTheTexts) {
    addItems(3);
    報表條件一起 = 全部列印碼;
    rpt報價名冊資料表 r;
    QTemporaryDir dir;
    r.exportPdf(dir.filePath("catalogue.pdf"));
    const PrintedPdf pdf = readPdf(dir.filePath("catalogue.pdf"));
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_EQ(missingCharacters(r.record(), pdf), "");
    struct Case {
        QString text;
        double left, top;
    };
    for (const Case& k : {Case{"0001", 660, 2755}, Case{"0003", 660, 2755 + 2 * 465}, Case{"項目2", 2010, 2755 + 465}}) {
        const auto words = pdf.find(k.text);
        ASSERT_EQ(words.size(), 1) << k.text.toStdString();
        EXPECT_LT(std::abs(words[0].rect.left() - k.left), 60) << k.text.toStdString();
        EXPECT_LT(std::abs(words[0].rect.top() - k.top), 80) << k.text.toStdString();
    }
    // The line is read at 2680 + 1395 + 60 = 4135, with label, number and unit joined and the
    // label's wide spaces gone.
    EXPECT_EQ(printedLine(pdf, 2680 + 3 * 465 + 60), "合計：3件");
}
