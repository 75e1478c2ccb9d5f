#include "app/Main.h"

#include "app/frm主畫面.h"
#include "app/frm登入畫面.h"
#include "app/登入人數.h"
#include "common/mod一般.h"
#include "platform/fileusers.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/testdb.h"
#include "support/workstation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock folder of these tests, away from a copy of the program that may really run here.
class Start : public ::testing::Test {
protected:
    void SetUp() override { windows::registry().clear(); }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows::registry().clear();
        qApp->setQuitOnLastWindowClosed(true);
    }
    int sysuserRows() { return db.open()->scalar("SELECT count(*) FROM SYSUSER").toInt(); }

    QTemporaryDir lockDir;
    EnvVar tmp{"TMPDIR", QFile::encodeName(lockDir.path())};
    TestDb db;
    DialogRecorder rec;
};

TEST_F(Start, OneLockPerWorkstationAndUser) {
    auto first = 取得執行鎖();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(取得執行鎖(), nullptr);
    first.reset();
    EXPECT_NE(取得執行鎖(), nullptr);
}

TEST_F(Start, SecondCopyEndsSilentlyBeforeTheLogin) {
    auto running = 取得執行鎖();
    EXPECT_EQ(Main(*qApp), 0);
    EXPECT_TRUE(rec.modalTitles.isEmpty());
    EXPECT_TRUE(rec.messages.isEmpty());
}

// While another program has the database to itself (a conversion, a compaction), a program that
// starts says so and ends before the login; otherwise it holds its lifetime lock from the start.
TEST_F(Start, ProgramStartedWhileTheDatabaseIsHeldAloneSaysSoAndEnds) {
    {
        Workstation converting;
        ASSERT_EQ(converting.run({"alone", db.path()}), "ok");
        EXPECT_EQ(Main(*qApp), 0);
        EXPECT_TRUE(rec.modalTitles.isEmpty());
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_TRUE(rec.last().text.contains("使用中")) << qPrintable(rec.last().text);
    }
    rec.onModal([](QDialog&) { return int(QDialog::Rejected); });
    Main(*qApp);
    EXPECT_EQ(rec.modalTitles, QStringList{"登入畫面"});
    Workstation compacting;
    EXPECT_EQ(compacting.run({"alone", db.path()}), "error in use");
}

