/*
 * Checks the conversions to and from ROC dates, whose year is the Gregorian year less 1911. The
 * functions that depend on the current day are tested through a fixture with a settable clock, so
 * a test sets the day first and then calls them. The others take a text or an edit box and need no
 * clock. The tables centre on leap days, month ends and the turn of the year.
 */
#include "common/mod一般.h"
#include "support/guards.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class RocDates : public ::testing::Test {
protected:
    void today(int y, int m, int d) { clock.set(QDateTime(QDate(y, m, d), QTime(9, 30))); }
    FixedClock clock{QDateTime(QDate(2024, 1, 1), QTime(9, 30))};
};

TEST_F(RocDates, TodayMonthEndSixtyDaysBackAndPeriod) {
    struct Case {
        QDate today;
        const char *roc, *text, *monthEnd, *sixtyBack, *period;
    };
    // May 7, 2024 falls in year 2024 - 1911 = 113; sixty days back is March 8, and May lies in the
    // two-month period 05-06. Years under 100 get a leading zero in the seven-digit forms but not
    // in the slashed text: 0940109 against 94/1/9.
    const Case cases[] = {
        {{2024, 5, 7}, "1130507", "113/5/7", "1130531", "1130308", "1130506"},
        {{2005, 1, 9}, "0940109", "94/1/9", "0940131", "0931110", "0940102"},
        {{2024, 12, 25}, "1131225", "113/12/25", "1131231", "1131026", "1131112"},
        {{2024, 3, 1}, "1130301", "113/3/1", "1130331", "1130101", "1130304"},
        {{2025, 1, 15}, "1140115", "114/1/15", "1140131", "1131116", "1140102"},
        {{2024, 12, 31}, "1131231", "113/12/31", "1131231", "1131101", "1131112"},
        {{2025, 1, 1}, "1140101", "114/1/1", "1140131", "1131102", "1140102"},
        {{2024, 2, 10}, "1130210", "113/2/10", "1130229", "1121212", "1130102"},
        {{2023, 2, 28}, "1120228", "112/2/28", "1120228", "1111230", "1120102"},
        {{2024, 6, 30}, "1130630", "113/6/30", "1130630", "1130501", "1130506"},
        {{1999, 10, 5}, "0881005", "88/10/5", "0881031", "0880806", "0880910"},
    };
    for (const auto& c : cases) {
        today(c.today.year(), c.today.month(), c.today.day());
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(取得民國日期(), c.roc);
        EXPECT_EQ(取得民國日期文字(), c.text);
        EXPECT_EQ(取得本月底日期(), c.monthEnd);
        EXPECT_EQ(取得六十天前日期(), c.sixtyBack);
        EXPECT_EQ(取得本期發票月份(), c.period);
    }
}

TEST(RocDateCheck, ValidAndInvalidTexts) {
    constexpr auto ok = 日期檢查::正確, bad = 日期檢查::錯誤;
    struct Case { const char* date; 日期檢查 code; };
    // Year 113 is 2024, a leap year, so 0229 passes; 112 (2023) and 94 (2005) are not, nor is 189,
    // which is 2100. An empty text counts as correct.
    const Case cases[] = {
        {"", ok},         {"1130229", ok}, {"1120229", bad}, {"1131301", bad}, {"1130431", bad},
        {"940507", ok},   {"1130500", bad}, {"11305", bad},   {"11305071", bad}, {"940228", ok},
        {"940229", bad},   {"1130a07", bad}, {"113 507", bad}, {"0890229", ok},  {"1891231", ok},
        {"1130001", bad},  {"1890229", bad}, {"-130507", bad}, {"1130431 ", bad}, {"１１３０５０７", bad},
        // A separator in a box of digits, pasted in.
        {"113/5/7", bad},  {"94/5/7", bad},  {"113.5.7", bad}, {"113-5-7", bad},
    };
    for (const auto& c : cases)
        EXPECT_EQ(檢查民國日期(QString::fromUtf8(c.date)), c.code) << c.date;
}

TEST(RocDatePadding, PadsATextOneShortOfTheWidth) {
    struct Case { const char* in; short width; const char* out; };
    // A width of zero or less acts as seven. The zero is added when exactly one character is
    // missing: 94057 stays as it is, and so does 94O507, which holds a letter.
    const Case cases[] = {
        {"940507", 0, "0940507"}, {"1130507", 0, "1130507"}, {"94057", 0, "94057"},
        {"94O507", 0, "94O507"},  {"", 0, ""},               {"940507", -3, "0940507"},
        {"12345", 6, "012345"},   {"1", 2, "01"},
    };
    for (const auto& c : cases) {
        QLineEdit box(QString::fromUtf8(c.in));
        補足日期位數(&box, c.width);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.out)) << c.in << " " << c.width;
    }
}

TEST(InvoicePeriod, FromAnInvoiceDate) {
    struct Case { const char* date; const char* period; };
    // An even month belongs to the pair begun the month before: 08 gives 0708. The separators may
    // be other characters, as in 113x05y06.
    const Case cases[] = {
        {"113-08-15", "1130708"}, {"113-07-01", "1130708"}, {"094-11-30", "0941112"},
        {"113/08/15", "1130708"}, {"113-01-31", "1130102"}, {"113-02-29", "1130102"},
        {"113-12-31", "1131112"}, {"113x05y06", "1130506"},
    };
    for (const auto& c : cases) EXPECT_EQ(換算發票月份(c.date), c.period) << c.date;
}

TEST(InvoicePeriod, ANonDateFails) {
    for (const char* bad : {"112-02-29", "113-13-01", "113-04-31", "113-00-10", "abc-01-01", "",
                            "113-5-7", "1130507"})
        EXPECT_THROW(換算發票月份(bad), std::runtime_error) << bad;
}

}  // namespace
