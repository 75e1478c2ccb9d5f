/*
 * Checks the vb text and number helpers against literal inputs and results; the tests share no
 * state and can run in any order.
 */
#include "platform/vb.h"

#include <gtest/gtest.h>

TEST(Vb, TrimRemovesBlanksOnly) {
    EXPECT_EQ(vb::trim("  ab c  "), "ab c");
    EXPECT_EQ(vb::trim("\tab\n"), "\tab\n");
    // QString::trimmed() would strip the tab, the newline and U+3000 too, so it cannot stand in
    // for trim.
    EXPECT_EQ(vb::trim(QString::fromUtf8("\u3000中\u3000")), QString::fromUtf8("\u3000中\u3000"));
    EXPECT_EQ(vb::trim("   "), "");
}

TEST(Vb, ValReadsTheLeadingNumber) {
    struct Case { const char* in; double out; };
    // Blanks are skipped even between digits, so "1 2" gives 12, while a comma or second point
    // ends the number. An exponent without digits is dropped: "12e" gives 12.
    const Case cases[] = {
        {"", 0}, {"abc", 0}, {"12", 12}, {"  12.5kg", 12.5}, {"-3", -3}, {"1,234", 1},
        {"3.1.4", 3.1}, {"1 2", 12}, {".5", 0.5}, {"1e3", 1000}, {"12e", 12}, {"-", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::val(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST(Vb, NullReadsAsEmptyOrZero) {
    EXPECT_EQ(vb::text(QVariant()), "");
    EXPECT_EQ(vb::number(QVariant()), 0.0);
    EXPECT_EQ(vb::number(QVariant(QString("7.5"))), 7.5);
    EXPECT_EQ(vb::text(QVariant(2.5)), "2.5");
}

TEST(Vb, FormatRoundsHalvesAwayFromZeroOnTheDecimalValue) {
    struct Case { double x; const char* pattern; const char* out; };
    // The double nearest 1.005 lies just below it, so rounding the binary value would give 1.00. A
    // negative that rounds to zero loses its sign.
    const Case cases[] = {
        {2.675, "0.00", "2.68"},        {52.5, "0", "53"},        {-52.5, "0", "-53"},
        {952.380952, "0", "952"},       {0.5, "0", "1"},           {1.005, "0.00", "1.01"},
        {1234.5, "###,###,##0.0", "1,234.5"}, {1234567890, "###,###,##0", "1,234,567,890"},
        {0.25, "###,###,##0.00", "0.25"}, {3.14159, "###,###,##0.00", "3.14"},
        {-1234.5, "###,###,##0.0", "-1,234.5"}, {1130507, "0000000", "1130507"},
        {94507, "0000000", "0094507"}, {999.995, "0.00", "1000.00"}, {-0.001, "0.00", "0.00"},
        {0, "###,###,##0", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::format(c.x, c.pattern), c.out) << c.x << " " << c.pattern;
    // The product is 52.5; rounding halves to even would give 52.
    EXPECT_DOUBLE_EQ(vb::round(1050 * 0.05, 0), 53);
    EXPECT_DOUBLE_EQ(vb::round(1000 / 1.05, 0), 952);
}

TEST(Vb, IsNumeric) {
    EXPECT_TRUE(vb::isNumeric("12"));
    EXPECT_TRUE(vb::isNumeric(" -1.5 "));
    EXPECT_FALSE(vb::isNumeric(""));
    EXPECT_FALSE(vb::isNumeric("abc"));
    // Stricter than val, which accepts a leading part: the whole text must be one number.
    EXPECT_FALSE(vb::isNumeric("1.2.3"));
}
