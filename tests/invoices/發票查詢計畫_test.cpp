#include "invoices/發票查詢計畫.h"

#include "support/testdb.h"

#include <gtest/gtest.h>

// The search counts what its range holds, up to each limit: the range alone first, then with
// the other criteria only while the range itself is under its limit.
TEST(依排序索引讀取, 範圍或符合的筆數達上限者依排序索引讀取) {
    TestDb db;
    auto c = db.open();
    // Ten invoices of May, three of them voided; one of June.
    c->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
            " INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 作廢) SELECT printf('AB%08d', i),"
            " printf('113-05-%02d', i), CASE WHEN i % 3 = 0 THEN 'Y' ELSE 'N' END FROM n");
    c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 作廢) VALUES ('AB00000011', '113-06-01', 'Y')");
    const QString may = "建檔日期 BETWEEN :起 AND :迄", voided = "作廢 = 'Y'";
    const QHash<QString, QVariant> dates = {{"起", "113-05-01"}, {"迄", "113-05-31"}};
    const struct {
        const char* name;
        QString filter;
        依範圍排序上限 limits;
        bool inOrder;
    } cases[] = {
        {"range under its limit, ten match", "", {11, 10}, true},
        {"range under its limit, eleven needed", "", {11, 11}, false},
        {"three voided, three needed", voided, {11, 3}, true},
        {"three voided, four needed", voided, {11, 4}, false},
        {"range at its limit: the voided are not counted", voided, {10, 4}, true},
        {"no limit reached", voided, {1000, 1000}, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(依排序索引讀取(*c, may, t.filter, dates, t.limits), t.inOrder);
    }
    EXPECT_THROW(依排序索引讀取(*c, "no_such_column = 1", "", {}), sqldb::Error);
}

// Each name is one value under one number, whatever the statement holds around it.
TEST(具名繫結, 每一名稱以首次出現的號碼繫結) {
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
TEST(所列建檔日期範圍, 所列期別或客戶的發票都在其間) {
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
