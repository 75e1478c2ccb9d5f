#include "platform/fileusers.h"
#include "support/otherpath.h"
#include "support/workstation.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using fileusers::Hold;

QString makeFile(const QTemporaryDir& dir, const QString& name) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return f.fileName();
}

Hold alone(const QString& database) { return fileusers::Exclusive(database).state(); }

}  // namespace

// Another program, of this account or of another, keeps this one from taking the file alone for
// as long as it runs; ended, even killed, it holds nothing.
TEST(FileUsers, ARunningProgramKeepsOthersFromTheFileUntilItEnds) {
    for (const bool otherAccount : {false, true}) {
        SCOPED_TRACE(otherAccount ? "another account" : "this account");
        if (otherAccount && ::geteuid() != 0) continue;  // only root runs a program as another
        QTemporaryDir dir;
        const QString path = makeFile(dir, "Quillane.db");
        shareWithEveryAccount(path);
        Workstation other, third;
        ASSERT_EQ(startProgram(other, path, otherAccount), "ok");
        EXPECT_EQ(alone(path), Hold::InUse);
        ASSERT_EQ(startProgram(third, path), "ok") << "programs run side by side";
        other.kill();
        EXPECT_EQ(alone(path), Hold::InUse) << "the third still runs";
        third.kill();
        fileusers::Exclusive mine(path);
        EXPECT_EQ(mine.state(), Hold::Held);
        Workstation late;
        EXPECT_EQ(startProgram(late, path, otherAccount), "error in use") << "none starts on a file held alone";
    }
}

TEST(FileUsers, ThisProgramsOwnLockNeverStandsInItsWay) {
    QTemporaryDir dir;
    const QString path = makeFile(dir, "Quillane.db");
    ASSERT_EQ(fileusers::holdWhileRunning(path), Hold::Held);
    {
        fileusers::Exclusive outer(path);
        ASSERT_EQ(outer.state(), Hold::Held);
        EXPECT_EQ(alone(path), Hold::Held) << "nested";
        Workstation other;
        EXPECT_EQ(startProgram(other, path), "error in use") << "the outer holder still has the file alone";
    }
    Workstation other;
    EXPECT_EQ(startProgram(other, path), "ok") << "back to the shared lock";
    other.kill();
    // Another program could not have the file alone either: this one still runs.
    const int fd = ::open(QFile::encodeName(fileusers::lockFile(path)).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    ASSERT_EQ(::fcntl(fd, F_OFD_GETLK, &fl), 0);
    EXPECT_EQ(fl.l_type, F_RDLCK);
    ::close(fd);
}

// Programs that reach the file through a link lock the real file's side file; another file is
// another lock.
TEST(FileUsers, ALinkLeadsToTheLockOfTheRealFile) {
    QTemporaryDir dir;
    const QString path = makeFile(dir, "Quillane.db"), link = dir.filePath("link.db");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_EQ(fileusers::lockFile(link), fileusers::lockFile(path));
    Workstation other;
    ASSERT_EQ(startProgram(other, link), "ok");
    EXPECT_EQ(alone(path), Hold::InUse);
    EXPECT_EQ(alone(makeFile(dir, "other.db")), Hold::Held);
}

// The lock belongs to the file, not to its name: a program that runs through one name of the file
// (a hard link in another folder, the file through another path to its folder) keeps this one
// from the file by every other, and one that has the file alone by one name keeps programs from
// starting by another.
TEST(FileUsers, EveryNameOfTheFileMeetsTheSameLock) {
    QTemporaryDir dir, elsewhere;
    const QString path = makeFile(dir, "Quillane.db"), hardLink = elsewhere.filePath("Quillane.db");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(hardLink).constData()), 0);
    const OtherPath other(dir.path());
    const QString names[] = {path, hardLink, other.filePath("Quillane.db")};
    for (const QString& running : names) {
        for (const QString& byName : names) {
            if (byName == running) continue;
            SCOPED_TRACE((running + " / " + byName).toStdString());
            {
                Workstation w;
                ASSERT_EQ(startProgram(w, running), "ok");
                EXPECT_EQ(alone(byName), Hold::InUse);
            }
            fileusers::Exclusive mine(byName);
            ASSERT_EQ(mine.state(), Hold::Held);
            Workstation late;
            EXPECT_EQ(startProgram(late, running), "error in use");
        }
    }
    EXPECT_EQ(alone(hardLink), Hold::Held) << "once every program has ended";
}

// The side file belongs to the database's users: made with the database's group and read and
// write bits, and given them again where this account made it otherwise; another account's side
// file stays as it is.
TEST(FileUsers, TheSideFileTakesTheDatabasesGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a file another group";
    constexpr gid_t kShared = 54400;
    QTemporaryDir dir;
    const QString path = makeFile(dir, "Quillane.db");
    const QByteArray db = QFile::encodeName(path), side = QFile::encodeName(fileusers::lockFile(path));
    ASSERT_EQ(::chown(db.constData(), 0, kShared), 0);
    ASSERT_EQ(::chmod(db.constData(), 0640), 0);
    auto sideFile = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(side.constData(), &st), 0);
        return st;
    };
    EXPECT_EQ(alone(path), Hold::Held);
    EXPECT_EQ(sideFile().st_gid, kShared);
    EXPECT_EQ(sideFile().st_mode & 07777, 0640u);
    ASSERT_EQ(::chown(side.constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(side.constData(), 0600), 0);
    EXPECT_EQ(alone(path), Hold::Held);
    EXPECT_EQ(sideFile().st_gid, kShared);
    EXPECT_EQ(sideFile().st_mode & 07777, 0640u);
    ASSERT_EQ(::chown(side.constData(), kOtherAccount, 0), 0);
    ASSERT_EQ(::chmod(side.constData(), 0600), 0);
    EXPECT_EQ(alone(path), Hold::Held);
    EXPECT_EQ(sideFile().st_gid, 0u);
    EXPECT_EQ(sideFile().st_mode & 07777, 0600u);
}

// Where the side file cannot be made, the holder learns the system's reason.
TEST(FileUsers, AnUnavailableSideFileTellsWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath("沒有這個資料夾/Quillane.db");
    fileusers::Exclusive alone(path);
    EXPECT_EQ(alone.state(), Hold::Unavailable);
    EXPECT_EQ(alone.error(), ENOENT);
    int error = 0;
    EXPECT_EQ(fileusers::holdWhileRunning(path, &error), Hold::Unavailable);
    EXPECT_EQ(error, ENOENT);
}
