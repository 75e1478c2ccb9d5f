// The stored deal query and the two listings' selections from it.
#include "quotations/成交明細查詢.h"

#include "quotations/成交明細資料.h"

namespace {

// Runs the deal query against the quotations of DealData and reduces the result to quotation
// numbers, so that a test can compare selection and order in one go.
class DealQuery : public DealData {
protected:
    QStringList numbers(const 成交明細條件& c, 成交別 別) {
        const 報表查詢 q = 成交明細查詢(c, 別);
        const sqldb::Rows r = db.open()->query(q.plainSql(), q.params);
        QStringList out;
        // The column is found by name, so the query may move it; the rows keep the order the query
        // gave them.
        for (const QVariantList& row : r.rows) out << row[r.columns.indexOf("報價單號")].toString();
        return out;
    }
};

}  // namespace

// Reads the view directly, apart from the listing query, to pin down its columns and which
// quotations it leaves out.
TEST_F(DealQuery, TheViewJoinsEachQuotationToItsCustomer) {
    const sqldb::Rows r = db.open()->query("SELECT * FROM 報價明細表 WHERE 報價單號 = 'Q11303001'");
    ASSERT_EQ(r.rows.size(), 1);
    const std::pair<const char*, QVariant> expected[] = {
        {"報價單號", "Q11303001"}, {"報價日期", "1130320"}, {"客戶代號", "A001"},
        {"客戶簡稱", "甲商行"},     {"印件名稱", "名片"},    {"數量", 1000.0},
        {"成交單價", 35.75},        {"成交總價", 35750.0},   {"聯絡電話", "02-2345-6789"},  // not the customer's
        {"成交", "N"},
    };
    // The count makes a column added to the view fail here too, as the loop below looks only at
    // the expected names.
    EXPECT_EQ(r.columns.size(), std::size(expected));
    for (const auto& [column, value] : expected) EXPECT_EQ(r.value(0, column), value) << column;

    // A quotation whose customer is gone is not in the view; one without a short name is.
    const sqldb::Rows all = db.open()->query("SELECT 報價單號, 客戶簡稱 FROM 報價明細表 ORDER BY 報價單號");
    QStringList numbers;
    for (const QVariantList& row : all.rows) numbers << row[0].toString();
    EXPECT_FALSE(numbers.contains("Q11303005"));
    // Ten quotations are stored; the one of customer X99, who has no row, drops out.
    EXPECT_EQ(numbers.size(), 9);
    EXPECT_TRUE(all.value(numbers.indexOf("Q11303007"), "客戶簡稱").isNull());
}

TEST_F(DealQuery, EachListingTakesItsOwnDealStateInItsOwnOrder) {
    // The first pair is the date range, the second the customer range.
    const 成交明細條件 march{{"1130301", "1130331"}, {"A001", "C009"}};
    // The expected lists are ordered, so a wrong sort fails as a wrong selection does. Open ones
    // run 5, 18 and 20 March, which puts 002 and 007 before 001; deals run 003, 004 although 004
    // has the earlier date. Dates compare as seven-digit text, where "0990305" comes before
    // "1130228" thanks to its leading zero.
    struct Case {
        const char* what;
        成交明細條件 criteria;
        成交別 別;
        QStringList expected;
    } cases[] = {
        {"open ones by date, then number", march, 成交別::未成交, {"Q11303002", "Q11303007", "Q11303001"}},
        {"deals by number", march, 成交別::已成交, {"Q11303003", "Q11303004"}},
        {"an empty first date from the earliest", {{"", "1130331"}, {"A001", "C009"}}, 成交別::未成交,
         {"Q09903001", "Q11302001", "Q11303002", "Q11303007", "Q11303001"}},
        {"an empty last date up to the latest", {{"1130301", ""}, {"", ""}}, 成交別::已成交,
         {"Q11303003", "Q11303004", "Q11304001"}},
        {"both ends of the customer range included", {{"", ""}, {"B002", "B005"}}, 成交別::未成交,
         {"Q11303002", "Q11303007"}},
        {"customer codes compared without regard to case", {{"", ""}, {"c009", "c009"}}, 成交別::已成交,
         {"Q11303004"}},
        {"a reversed range", {{"1130331", "1130301"}, {"", ""}}, 成交別::未成交, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(numbers(c.criteria, c.別), c.expected) << c.what;

    // A quotation of neither state is in neither listing.
    for (成交別 別 : {成交別::未成交, 成交別::已成交})
        EXPECT_FALSE(numbers({{"", ""}, {"", ""}}, 別).contains("Q11303006"));
}
