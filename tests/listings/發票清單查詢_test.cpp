/*
 * Runs the listing and turnover queries against a prepared test database and compares the rows
 * that come back with lists written out by hand. The first tests send tables of criteria through
 * the query builders and read the result by column position, so both the choice and the order of
 * rows are checked. The last test inserts invoices of its own and holds three places to one rule
 * for void invoices: the C++ predicate, the SQL of the queries and the per-book counts of the
 * detail list.
 */
#include "listings/發票清單查詢.h"

#include "listings/清單資料.h"
#include "listings/發票明細資料.h"
#include "invoices/發票規則.h"

namespace {

class ListingQueries : public ListingData {
protected:
    // Runs q on a connection opened for this call and returns column c of each row in the order
    // the query gave, so comparing with a list tests order as well as content.
    QStringList column(const 報表查詢& q, int c = 0) {
        QStringList out;
        for (const auto& r : db.open()->query(q.plainSql(), q.params).rows) out << r[c].toString();
        return out;
    }
};

}  // namespace

TEST_F(ListingQueries, InvoicesInEitherOrderWithinTheRanges) {
    using O = 發票清單排序;
    struct Case {
        const char* what;
        // In order: date range, number range, customer range, and whether void invoices are listed
        // too. An empty bound leaves its end open.
        發票清單條件 criteria;
        O order;
        // Expected in output order. Under O::依單號 AB00000010 comes before AB00000009, because
        // period and date are compared before the number.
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
    const auto r = db.open()->query(q.plainSql(), q.params);
    // Column order counts: column() takes the invoice number from column 0 by default, and the
    // check below takes the customer's short name from column 3.
    EXPECT_EQ(r.columns, (QStringList{"發票號碼", "建檔日期", "發票月份", "客戶簡稱", "合計", "稅額", "總計", "課稅別", "作廢", "客戶代號"}));
    // Stops on an empty result, since rows[0] is read next.
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.rows[0][3], "乙公司");
}

TEST_F(ListingQueries, TurnoverSumsTheNonVoidInvoicesOfEachPeriod) {
    struct Case {
        const char* what;
        // A period is the year and its two months run together: 1130304 is year 113, months 03 and
        // 04.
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
        // Format 'f' without decimals keeps 1234577 whole; the default format of QString::number
        // would give 1.23457e+06.
        for (const auto& r : db.open()->query(q.plainSql(), q.params).rows)
            rows << QString("%1:%2/%3/%4")
                        .arg(r[0].toString(), QString::number(r[1].toDouble(), 'f', 0),
                             QString::number(r[2].toDouble(), 'f', 0), QString::number(r[3].toDouble(), 'f', 0));
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

// 作廢 as imported data may hold it: "Y" in either case is void, anything else is not, alike in
// the listings, the turnover and the period detail list, whose counts then always add up.
TEST_F(ListingQueries, OneVoidRuleForTheListingsTheTurnoverAndTheDetailList) {
    const struct {
        QVariant 作廢;
        bool 作廢的;
    } cases[] = {
        {"Y", true}, {"y", true}, {" Y ", true}, {"N", false}, {"n", false},
        {QVariant(), false}, {"", false}, {"X", false},
    };
    // No transaction is opened on this connection, so each insert commits by itself and column(),
    // which opens its own connection, sees the rows.
    auto c = db.open();
    c->exec("INSERT INTO 發票月份資料 VALUES ('1130910', 'GH00000000')");
    QStringList 未作廢;
    int 作廢張數 = 0;
    double 未作廢合計 = 0;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString 號碼 = QString("GH%1").arg(i, 8, 10, QChar('0'));
        // The amount 100 << i doubles with each row, so a sum tells exactly which rows went into
        // it: rows 3 to 7 are not void and give 800 + 1600 + 3200 + 6400 + 12800 = 24800. Tax is
        // 0, and ?3 serves as both sum and total.
        c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 客戶代號, 課稅別, 作廢, 合計, 稅額, 總計)"
                " VALUES (?1, '113-09-05', '1130910', 'A01', '應稅', ?2, ?3, 0, ?3)",
                {號碼, cases[i].作廢, 100 << i});
        EXPECT_EQ(是作廢發票(cases[i].作廢), cases[i].作廢的) << cases[i].作廢.toString().toStdString();
        if (cases[i].作廢的) ++作廢張數;
        else {
            未作廢 << 號碼;
            未作廢合計 += 100 << i;
        }
    }

    // The listings leave out exactly the void ones.
    const 發票清單條件 九月{{"113-09-01", "113-09-30"}, {}, {"", ""}, false};
    QStringList listed;
    // Keeps only the invoices inserted above, whatever else the fixture holds in these dates.
    for (const QString& n : column(發票清單查詢(九月, 發票清單排序::依單號)))
        if (n.startsWith("GH")) listed << n;
    EXPECT_EQ(listed, 未作廢);
    // The turnover sums exactly the others.
    const 報表查詢 q = 營業額查詢({"1130910", "1130910"});
    const sqldb::Rows turnover = c->query(q.plainSql(), q.params);
    ASSERT_EQ(turnover.count(), 1);
    // Comparing doubles with == is exact here, as the amounts are whole numbers.
    EXPECT_EQ(turnover.rows[0][1].toDouble(), 未作廢合計);

    // The detail list: void ones in 作廢, the others by their tax kind; the book adds up.
    發票明細資料 明細;
    ASSERT_EQ(產生發票明細資料(*c, "1130910", {}, 明細), 處理結果::完成);
    ASSERT_EQ(明細.發票本統計.size(), 1);
    const 發票張數金額& 本 = 明細.發票本統計[0];
    EXPECT_EQ(本.作廢張數, 作廢張數);
    EXPECT_EQ(本.應稅張數, 未作廢.size());
    EXPECT_EQ(本.應稅銷售額, 未作廢合計);
    // With 5 taxable and 3 void invoices, the unused numbers of the book must make up the rest as
    // 空白張數.
    EXPECT_EQ(本.應稅張數 + 本.零稅率張數 + 本.免稅張數 + 本.作廢張數 + 本.空白張數, k每本張數);
}
