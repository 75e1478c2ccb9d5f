#include "common/database.h"

#include "maintenance/frm公司基本資料.h"
#include "platform/windowregistry.h"
#include "support/damage.h"
#include "support/dialogrecorder.h"
#include "support/statementlog.h"
#include "support/testdb.h"

#include <QApplication>
#include <QFile>
#include <functional>
#include <thread>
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

// Within a shared scope the actions of this thread open the database once, nested scopes
// included; after the outermost one each action opens its own again. Another thread never
// shares it.
TEST(DatabaseAction, ActionsWithinASharedScopeOpenTheDatabaseOnce) {
    TestDb db;
    DialogRecorder rec;
    const auto opens = [](const StatementLog& log) { return log.statements.count("SELECT count(*) FROM sqlite_master"); };
    StatementLog log;
    {
        共用連線 scope;
        sqldb::Connection* first = nullptr;
        EXPECT_TRUE(資料庫交易("儲存錯誤", [&](sqldb::Connection& c) {
            first = &c;
            c.exec("INSERT INTO 品名資料 (品名代號, 發票品名) VALUES ('P001', '紙')");
        }));
        {
            共用連線 inner;
            EXPECT_EQ(&*動作連線(), first);
        }
        // A failed transaction rolls back and leaves the connection to the next action.
        EXPECT_FALSE(資料庫交易("儲存錯誤", [](sqldb::Connection& c) {
            c.exec("INSERT INTO 品名資料 (品名代號, 發票品名) VALUES ('P002', '紙')");
            c.exec("INSERT INTO 品名資料 (品名代號, 發票品名) VALUES ('P002', '紙')");
        }));
        EXPECT_TRUE(資料庫動作("讀取錯誤", [&](sqldb::Connection& c) {
            EXPECT_EQ(&c, first);
            EXPECT_EQ(c.scalar("SELECT count(*) FROM 品名資料").toInt(), 1);
        }));
        std::thread([&] { EXPECT_NE(&*動作連線(), first); }).join();
        EXPECT_EQ(opens(log), 2);  // the scope's and the other thread's
    }
    動作連線 a, b;
    EXPECT_NE(&*a, &*b);
    EXPECT_EQ(opens(log), 4);
    EXPECT_EQ(rec.messages.size(), 1);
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

QString firstLine(const QString& text) { return text.section('\n', 0, 0); }

// What the clerk reads when `action` fails.
QString shownFor(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return 錯誤說明(e);
    }
    ADD_FAILURE() << "the action did not fail";
    return {};
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

}  // namespace

TEST(資料庫錯誤說明, EachFailureAClerkMeetsReadsAsPlainChinese) {
    TestDb db;
    TestDb keyed("secret");
    const QString foreign = db.folder() + "/notes.db";
    writeFile(foreign, QByteArray("這不是資料庫，只是一份記事。").repeated(40));
    const struct {
        const char* what;
        std::function<void()> action;
        QString first;
    } cases[] = {
        {"missing file", [&] { sqldb::Connection(db.folder() + "/none.db", {}); },
         "無法開啟資料庫檔案，請確認檔案存在，並有讀寫的權限。"},
        {"not a database", [&] { sqldb::Connection(foreign, {}); },
         "無法開啟資料庫：檔案不是本系統的資料庫，或資料庫密碼不正確。"},
        {"wrong password", [&] { sqldb::Connection(keyed.path(), "guess"); },
         "無法開啟資料庫：檔案不是本系統的資料庫，或資料庫密碼不正確。"},
        {"disk full",
         [&] { db.open()->script("PRAGMA max_page_count = 1; CREATE TABLE 另一表 (x)"); },
         "磁碟空間已滿，資料無法寫入。"},
        {"damaged",
         [&] {
             damageIndex(db.path(), {}, "sqlite_autoindex_客戶資料_1");
             db.open()->query("SELECT * FROM 客戶資料 WHERE 客戶代號 > ''");
         },
         "資料庫檔案已損壞，請在系統維護作業執行資料重整。"},
        {"a table of another version missing", [&] { db.open()->query("SELECT * FROM 沒有這個表"); },
         "資料庫缺少本系統需要的資料表或欄位，請確認資料庫是本系統這個版本的資料庫。"},
        {"a column missing", [&] { db.open()->query("SELECT 沒有這欄 FROM 客戶資料"); },
         "資料庫缺少本系統需要的資料表或欄位，請確認資料庫是本系統這個版本的資料庫。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = shownFor(c.action);
        EXPECT_EQ(firstLine(text), c.first);
        // SQLite's own short words may follow, never a file's name or folder.
        EXPECT_LE(text.count('\n'), 1) << text.toStdString();
        EXPECT_FALSE(text.contains(db.folder()) || text.contains(keyed.folder()) || text.contains(".db"))
            << text.toStdString();
    }
    // A refusal of the schema's own, and an error that is no database's, tell their own text.
    EXPECT_EQ(shownFor([&] {
                  auto c = keyed.open();
                  for (int i = 0; i < 2; ++i) c->exec("INSERT INTO 客戶資料 (客戶代號) VALUES ('C001')");
              }),
              "UNIQUE constraint failed: 客戶資料.客戶代號");
    EXPECT_EQ(錯誤說明(std::runtime_error("無法列印報表")), "無法列印報表");
}

TEST(資料庫錯誤說明, ALockedOrForeignDatabaseStopsTheWindowWithAChineseMessage) {
    TestDb db;
    DialogRecorder rec;
    {
        // Another workstation holds the database alone for longer than the busy timeout.
        auto other = db.open();
        other->script("BEGIN EXCLUSIVE");
        windows::show<frm公司基本資料>();
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_EQ(rec.last().title, "取得公司基本資料錯誤");
        EXPECT_EQ(rec.last().text, "資料庫正由其他程式或其他工作站使用中，請稍後再試一次。\n(database is locked)");
        delete windows::existing<frm公司基本資料>();
    }
    writeFile(db.path(), QByteArray("PK\x03\x04 a spreadsheet, not a database").repeated(50));
    windows::show<frm公司基本資料>();
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.last().text,
              "無法開啟資料庫：檔案不是本系統的資料庫，或資料庫密碼不正確。\n(file is encrypted or is not a database)")
        << rec.last().text.toStdString();
    delete windows::existing<frm公司基本資料>();
}
