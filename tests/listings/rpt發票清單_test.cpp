// The three listings drawn: what lands where (twips from the paper's edge), the rows, the
// totals and the number of rows.
#include "listings/rpt依單號排發票明細.h"
#include "listings/rpt依客戶排發票明細.h"
#include "listings/rpt營業額總表.h"

#include "common/mod一般.h"
#include "listings/清單資料.h"
#include "listings/發票清單查詢.h"
#include "support/drawn.h"
#include "support/drawnat.h"

namespace {

// Builds the reports directly, without their windows. read() fetches all rows of a query in
// advance, and invoices() leaves every range empty, so that only the order and the void option
// decide what is listed.
class ListingReports : public ListingData {
protected:
    sqldb::Rows read(const 報表查詢& q) { return c->query(q.plainSql(), q.params); }
    sqldb::Rows invoices(發票清單排序 order, bool withVoid = true) {
        return read(發票清單查詢({{"", ""}, {}, {"", ""}, withVoid}, order));
    }
};

}  // namespace

TEST_F(ListingReports, ByCustomerHeadingRowsAndTotals) {
    // The heading takes its dates from these shared criteria and not from the rows: the query here
    // has no date range, yet both texts are printed. They are set before the report is drawn.
    報表條件三起 = "113-01-01";
    報表條件三迄 = "9999999999";
    rpt依客戶排發票明細 r(invoices(發票清單排序::依客戶));
    EXPECT_EQ(r.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(r.paper(), Report::PrinterDefault);
    EXPECT_EQ(r.margins(), QMarginsF(400, 400, 200, 1000));
    const auto drawn = r.record();
    // Margins left 400, top 400: the heading block is 2280 high, each row 465.
    expectDrawnAt(drawn, {
        {"txt公司名稱", "大同文具有限公司", {490, 400, 10710, 540}},
        {"Label1", "依客戶排發票明細表", {4000, 940, 3690, 480}},
        {"頁　　次：", "頁　　次：", {8860, 1480, 1260, 360}},
        {"txt頁次", "1", {10120, 1480, 810, 360}},
        {"txt印表日期", "113/5/7", {10120, 1825, 1080, 360}},
        {"建檔日期：", "建檔日期：", {490, 1825, 1260, 360}},
        {"txt日期1", "113-01-01", {1750, 1825, 1080, 360}},
        {"txt日期2", "9999999999", {3190, 1825, 1080, 360}},
        {"客　戶", "客　戶", {490, 2305, 1530, 360}},
        {"作廢", "作廢", {10570, 2305, 630, 360}},
        {"txt客戶簡稱", "甲商行", {490, 2755, 1530, 360}},
        {"txt發票號碼", "AB00000002", {2065, 2755, 1530, 360}},
        {"txt建檔日期", "113-01-20", {3640, 2755, 1080, 360}},
        {"txt發票月份", "1130102", {4765, 2755, 1080, 360}},
        {"txt合計", "2,000", {5890, 2755, 1260, 360}},
        {"txt稅額", "100", {7195, 2755, 1170, 360}},
        {"txt總計", "2,100", {8410, 2755, 1260, 360}},
        {"txt課稅別", "應稅", {9715, 2755, 810, 360}},
        {"txt作廢", "Y", {10570, 2755, 630, 360}},
        // Nine rows: the footer starts at 2680 + 9 × 465.
        {"合　　計：", "合　　計：", {490, 6955, 1260, 360}},
        {"txt筆數", "9", {1750, 6955, 810, 360}},
        {"件", "件", {2560, 6955, 360, 360}},
        {"txt合計1", "1,239,077", {4450, 6955, 2700, 360}},
        {"txt稅額1", "61,929", {7195, 6955, 1170, 360}},
        {"txt總計1", "1,301,006", {8410, 6955, 1260, 360}},
    });
    // Customer order; the void invoices print their amounts and "Y" but stay out of the
    // totals; the Null amounts print empty.
    EXPECT_EQ(texts(drawn, "txt發票號碼"),
              (QStringList{"AB00000002", "AB00000010", "AB00000021", "AB00000030", "AB00000001", "AB00000020",
                           "AB00000022", "AB00000009", "AB00000011"}));
    EXPECT_EQ(texts(drawn, "txt作廢"), (QStringList{"Y", "Y", "Y"}));
    // Eight amounts for nine rows, because a Null amount draws no text. Without the void 2,000,
    // 100 and 9 the rest add up to 3,000 + 1,000 + 1,234,567 + 10 + 500 = 1,239,077, while the row
    // count still includes all nine.
    EXPECT_EQ(texts(drawn, "txt合計"),
              (QStringList{"2,000", "3,000", "100", "9", "1,000", "1,234,567", "10", "500"}));
    EXPECT_EQ(drawnItem(drawn, "txt合計1").text, "1,239,077");
    for (const char* right : {"txt合計", "txt稅額", "txt總計", "txt合計1"})
        EXPECT_EQ(r.item(right).alignment, Qt::AlignRight) << right;
    EXPECT_EQ(r.item("txt合計1").fontSize, 14);
    EXPECT_EQ(r.item("Label1").fontFamily, "標楷體");

    // Rules are compared as rectangles of no height. Each expected one must be among the shapes
    // drawn, but further shapes do not fail the test.
    QVector<QRectF> lines;
    for (const auto& s : r.recordShapes()) lines << s.rect;
    for (const QRectF& l : {QRectF(QPointF(490, 2215), QPointF(11200, 2215)),   // under the dates
                            QRectF(QPointF(490, 2665), QPointF(2020, 2665)),    // under 客　戶
                            QRectF(QPointF(490, 3130), QPointF(11200, 3130)),   // under the first row
                            QRectF(QPointF(490, 7405), QPointF(11200, 7405))})  // the footer's
        EXPECT_TRUE(lines.contains(l)) << l.top() << " " << l.left();
}

TEST_F(ListingReports, ByNumberColumnsAndTotalsUnderThem) {
    報表條件三起 = "113-01-01";
    報表條件三迄 = "113-12-31";
    // Leaving the void invoices out drops the rows from nine to six but gives the same totals as
    // the customer listing, which prints them without adding them.
    rpt依單號排發票明細 r(invoices(發票清單排序::依單號, false));
    const auto drawn = r.record();
    expectDrawnAt(drawn, {
        {"Label1", "依單號排發票明細表", {4000, 940, 3690, 480}},
        {"txt日期2", "113-12-31", {3190, 1825, 1080, 360}},
        {"txt發票號碼", "AB00000001", {490, 2755, 1530, 360}},
        {"txt建檔日期", "113-01-05", {2065, 2755, 1080, 360}},
        {"txt發票月份", "1130102", {3190, 2755, 1080, 360}},
        {"txt客戶簡稱", "乙公司", {4315, 2755, 1530, 360}},
        {"txt合計", "1,000", {5890, 2755, 1260, 360}},
        // Six rows: the footer at 2680 + 6 × 465 = 5470; the totals at 75 in it.
        {"txt筆數", "6", {1750, 5560, 810, 360}},
        {"txt合計1", "1,239,077", {5890, 5545, 1260, 360}},
        {"txt稅額1", "61,929", {7195, 5545, 1170, 360}},
        {"txt總計1", "1,301,006", {8410, 5545, 1260, 360}},
    });
    EXPECT_TRUE(texts(drawn, "txt作廢").isEmpty());
}

TEST_F(ListingReports, HeadingRepeatsOnEveryPageAndTheTotalsFollowTheLastRow) {
    sqldb::Rows rows = invoices(發票清單排序::依單號, false);
    // A copy, not a reference: the list it comes from is cleared on the next line.
    const QVariantList one = rows.rows[0];
    rows.rows.clear();
    for (int i = 0; i < 60; ++i) rows.rows << one;
    報表條件三起 = "113-01-01";
    rpt依單號排發票明細 r(std::move(rows));
    // A4 by default: 28 rows of 465 fit under the heading between the margins.
    ASSERT_EQ(r.pageCount(), 3);
    const auto drawn = r.record();
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(drawnItem(drawn, "txt頁次", page).text, QString::number(page));
        EXPECT_EQ(drawnItem(drawn, "txt日期1", page).text, "113-01-01");
        EXPECT_EQ(drawnItem(drawn, "Label1", page).rect.top(), 940);
        EXPECT_EQ(drawnItem(drawn, "txt發票號碼", page).rect.top(), 2755);
    }
    // Pages are numbered from 1, so element 0 stays unused.
    int onPage[4] = {};
    for (const auto& t : named(drawn, "txt發票號碼")) ++onPage[t.page];
    EXPECT_EQ(onPage[1], 28);
    EXPECT_EQ(onPage[2], 28);
    EXPECT_EQ(onPage[3], 4);
    // The footer is drawn once, after the last row, and its sum covers all pages: 60 × 1,000 =
    // 60,000.
    ASSERT_EQ(named(drawn, "txt筆數").size(), 1);
    EXPECT_EQ(drawnItem(drawn, "txt筆數", 3).text, "60");
    EXPECT_EQ(drawnItem(drawn, "txt合計1", 3).text, "60,000");
}

