/*
 * Runs the invoice rules through tables of inputs and expected results, so a new case is usually
 * one more row. Only the search for a period's next number needs a database: its test stores
 * invoices and books and then asks for five periods. The other rules (counting a number up,
 * checking a date, rounding a typed figure, adding tax, finding blank columns) are given nothing
 * but their arguments. Every check also prints its input or row index, which tells which row
 * failed.
 */
#include "invoices/發票規則.h"

#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(發票號碼, TheNextNumberKeepsItsLettersAndAtLeastEightDigits) {
    // The part after the two letters is counted up by one and padded to eight digits. Past
    // 99999999 it grows to nine digits instead of starting again, and a part that is missing or
    // not a number, as in "ABxy12", counts as 0 and so gives 00000001.
    const char* cases[][2] = {
        {"AB12345678", "AB12345679"}, {"AB00000999", "AB00001000"}, {"AB00000249", "AB00000250"},
        {"AB99999999", "AB100000000"}, {"AB", "AB00000001"},        {"ABxy12", "AB00000001"},
    };
    for (const auto& c : cases) EXPECT_EQ(下一個發票號碼(c[0]), c[1]) << c[0];
}

TEST(發票號碼, APeriodsNextNumberFollowsItsLatestInvoiceElseItsFirstBook) {
    TestDb db;
    auto c = db.open();
    auto invoice = [&](const char* no, const char* date, const char* time, const char* period) {
        c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份) VALUES (?1, ?2, ?3, ?4)",
                {u(no), u(date), u(time), u(period)});
    };
    auto book = [&](const char* period, const char* first) {
        c->exec("INSERT INTO 發票月份資料 (發票月份, 發票號碼) VALUES (?1, ?2)", {u(period), u(first)});
    };
    // 1130102: created later with a lower number; the book is no longer read.
    book("1130102", "ZZ00000001");
    invoice("AB00000300", "113-01-05", "10:00", "1130102");
    // The date outranks the time of day: 09:00 on 01-06 is later than 10:00 on 01-05, so 0249 is
    // the latest and 0250 comes next.
    invoice("AB00000249", "113-01-06", "09:00", "1130102");
    // 1130304: two in the same minute, the higher number counts.
    invoice("AC00000009", "113-03-01", "10:00", "1130304");
    invoice("AC00000010", "113-03-01", "10:00", "1130304");
    invoice("AC00000008", "113-03-01", "09:59", "1130304");
    // 1130506: no invoice, two books: the one stored first, not the lowest.
    book("1130506", "AD00000500");
    book("1130506", "AD00000250");
    // 1130708: an invoice that ends its book goes on past it.
    book("1130708", "AE00000001");
    invoice("AE00000250", "113-07-02", "08:00", "1130708");

    // A number found on an invoice is raised by one, while a book's first number is returned as it
    // stands because it has not been used yet. A period with neither gives an empty text.
    const char* cases[][2] = {
        {"1130102", "AB00000250"}, {"1130304", "AC00000011"}, {"1130506", "AD00000500"},
        {"1130708", "AE00000251"}, {"1130910", ""},
    };
    for (const auto& k : cases) EXPECT_EQ(取得下一發票號碼(*c, k[0]), k[1]) << k[0];
}

// The length is judged before the content, so "1130209" is a wrong length and not a wrong date.
// Years count from 1911: 113 is 2024, a leap year, so "113x02y29" fails on its separators alone,
// while "112-02-29" names a day that 2023 did not have.
TEST(建檔日期, ADateMustHaveNineCharactersAndBeARealDate) {
    const struct {
        const char* date;
        日期檢查 result;
    } cases[] = {
        {"113-02-09", 日期檢查::正確}, {"113/02/09", 日期檢查::錯誤}, {"113x02y29", 日期檢查::錯誤}, {"113.02.09", 日期檢查::錯誤}, {"113-02/09", 日期檢查::錯誤},
        {"113 02 09", 日期檢查::錯誤}, {"113-02-30", 日期檢查::錯誤}, {"112-02-29", 日期檢查::錯誤}, {"abc-de-fg", 日期檢查::錯誤}, {"1130209", 日期檢查::長度不符},
        {"113-02-090", 日期檢查::長度不符}, {"113-2-9", 日期檢查::長度不符},  {"", 日期檢查::長度不符},
    };
    for (const auto& c : cases) EXPECT_EQ(檢查建檔日期(c.date), c.result) << c.date;
}

