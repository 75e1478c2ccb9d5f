#include "support/damage.h"

#include "platform/sqldb.h"

#include <QFile>
#include <gtest/gtest.h>

void damageIndex(const QString& path, const QString& key, const QString& index) {
    qint64 page = 0, size = 0;
    {
        sqldb::Connection c(path, key);
        page = c.scalar("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND name = ?1", {index})
                   .toLongLong();
        size = c.scalar("PRAGMA page_size").toLongLong();
    }
    ASSERT_GT(page, 1) << "no index " << index.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * size));
    f.write(QByteArray(int(size), '\xA5'));
}
