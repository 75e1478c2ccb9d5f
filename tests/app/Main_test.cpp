#include "app/Main.h"

#include "app/frm主畫面.h"
#include "app/frm登入畫面.h"
#include "app/登入人數.h"
#include "common/mod一般.h"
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
#include <gtest/gtest.h>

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

}  // namespace
