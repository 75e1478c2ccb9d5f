#include "listings/發票清單查詢.h"

#include "listings/清單資料.h"

namespace {

class ListingQueries : public ListingData {
protected:
    QStringList column(const 報表查詢& q, int c = 0) {
        QStringList out;
        for (const auto& r : db.open()->query(q.sql, q.params).rows) out << r[c].toString();
        return out;
    }
};

}  // namespace

TEST_F(ListingQueries, InvoicesInEitherOrderWithinTheRanges) {
    using O = 發票清單排序;
    struct Case {
        const char* what;
        發票清單條件 criteria;
        O order;
        QStringList numbers;
    } cases[] = {
        {"everything, by customer: a Chinese code last, the gone customer's invoice never",
         {{"", ""}, {}, {"", ""}, false}, O::依客戶,
         {"AB00000010", "AB00000001", "AB00000020", "AB00000022", "AB00000009", "AB00000011"}},
        {"void ones too",
         {{"", ""}, {}, {"", ""}, true}, O::依客戶,
         {"AB00000002", "AB00000010", "AB00000021", "AB00000030", "AB00000001", "AB00000020", "AB00000022",
          "AB00000009", "AB00000011"}},
        {"a customer range, both ends included", {{"", ""}, {}, {"B02", "C03"}, false}, O::依客戶,
         {"AB00000001", "AB00000020", "AB00000022", "AB00000009"}},
        {"ten z as the upper end would leave out the Chinese code", {{"", ""}, {}, {"C03", "zzzzzzzzzz"}, false},
         O::依客戶, {"AB00000009"}},
        {"an empty upper end does not", {{"", ""}, {}, {"C03", ""}, false}, O::依客戶,
         {"AB00000009", "AB00000011"}},
        {"a month of dates, compared as text", {{"113-03-01", "113-03-31"}, {}, {"", ""}, false}, O::依客戶,
         {"AB00000010", "AB00000009"}},
        {"a reversed date range", {{"113-05-31", "113-05-01"}, {}, {"", ""}, false}, O::依客戶, {}},
        {"by number: period, then date, then number", {{"", ""}, 範圍{"", ""}, {"", ""}, false}, O::依單號,
         {"AB00000001", "AB00000010", "AB00000009", "AB00000011", "AB00000020", "AB00000022"}},
        {"a number range", {{"", ""}, 範圍{"AB00000009", "AB00000011"}, {"", ""}, false}, O::依單號,
         {"AB00000010", "AB00000009", "AB00000011"}},
        {"numbers from one on", {{"", ""}, 範圍{"AB00000020", ""}, {"", ""}, true}, O::依單號,
         {"AB00000020", "AB00000021", "AB00000022", "AB00000030"}},
        {"a number range within the month's dates", {{"113-05-01", "113-05-31"}, 範圍{"AB00000001", "AB00000022"},
         {"", ""}, false}, O::依單號, {"AB00000020"}},
        {"lower-case bounds match the stored upper case", {{"", ""}, 範圍{"ab00000020", "ab00000021"},
         {"b02", "b02"}, false}, O::依單號, {"AB00000020"}},
    };
    for (const Case& c : cases) EXPECT_EQ(column(發票清單查詢(c.criteria, c.order)), c.numbers) << c.what;
}

TEST_F(ListingQueries, ColumnsOfTheListing) {
    const 報表查詢 q = 發票清單查詢({{"113-05-07", "113-05-07"}, {}, {"", ""}, false}, 發票清單排序::依客戶);
    const auto r = db.open()->query(q.sql, q.params);
    EXPECT_EQ(r.columns, (QStringList{"發票號碼", "建檔日期", "發票月份", "客戶簡稱", "合計", "稅額", "總計", "課稅別", "作廢"}));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.rows[0][3], "乙公司");
}

TEST_F(ListingQueries, TurnoverSumsTheNonVoidInvoicesOfEachPeriod) {
    struct Case {
        const char* what;
        範圍 periods;
        QStringList rows;  // period: sum / tax / total
    } cases[] = {
        {"every period; one of void invoices only has no row; Null adds nothing, a gone customer counts",
         {"", ""}, {"1130102:1000/50/1050", "1130304:4200/185/4385", "1130506:1234577/61729/1296306"}},
        {"from a period on", {"1130304", ""}, {"1130304:4200/185/4385", "1130506:1234577/61729/1296306"}},
        {"one period", {"1130506", "1130506"}, {"1130506:1234577/61729/1296306"}},
        {"reversed", {"1130506", "1130102"}, {}},
        {"only void", {"1130708", "1130708"}, {}},
    };
    for (const Case& c : cases) {
        const 報表查詢 q = 營業額查詢(c.periods);
        QStringList rows;
        for (const auto& r : db.open()->query(q.sql, q.params).rows)
            rows << QString("%1:%2/%3/%4")
                        .arg(r[0].toString(), QString::number(r[1].toDouble(), 'f', 0),
                             QString::number(r[2].toDouble(), 'f', 0), QString::number(r[3].toDouble(), 'f', 0));
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}