// Read as it prints, a page at a time, a listing of several pages draws on every page exactly
// what it drew from the rows read before it printed: the rows, the heading, the page numbers,
// and the number of rows and the totals after the last row.
TEST_F(ListingReports, ListingReadAsItPrintsDrawsEveryPageAsTheRowsReadBeforehand) {
    const auto two = [](int n) { return QString("%1").arg(n, 2, 10, QChar('0')); };
    const char* customers[] = {"A01", "B02", "C03", "丁01"};
    // The rows vary in everything the listings sort, filter or add up: four customers in turn,
    // every ninth invoice void, and a Null amount at 0, 41, 82 and 123, whose tax and total then
    // become Null in the SQL too. Days stop at 28 so that each month has them.
    for (int i = 0; i < 130; ++i) {
        // Gives the odd month that starts the two-month period: months 3 and 4 both give 3, hence
        // "1130304".
        const int month = 1 + i % 12, first = month - (month + 1) % 2;
        const QVariant amount = i % 41 == 0 ? QVariant() : QVariant(137 * i % 5003);
        c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 客戶代號, 課稅別, 作廢, 合計, 稅額, 總計)"
                " VALUES (?1, ?2, ?3, ?4, '應稅', ?5, ?6, ?6 * 0.05, ?6 * 1.05)",
                {QString("AC%1").arg(i, 8, 10, QChar('0')), "113-" + two(month) + "-" + two(1 + i % 28),
                 "113" + two(first) + two(first + 1), customers[i % 4], i % 9 == 0 ? "Y" : "N", amount});
    }
    報表條件三起 = "113-01-01";
    報表條件三迄 = "113-12-31";
    // Turns each page into a list of name, text and position in drawing order, so a text that is
    // changed, moved, missing or drawn in another order makes the comparison fail.
    const auto byPage = [](const QVector<DrawnText>& drawn) {
        QMap<int, QStringList> pages;
        for (const DrawnText& t : drawn)
            pages[t.page] << QString("%1 %2 %3,%4").arg(t.name, t.text).arg(t.rect.left()).arg(t.rect.top());
        return pages;
    };
    for (const auto order : {發票清單排序::依客戶, 發票清單排序::依單號}) {
        for (const bool withVoid : {true, false}) {
            SCOPED_TRACE(QString("order %1, void %2").arg(int(order)).arg(withVoid).toStdString());
            const 報表查詢 q = 發票清單查詢({{"113-01-01", "113-12-31"}, {}, {"", ""}, withVoid}, order);
            std::unique_ptr<Report> asPrinted, beforehand;
            if (order == 發票清單排序::依客戶) {
                // The argument type selects the way of reading: given the query, the report
                // fetches rows while it prints; given rows, it has them all from the start. Both
                // come from the same q, so any difference lies in the reading.
                asPrinted = std::make_unique<rpt依客戶排發票明細>(q);
                beforehand = std::make_unique<rpt依客戶排發票明細>(read(q));
            } else {
                asPrinted = std::make_unique<rpt依單號排發票明細>(q);
                beforehand = std::make_unique<rpt依單號排發票明細>(read(q));
            }
            const auto drawn = asPrinted->record();
            EXPECT_EQ(byPage(drawn), byPage(beforehand->record()));
            const int pages = asPrinted->pageCount();
            // Without the 15 void ones the loop's invoices still number 115, more than four full
            // pages of 28, so reading has to carry on across several page breaks in all four
            // combinations.
            EXPECT_GE(pages, 4);
            EXPECT_EQ(drawnItem(drawn, "txt頁次", pages).text, QString::number(pages));
            // A separate read of the same query supplies the expected count, so rows lost or
            // repeated at a page break would show up here.
            EXPECT_EQ(drawnItem(drawn, "txt筆數", pages).text, QString::number(read(q).count()));
        }
    }
}

