/*
 * Checks the listing of 其他收支資料 entries: its layout, formats, rounding, page breaks, selection and
 * PDF output. The fixture inserts entries, sets the two global conditions and builds the report;
 * tests then record it and look up the drawn texts by item and page. Positions are sums of the
 * margins, the 1995 high heading and the 420 high rows, so a change to one of these moves many
 * expected numbers. The last test prints to a real PDF and compares it with a recording of the
 * same report.
 */
#include "accounts/rpt其他收支明細表.h"

#include "common/mod一般.h"
#include "support/drawn.h"
#include "support/drawnat.h"
#include "support/listingtest.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Initialised in field order, so tests may leave out trailing fields. An omitted text stays a null
// QString, and an invalid QVariant stands for a missing amount.
struct Entry {
    QString 單號, 日期, 內容;
    QVariant 現金金額, 支票金額;
    QString 支票號碼, 到期日, 付款人, 付款銀行;
};

class OtherEntryListing : public ListingTest {
protected:
    // The name is given with spaces around it, while the heading is expected to print it without
    // them.
    OtherEntryListing() : ListingTest("  大同文具有限公司 ") {}

    void add(const Entry& e) {
        c->exec("INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額, 支票金額, 支票號碼, 到期日, 付款人, 付款銀行) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                {e.單號, e.日期, e.內容, e.現金金額, e.支票金額, e.支票號碼, e.到期日, e.付款人, e.付款銀行});
    }
    void addMany(int n) {
        // Padding to three digits gives numbers of equal length, 1130507001 onward, so their order
        // as text equals their numeric order. Each entry adds 100 in cash and 0 by cheque, which
        // makes the totals easy to predict: 31 entries give 3,100 and 0.
        for (int i = 1; i <= n; ++i) add({QString("1130507%1").arg(i, 3, 10, QChar('0')), "1130507", "雜支", 100, 0});
    }

    // The listing of the entries that pair one of 報表條件 selects.
    std::unique_ptr<rpt其他收支明細表> listing(const QString& from = 全部列印碼, const QString& to = {}) {
        // The conditions are global, so a later call changes them for reports that already exist
        // too.
        報表條件一起 = from;
        報表條件一迄 = to;
        return std::make_unique<rpt其他收支明細表>();
    }
    // The temporary report lives until the end of the full expression, long enough for record to
    // return its texts by value.
    QVector<DrawnText> print(const QString& from = 全部列印碼, const QString& to = {}) { return record(*listing(from, to)); }
};

}  // namespace

TEST_F(OtherEntryListing, HeadingRowsAndTotalsStandWhereTheLayoutPutsThem) {
    add({"1130507001", "1130507", "房租", 12345, 0, "", "", "", ""});
    add({"1130507002", "1130507", "貨款", 0, 20000, "AB123", "1130620", "王大明", "台灣銀行"});
    // Rows start at 400 + 1995 = 2395 and their texts stand 75 lower, at 2470 and, one row on,
    // 2890. The totals follow two rows, at 2395 + 840 = 3235, with their texts 90 lower at 3325.
    const auto drawn = print();
    // Margins: left 400, top 400; the heading is 1995 high, each entry 420.
    expectDrawnAt(drawn, {
                             {"txt公司名稱", "大同文具有限公司", {490, 400, 10710, 540}},
                             {"Label1", "其他收支明細表", {4360, 940, 2970, 540}},
                             {"印表日期：", "印表日期：", {490, 1705, 1170, 270}},
                             {"txt印表日期", "113/05/07", {1570, 1705, 1080, 270}},
                             {"頁　　次：", "頁　　次：", {9490, 1705, 1170, 270}},
                             {"txt頁次", "1", {10570, 1705, 630, 270}},
                             {"單　號", "單　號", {490, 2080, 1170, 270}},
                             {"付 款 銀 行", "付 款 銀 行", {10030, 2080, 1170, 270}},
                             {"txt單號", "1130507001", {490, 2470, 1170, 270}},
                             {"txt日期", "05/07", {1705, 2470, 630, 270}},
                             {"txt內容", "房租", {2380, 2470, 2520, 270}},
                             {"txt現金金額", "12,345", {4945, 2470, 900, 270}},
                             {"txt支票金額", "0", {5890, 2470, 900, 270}},
                             {"txt支票號碼", "AB123", {6835, 2890, 1170, 270}},
                             {"txt到期日", "113/06/20", {8050, 2890, 900, 270}},
                             {"txt付款人", "王大明", {8995, 2890, 990, 270}},
                             {"txt付款銀行", "台灣銀行", {10030, 2890, 1170, 270}},
                             {"合　　計：", "合　　計：", {490, 3325, 1260, 270}},
                             {"txt筆數", "2", {1570, 3325, 630, 270}},
                             {"件", "件", {2200, 3325, 360, 270}},
                             {"Field3", "12,345", {3370, 3325, 2475, 270}},
                             {"Field4", "20,000", {5890, 3325, 900, 270}},
                         });
    for (const char* item : {"txt公司名稱", "Label1"}) EXPECT_EQ(drawnItem(drawn, item).name, item);
    EXPECT_EQ(pages, 1);
}

