#include "common/database.h"

#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

int productCount(const TestDb& db) { return db.open()->scalar("SELECT count(*) FROM 品名資料").toInt(); }

// A failed action rolls its writes back, and its error shows under the action's title with
// the normal pointer; a successful one commits and shows nothing.
TEST(DatabaseAction, TransactionCommitsOrRollsBackAndShowsTheFailureUnderItsTitle) {
    TestDb db;
    DialogRecorder rec;
    bool busyInside = false;
    const bool failed = 資料庫交易("儲存錯誤", [&](sqldb::Connection& c) {
        busyInside = QApplication::overrideCursor() != nullptr;
        c.exec("INSERT INTO 品名資料 (品名代號, 發票品名) VALUES ('P001', '紙')");
        c.exec("INSERT INTO 品名資料 (品名代號, 發票品名) VALUES ('P001', '紙')");
    });
    EXPECT_FALSE(failed);
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    EXPECT_EQ(productCount(db), 0);

    EXPECT_TRUE(資料庫交易("儲存錯誤", [](sqldb::Connection& c) {
        c.exec("INSERT INTO 品名資料 (品名代號, 發票品名) VALUES ('P001', '紙')");
    }));
    EXPECT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(productCount(db), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A database that cannot be opened is a failure of the action like any other.
TEST(DatabaseAction, UnopenableDatabaseIsShownUnderTheTitle) {
    TestDb db;
    DialogRecorder rec;
    QFile::remove(db.path());
    bool ran = false;
    EXPECT_FALSE(資料庫動作("取得資料錯誤", [&](sqldb::Connection&) { ran = true; }));
    EXPECT_FALSE(ran);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "取得資料錯誤");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
