#include "accounts/其他收支規則.h"

#include <gtest/gtest.h>

TEST(OtherEntryNumber, DayDatePlusDailySerial) {
    struct Case {
        const char* greatest;
        const char* next;
    } cases[] = {
        {"", "1130515001"},            // the day's first
        {"1130515007", "1130515008"},  // the next serial of the day
        {"1130515099", "1130515100"},
        {"1130515998", "1130515999"},
        {"1130515ABC", "1130515001"},  // typed by hand: no digit at the start of the last three
        {"11305150A1", "1130515001"},  // "0A1" begins with 0
        {"113051512X", "1130515013"},  // "12X" begins with 12
        {"1130515999", ""},            // the 1,000th would need 11 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(下一個單號("1130515", QString::fromUtf8(c.greatest)), QString::fromUtf8(c.next)) << c.greatest;
}

TEST(OtherEntryChecks, FirstRefusedBoxInSaveOrder) {
    struct Case {
        其他收支輸入 in;
        const char* refused;
    } cases[] = {
        {{"", "", "", ""}, ""},                            // every box may stay empty
        {{"1130229", "0990101", "1200", "12.5"}, ""},      // 2024 is a leap year; ROC 99 is 2010
        {{"990101", "", " 5 ", "-3"}, ""},                 // six digits: a two-digit year
        {{"1130230", "", "", ""}, "日期"},
        {{"1120229", "", "", ""}, "日期"},                 // 2023 is not
        {{"1131301", "", "", ""}, "日期"},
        {{"113051", "", "", ""}, "日期"},                  // six digits read as year 11, month 30
        {{"", "11306", "", ""}, "到期日"},                 // five digits
        {{"", "11306201", "", ""}, "到期日"},
        {{"1130230", "11306", "", ""}, "日期"},            // both wrong: the date is told
        {{"", "", "1,200", ""}, "現金金額"},               // not stored as 1
        {{"", "", "12元", ""}, "現金金額"},
        {{"", "", "", "1,200"}, "支票金額"},
        {{"", "", "abc", "1,200"}, "現金金額"},
        {{"", "1130620", "", "."}, "支票金額"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(第一個錯誤欄位(c.in), QString::fromUtf8(c.refused))
            << c.in.日期.toStdString() << " " << c.in.到期日.toStdString() << " " << c.in.現金金額.toStdString()
            << " " << c.in.支票金額.toStdString();
}
