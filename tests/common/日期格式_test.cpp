#include "common/日期格式.h"

#include <gtest/gtest.h>

TEST(DateFormat, DigitsFillTheSlashedPlacesFromTheRight) {
    const std::pair<QString, QString> cases[] = {
        {"1130301", "113/03/01"},
        {"0990305", "99/03/05"},  // the leading zero of a year below 100 is no digit of the number
        {"9999999", "999/99/99"},
        {"10000101", "1000/01/01"},  // digits beyond the places stand in front
        {"", ""},
        {"113-03-01", "113-03-01"},  // no number: as it is
    };
    for (const auto& [date, printed] : cases) EXPECT_EQ(日期格式(date), printed) << date.toStdString();
}
