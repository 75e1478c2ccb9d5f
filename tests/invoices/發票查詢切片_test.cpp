// Every form of search of the invoice pane, on a small file with small slices: its pages read to
// the last row are the rows of its one sorted statement, its count is their number, and no
// statement of the pages or of the count walks more than a slice of rows, whether SQLite walks
// the rows in their order or finds them and sorts them (those are read through the count's walk).
#include "invoices/發票查詢計畫.h"

#include "platform/pagedquery.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

constexpr int kSlice = 100;
constexpr int kPage = 100;

const QString k欄位 =
    "發票列印作業.發票號碼 AS 發票號碼, 發票列印作業.建檔日期 AS 建檔日期, 發票列印作業.發票月份 AS 發票月份,"
    " 客戶資料.客戶簡稱 AS 客戶, 發票列印作業.課稅別 AS 課稅別, 發票列印作業.總計 AS 總計";

// 3,000 invoices over three years, thirty customers; a business number on three of them; some
// totals missing, a few voided, one invoice in lower case letters.
std::unique_ptr<sqldb::Connection> fixture(const TestDb& db) {
    auto c = db.open();
    c->script(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30)"
        " INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) SELECT printf('C%03d', i), CASE WHEN i = 1 THEN '甲公司'"
        " ELSE printf('客戶%02d', i) END FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999)"
        " INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 課稅別, 作廢, 總計, 列印)"
        " SELECT CASE WHEN i = 1500 THEN 'ab00001500' ELSE printf('AB%08d', i) END,"
        " printf('%03d-%02d-%02d', 110 + i / 1000, 1 + i / 100 % 10, 1 + i % 28), printf('%02d:00', i % 24),"
        " printf('%03d%02d%02d', 110 + i / 1000, 1 + i / 200 % 5 * 2, 2 + i / 200 % 5 * 2),"
        " CASE WHEN i % 7 = 3 THEN 'c002' ELSE printf('C%03d', 1 + i % 30) END,"
        " CASE WHEN i % 997 = 5 THEN '10699930' ELSE printf('8765%04d', i % 50) END,"
        " CASE i % 20 WHEN 0 THEN '零稅率' WHEN 1 THEN '免稅' ELSE '應稅' END, CASE WHEN i % 37 = 0 THEN 'Y' ELSE 'N' END,"
        " CASE WHEN i % 41 = 0 THEN NULL ELSE i * 7919 % 1000 END, 'N' FROM n;");
    return c;
}

// The texts of each criterion: none, common, rare, none found, and its whole value.
QStringList texts(發票查詢條件 條件) {
    switch (條件) {
    case 發票查詢條件::發票號碼: return {"", "AB0000012", "AB00000123", "ZZ"};
    case 發票查詢條件::客戶名稱: return {"", "甲", "客戶", "C00", "無此"};
    case 發票查詢條件::統一編號: return {"", "1069993", "8765", "無"};
    case 發票查詢條件::發票月份: return {"", "1120102", "11201", "999"};
    case 發票查詢條件::課稅別: return {"應稅", "零稅率", "免稅"};
    }
    return {};
}

}  // namespace

