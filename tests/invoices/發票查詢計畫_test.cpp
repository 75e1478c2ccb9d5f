#include "invoices/發票查詢計畫.h"

#include "support/testdb.h"

#include <gtest/gtest.h>

// The ways weighed on the figures of a million invoices whose default range holds three
// months (12,600 invoices, or 8,357 from a month end), or every invoice.
TEST(依排序索引較快, TheWaysAreWeighedByTheRangeAndTheShareThatMatches) {
    const double all = 1000000;
    const struct {
        const char* name;
        範圍估計 range;
        bool notInIndex, inOrder, scanThenSort, readWhole;
    } cases[] = {
        {"none match: a walk would read every entry", {12600, 0, all}, false, false, false, false},
        {"voided, one in fifty", {12600, 0.02, all}, false, false, false, false},
        {"zero-rated, one in twenty", {12600, 0.05, all}, false, false, false, false},
        {"taxed, nearly all", {12600, 0.93, all}, false, true, false, false},
        {"no other criterion", {8357, 1, all}, false, true, false, false},
        {"a short range", {2000, 1, all}, false, false, false, false},
        {"one in seven, each read from the table to be tested", {12600, 0.14, all}, true, false, false, false},
        {"one in seven, tested in the index", {12600, 0.14, all}, false, true, false, false},
        {"every date, none match", {100000, 0, all, true}, false, true, true, true},
        {"every date, none match, each read from the table", {100000, 0, all, true}, true, true, true, true},
        {"every date, one in ten thousand", {100000, 0.0001, all, true}, false, true, true, true},
        {"every date, one in a million", {100000, 0.000001, all, true}, false, true, true, true},
        {"every date, one in a thousand", {100000, 0.001, all, true}, false, true, false, false},
        {"every date, one in fifty", {100000, 0.02, all, true}, false, true, false, false},
        {"every date, one in two thousand, each read from the table", {100000, 0.0005, all, true}, true, true, true,
         true},
        {"every date, one in two hundred, each read from the table", {100000, 0.005, all, true}, true, true, false,
         false},
        {"a small table, none match", {20, 0, 20}, false, false, false, false},
        {"a table of less than a page, all at the limit", {20, 1, 20, true}, false, true, true, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(依排序索引較快(t.range, 100, t.notInIndex), t.inOrder);
        EXPECT_EQ(掃描後排序較快(t.range, 100), t.scanThenSort);
        EXPECT_EQ(全部讀取較快(t.range, 100, t.notInIndex), t.readWhole);
    }
}

// By total, a customer text that too many customers contain to be listed (a hundred thousand,
// or a thousand), on the same figures: through the customers where a tenth of the range is
// theirs, or none of the sample; the walk over every date, or where most invoices are theirs.
TEST(經由客戶較快, TheCustomersAreReadWhereTheWalkOrTheRangeWouldReadMore) {
    const double all = 1000000;
    const struct {
        const char* name;
        範圍估計 range;
        double customers;
        bool throughThem;
    } cases[] = {
        {"a tenth, month end", {8357, 0.1, all}, 100000, true},
        {"a tenth, mid-month", {12600, 0.1, all}, 100000, true},
        {"none of the sample", {8357, 0, all}, 100000, true},
        {"a tenth of a thousand customers", {12600, 0.1, all}, 1000, true},
        {"nine in ten", {8357, 0.9, all}, 100000, false},
        {"every date, a tenth", {100000, 0.1, all, true}, 100000, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(經由客戶較快(t.range, t.customers, 100), t.throughThem);
    }
}

// The range is counted up to its limit, and the share that meets the other criteria is taken
// from the range's first invoices.
TEST(估計範圍, TheRangeIsCountedUpToALimitAndTheShareTakenFromItsFirstRows) {
    TestDb db;
    auto c = db.open();
    // Ten invoices of May, the third, sixth and ninth voided; one of June.
    c->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
            " INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 作廢) SELECT printf('AB%08d', i),"
            " printf('113-05-%02d', i), CASE WHEN i % 3 = 0 THEN 'Y' ELSE 'N' END FROM n");
    c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 作廢) VALUES ('AB00000011', '113-06-01', 'Y')");
    const QString may = "建檔日期 BETWEEN :起 AND :迄", voided = "作廢 = 'Y'";
    const QHash<QString, QVariant> dates = {{"起", "113-05-01"}, {"迄", "113-05-31"}};
    const struct {
        const char* name;
        QString filter;
        int limit, sample;
        double range, share;
        bool atLimit;
    } cases[] = {
        {"no other criterion: all of the range", "", 1000, 2000, 10, 1, false},
        {"three of ten voided", voided, 1000, 2000, 10, 0.3, false},
        {"none meets the criterion", "作廢 = 'X'", 1000, 2000, 10, 0, false},
        {"the first two, neither voided", voided, 1000, 2, 10, 0, false},
        {"the first three, one voided", voided, 1000, 3, 10, 1.0 / 3, false},
        {"range at its limit", voided, 4, 2000, 4, 0.25, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const 範圍估計 e = 估計範圍(*c, may, t.filter, dates, 依範圍排序上限{t.limit, t.sample});
        EXPECT_EQ(e.範圍筆數, t.range);
        EXPECT_DOUBLE_EQ(e.符合比例, t.share);
        EXPECT_EQ(e.達上限, t.atLimit);
        EXPECT_EQ(e.總筆數, 11);
    }
    // A range known to hold every invoice is not counted where the table reaches the limit: the
    // highest rowid stands for it (here May's ten stand for the eleven).
    const 範圍估計 whole = 估計範圍(*c, may, voided, dates, 依範圍排序上限{4, 2000}, true);
    EXPECT_EQ(whole.範圍筆數, 4);
    EXPECT_TRUE(whole.達上限);
    EXPECT_DOUBLE_EQ(whole.符合比例, 0.25);
    const 範圍估計 under = 估計範圍(*c, may, voided, dates, 依範圍排序上限{12, 2000}, true);
    EXPECT_EQ(under.範圍筆數, 10);
    EXPECT_FALSE(under.達上限);
    // An empty range.
    EXPECT_EQ(估計範圍(*c, may, voided, {{"起", "114-01-01"}, {"迄", "114-12-31"}}).符合比例, 0);
    EXPECT_THROW(估計範圍(*c, "no_such_column = 1", "", {}), sqldb::Error);
}

// Each name is one value under one number, whatever the statement holds around it.
TEST(具名繫結, EachNameIsBoundToTheNumberOfItsFirstUse) {
    const QHash<QString, QVariant> values = {{"樣式", "%12%"}, {"起始日期", "113-01-01"}, {"結束日期", "113-12-31"},
                                             {"unused", 1}};
    const struct {
        QString sql, expected;
        QVariantList params;
    } cases[] = {
        {"a LIKE :樣式 AND d BETWEEN :起始日期 AND :結束日期", "a LIKE ?1 AND d BETWEEN ?2 AND ?3",
         {"%12%", "113-01-01", "113-12-31"}},
        {"d <= :結束日期 AND (a LIKE :樣式 OR b LIKE :樣式)", "d <= ?1 AND (a LIKE ?2 OR b LIKE ?2)", {"113-12-31", "%12%"}},
        {"x = 'Y'", "x = 'Y'", {}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.sql.toStdString());
        const 查詢語句 s = 具名繫結(t.sql, values);
        EXPECT_EQ(s.sql, t.expected);
        EXPECT_EQ(s.參數, t.params);
    }
    // A name without a value is a fault of the statement, not a NULL.
    EXPECT_THROW(具名繫結("a = :起始 AND b = :無此值", values), std::invalid_argument);
}

// The dates that bound the invoices of the periods or customers listed, within the dates given:
// none where one of those invoices has no date.
TEST(所列建檔日期範圍, TheDatesBoundEveryInvoiceOfTheListedPeriodsOrCustomers) {
    TestDb db;
    auto c = db.open();
    c->exec("INSERT INTO 發票列印作業 (發票號碼, 發票月份, 客戶代號, 建檔日期) VALUES"
            " ('A1', '1130102', 'C1', '113-01-05'), ('A2', '1130102', 'C2', '113-03-02'),"
            " ('A3', '1130304', 'C1', '113-03-01'), ('A4', '1130506', 'C2', '113-05-09'), ('A5', '1120102', 'C3', NULL)");
    const QString periods = "(SELECT DISTINCT 發票月份 AS 值 FROM 發票列印作業 WHERE 發票月份 LIKE ?1)";
    const QString customers = "(SELECT DISTINCT 客戶代號 AS 值 FROM 發票列印作業 WHERE 客戶代號 LIKE ?1)";
    const struct {
        QString column, listed, pattern;
        QVariant from, to;
        QVariantList expected;
    } cases[] = {
        {"發票月份", periods, "%11301%", {}, {}, {"113-01-05", "113-03-02"}},
        {"發票月份", periods, "%113%", {}, {}, {"113-01-05", "113-05-09"}},
        {"發票月份", periods, "%0102%", {}, {}, {}},  // 1120102's invoice has no date
        {"發票月份", periods, "%999%", {}, {}, {}},
        {"客戶代號", customers, "c1", {}, {}, {"113-01-05", "113-03-01"}},
        {"客戶代號", customers, "C%", {}, {}, {}},
        {"客戶代號", customers, "C2", "113-04-01", "113-12-31", {"113-04-01", "113-05-09"}},
        {"客戶代號", customers, "C1", "000-00-00", "113-02-28", {"113-01-05", "113-02-28"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.pattern.toStdString());
        EXPECT_EQ(所列建檔日期範圍(*c, t.column, t.listed, {t.pattern}, t.from, t.to), t.expected);
    }
}
