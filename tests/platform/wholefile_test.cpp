#include "platform/wholefile.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using wholefile::Step;

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Makes one step fail with an error number until the guard goes.
class FailAt {
public:
    FailAt(Step step, int error) {
        wholefile::setFault([=](Step s) { return s == step ? error : 0; });
    }
    ~FailAt() { wholefile::setFault({}); }
};

// More than the writer keeps before it writes, so that every step is taken.
const QByteArray kNew = QByteArray("new line\r\n").repeated(20000);

}  // namespace

TEST(WholeFile, TheFileTakesItsNameOnlyWhenCompleteAndKeepsTheOldPermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath("客戶.TXT");
    put(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    wholefile::Writer w(path);
    w.write(kNew);
    EXPECT_EQ(contents(path), "old");
    w.commit();
    EXPECT_EQ(contents(path), kNew);
    EXPECT_EQ(QFile::permissions(path) & 0x0777, QFileDevice::Permissions(0x0640));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"客戶.TXT"});

    // Through a link: the file it leads to is written, and the link stays.
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(QFile::link(path, link));
    wholefile::Writer again(link);
    again.write("through the link");
    again.commit();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(path), "through the link");
}

// Whichever step fails (the file system tells a full disk at a write, at the last flush, at the
// sync or at the close of a file of a network share), the failure is told with its cause and the
// older file stays as it was, no scratch file left.
TEST(WholeFile, AFailureAtAnyStepIsToldAndLeavesTheOlderFileWhole) {
    for (const Step step : {Step::Create, Step::Write, Step::Flush, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(int(step));
        QTemporaryDir dir;
        const QString path = dir.filePath("客戶.TXT");
        put(path, "older export");
        FailAt fail(step, ENOSPC);
        try {
            wholefile::Writer w(path);
            w.write(kNew);
            w.commit();
            ADD_FAILURE() << "no failure told";
        } catch (const wholefile::Failure& e) {
            EXPECT_EQ(e.error(), ENOSPC);
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      "磁碟空間已滿，無法寫入檔案 " + path + "。\n(No space left on device)");
        }
        EXPECT_EQ(contents(path), "older export");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"客戶.TXT"});
    }
}

TEST(WholeFile, EachCauseIsToldInItsOwnWords) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    struct Case {
        int error;
        QString text;
    };
    for (const Case& c : {Case{EACCES, "沒有寫入檔案 " + path + " 的權限。\n(Permission denied)"},
                          Case{EROFS, "檔案 " + path + " 位於唯讀的磁碟，無法寫入。\n(Read-only file system)"},
                          Case{EIO, "無法寫入檔案 " + path + "。\n(Input/output error)"}})
        EXPECT_EQ(QString::fromUtf8(wholefile::Failure(path, c.error).what()), c.text);
    try {
        wholefile::Writer w(dir.path());
        ADD_FAILURE();
    } catch (const wholefile::Failure& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), dir.path() + " 是資料夾，無法寫成檔案，請另選檔名。\n(Is a directory)");
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
