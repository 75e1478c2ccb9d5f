#include "templates/listingreport.h"

#include "common/mod一般.h"
#include "platform/vb.h"
#include "support/drawn.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

sqldb::Rows amounts(int n) {
    sqldb::Rows r;
    r.columns = {"代號", "金額"};
    for (int i = 1; i <= n; ++i) r.rows << QVariantList{QString("%1").arg(i, 4, 10, QChar('0')), i * 100.5};
    return r;
}

// A listing on a small paper: heading 600, rows 300, closing band 400; eight rows to a page.
struct SmallListing : ListingReport {
    SmallListing(int rows, 標題位置 位置) : ListingReport("small", amounts(rows), 位置) {
        setPaper(Custom, 2880, 3600);
        setMargins(0, 0, 0, 600);
        ReportSection& h = 標題區();
        h.height = 600;
        h.field("txt公司名稱", {}, 0, 0, 2000, 250);
        h.field("txt頁次", {}, 2000, 0, 500, 250);
        h.label("heading", "代號", 0, 300, 1000, 250);
        detail().height = 300;
        detail().field("txt代號", "代號", 0, 0, 1000, 250);
        ReportSection& f = 結尾區();
        f.height = 400;
        f.field("txt筆數", {}, 0, 0, 500, 250);
        合計欄("txt合計", "金額", 1000, 0, 1500, 250, "#,##0.0");
    }
};

}  // namespace

// Either way the heading tops every page with the company and the page number, and the
// closing band follows the last row once, with the count and the sum of every row. Placed as
// a group header the heading also tops a page that holds only the closing band.
TEST(ListingReport, HeadingOnEveryPageCountAndSumsOnceAtTheEnd) {
    TestDb db;
    Restore<QString> company(報表公司名稱);
    db.open()->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('  測試公司  ')");
    struct Case {
        標題位置 位置;
        int rows, pages;
        int lastTop;  // where the closing band stands on the last page
    };
    // Body 3000 high: the heading and eight rows fill 3000; the closing band of an eight-row
    // listing moves to page 2 (under the heading there only when it is a group header).
    for (const Case& c : {Case{標題位置::頁首, 11, 2, 600 + 3 * 300}, Case{標題位置::群組首, 11, 2, 600 + 3 * 300},
                          Case{標題位置::頁首, 8, 2, 600}, Case{標題位置::群組首, 8, 2, 600}}) {
        SCOPED_TRACE(::testing::Message() << int(c.位置) << " rows " << c.rows);
        SmallListing r(c.rows, c.位置);
        const auto drawn = r.record();
        ASSERT_EQ(r.pageCount(), c.pages);
        const auto pages = named(drawn, "txt頁次");
        ASSERT_EQ(pages.size(), c.pages);
        for (int p = 0; p < c.pages; ++p) {
            EXPECT_EQ(pages[p].text, QString::number(p + 1));
            EXPECT_EQ(pages[p].page, p + 1);
            EXPECT_EQ(pages[p].rect.top(), 0);
            EXPECT_EQ(drawnItem(drawn, "txt公司名稱", p + 1).text, "測試公司");
        }
        EXPECT_EQ(named(drawn, "txt代號").size(), c.rows);
        ASSERT_EQ(named(drawn, "txt筆數").size(), 1);
        const DrawnText& count = drawnItem(drawn, "txt筆數", c.pages);
        EXPECT_EQ(count.text, QString::number(c.rows));
        EXPECT_EQ(count.rect.top(), c.lastTop);
        double sum = 0;
        for (int i = 1; i <= c.rows; ++i) sum += i * 100.5;
        EXPECT_EQ(drawnItem(drawn, "txt合計", c.pages).text, vb::format(sum, "#,##0.0"));
    }
}
