// The two deal listings drawn: what lands where (twips from the paper's edge), the formats of
// the dates and numbers, the pages and the number of rows.
#include "quotations/rpt已成交明細表.h"
#include "quotations/rpt未成交明細表.h"

#include "common/mod一般.h"
#include "quotations/成交明細查詢.h"
#include "quotations/成交明細資料.h"
#include "support/drawn.h"
#include "support/drawnat.h"

#include <QTemporaryDir>

namespace {

class DealReports : public DealData {
protected:
    static 報表查詢 read(const 成交明細條件& c, 成交別 別) { return 成交明細查詢(c, 別); }
    // The open quotations of March of year 113, as the window hands them over.
    報表查詢 march() {
        報表條件三起 = "1130301";
        報表條件三迄 = "1130331";
        return read({{"1130301", "1130331"}, {"A001", "C009"}}, 成交別::未成交);
    }
    // The first of those rows n times over, each with a number of its own.
    報表查詢 repeated(int n) {
        sqldb::Transaction t(*c);
        c->exec("DELETE FROM 報價作業 WHERE 報價單號 <> 'Q11303002'");
        c->exec("WITH RECURSIVE 次(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM 次 WHERE i < ?1)"
                " INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 印件名稱, 數量, 成交單價, 成交總價, 聯絡電話)"
                " SELECT printf('R%08d', i), 報價日期, 成交, 客戶代號, 印件名稱, 數量, 成交單價, 成交總價, 聯絡電話"
                " FROM 次, 報價作業 WHERE 報價單號 = 'Q11303002'",
                {n - 1});
        t.commit();
        return march();
    }
};

}  // namespace