TEST_F(Start, CancelledLoginEndsWithoutTheMainWindow) {
    rec.onModal([](QDialog& d) {
        d.close();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(Main(*qApp), 0);
    EXPECT_EQ(rec.modalTitles, QStringList{"登入畫面"});
    EXPECT_FALSE(登入成功);
    EXPECT_EQ(windows::existing<frm主畫面>(), nullptr);
    EXPECT_EQ(sysuserRows(), 0);
}

TEST_F(Start, EveryWindowAndMessageUsesTheChineseFontFromTheStart) {
    const QFont before = QApplication::font();
    QApplication::setFont(QFont("DejaVu Sans", 9));
    QFont login;
    rec.onModal([&](QDialog& d) {
        login = d.font();
        return int(QDialog::Rejected);
    });
    Main(*qApp);
    const QFont now = QApplication::font();
    QApplication::setFont(before);
    EXPECT_EQ(QFontInfo(now).family(), "Noto Serif CJK TC");
    EXPECT_EQ(now.pointSize(), 12);
    EXPECT_EQ(login.family(), now.family());
}

TEST_F(Start, LoginThenMainWindowUntilTheExitButton) {
    資料庫連線字串.clear();
    rec.onModal([](QDialog& d) {
        QTest::keyClick(dynamic_cast<frm登入畫面&>(d).txt密碼, Qt::Key_Return);
        return d.result();
    });
    bool sawMain = false;
    int rowsWhileRunning = -1;
    QTimer::singleShot(0, [&] {
        frm主畫面* w = windows::existing<frm主畫面>();
        sawMain = w && w->isVisible() && w->windowTitle() == "Ostrevia";
        rowsWhileRunning = sysuserRows();
        if (w) w->btn離開系統->trigger();  // the recorder answers Yes
        else QCoreApplication::exit(1);
    });
    EXPECT_EQ(Main(*qApp), 0);
    EXPECT_EQ(資料庫連線字串, db.path());
    EXPECT_TRUE(登入成功);
    EXPECT_TRUE(sawMain);
    EXPECT_EQ(rowsWhileRunning, 1);
    EXPECT_EQ(sysuserRows(), 0);
    EXPECT_EQ(rec.texts(), QStringList{"確定離開系統嗎?"});
}

// The real program, started twice: the second start ends at once, the first keeps its login.
TEST_F(Start, SecondStartOfTheProgramEndsAtOnce) {
    const QString program = QCoreApplication::applicationDirPath() + "/quillane";
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", lockDir.path());
    env.insert("QUILLANE_DATA_DIR", db.folder());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess first, second;
    for (QProcess* p : {&first, &second}) p->setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first copy holds its lock once it shows the login window.
    QElapsedTimer waited;
    waited.start();
    while (QDir(lockDir.path()).entryList({"Quillane-*.lock"}).isEmpty() && waited.elapsed() < 10000)
        QTest::qWait(20);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    second.start(program, {});
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // Nothing on the screen, one line for whoever started it from a terminal.
    const QStringList said = QString::fromUtf8(second.readAllStandardError())
                                 .split('\n', Qt::SkipEmptyParts)
                                 .filter("已在此工作站執行中");
    EXPECT_EQ(said.size(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);
}

// Two clerks' accounts as a small office sets them up: each with a primary group of its own, both
// in a shared group; the shared folder of that group, 0775 without setgid, the database of that
// group, 0660.
class TwoClerks : public ::testing::Test {
protected:
    static constexpr unsigned kShared = 54400, kFirst = 54401, kSecond = 54402;
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root runs programs as other accounts";
        ASSERT_EQ(::chown(name(db.folder()), kFirst, kShared), 0);
        ASSERT_EQ(::chmod(name(db.folder()), 0775), 0);
        ASSERT_EQ(::chown(name(db.path()), kFirst, kShared), 0);
        ASSERT_EQ(::chmod(name(db.path()), 0660), 0);
    }
    static QByteArray name(const QString& path) { return QFile::encodeName(path); }
    // The clerk's account on the workstation, with its groups.
    static QString as(Workstation& w, unsigned clerk) {
        const QString id = QString::number(clerk);
        return w.run({"as", id, id, QString::number(kShared)});
    }
    struct stat lock() const {
        struct stat st {};
        EXPECT_EQ(::stat(name(fileusers::lockFile(db.path())), &st), 0);
        return st;
    }
    QByteArray contents() const {
        QFile f(db.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList compact() const {
        return {"compact", db.path(), QDir(db.folder()).filePath("Tmp.db"), ""};
    }

    TestDb db;
};

// Whichever clerk's program started first, the lock file belongs to the database's group with the
// database's mode, and every program holds its shared lock: the first clerk's compaction waits
// for the second clerk's program at its login window, logged in or merely running, and goes on
// once that has been killed or has ended.
TEST_F(TwoClerks, EachClerksProgramHoldsTheLockAndTheOthersCompactionWaitsForIt) {
    struct Case {
        const char* second;  // "stay" at the login window, "in" logged in, "run" the lock alone
        bool killed;
    };
    for (const Case& c : {Case{"stay", true}, Case{"in", false}, Case{"run", false}}) {
        SCOPED_TRACE(c.second);
        Workstation second, first;
        ASSERT_EQ(as(second, kSecond), "ok");
        if (QString(c.second) == "run") {
            ASSERT_EQ(second.run({"run", db.path()}), "ok");
        } else {
            second.start({"program", db.folder(), c.second});
            ASSERT_EQ(second.answer(), QString(c.second) == "in" ? "logged in" : "login");
        }
        EXPECT_EQ(lock().st_gid, kShared);
        EXPECT_EQ(lock().st_mode & 0777, 0660u);
        ASSERT_EQ(as(first, kFirst), "ok");
        ASSERT_EQ(first.run({"run", db.path()}), "ok");
        const QString refused = first.run(compact());
        EXPECT_TRUE(refused.startsWith("error ") && refused.contains("使用中")) << qPrintable(refused);
        c.killed ? second.kill() : second.end();
        EXPECT_EQ(first.run(compact()), "ok");
    }
}

// A lock file that this account cannot open (as an older version made it: of its maker's own
// group): the program says why and ends at once, before its login, having changed nothing; the
// lock file's owner, starting the program, gives it the database's group.
TEST_F(TwoClerks, AProgramThatCannotOpenTheLockFileSaysWhyAndEnds) {
    const QString lockFile = fileusers::lockFile(db.path());
    {
        QFile f(lockFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chown(name(lockFile), kSecond, kSecond), 0);
    ASSERT_EQ(::chmod(name(lockFile), 0660), 0);
    const QByteArray before = contents();
    {
        Workstation first;
        ASSERT_EQ(as(first, kFirst), "ok");
        first.start({"program", db.folder(), "stay"});
        EXPECT_EQ(first.answer(), "ended 無法開啟資料庫的鎖定檔 " + lockFile +
                                      "，其他程式將無法得知本程式正在使用資料庫，所以程式不能執行。 / "
                                      "鎖定檔的擁有者是 54402，群組 54402，權限 rw-rw----，與資料庫檔案 (群組 54400，"
                                      "權限 rw-rw----) 不同，請 54402 或系統管理員把鎖定檔的群組與權限改成和資料庫檔案相同。 / "
                                      "(Permission denied)");
    }
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(lock().st_uid, kSecond);
    EXPECT_EQ(lock().st_gid, kSecond);

    Workstation second, first;
    ASSERT_EQ(as(second, kSecond), "ok");
    ASSERT_EQ(second.run({"run", db.path()}), "ok");
    EXPECT_EQ(lock().st_gid, kShared);
    ASSERT_EQ(as(first, kFirst), "ok");
    first.start({"program", db.folder(), "stay"});
    EXPECT_EQ(first.answer(), "login");
}

// A lock file of an account outside the database's group: only the administrator can give it that
// group, and the advice says so rather than asking its owner.
TEST_F(TwoClerks, ALockFileOfAnAccountOutsideTheGroupIsLeftToTheAdministrator) {
    const passwd* outside = ::getpwnam("daemon");
    if (!outside) GTEST_SKIP() << "needs the system account daemon";
    const QString lockFile = fileusers::lockFile(db.path());
    {
        QFile f(lockFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chown(name(lockFile), outside->pw_uid, outside->pw_gid), 0);
    ASSERT_EQ(::chmod(name(lockFile), 0600), 0);
    const QString 群組 = QString::fromLocal8Bit(::getgrgid(outside->pw_gid)->gr_name);
    Workstation first;
    ASSERT_EQ(as(first, kFirst), "ok");
    first.start({"program", db.folder(), "stay"});
    EXPECT_EQ(first.answer(), "ended 無法開啟資料庫的鎖定檔 " + lockFile +
                                  "，其他程式將無法得知本程式正在使用資料庫，所以程式不能執行。 / "
                                  "鎖定檔的擁有者是 daemon，群組 " + 群組 + "，權限 rw-------，與資料庫檔案 (群組 54400，"
                                  "權限 rw-rw----) 不同；daemon 不屬於群組 54400，只有系統管理員能把鎖定檔的群組與權限改成"
                                  "和資料庫檔案相同，請系統管理員修正。 / (Permission denied)");
}

// A database that only its owner may write (0644): the lock file that another clerk's program
// made is one that the owner cannot lock alone. The owner's compaction tells that cause, not
// that the database cannot be opened.
TEST_F(TwoClerks, AnExclusiveActionThatCannotOpenTheLockFileForWritingSaysWhy) {
    ASSERT_EQ(::chmod(name(db.path()), 0644), 0);
    Workstation second, first;
    ASSERT_EQ(as(second, kSecond), "ok");
    ASSERT_EQ(second.run({"run", db.path()}), "ok");
    EXPECT_EQ(lock().st_uid, kSecond);
    EXPECT_EQ(lock().st_mode & 0777, 0644u);
    const QByteArray before = contents();
    ASSERT_EQ(as(first, kFirst), "ok");
    EXPECT_EQ(first.run(compact()), "error 無法開啟資料庫的鎖定檔 " + fileusers::lockFile(db.path()) +
                                             "，無法確認沒有其他程式正在使用資料庫，所以不能執行這項作業。 / "
                                             "鎖定檔的擁有者是 54402，群組 54400，權限 rw-r--r--，這個帳號 (54401) "
                                             "不能寫入它；只有 54402 或系統管理員能修正：請刪除鎖定檔，或把它的擁有者改成"
                                             "資料庫檔案的擁有者 54401。 / "
                                             "(Permission denied)");
    EXPECT_EQ(contents(), before);
}

}  // namespace
