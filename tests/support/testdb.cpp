/*
 * Builds a database file in the test's temporary folder and points the process-wide settings,
 * password and path at it, so the TestDb constructed last wins.
 */
#include "support/testdb.h"

#include "common/createdb.h"
#include "common/mod一般.h"
#include "common/mod顏色.h"
#include "platform/settings.h"

TestDb::TestDb(const QString& password) : password_(password) {
    path_ = 建立資料庫(dir_.path(), password);
    settings::override(password, dir_.path(), "pdf:" + dir_.path());
    資料庫密碼 = password;
    資料庫連線字串 = path_;
    設定表格顏色();
}

TestDb::~TestDb() = default;

std::unique_ptr<sqldb::Connection> TestDb::open() const {
    return std::make_unique<sqldb::Connection>(path_, password_);
}
