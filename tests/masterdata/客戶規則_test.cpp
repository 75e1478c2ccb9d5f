/*
 * Runs the customer text rules over small tables of inputs: a blank target is filled from what was
 * typed, a filled one is returned unchanged, and a stored date is cut into year, month and day.
 */
#include "masterdata/客戶規則.h"

#include <gtest/gtest.h>

TEST(CustomerRules, EnterFillsABlankFullNameAndDeliveryAddress) {
    struct Case {
        QString typed, target, expected;
    } cases[] = {
        {"大明", "", "大明有限公司"},
        {"大明", "   ", "大明有限公司"},          // blanks only count as blank
        {"大明", "大明實業社", "大明實業社"},      // text stays
        {"大明", "\u3000", "\u3000"},              // an ideographic space is text
        {" 大明", "", " 大明有限公司"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(補全客戶全銜(c.typed, c.target), c.expected) << c.target.toStdString();

    EXPECT_EQ(補全送貨地址("台北市中山路1號", ""), "台北市中山路1號");
    EXPECT_EQ(補全送貨地址("台北市中山路1號", "  "), "台北市中山路1號");
    EXPECT_EQ(補全送貨地址("台北市中山路1號", "新竹市"), "新竹市");
}

// The cut goes by position and an unreadable part prints as 0: "11305" has no day digits left, and
// "ab" in the month's place spoils only the month.
TEST(CustomerRules, CardDateAsYearMonthDay) {
    struct Case {
        QString stored, printed;
    } cases[] = {
        {"1130507", "113 年 5 月 7 日"},
        {"0990101", "99 年 1 月 1 日"},
        {"1121231", "112 年 12 月 31 日"},
        {"", "0 年 0 月 0 日"},
        {"11305", "113 年 5 月 0 日"},
        {"113ab07", "113 年 0 月 7 日"},
    };
    for (const auto& c : cases) EXPECT_EQ(建檔日期年月日(c.stored), c.printed) << c.stored.toStdString();
}
