#include "support/damage.h"

#include "platform/sqldb.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

qint64 pageSize(const QString& path, const QString& key) {
    return sqldb::Connection(path, key).scalar("PRAGMA page_size").toLongLong();
}

}  // namespace

qint64 rootPage(const QString& path, const QString& key, const QString& name) {
    const qint64 page =
        sqldb::Connection(path, key).scalar("SELECT rootpage FROM sqlite_master WHERE name = ?1", {name}).toLongLong();
    EXPECT_GT(page, 1) << "no table or index " << name.toStdString();
    return page;
}

qint64 pageCount(const QString& path, const QString& key) {
    return sqldb::Connection(path, key).scalar("PRAGMA page_count").toLongLong();
}

void damagePage(const QString& path, const QString& key, qint64 page, int bytes) {
    const qint64 size = pageSize(path, key);
    ASSERT_GT(page, 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * size));
    ASSERT_EQ(f.write(QByteArray(bytes, '\xA5')), bytes);
}

void damageIndex(const QString& path, const QString& key, const QString& index) {
    damagePage(path, key, rootPage(path, key, index), int(pageSize(path, key)));
}

void truncatePages(const QString& path, const QString& key, qint64 pages) {
    const qint64 size = pageSize(path, key);
    ASSERT_TRUE(QFile::resize(path, pages * size));
}
