#include "platform/fileusers.h"
#include "support/fileholder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString makeFile(const QTemporaryDir& dir, const QString& name) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return f.fileName();
}

}  // namespace

TEST(FileUsers, OnlyAnotherProcessHoldingTheFileCounts) {
    QTemporaryDir dir;
    const QString path = makeFile(dir, "held.db"), other = makeFile(dir, "other.db");
    QFile ours(path);
    ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
    EXPECT_FALSE(openedByAnotherProcess(path)) << "this process's own descriptor";
    EXPECT_FALSE(openedByAnotherProcess(dir.filePath("missing.db")));
    {
        FileHolder holder(path);
        EXPECT_TRUE(openedByAnotherProcess(path));
        EXPECT_FALSE(openedByAnotherProcess(other));
        // The same file under another name.
        const QString link = dir.filePath("link.db");
        ASSERT_TRUE(QFile::link(path, link));
        EXPECT_TRUE(openedByAnotherProcess(link));
    }
    EXPECT_FALSE(openedByAnotherProcess(path));
}