// 2.675 and 1.005 lie slightly below the half in binary floating point, so rounding the plain
// double would give 2.67 and 1; the expected 2.68 and 1.01 follow the decimal digits typed. Text
// with no number becomes "0", and reading stops at a second point.
TEST(明細數字, QuantitiesAndPricesAreRoundedToTheirDecimalsAsPlainNumbers) {
    const struct {
        const char* typed;
        int decimals;
        const char* stored;
    } cases[] = {
        {"3", 2, "3"},          {"2.5", 2, "2.5"},      {"1.256", 2, "1.26"}, {"12.3456", 3, "12.346"},
        {"2.675", 2, "2.68"},   {"1.005", 2, "1.01"},   {"", 2, "0"},         {"abc", 3, "0"},
        {"0012.10", 2, "12.1"}, {"1.2.345", 2, "1.2"},  {"5.", 3, "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(正規化明細數字(c.typed, c.decimals), c.stored) << c.typed << " " << c.decimals;
}

// With the tax included, the net is sum / 1.05 rounded and the tax is what remains, which keeps
// the total equal to the sum: 10 gives net 10 and tax 0, where 5% of that net would round up to 1
// and make 11.
TEST(發票合計, FivePercentTaxIsAddedIncludedOrExempted) {
    const struct {
        double sum;
        bool taxable, included;
        double net, tax, total;
    } cases[] = {
        {1000, true, true, 952, 48, 1000}, {1000, true, false, 1000, 50, 1050},
        {1050, true, false, 1050, 53, 1103}, {21, true, true, 20, 1, 21},
        {10, true, true, 10, 0, 10},       {1000, false, false, 1000, 0, 1000},
        {1000, false, true, 1000, 0, 1000}, {0, true, false, 0, 0, 0},
        {0, true, true, 0, 0, 0},          {1, true, false, 1, 0, 1},
        {10, true, false, 10, 1, 11},  // 0.5 rounds up
    };
    for (const auto& c : cases) {
        const 發票合計值 t = 計算發票合計(c.sum, c.taxable, c.included);
        EXPECT_EQ(t.合計, c.net) << c.sum << c.taxable << c.included;
        EXPECT_EQ(t.稅額, c.tax) << c.sum << c.taxable << c.included;
        EXPECT_EQ(t.總計, c.total) << c.sum << c.taxable << c.included;
    }
}

TEST(明細空白欄位, OnlyTheLineTextQuantityAndPriceMustBeFilled) {
    const QStringList full = {"A1", u("紙"), "2", "10", "20"};
    // Works on a copy of the full row, so each case differs from a valid line in one column only.
    auto with = [&](int col, const QString& text) {
        QStringList r = full;
        r[col] = text;
        return r;
    };
    const struct {
        表格陣列 rows;
        short count;
        bool ok;
    } cases[] = {
        {{full, full}, 2, true},
        {{with(0, ""), full}, 2, true},         // no product code
        {{full, with(4, "")}, 2, true},         // the amount is computed
        {{full, with(3, "")}, 2, false},        // no price
        {{with(1, "  "), full}, 2, false},      // a line text of blanks
        {{full, with(2, "")}, 1, true},         // beyond the count
        {{full}, 2, false},                     // fewer rows than the count
        {{QStringList{QString()}}, 0, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(檢查明細空白欄位(cases[i].rows, cases[i].count), cases[i].ok) << i;
}
