/*
 * Checks how a quotation number is built and how amounts are rounded. A number is a five-character
 * year and month prefix, taken from a date or the clock, followed by a four-digit serial; the pure
 * functions are tested first, then the lookup that finds the highest stored number in a database.
 * The amount tests cover tax and total from a sum and a rate, and the deal total and unit price
 * worked out from one another.
 */
#include "quotations/報價規則.h"

#include "support/guards.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(報價單號, ThePrefixIsTheDatesYearAndMonthOrThisMonthWithoutADate) {
    // 2025 is ROC year 114 (2025 - 1911), so a blank date must give "11405".
    FixedClock clock(QDateTime(QDate(2025, 5, 20), QTime(9, 0)));
    EXPECT_EQ(報價單號字首("1130307"), "11303");
    // The leading space is dropped before the first five characters are taken; a year below 100
    // keeps its zero.
    EXPECT_EQ(報價單號字首(" 0991231"), "09912");
    EXPECT_EQ(報價單號字首("   "), "11405");
    EXPECT_EQ(報價單號字首(""), "11405");
}

TEST(報價單號, TheNextNumberIsTheMonthsHighestSerialPlusOne) {
    // Columns are the prefix, the month's highest number (empty for none) and the expected next
    // one. "114050041" leaves the serial 0041 after its prefix, and 41 + 1 is padded back to 0042.
    const char* cases[][3] = {
        {"11405", "", "114050001"},          // the month's first
        {"11405", "114050041", "114050042"}, //
        {"11405", "114050999", "114051000"}, //
        {"11405", "11405012A", "114050013"}, // three digits and a letter: those three digits
        {"11405", "11405A123", "114050001"}, // a letter first: no digits, the serial restarts
        {"11405", "114059998", "114059999"}, // the last serial of a month
    };
    for (const auto& c : cases) EXPECT_EQ(下一報價單號(c[0], c[1]), c[2]) << c[1];
}

TEST(報價單號, NoNumberIsDrawnAfterTheMonthReaches9999) {
    EXPECT_THROW(下一報價單號("11405", "114059999"), 報價單號已滿);
    // EXPECT_THROW checks only the type, so the call is made again to read the message, which must
    // name the limit.
    try {
        下一報價單號("11405", "114059999");
    } catch (const 報價單號已滿& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains("9999"));
    }
}

TEST(報價單號, OnlyTheSameMonthsNumbersCountAndEachMonthStartsAgain) {
    TestDb db;
    auto c = db.open();
    // The last two rows fall outside the prefix "11405": one is too short, the other begins with a
    // letter.
    for (const char* no : {"114040007", "114050002", "114050010", "114060001", "1140", "X1405999"})
        c->exec("INSERT INTO 報價作業 (報價單號) VALUES (?1)", {u(no)});
    EXPECT_EQ(取得下一報價單號(*c, "11405"), "114050011");
    EXPECT_EQ(取得下一報價單號(*c, "11404"), "114040008");
    EXPECT_EQ(取得下一報價單號(*c, "11407"), "114070001");
    // A hand-typed number that sorts last under the prefix decides, by text order.
    c->exec("INSERT INTO 報價作業 (報價單號) VALUES ('11405012A')");
    // "11405012A" beats "114050010" at the seventh character, '1' against '0', so its digits 012
    // give 013.
    EXPECT_EQ(取得下一報價單號(*c, "11405"), "114050013");
    c->exec("INSERT INTO 報價作業 (報價單號) VALUES ('114069999')");
    EXPECT_THROW(取得下一報價單號(*c, "11406"), 報價單號已滿);
}

TEST(報價金額, TheTaxIsTheCustomersRateRoundedAwayFromZero) {
    // Rates are percentages: 1010 * 5 / 100 = 50.5, which rounding to even would turn into 50
    // instead of 51.
    const struct {
        double sum, rate, tax, total;
    } cases[] = {
        {1010, 5, 51, 1061},  // 50.5 away from zero
        {1000, 5, 50, 1050}, {1010, 0, 0, 1010}, {999, 3, 30, 1029},  // 29.97
        {0, 5, 0, 0},        {150, 10, 15, 165},
    };
    for (const auto& k : cases) {
        const 報價合計值 t = 計算報價合計(k.sum, k.rate);
        EXPECT_EQ(t.合計, k.sum);
        EXPECT_EQ(t.稅額, k.tax) << k.sum << " " << k.rate;
        EXPECT_EQ(t.總計, k.total) << k.sum << " " << k.rate;
    }
}

TEST(報價金額, TheDealTotalAndUnitPriceAreComputedFromEachOther) {
    EXPECT_EQ(計算成交總價("3", "1.5"), "5");  // 4.5 away from zero
    // An empty quantity counts as zero.
    EXPECT_EQ(計算成交總價("", "12"), "0");
    EXPECT_EQ(計算成交總價("10", "12.34"), "123");
    // Worked back from the total, with the rounded unit price.
    EXPECT_EQ(計算成交單價("3", 1000), "333.33");
    // The unit price keeps two decimals, yet the total survives the round trip: 3 * 333.33 =
    // 999.99 and 7 * 142.86 = 1000.02 both round to 1000.
    EXPECT_EQ(計算成交總價("3", 計算成交單價("3", 1000)), "1000");
    EXPECT_EQ(計算成交單價("7", 1000), "142.86");
    EXPECT_EQ(計算成交總價("7", 計算成交單價("7", 1000)), "1000");
    // Without a quantity to divide by the unit price stays empty, not "0"; a zero total gives an
    // empty price as well.
    EXPECT_EQ(計算成交單價("", 1000), "");
    EXPECT_EQ(計算成交單價("000", 1000), "");
    EXPECT_EQ(計算成交單價("5", 0), "");
}
