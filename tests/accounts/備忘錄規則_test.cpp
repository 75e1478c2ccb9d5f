#include "accounts/備忘錄規則.h"

#include "support/guards.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

TEST(MemoNumbering, SerialCountsOnFromTheLastTwoCharactersOfTheGreatestCode) {
    struct Case {
        QString last, next;
    } cases[] = {
        {"", "113050701"},           // the first of the date
        {"113050701", "113050702"},
        {"113050709", "113050710"},
        {"113050798", "113050799"},
        {"113050799", "1130507100"},  // one character too many: the caller refuses it
        {"1130507AB", "113050701"},  // a renamed code ending in letters counts as serial 0
        {"11305075X", "113050706"},  // the number the two characters begin with
    };
    for (const Case& c : cases) EXPECT_EQ(備忘錄流水號("1130507", c.last), c.next) << c.last.toStdString();
}

TEST(MemoNumbering, CodesAreReadByTheirDatePrefixAndTodayStandsInForABlankDate) {
    FixedClock clock{QDateTime(QDate(2024, 5, 7), QTime(9, 0))};
    TestDb db;
    auto c = db.open();
    for (const char* code : {"113050701", "113050702", "113050801", "11305", "113050"})
        c->exec("INSERT INTO 備忘錄 (代號) VALUES (?1)", {code});
    EXPECT_EQ(取得備忘錄代號(*c, "1130507"), "113050703");
    EXPECT_EQ(取得備忘錄代號(*c, " 1130508 "), "113050802");
    EXPECT_EQ(取得備忘錄代號(*c, "1130509"), "113050901");
    EXPECT_EQ(取得備忘錄代號(*c, ""), "113050703");  // today, 7 May 113
    // A prefix is matched as text, never as a pattern.
    c->exec("INSERT INTO 備忘錄 (代號) VALUES ('1%0101')");
    EXPECT_EQ(取得備忘錄代號(*c, "1_"), "1_01");
    EXPECT_EQ(取得備忘錄代號(*c, "1%"), "1%02");

    c->exec("INSERT INTO 備忘錄 (代號) VALUES ('113051099')");
    try {
        取得備忘錄代號(*c, "1130510");
        FAIL() << "the serial after 99 was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "「1130510」的流水號已用完: 代號「1130510100」超過 9 個字, 此筆備忘錄無法儲存!");
    }
}

TEST(MemoQuery, DefaultRangeRunsFromTheMonthSixtyDaysBackToTheEndOfThisMonth) {
    struct Case {
        QDate today;
        QString from, to;
    } cases[] = {
        {QDate(2023, 3, 15), "1120101", "1120331"},  // 14 January lies 60 days back
        {QDate(2023, 4, 1), "1120101", "1120430"},   // 31 January
        {QDate(2023, 4, 2), "1120201", "1120430"},   // 1 February
        {QDate(2024, 2, 10), "1121201", "1130229"},  // across the year, into a leap February
    };
    FixedClock clock{QDateTime(cases[0].today, QTime(9, 0))};
    for (const Case& c : cases) {
        clock.set(QDateTime(c.today, QTime(9, 0)));
        const auto [from, to] = 備忘錄查詢預設日期();
        EXPECT_EQ(from, c.from) << c.today.toString().toStdString();
        EXPECT_EQ(to, c.to) << c.today.toString().toStdString();
    }
}

TEST(MemoQuery, FragmentAnywhereInTheChosenColumnWithinTheDatesNewestFirst) {
    TestDb db;
    auto c = db.open();
    const QVariantList memos[] = {
        {"113010501", "1130105", "王先生", "繳費"},
        {"113020501", "1130205", "李小姐", "開會 05 號"},
        {"113020502", "1130205", "王小姐", "盤點"},
        {"113030101", "1130301", QVariant(), "繳費"},
    };
    for (const auto& m : memos) c->exec("INSERT INTO 備忘錄 (代號, 日期, 對象, 摘要) VALUES (?1, ?2, ?3, ?4)", m);
    auto codes = [&](int criterion, const QString& fragment, const QString& from, const QString& to) {
        const 備忘錄搜尋 q = 備忘錄查詢(criterion, fragment, from, to);
        const sqldb::Rows r = c->query(q.sql, q.params);
        EXPECT_EQ(r.columns, (QStringList{"代號", "日期", "對象", "摘要", "H代號"}));
        QStringList out;
        for (const auto& row : r.rows) out << row[4].toString();
        return out;
    };
    EXPECT_EQ(codes(0, "05", "", "9999999"), (QStringList{"113020502", "113020501", "113010501"}));
    EXPECT_EQ(codes(1, "小姐", "", "9999999"), (QStringList{"113020502", "113020501"}));
    EXPECT_EQ(codes(2, "繳費", "1130201", "1130301"), QStringList{"113030101"});
    // An empty fragment keeps every memo whose column holds a value.
    EXPECT_EQ(codes(1, "", "1130101", "1130331"), (QStringList{"113020502", "113020501", "113010501"}));
    // Both ends are included; an empty end finds nothing.
    EXPECT_EQ(codes(0, "", "1130205", "1130205"), (QStringList{"113020502", "113020501"}));
    EXPECT_EQ(codes(0, "", "", ""), QStringList{});
    // A typed quote is a character of the fragment, bound as a value.
    EXPECT_EQ(codes(1, "'", "", "9999999"), QStringList{});
}