TEST_F(ListingReports, TurnoverPerPeriodOnLetterPaper) {
    rpt營業額總表 r(read(營業額查詢({"", ""})));
    EXPECT_EQ(r.paper(), Report::Letter);
    EXPECT_EQ(r.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(r.margins(), QMarginsF(400, 400, 200, 1000));
    const auto drawn = r.record();
    // The row height and heading are those of the invoice listings, so three periods put the
    // footer at 4075 and its texts 75 or 90 lower. Field3 is the sum of the period totals: 1,050 +
    // 4,385 + 1,296,306 = 1,301,741.
    expectDrawnAt(drawn, {
        {"txt公司名稱", "大同文具有限公司", {760, 400, 10170, 540}},
        {"Label1", "營業額總表", {4630, 940, 2430, 480}},
        {"印表日期：", "印表日期：", {775, 1825, 1260, 360}},
        {"txt印表日期", "113/5/7", {2035, 1825, 1260, 360}},
        {"頁　　次：", "頁　　次：", {8875, 1825, 1350, 360}},
        {"txt頁次", "1", {10135, 1825, 810, 360}},
        {"發 票 月 份", "發 票 月 份", {760, 2305, 1530, 360}},
        {"總　　金　　額", "總　　金　　額", {8410, 2305, 2520, 360}},
        {"txt發票月份", "1130102", {760, 2755, 1530, 360}},
        {"txt合計", "1,000", {2740, 2755, 2520, 360}},
        {"txt稅額", "50", {5710, 2755, 2250, 360}},
        {"txt總計", "1,050", {8410, 2755, 2520, 360}},
        // Three periods: the footer at 2680 + 3 × 465 = 4075.
        {"合　　計：", "合　　計：", {760, 4165, 1260, 360}},
        {"Field1", "1,239,777", {3010, 4150, 2250, 360}},
        {"Field2", "61,964", {5710, 4150, 2250, 360}},
        {"Field3", "1,301,741", {8320, 4165, 2610, 360}},
    });
    EXPECT_EQ(texts(drawn, "txt發票月份"), (QStringList{"1130102", "1130304", "1130506"}));
    EXPECT_EQ(texts(drawn, "txt總計"), (QStringList{"1,050", "4,385", "1,296,306"}));
}

TEST_F(ListingReports, TurnoverPeriodWithoutAmountsPrintsEmptyAndAddsNothing) {
    sqldb::Rows rows;
    rows.columns = {"發票月份", "合計", "稅額", "總計"};
    // Built by hand to have a period whose sums are all Null. Its row is still printed with the
    // period alone, and the grand total stays at the 105 of the other one.
    rows.rows = {{"1130102", 100, 5, 105}, {"1130304", QVariant(), QVariant(), QVariant()}};
    rpt營業額總表 r(std::move(rows));
    const auto drawn = r.record();
    EXPECT_EQ(texts(drawn, "txt合計"), QStringList{"100"});
    EXPECT_EQ(texts(drawn, "txt發票月份"), (QStringList{"1130102", "1130304"}));
    EXPECT_EQ(drawnItem(drawn, "Field3").text, "105");
}
