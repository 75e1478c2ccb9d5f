#include "common/資料庫壓縮.h"

#include "platform/sqldb.h"
#include "support/damage.h"
#include "support/fileholder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ino_t inode(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

// A database with a table and its index, most of whose rows were deleted again.
class Compaction : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override {
        key = GetParam();
        live = dir.filePath("Quillane.db");
        tmp = dir.filePath("Tmp.db");
        sqldb::Connection c(live, key, sqldb::Connection::Mode::Create);
        c.script("CREATE TABLE t (k TEXT, v TEXT); CREATE INDEX t_k ON t (k);");
        sqldb::Transaction t(c);
        for (int i = 0; i < 2000; ++i)
            c.exec("INSERT INTO t VALUES (?1, ?2)", {QString("k%1").arg(i), QString(200, QChar('x'))});
        c.exec("DELETE FROM t WHERE rowid > 3");
        t.commit();
    }
    QStringList rows(const QString& path) {
        sqldb::Connection c(path, key);
        QStringList out;
        for (const auto& r : c.query("SELECT k FROM t WHERE k >= 'k' ORDER BY k").rows) out << r[0].toString();
        return out;
    }

    QTemporaryDir tdir;
    QDir dir{tdir.path()};
    QString key, live, tmp;
    const QStringList kept{"k0", "k1", "k2"};
};

TEST_P(Compaction, CopyKeepsRowsAndKeyAndLeavesTheSourceAlone) {
    const QByteArray before = contents(live);
    const QString copy = dir.filePath("backup.db");
    壓縮資料庫(live, copy, key);
    EXPECT_EQ(contents(live), before);
    EXPECT_LT(QFileInfo(copy).size(), QFileInfo(live).size() / 10);
    EXPECT_EQ(rows(copy), kept);
    if (!key.isEmpty()) {
        try {
            sqldb::Connection wrong(copy, "other");
            FAIL() << "the copy opened with another key";
        } catch (const sqldb::Error& e) {
            EXPECT_TRUE(e.cannotOpen());
        }
    }
}

TEST_P(Compaction, InPlaceRenamesTheCompactedCopyOverTheLiveFile) {
    QFile leftover(tmp);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("left over from an earlier run");
    leftover.close();
    const auto oldSize = QFileInfo(live).size();
    const ino_t oldInode = inode(live);
    重整資料庫(live, tmp, key);
    EXPECT_FALSE(QFile::exists(tmp));
    EXPECT_NE(inode(live), oldInode);  // a new file took the name, nothing was rewritten in place
    EXPECT_LT(QFileInfo(live).size(), oldSize / 10);
    EXPECT_EQ(rows(live), kept);
}

TEST_P(Compaction, MendsADamagedIndex) {
    damageIndex(live, key, "t_k");
    try {
        rows(live);
        FAIL() << "the damaged index was read";
    } catch (const sqldb::Error& e) {
        EXPECT_TRUE(e.cannotOpen()) << e.text().toStdString();
    }
    重整資料庫(live, tmp, key);
    EXPECT_EQ(rows(live), kept);
}

TEST_P(Compaction, RefusesWhileAnotherProgramHasTheFileOpen) {
    const QByteArray before = contents(live);
    const QString copy = dir.filePath("backup.db");
    FileHolder other(live);
    for (auto run : {std::function<void()>([&] { 壓縮資料庫(live, copy, key); }),
                     std::function<void()>([&] { 重整資料庫(live, tmp, key); })}) {
        try {
            run();
            FAIL() << "compacted a file that another program has open";
        } catch (const sqldb::Error& e) {
            EXPECT_TRUE(e.busy());
            EXPECT_TRUE(e.text().contains("Quillane.db")) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains("其他程式")) << e.text().toStdString();
        }
    }
    EXPECT_EQ(contents(live), before);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(tmp));
}

INSTANTIATE_TEST_SUITE_P(PlainAndKeyed, Compaction, ::testing::Values(QString(), QString("金鑰 key")),
                         [](const auto& info) { return info.param.isEmpty() ? "plain" : "keyed"; });

TEST(CompactionFailures, MissingDatabaseCannotBeOpenedAndNothingIsCreated) {
    QTemporaryDir d;
    const QString live = d.filePath("Quillane.db"), tmp = d.filePath("Tmp.db");
    try {
        重整資料庫(live, tmp, "");
        FAIL();
    } catch (const sqldb::Error& e) {
        EXPECT_TRUE(e.cannotOpen());
    }
    EXPECT_TRUE(QDir(d.path()).entryList(QDir::Files).isEmpty());
}

TEST(CompactionFailures, ScratchFileThatIsTheDatabaseItselfIsRefused) {
    QTemporaryDir d;
    const QString live = d.filePath("Quillane.db");
    { sqldb::Connection c(live, "", sqldb::Connection::Mode::Create); c.script("CREATE TABLE t (x)"); }
    const QByteArray before = contents(live);
    EXPECT_THROW(重整資料庫(live, d.path() + "/./Quillane.db", ""), sqldb::Error);
    EXPECT_EQ(contents(live), before);
}

}  // namespace