TEST_F(OtherEntryListing, OnLetterPaperWithItsMarginsAndLines) {
    add({"1130507001", "1130507", "房租", 1, 0});
    const auto listed = listing();
    rpt其他收支明細表& r = *listed;
    EXPECT_EQ(r.paper(), Report::Letter);
    EXPECT_EQ(r.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(r.margins(), QMarginsF(400, 400, 200, 1000));
    QVector<QRectF> lines;
    for (const auto& s : r.recordShapes()) lines << s.rect;
    // Sorted by top, then left, so the comparison does not depend on the order of drawing; the
    // expected lines must be listed in that same order.
    std::sort(lines.begin(), lines.end(), [](const QRectF& a, const QRectF& b) {
        return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
    });
    QVector<QRectF> expected = {QRectF(QPointF(490, 2020), QPointF(11200, 2020))};  // under the date
    // The lefts are measured from the margin, hence the added 400: the first line runs from 490 to
    // 1660, the last from 10030 to 11200, where the full-width lines end too.
    for (auto [left, width] : {std::pair(90, 1170), {1305, 630}, {1980, 2520}, {4545, 900}, {5490, 900},
                               {6435, 1170}, {7650, 900}, {8595, 990}, {9630, 1170}})
        expected << QRectF(QPointF(400 + left, 2380), QPointF(400 + left + width, 2380));  // under each caption
    expected << QRectF(QPointF(490, 2800), QPointF(11200, 2800))   // under the entry
             << QRectF(QPointF(490, 3265), QPointF(11200, 3265));  // under the totals
    EXPECT_EQ(lines, expected);
}

TEST_F(OtherEntryListing, DatesAndAmountsPrintInTheirFormats) {
    // Both 0.5 and -1.5 round away from zero, to 1 and -2. The year 099 loses its leading zero in
    // the due date, and the third entry's empty dates add no text to the lists.
    add({"1130507001", "1130507", "a", 12345, 0.5, "", "1130620"});
    add({"1130507002", "0990102", "b", QVariant(), 1234567, "", "0990620"});
    add({"1130507003", "", "c", -1.5, 2, "", ""});
    const auto drawn = print();
    EXPECT_EQ(texts(drawn, "txt日期"), QStringList({"05/07", "01/02"}));  // MM/DD; an empty date prints nothing
    EXPECT_EQ(texts(drawn, "txt到期日"), QStringList({"113/06/20", "99/06/20"}));
    EXPECT_EQ(texts(drawn, "txt現金金額"), QStringList({"12,345", "-2"}));  // an empty amount prints nothing
    EXPECT_EQ(texts(drawn, "txt支票金額"), QStringList({"1", "1,234,567", "2"}));
}

TEST_F(OtherEntryListing, TotalsRoundHalvesAwayFromZero) {
    // The sum is rounded, not each entry: 0.25 + 0.25 = 0.5 prints 1, where rounding first would
    // give 0. Likewise 499999.5 + 500000 = 999999.5 carries into a seventh digit and a second
    // comma.
    struct Case {
        QVector<double> amounts;
        const char* total;
    } cases[] = {
        {{0.5, 2}, "3"},  // 2.5: a bank's rounding would give 2
        {{0.25, 0.25}, "1"},
        {{1.1, 1.1, 0.3}, "3"},  // 2.5 in decimal, not a little below it in binary
        {{-0.5, -2}, "-3"},
        {{499999.5, 500000}, "1,000,000"},
        {{0.4}, "0"},
    };
    for (const Case& k : cases) {
        // Each case must total its own entries only, and the numbers start again from 001.
        c->exec("DELETE FROM 其他收支資料");
        int n = 0;
        // The same amount goes into both columns, so the cash and cheque totals must round alike.
        for (double a : k.amounts) add({QString("1130507%1").arg(++n, 3, 10, QChar('0')), "1130507", "x", a, a});
        const auto drawn = print();
        EXPECT_EQ(drawnItem(drawn, "Field3").text, k.total) << k.total;
        EXPECT_EQ(drawnItem(drawn, "Field4").text, k.total) << k.total;
    }
}

TEST_F(OtherEntryListing, EveryPageStartsWithTheHeadingAndItsNumber) {
    // (15840 - 1000 - 400 - 1995) / 420: 29 entries to a page.
    addMany(31);
    const auto drawn = print();
    EXPECT_EQ(pages, 2);
    // Entry 29 has 28 rows above it; entry 30 opens page 2 in the place of a first row.
    EXPECT_EQ(drawnItem(drawn, "1130507029", 1).rect.top(), 2395 + 28 * 420 + 75);
    EXPECT_EQ(drawnItem(drawn, "1130507030", 2).rect.top(), 2395 + 75);
    for (int page : {1, 2}) {
        expectDrawnAt(drawn, {{"txt頁次", QString::number(page), {10570, 1705, 630, 270}, page},
                              {"txt公司名稱", "大同文具有限公司", {490, 400, 10710, 540}, page},
                              {"Label1", "其他收支明細表", {4360, 940, 2970, 540}, page},
                              {"單　號", "單　號", {490, 2080, 1170, 270}, page}});
    }
    // Page 2 holds entries 30 and 31, so the totals come after two rows there. They cover the
    // whole listing, not the page: 31 entries of 100 make 3,100.
    expectDrawnAt(drawn, {{"txt筆數", "31", {1570, 2395 + 2 * 420 + 90, 630, 270}, 2},
                          {"Field3", "3,100", {3370, 2395 + 2 * 420 + 90, 2475, 270}, 2},
                          {"Field4", "0", {5890, 2395 + 2 * 420 + 90, 900, 270}, 2}});
}

TEST_F(OtherEntryListing, OneAllOrARangeOfNumbers) {
    addMany(6);
    // A single entry is chosen by the second value, with the code for one entry in the first. The
    // start that contains quotes is compared as plain text: it sorts after 1130507005, which is
    // its own beginning, so that entry drops out and only 1130507006 remains.
    struct Case {
        QString from, to;
        QStringList expected;
    } cases[] = {
        {單筆列印碼, "1130507004", {"1130507004"}},
        {全部列印碼, {}, {"1130507001", "1130507002", "1130507003", "1130507004", "1130507005", "1130507006"}},
        {"1130507002", "1130507004", {"1130507002", "1130507003", "1130507004"}},
        {"1130507002", "", {}},  // an empty end selects nothing
        {"1130507005", "1130507002", {}},
        {"1130507005' OR '1'='1", "1130507006", {"1130507006"}},
    };
    for (const auto& k : cases) {
        const auto drawn = print(k.from, k.to);
        if (k.expected.isEmpty()) {
            EXPECT_TRUE(texts(drawn, "txt單號").isEmpty()) << k.from.toStdString();
            // For an empty selection only the absence of entry rows is checked, not the count.
            continue;
        }
        EXPECT_EQ(texts(drawn, "txt單號"), k.expected) << k.from.toStdString() << "-" << k.to.toStdString();
        EXPECT_EQ(drawnItem(drawn, "txt筆數").text, QString::number(k.expected.size()));
    }
}

// The listing reads its entries when it runs: a preview and the print after it each show the
// entries as they stand then, with the sums of those entries.
TEST_F(OtherEntryListing, EachRunReadsTheEntriesAsTheyStandThen) {
    addMany(2);
    const auto listed = listing();
    EXPECT_EQ(texts(listed->record(), "txt單號"), QStringList({"1130507001", "1130507002"}));
    // Added between two runs of the same report object, so the second recording must include it:
    // 100 + 100 + 999 = 1,199.
    add({"1130507003", "1130507", "後來的", 999, 0});
    const auto drawn = listed->record();
    EXPECT_EQ(texts(drawn, "txt單號"), QStringList({"1130507001", "1130507002", "1130507003"}));
    EXPECT_EQ(drawnItem(drawn, "Field3").text, "1,199");
    EXPECT_EQ(drawnItem(drawn, "txt筆數").text, "3");
}

TEST_F(OtherEntryListing, PrintedPdfCarriesTheTextsWhereTheLayoutPutsThem) {
    addMany(31);
    const auto listed = listing();
    rpt其他收支明細表& r = *listed;
    ASSERT_TRUE(r.print(true));
    // The PDF lands in the database's folder under the report's name; exactly one match shows that
    // a single print job wrote a single file.
    const QStringList pdfs = QDir(db.folder()).entryList({"rpt其他收支明細表-*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const PrintedPdf pdf = readPdf(QDir(db.folder()).filePath(pdfs[0]));
    ASSERT_EQ(pdf.pages.size(), 2);
    // Letter paper, 8.5 by 11 inches, at 1440 units to the inch.
    EXPECT_EQ(pdf.pages[0], QSizeF(12240, 15840));
    // Recorded after printing from the same report and unchanged entries, so each page's drawn
    // texts can be looked for in the PDF.
    const auto drawn = r.record();
    for (int page : {1, 2}) {
        EXPECT_EQ(missingCharacters(drawn, pdf, page), "") << page;
        const auto title = pdf.find("其他收支明細表", page);
        ASSERT_EQ(title.size(), 1) << page;
        // The title is centred in its box, so its middle is compared: 400 + 3960 + 1485 = 5845.
        // The tolerances allow for the font's own measures.
        EXPECT_NEAR(title[0].rect.center().x(), 400 + 3960 + 2970 / 2.0, 60);
        EXPECT_NEAR(title[0].rect.top(), 940, 120);
    }
    const auto first = pdf.find("1130507001");
    ASSERT_EQ(first.size(), 1);
    EXPECT_NEAR(first[0].rect.left(), 490, 30);
    EXPECT_NEAR(first[0].rect.top(), 2470, 80);
    // The totals on the second page: the count, and the cash sum right-aligned in its box.
    EXPECT_TRUE(printedLine(pdf, 2395 + 2 * 420 + 90, 2).contains("31件")) << printedLine(pdf, 2395 + 930, 2).toStdString();
    const auto cash = pdf.find("3,100", 2);
    ASSERT_EQ(cash.size(), 1);
    // The right edge is the one that stays fixed however many digits the sum has.
    EXPECT_NEAR(cash[0].rect.right(), 400 + 2970 + 2475, 30);
}
