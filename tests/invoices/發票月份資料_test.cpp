#include "invoices/發票月份資料.h"

#include "support/testdb.h"

#include <gtest/gtest.h>

TEST(發票月份資料, APeriodsFirstNumberIsTheBookStoredFirst) {
    TestDb db;
    auto c = db.open();
    EXPECT_EQ(取得首本發票號碼(*c, "1130102"), "");
    // Stored out of sorted order: the first row written wins, not the lowest number.
    c->exec("INSERT INTO 發票月份資料 VALUES ('1130304', 'AA00000001'), ('1130102', ' CD0000250'), "
            "('1130102', 'AB00000000'), ('113010', 'ZZ00000000')");
    EXPECT_EQ(取得首本發票號碼(*c, "1130102"), "CD0000250");
    EXPECT_EQ(取得首本發票號碼(*c, "1130304"), "AA00000001");
    EXPECT_EQ(取得首本發票號碼(*c, "1130506"), "");
    EXPECT_EQ(取得首本發票號碼(*c, "113010"), "ZZ00000000");
    EXPECT_EQ(取得首本發票號碼(*c, "%"), "");  // the period is compared, not matched
}