TEST_F(DealReports, OpenDealsHeadingRowsAndCount) {
    rpt未成交明細表 r(march());
    EXPECT_EQ(r.title(), "未成交明細表");
    EXPECT_EQ(r.paper(), Report::Letter);
    EXPECT_EQ(r.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(r.margins(), QMarginsF(400, 400, 200, 1000));
    const auto drawn = r.record();
    // Margins left 400, top 400: the heading is 1995 high, each row 420.
    expectDrawnAt(drawn, {
        {"txt公司名稱", "大同文具有限公司", {490, 400, 10710, 540}},
        {"Label1", "未成交明細表", {4720, 940, 2700, 540}},
        {"Label19", "頁　　次：", {9130, 1435, 1275, 270}},
        {"txt頁次", "1", {10210, 1435, 990, 270}},
        {"Label10", "報價日期：", {490, 1705, 1260, 270}},
        {"txt日期1", "113/03/01", {1570, 1705, 990, 270}},
        {"Label15", "～", {2560, 1705, 360, 270}},
        {"txt日期2", "113/03/31", {2920, 1705, 990, 270}},
        {"Label9", "印表日期：", {9130, 1705, 1275, 270}},
        {"txt印表日期", "113/3/15", {10210, 1705, 990, 270}},
        {"報價單號", "報價單號", {490, 2080, 1080, 270}},
        {"日期", "日期", {1615, 2080, 540, 270}},
        {"客　戶", "客　戶", {2200, 2080, 990, 270}},
        {"印　　 件　　 名　　 稱", "印　　 件　　 名　　 稱", {3235, 2080, 3690, 270}},
        {"訂購數量", "訂購數量", {6970, 2080, 900, 270}},
        {"成交單價", "成交單價", {7915, 2080, 900, 270}},
        {"成交總價", "成交總價", {8860, 2080, 900, 270}},
        {"聯 絡 電 話", "聯 絡 電 話", {9805, 2080, 1395, 270}},
        // The first row: by date, 5 March before 18 and 20 March.
        {"txt報價單號", "Q11303002", {490, 2470, 1080, 270}},
        {"txt報價日期", "03/05", {1615, 2470, 540, 270}},
        {"txt客戶簡稱", "乙公司", {2200, 2470, 990, 270}},
        {"txt印件名稱", "型錄", {3235, 2470, 3690, 270}},
        {"txt數量", "2.5", {6970, 2470, 900, 270}},
        {"txt成交單價", "4,938.24", {7915, 2470, 900, 270}},
        {"txt成交總價", "12,346", {8860, 2470, 900, 270}},
        {"txt聯絡電話", "04-2222-3333", {9805, 2470, 1395, 270}},
        // Three rows: the footer at 2395 + 3 × 420 = 3655, its items at 90 in it.
        {"Label20", "合　　計：", {490, 3745, 1260, 270}},
        {"txt筆數", "3", {1570, 3745, 540, 270}},
        {"Label11", "件", {2110, 3745, 360, 270}},
    });
    EXPECT_EQ(texts(drawn, "txt報價單號"), (QStringList{"Q11303002", "Q11303007", "Q11303001"}));
    EXPECT_EQ(texts(drawn, "txt報價日期"), (QStringList{"03/05", "03/18", "03/20"}));
    // A customer without a short name and Null numbers print nothing; 1000 and 35750 with
    // separators, 35.75 with its decimals.
    EXPECT_EQ(texts(drawn, "txt客戶簡稱"), (QStringList{"乙公司", "甲商行"}));
    EXPECT_EQ(texts(drawn, "txt數量"), (QStringList{"2.5", "1,000"}));
    EXPECT_EQ(texts(drawn, "txt成交單價"), (QStringList{"4,938.24", "35.75"}));
    EXPECT_EQ(texts(drawn, "txt成交總價"), (QStringList{"12,346", "35,750"}));
    const std::pair<const char*, Qt::Alignment> alignments[] = {
        {"txt報價單號", Qt::AlignHCenter}, {"txt報價日期", Qt::AlignHCenter}, {"txt客戶簡稱", Qt::AlignLeft},
        {"txt數量", Qt::AlignRight},       {"txt成交總價", Qt::AlignRight},   {"txt聯絡電話", Qt::AlignLeft},
        {"txt日期1", Qt::AlignHCenter},    {"txt筆數", Qt::AlignHCenter},     {"txt頁次", Qt::AlignLeft}};
    for (const auto& [item, a] : alignments) EXPECT_EQ(r.item(item).alignment, a) << item;
    EXPECT_EQ(r.item("txt公司名稱").fontFamily, "標楷體");
    EXPECT_EQ(r.item("txt公司名稱").fontSize, 20);
    EXPECT_EQ(r.item("Label1").fontSize, 18);
    EXPECT_EQ(r.item("txt數量").fontFamily, "新細明體");
    EXPECT_EQ(r.item("txt數量").fontSize, 11);

    QVector<QRectF> lines;
    for (const auto& s : r.recordShapes()) lines << s.rect;
    for (const QRectF& l : {QRectF(QPointF(490, 2020), QPointF(11200, 2020)),   // under the dates
                            QRectF(QPointF(490, 2380), QPointF(1570, 2380)),    // under 報價單號
                            QRectF(QPointF(9805, 2380), QPointF(11200, 2380)),  // under 聯 絡 電 話
                            QRectF(QPointF(490, 2800), QPointF(11200, 2800)),   // under the first row
                            QRectF(QPointF(490, 4105), QPointF(11200, 4105))})  // the footer's
        EXPECT_TRUE(lines.contains(l)) << l.top() << " " << l.left();
}

TEST_F(DealReports, HeadingDatesAndRowDatesAsMonthAndDay) {
    struct Case {
        const char* what;
        QString from, to, first, last;
    } cases[] = {
        {"a year of three digits", "1130301", "1130331", "113/03/01", "113/03/31"},
        {"a year below 100 with its leading zero", "0990301", "1130331", "99/03/01", "113/03/31"},
        {"no last date", "1130301", "9999999", "113/03/01", "999/99/99"},
        {"no first date", "", "9999999", "", "999/99/99"},
    };
    for (const Case& c : cases) {
        報表條件三起 = c.from;
        報表條件三迄 = c.to;
        rpt未成交明細表 r(read({{"", ""}, {"", ""}}, 成交別::未成交));
        const auto drawn = r.record();
        EXPECT_EQ(texts(drawn, "txt日期1"), c.first.isEmpty() ? QStringList{} : QStringList{c.first}) << c.what;
        EXPECT_EQ(texts(drawn, "txt日期2"), QStringList{c.last}) << c.what;
        // 5 March of year 99 and of year 113 print alike.
        EXPECT_EQ(texts(drawn, "txt報價日期"), (QStringList{"03/05", "02/28", "03/05", "03/18", "03/20"})) << c.what;
    }
}

TEST_F(DealReports, DealsUnderTheirTitleOnThePrintedPage) {
    報表條件三起 = "";
    報表條件三迄 = "9999999";
    rpt已成交明細表 r(read({{"", ""}, {"", ""}}, 成交別::已成交));
    EXPECT_EQ(r.title(), "已成交明細表");
    EXPECT_EQ(r.paper(), Report::Letter);
    QTemporaryDir dir;
    r.exportPdf(dir.filePath("deals.pdf"));
    const PrintedPdf pdf = readPdf(dir.filePath("deals.pdf"));
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_NEAR(pdf.pages[0].width(), 12240, 1);   // Letter, 8.5 inches
    EXPECT_NEAR(pdf.pages[0].height(), 15840, 1);  // 11 inches
    EXPECT_EQ(missingCharacters(r.record(), pdf), "");
    EXPECT_EQ(printedLine(pdf, 1705), "報價日期：～999/99/99印表日期：113/3/15");
    // The deals by number, the later date first; the closing count.
    EXPECT_EQ(printedLine(pdf, 2470), "Q1130300303/10甲商行信封50021,00002-3333-4444");
    EXPECT_EQ(printedLine(pdf, 2470 + 420), "Q1130300403/02丙企業海報201503,00007-5555-6666");
    EXPECT_EQ(printedLine(pdf, 2395 + 3 * 420 + 90), "合計：3件");  // the reader drops the ideographic spaces
    const QRectF title = pdf.find("已成交明細表").value(0).rect;
    EXPECT_NEAR(title.center().x(), 400 + 4320 + 1350, 60);
    const QRectF total = pdf.find("1,500").value(0).rect;
    EXPECT_NEAR(total.right(), 400 + 8460 + 900, 60);
    EXPECT_NEAR(total.top(), 2470 + 2 * 420, 80);
}

TEST_F(DealReports, HeadingOnEveryPageAndTheCountOnceAfterTheLastRow) {
    rpt未成交明細表 r(repeated(45));
    // Letter: 29 rows of 420 fit between the heading (400 + 1995) and the bottom margin at 14840.
    ASSERT_EQ(r.pageCount(), 2);
    const auto drawn = r.record();
    for (int page = 1; page <= 2; ++page) {
        EXPECT_EQ(drawnItem(drawn, "txt頁次", page).text, QString::number(page));
        EXPECT_EQ(drawnItem(drawn, "txt日期1", page).text, "113/03/01");
        EXPECT_EQ(drawnItem(drawn, "Label1", page).rect.top(), 940);
        EXPECT_EQ(drawnItem(drawn, "txt報價單號", page).rect.top(), 2470);
    }
    int onPage[3] = {};
    for (const auto& t : named(drawn, "txt報價單號")) ++onPage[t.page];
    EXPECT_EQ(onPage[1], 29);
    EXPECT_EQ(onPage[2], 16);
    ASSERT_EQ(named(drawn, "txt筆數").size(), 1);
    EXPECT_EQ(drawnItem(drawn, "txt筆數", 2).text, "45");
    EXPECT_EQ(drawnItem(drawn, "txt筆數", 2).rect.top(), 2395 + 16 * 420 + 90);
}

TEST_F(DealReports, TheRowCountGoesOnPast32767) {
    rpt未成交明細表 r(repeated(32800));
    const auto drawn = r.record();
    // 29 rows a page: the last of 1132 pages holds 32800 - 1131 × 29 = 1 row and the count.
    const DrawnText& count = named(drawn, "txt筆數").value(0);
    EXPECT_EQ(count.text, "32800");
    EXPECT_EQ(count.page, 1132);
    EXPECT_EQ(drawnItem(drawn, "txt頁次", 1132).text, "1132");
}
