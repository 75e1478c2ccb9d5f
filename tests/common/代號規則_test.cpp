/*
 * Runs 下一個代號 over a table of codes, each with the highest code in use, a fallback for when there
 * is none, and the code expected next.
 */
#include "common/代號規則.h"

#include <gtest/gtest.h>

TEST(NextCode, KeepsPrefixAndDigitCount) {
    struct Case {
        const char* highest;
        const char* empty;
        const char* next;
    } cases[] = {
        {"A0009", "", "A0010"},   {"C099", "", "C100"},     {"P099", "", "P100"},
        {"0001", "", "0002"},     {"9999", "", "10000"},    {"AB12CD", "", "AB0013"},
        {"A12X", "", "A013"},     {"B12", "", "B13"},       {"P009", "", "P010"},
        {"ABC", "", "ABC"},       {"", "", ""},             {"", "0001", "0001"},
        {"X0", "", "X1"},         {"品A9", "", "品A10"},
        // far beyond any integer type
        {"99999999999999999999", "", "100000000000000000000"},
        {"A00000000000000000019", "", "A00000000000000000020"},
    };
    // The tail from the first digit on keeps its width: "AB12CD" has "12CD", four characters, so
    // 13 becomes "0013".
    for (const auto& c : cases)
        EXPECT_EQ(下一個代號(QString::fromUtf8(c.highest), QString::fromUtf8(c.empty)),
                  QString::fromUtf8(c.next))
            << c.highest;
}