TEST(發票查詢切片, EverySearchReadsItsSortedRowsInSlicesAndCountsThemInSlices) {
    TestDb db;
    auto c = fixture(db);
    const ShortSlices slices(kSlice);
    const auto 連線 = [&]() -> sqldb::Connection& { return *c; };
    const struct {
        const char* name;
        依範圍排序上限 上限;
    } limits[] = {
        // Every date is a range at its limit, as in a file of a million invoices.
        {"large", {.範圍筆數 = 500, .樣本筆數 = 100, .少數筆數 = kSlice, .頁筆數 = 20, .近期筆數 = 300, .所列筆數 = 5,
                   .客戶樣本筆數 = 50}},
        {"small", {.少數筆數 = kSlice, .頁筆數 = 20}},
    };
    const struct {
        QString 起, 迄;
        bool 作廢;
    } ranges[] = {{"000-01-01", "999-12-31", false}, {"000-01-01", "999-12-31", true}, {"111-03-01", "111-04-30", false}};
    int sorted = 0;
    for (const auto& l : limits) {
        for (const 發票查詢條件規格& 規格 : 發票查詢條件表()) {
            for (const QString& text : texts(規格.條件)) {
                for (const auto& r : ranges) {
                    for (int order = 0; order < 4; ++order) {
                        const 發票查詢要求 q{規格.條件, text, r.起, r.迄, r.作廢, 發票查詢排序(order)};
                        SCOPED_TRACE(QString("%1 / %2 \"%3\" / %4..%5%6 / order %7")
                                         .arg(l.name, 規格.選項, text, r.起, r.迄, r.作廢 ? " voided" : "")
                                         .arg(order)
                                         .toStdString());
                        const 發票查詢語句 s = 發票查詢語法(q, k欄位, 連線, l.上限);
                        const sqldb::Rows whole = c->query(s.列.sql, s.列.參數);
                        if (s.列.sql.contains("ORDER BY +")) ++sorted;
                        const WalkLog walks;
                        sqldb::PagedQuery rows(s.列.sql, s.列.參數, s.筆數.sql, s.筆數.參數, s.識別);
                        QVector<QVariantList> read;
                        for (int guard = 0; !rows.atEnd() && guard < 1000; ++guard) {
                            const sqldb::Rows page = rows.next(*c, kPage);
                            if (!page.empty()) {
                                ASSERT_EQ(page.columns, whole.columns);
                            }
                            read += page.rows;
                        }
                        EXPECT_EQ(read, whole.rows);
                        sqldb::PagedQuery count(s.筆數.sql, s.筆數.參數);
                        int counted = 0;
                        for (int guard = 0; !count.atEnd() && guard < 100000; ++guard) counted += count.countNext(*c, kPage);
                        EXPECT_EQ(counted, whole.count());
                        // A statement that runs whole is one of few rows, which the search counted
                        // before choosing to find them so.
                        EXPECT_LE(walks.longest, kSlice);
                        EXPECT_LE(walks.longestWhole, kSlice);
                    }
                }
            }
        }
    }
    // The sorted forms were among them.
    EXPECT_GT(sorted, 20);
}

// Sorted by customer or by total, the rows of a range of dates are read through the count's walk
// by date; another workstation that renumbers and re-dates the range's invoices to its last day
// once the walk has read a slice (so that the walk meets those of that slice again) has each
// shown once, known by its rowid, not once under each number.
TEST(發票查詢切片, InvoicesRenumberedWhileASortedSearchReadsAreShownOnce) {
    TestDb db;
    auto c = fixture(db);
    auto other = db.open();
    const ShortSlices slices(kSlice);
    const auto 連線 = [&]() -> sqldb::Connection& { return *c; };
    const 依範圍排序上限 上限{.範圍筆數 = 500, .樣本筆數 = 100, .少數筆數 = kSlice, .頁筆數 = 20, .近期筆數 = 300,
                               .所列筆數 = 5, .客戶樣本筆數 = 50};
    for (const 發票查詢排序 order : {發票查詢排序::客戶, 發票查詢排序::總計}) {
        SCOPED_TRACE(int(order));
        const 發票查詢要求 q{發票查詢條件::統一編號, "", "111-03-01", "111-04-30", false, order};
        const 發票查詢語句 s = 發票查詢語法(q, k欄位, 連線, 上限);
        ASSERT_TRUE(s.列.sql.contains("ORDER BY +")) << s.列.sql.toStdString();
        const sqldb::Rows whole = c->query(s.列.sql, s.列.參數);
        ASSERT_EQ(whole.count(), 200);
        const ShortSlices reading(40);
        int statements = 0;
        const WalkLog walks([&] {
            if (++statements == 1)
                other->exec("UPDATE 發票列印作業 SET 發票號碼 = 'R' || substr(發票號碼, 2), 建檔日期 = '111-04-30'"
                            " WHERE 建檔日期 BETWEEN '111-03-01' AND '111-04-30'");
        });
        sqldb::PagedQuery rows(s.列.sql, s.列.參數, s.筆數.sql, s.筆數.參數, s.識別);
        QStringList read;
        for (int guard = 0; !rows.atEnd() && guard < 1000; ++guard)
            for (const QVariantList& r : rows.next(*c, kPage).rows) read << r[0].toString().mid(1);
        EXPECT_GT(statements, 2);
        EXPECT_EQ(read.size(), 200);
        EXPECT_EQ(QSet<QString>(read.begin(), read.end()).size(), read.size());
        other->exec("UPDATE 發票列印作業 SET 發票號碼 = 'A' || substr(發票號碼, 2) WHERE 發票號碼 LIKE 'R%'");
    }
}
