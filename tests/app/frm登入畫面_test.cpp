#include "app/frm登入畫面.h"

#include "common/createdb.h"
#include "common/database.h"
#include "common/mod一般.h"
#include "common/密碼雜湊.h"
#include "common/資料庫壓縮.h"
#include "support/damage.h"
#include "support/dialogrecorder.h"
#include "support/fixtures.h"
#include "support/workstation.h"
#include "support/keptpictures.h"
#include "support/olderschema.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QFile>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class Login : public ::testing::Test {
protected:
    void SetUp() override {
        登入成功 = false;
        w.show();
    }
    void setPassword(const QVariant& stored) {
        db.open()->exec("UPDATE 使用者資料 SET 密碼 = ?1", {stored});
    }
    // One press of OK: Enter in the password box, with the given text typed.
    void press(const QString& password) {
        w.txt密碼->setText(password);
        QTest::keyClick(w.txt密碼, Qt::Key_Return);
    }
    void moveOver(QWidget* widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    int sysuserRows() { return db.open()->scalar("SELECT count(*) FROM SYSUSER").toInt(); }
    // Adds an index through which the login reads its user, and damages it.
    void damageUserIndex() {
        db.open()->exec("CREATE INDEX 使用者資料_使用者 ON 使用者資料 (使用者)");
        damageIndex(db.path(), db.password(), "使用者資料_使用者");
    }

    TestDb db;
    DialogRecorder rec;
    frm登入畫面 w;
};

TEST_F(Login, WindowAsLoaded) {
    EXPECT_EQ(w.windowTitle(), "登入畫面");
    EXPECT_EQ(w.size(), QSize(793, 550));
    EXPECT_EQ(w.lblVER->text(), "  v100.4.8");
    EXPECT_EQ(w.Label3->text(), "請輸入密碼：");
    EXPECT_EQ(w.Label4->text(), "請輸入名稱：");
    EXPECT_FALSE(w.txt名稱->isVisible());
    EXPECT_FALSE(w.Label4->isVisible());
    EXPECT_EQ(w.txt名稱->text(), "demo");
    EXPECT_EQ(w.txt名稱->maxLength(), 20);
    EXPECT_EQ(w.txt密碼->maxLength(), 20);
    EXPECT_EQ(w.txt密碼->echoMode(), QLineEdit::Password);
    w.txt密碼->setText("abc");
    EXPECT_EQ(w.txt密碼->displayText(), "***");
    EXPECT_EQ(w.Label1->geometry(), QRect(312, 324, 92, 34));
    EXPECT_EQ(w.Label2->geometry(), QRect(440, 324, 92, 34));
    EXPECT_EQ(w.Picture1->geometry(), QRect(312, 324, 96, 42));
    EXPECT_EQ(w.Picture2->geometry(), QRect(440, 324, 96, 42));
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_FALSE(w.Picture2->isVisible());
    EXPECT_EQ(w.Picture1->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Login, EmptyPasswordLogsInTheUserWithoutPasswordAndRegistersTheWorkstation) {
    press("");
    EXPECT_TRUE(登入成功);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(sysuserRows(), 1);
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(Login, PasswordCheckComparesThroughTheHash) {
    struct Case {
        QVariant stored;
        QString name, typed;
        密碼檢查 code;
    } cases[] = {
        {QVariant(), "demo", "", 密碼檢查::相符},
        {QVariant(), "demo", "x", 密碼檢查::不符},
        {密碼雜湊("Abc", 1000), "demo", "Abc", 密碼檢查::相符},
        {密碼雜湊("Abc", 1000), "demo", "abc", 密碼檢查::不符},
        {密碼雜湊("Abc", 1000), "demo", "Abc ", 密碼檢查::不符},
        {密碼雜湊("Abc", 1000), "DEMO", "Abc", 密碼檢查::相符},   // the name ignores letter case
        {密碼雜湊("Abc", 1000), "demo ", "Abc", 密碼檢查::不符},  // and is not trimmed
        {密碼雜湊("Abc", 1000), "nobody", "Abc", 密碼檢查::不符},
        {QString("Abc"), "demo", "Abc", 密碼檢查::不符},         // a password in clear is no hash
    };
    for (const auto& c : cases) {
        setPassword(c.stored);
        EXPECT_EQ(檢查使用者密碼(c.name, c.typed), c.code) << c.name.toStdString() << "/" << c.typed.toStdString();
    }
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(Login, ThreeWrongPasswordsEndTheProgramAfterTheThirdMessage) {
    setPassword(密碼雜湊("right", 1000));
    press("wrong1");
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().text, "密碼錯誤, 請再試一次!");
    EXPECT_EQ(rec.last().title, "登入錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Information);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txt密碼->selectedText(), "wrong1");
    press("wrong2");
    EXPECT_TRUE(w.isVisible());
    press("wrong3");
    EXPECT_EQ(rec.texts(), (QStringList{"密碼錯誤, 請再試一次!", "密碼錯誤, 請再試一次!", "密碼己錯誤三次, 跳離!"}));
    EXPECT_EQ(rec.last().title, "登入錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Information);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(登入成功);
    EXPECT_EQ(sysuserRows(), 0);
}

TEST_F(Login, RightPasswordAtTheThirdPressLogsIn) {
    setPassword(密碼雜湊("right", 1000));
    press("wrong");
    press("Right");
    press("right");
    EXPECT_TRUE(登入成功);
    EXPECT_EQ(rec.messages.size(), 2);
}

TEST_F(Login, HotZonesShowTheHighlightedButtonsAndTheirClicksAreOkAndCancel) {
    moveOver(w.Label1);
    EXPECT_TRUE(w.Picture1->isVisible());
    EXPECT_FALSE(w.Picture2->isVisible());
    moveOver(w.Label2);
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_TRUE(w.Picture2->isVisible());
    moveOver(w.Picture3);
    EXPECT_FALSE(w.Picture1->isVisible());
    EXPECT_FALSE(w.Picture2->isVisible());

    setPassword(密碼雜湊("right", 1000));
    moveOver(w.Label1);
    w.txt密碼->setText("wrong");
    QTest::mouseClick(w.Picture1, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{"密碼錯誤, 請再試一次!"});

    moveOver(w.Label2);
    QTest::mouseClick(w.Picture2, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(登入成功);
    EXPECT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(sysuserRows(), 0);
}

TEST_F(Login, EscDoesNotCloseTheWindow) {
    QTest::keyClick(w.txt密碼, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
}

// A repair that lost nothing is told, with where the damaged original is kept.
TEST_F(Login, DamagedDatabaseIsRepairedAtTheFirstPressAndTheLoginGoesOn) {
    damageUserIndex();
    EXPECT_EQ(檢查使用者密碼("demo", ""), 密碼檢查::無法開啟);
    EXPECT_TRUE(rec.messages.isEmpty());
    press("");
    ASSERT_EQ(rec.messages.size(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Information);
    EXPECT_TRUE(rec.last().text.contains("所有資料都已讀回")) << rec.last().text.toStdString();
    const QStringList kept = QDir(db.folder()).entryList({"Quillane-損壞-*.db"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(rec.last().text.contains("損壞的原檔保留為 " + QDir::toNativeSeparators(db.folder() + "/" + kept[0])))
        << rec.last().text.toStdString();
    EXPECT_TRUE(登入成功);
    EXPECT_EQ(檢查使用者密碼("demo", ""), 密碼檢查::相符);
    EXPECT_FALSE(QFile::exists(db.folder() + "/Tmp.db"));
}

// A file beside the database under the repair's marker name that is no marker of the program's
// (here an export given that name) keeps no one out: the login goes on with the whole database,
// the file set aside and the clerk told.
TEST_F(Login, AMarkerThatDoesNotCheckOutIsSetAsideAndTheLoginGoesOn) {
    const QString 標記 = 重建標記路徑(db.path());
    {
        QFile f(標記);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("A1,大同,大同股份有限公司,1130507\r\n");
    }
    press("");
    EXPECT_TRUE(登入成功);
    ASSERT_EQ(rec.messages.size(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_TRUE(rec.last().text.startsWith("資料重整的標記檔 " + 標記 + " 不是本系統寫的")) << rec.last().text.toStdString();
    EXPECT_FALSE(QFile::exists(標記));
    EXPECT_EQ(QDir(db.folder()).entryList({"Quillane.db-rebuilt.marker-*"}).size(), 1);
    EXPECT_EQ(檢查使用者密碼("demo", ""), 密碼檢查::相符);
}

TEST_F(Login, FailedCheckAfterARepairEndsWithTheOtherThirdMessage) {
    setPassword(密碼雜湊("right", 1000));
    press("wrong");
    press("wrong");
    damageUserIndex();
    press("wrong");
    EXPECT_EQ(rec.texts().last(), "密碼已錯誤三次, 跳離!");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Login, MissingDatabaseShowsTheRepairErrorAtEachPress) {
    QFile::remove(db.path());
    for (int i = 1; i <= 4; ++i) {
        press("");
        ASSERT_EQ(rec.messages.size(), i);
        EXPECT_EQ(rec.last().title, "修復資料庫錯誤");
        EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_FALSE(登入成功);
    EXPECT_FALSE(QFile::exists(db.path()));
}

// Only a check that found the password wrong counts: after two wrong passwords, a press that
// ends in a failed repair is not the third.
TEST_F(Login, PressesThatEndInAFailedRepairDoNotCount) {
    setPassword(密碼雜湊("right", 1000));
    press("wrong");
    press("wrong");
    const QString aside = db.folder() + "/aside.db";
    ASSERT_TRUE(QFile::rename(db.path(), aside));
    press("wrong");  // the database is gone, the repair fails
    EXPECT_EQ(rec.last().title, "修復資料庫錯誤");
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(QFile::rename(aside, db.path()));
    press("wrong");  // the third wrong password
    EXPECT_EQ(rec.last().text, "密碼己錯誤三次, 跳離!");
    EXPECT_FALSE(w.isVisible());
}

// Another workstation writing (BEGIN IMMEDIATE) beyond the busy timeout while the login
// registers this one: each press is told the database is in use, none is counted, and the
// program runs on.
TEST_F(Login, BusyRegistrationNeverCountsAPress) {
    setPassword(密碼雜湊("right", 1000));
    {
        auto other = db.open();
        other->script("BEGIN IMMEDIATE");
        for (int i = 1; i <= 3; ++i) {
            press("right");
            ASSERT_EQ(rec.messages.size(), i);
            EXPECT_EQ(rec.last().title, "處理登入人數錯誤");
            EXPECT_TRUE(rec.last().text.startsWith("資料庫正由其他程式或其他工作站使用中")) << rec.last().text.toStdString();
            EXPECT_TRUE(w.isVisible());
        }
        other->script("ROLLBACK");
    }
    EXPECT_FALSE(登入成功);
    press("wrong");
    press("wrong");
    EXPECT_EQ(rec.last().text, "密碼錯誤, 請再試一次!");
    EXPECT_TRUE(w.isVisible());
    press("right");
    EXPECT_TRUE(登入成功);
    EXPECT_EQ(sysuserRows(), 1);
}

TEST_F(Login, RepairFailsAndReplacesNothingWhileAnotherProgramRuns) {
    damageUserIndex();
    const QByteArray before = contents(db.path());
    Workstation other;
    ASSERT_EQ(startProgram(other, db.path()), "ok");
    press("");
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "修復資料庫錯誤");
    EXPECT_TRUE(rec.last().text.contains("其他程式")) << rec.last().text.toStdString();
    EXPECT_EQ(contents(db.path()), before);
    EXPECT_FALSE(QFile::exists(db.folder() + "/Tmp.db"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(登入成功);
}

TEST_F(Login, OtherCheckErrorIsShownThenCountsAsAFailedAttempt) {
    db.open()->script("DROP TABLE 使用者資料; CREATE TABLE 使用者資料 (使用者 TEXT);");
    press("");
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.messages[0].title, "檢查使用者密碼錯誤");
    EXPECT_EQ(rec.messages[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(rec.messages[1].text, "密碼錯誤, 請再試一次!");
}

// An empty file, or another program's database, is not the program's database: the repair
// refuses it unchanged, and the clerk reads so; as with a wrong database password, the press
// counts, and the third ends the program.
TEST_F(Login, FileThatIsNotTheProgramsDatabaseIsRefusedAndThePressCounts) {
    const auto foreign = [&] { db.open()->script("DROP TABLE 使用者資料; DROP TABLE SYSUSER;"); };
    const auto empty = [&] {
        QFile f(db.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    };
    for (const auto& make : {std::function<void()>(foreign), std::function<void()>(empty)}) {
        make();
        const QByteArray before = contents(db.path());
        frm登入畫面 login;
        login.show();
        for (int i = 0; i < 3; ++i) {
            const auto shown = rec.messages.size();
            login.txt密碼->setText("");
            QTest::keyClick(login.txt密碼, Qt::Key_Return);
            ASSERT_EQ(rec.messages.size(), shown + (i < 2 ? 1 : 2));
            EXPECT_EQ(rec.messages[shown].title, "修復資料庫錯誤");
            EXPECT_TRUE(rec.messages[shown].text.contains("不是本系統的資料庫")) << rec.messages[shown].text.toStdString();
        }
        EXPECT_EQ(rec.last().text, "密碼己錯誤三次, 跳離!");
        EXPECT_FALSE(login.isVisible());
        EXPECT_FALSE(登入成功);
        EXPECT_EQ(contents(db.path()), before);
        EXPECT_FALSE(QFile::exists(db.folder() + "/Tmp.db"));
        EXPECT_TRUE(QDir(db.folder()).entryList({"Quillane-損壞-*"}).isEmpty());
    }
}

// A header that SQLite cannot read ("unsupported file format") is damage: the press repairs the
// file and the clerk logs in; nothing counts as a wrong password.
TEST_F(Login, UnreadableHeaderIsRepairedNotCounted) {
    QFile f(db.path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(44));
    ASSERT_EQ(f.write(QByteArray(4, '\x7f')), 4);
    f.close();
    press("");
    EXPECT_TRUE(登入成功) << rec.texts().join('\n').toStdString();
    EXPECT_FALSE(rec.texts().join('\n').contains("密碼錯誤")) << rec.texts().join('\n').toStdString();
}

// A database that another workstation keeps locked beyond the busy timeout is said to be in
// use, and the press does not count: two wrong passwords, a locked press, and the next wrong
// password is the third.
TEST_F(Login, LockedDatabaseIsNoWrongPassword) {
    setPassword(密碼雜湊("right", 1000));
    press("wrong");
    press("wrong");
    {
        auto other = db.open();
        other->script("BEGIN EXCLUSIVE");
        press("wrong");
        ASSERT_EQ(rec.messages.size(), 3);
        EXPECT_EQ(rec.last().title, "檢查使用者密碼錯誤");
        EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
        EXPECT_TRUE(rec.last().text.startsWith("資料庫正由其他程式或其他工作站使用中")) << rec.last().text.toStdString();
        other->script("ROLLBACK");
    }
    press("wrong");  // the third wrong password ends the program
    EXPECT_EQ(rec.last().text, "密碼己錯誤三次, 跳離!");
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Login, FailedRegistrationKeepsTheWindowOpenWithoutLogin) {
    db.open()->exec("CREATE TRIGGER 登記失敗 BEFORE INSERT ON SYSUSER BEGIN SELECT RAISE(ABORT, 'no'); END");
    press("");
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "處理登入人數錯誤");
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(登入成功);
}

// A file of an older version is upgraded at the login, with its progress shown; one whose
// upgrade fails (a table in the way of an index it builds) is told so, the login goes no
// further and the press does not count; the next press completes it.
TEST_F(Login, OlderFileIsUpgradedAtTheLoginAndAFailedUpgradeIsToldWithoutCounting) {
    setPassword(密碼雜湊("right", 1000));
    const QString has = "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?1";
    {
        auto c = db.open();
        asVersion(*c, 1);
        c->script("CREATE TABLE 報價作業_報價日期 (x);");
    }
    press("wrong");
    press("wrong");
    press("right");
    ASSERT_EQ(rec.messages.size(), 3);
    EXPECT_EQ(rec.last().title, "資料庫升級錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    EXPECT_TRUE(rec.last().text.contains("報價作業_報價日期")) << rec.last().text.toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(登入成功);
    EXPECT_EQ(sysuserRows(), 0);
    EXPECT_FALSE(w.prg結構升級->isVisible());
    EXPECT_EQ(db.open()->scalar("PRAGMA user_version").toInt(), 1);

    db.open()->script("DROP TABLE 報價作業_報價日期;");
    press("right");
    EXPECT_TRUE(登入成功);
    EXPECT_EQ(rec.messages.size(), 3);
    EXPECT_EQ(db.open()->scalar(has, {"報價作業_報價日期"}), 1);
    EXPECT_EQ(db.open()->scalar("PRAGMA user_version").toInt(), 資料庫結構版本());
    EXPECT_EQ(w.prg結構升級->value(), w.prg結構升級->maximum());
}

// A file of the version that kept the endings of its numbers and names for the contains-searches
// loses those tables at the login, and every row of its own tables stays; it is written without
// them from then on.
TEST_F(Login, OlderFileLosesTheEndingsTablesAtTheLogin) {
    auto c = db.open();
    c->script("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES ('C001', '甲公司'), ('C002', '乙商行');"
              "INSERT INTO 發票列印作業 (發票號碼, 統一編號, 客戶代號) VALUES ('AB00000001', '12345675', 'C001'),"
              " ('AB00000002', NULL, 'C002');"
              "INSERT INTO 發票明細 (發票號碼, 序, 金額) VALUES ('AB00000001', 1, 100), ('AB00000002', 1, 50);");
    asVersion(*c, 0);
    const QStringList tables = {"客戶資料", "發票列印作業", "發票明細"};
    QMap<QString, sqldb::Rows> rows;
    for (const QString& t : tables) rows[t] = rowsWithRowids(*c, t);
    c.reset();

    press("");
    EXPECT_TRUE(登入成功);
    c = db.open();
    EXPECT_EQ(c->scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE '%比對後綴%'").toInt(), 0);
    for (const QString& t : tables)
        EXPECT_EQ(rowsWithRowids(*c, t).rows, rows[t].rows) << t.toStdString();
    c->exec("UPDATE 發票列印作業 SET 統一編號 = '87654321' WHERE 發票號碼 = 'AB00000002'");
    c->exec("DELETE FROM 客戶資料 WHERE 客戶代號 = 'C002'");
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// A file that a newer program has upgraded is refused with a message and left as it is; the
// press does not count.
TEST_F(Login, NewerFileIsRefusedWithoutCountingThePress) {
    setPassword(密碼雜湊("right", 1000));
    db.open()->script(QString("PRAGMA user_version = %1").arg(資料庫結構版本() + 1));
    press("wrong");
    press("wrong");
    for (int i = 0; i < 2; ++i) {
        press("right");
        EXPECT_EQ(rec.last().title, "資料庫升級錯誤");
        EXPECT_TRUE(rec.last().text.contains("較新版本的程式")) << rec.last().text.toStdString();
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_FALSE(登入成功);
    EXPECT_EQ(sysuserRows(), 0);
    EXPECT_EQ(db.open()->scalar("PRAGMA user_version").toInt(), 資料庫結構版本() + 1);
    press("wrong");  // the third wrong password
    EXPECT_EQ(rec.last().text, "密碼己錯誤三次, 跳離!");
}

// Another workstation's login upgrades an older file and holds its write lock beyond the busy
// timeout: this workstation's saves and its login wait for it and succeed; none fails, nothing is
// shown, no press counts.
TEST_F(Login, SavesAndLoginsWaitForAnotherWorkstationsUpgrade) {
    asVersion(*db.open(), 0);
    Workstation other;
    other.start({"upgrade", db.path(), db.password(), "DROP TABLE", "7000"});
    ASSERT_EQ(other.answer(), "paused");
    QElapsedTimer waited;
    waited.start();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(資料庫交易("儲存錯誤", [&](sqldb::Connection& c) {
            c.exec("INSERT INTO 發票列印作業 (發票號碼, 客戶代號) VALUES (?1, 'C1')", {QString("AB0000000%1").arg(i)});
        }));
    EXPECT_GE(waited.elapsed(), sqldb::kBusyTimeoutMs);  // the first save did wait
    press("");
    EXPECT_TRUE(登入成功);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    EXPECT_EQ(other.answer(), "ok");
    auto c = db.open();
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 發票列印作業").toInt(), 3);
    EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), 資料庫結構版本());
}

// An upgrade killed in the middle of a migration leaves the file at the version of the last one
// that went through, every row kept; the next login completes it.
TEST_F(Login, KilledUpgradeLeavesTheOldVersionAndTheNextLoginCompletesIt) {
    const struct {
        const char* killedAt;  // the statement before which the other program is killed
        int left;
    } cases[] = {{"DROP TABLE", 0}, {"報價作業_報價日期", 1}, {"客戶資料_客戶簡稱", 2}, {"發票列印作業_舊", 3}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.killedAt);
        TestDb older;
        frm登入畫面 login;
        login.show();
        登入成功 = false;
        auto c = older.open();
        c->script("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES ('C001', '甲公司');"
                  "INSERT INTO 發票列印作業 (發票號碼, 統一編號, 客戶代號) VALUES ('AB00000001', '12345675', 'C001');");
        asVersion(*c, 0);
        const sqldb::Rows invoices = rowsWithRowids(*c, "發票列印作業");
        c.reset();
        {
            Workstation other;
            other.start({"upgrade", older.path(), older.password(), k.killedAt, "60000"});
            ASSERT_EQ(other.answer(), "paused");
            other.kill();
        }
        c = older.open();
        EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), k.left);
        EXPECT_EQ(c->scalar("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(rowsWithRowids(*c, "發票列印作業").rows, invoices.rows);
        EXPECT_EQ(c->scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE '%比對後綴%'").toInt() > 0, k.left == 0);
        c.reset();

        login.txt密碼->setText("");
        QTest::keyClick(login.txt密碼, Qt::Key_Return);
        EXPECT_TRUE(登入成功);
        EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
        c = older.open();
        EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), 資料庫結構版本());
        EXPECT_EQ(rowsWithRowids(*c, "發票列印作業").rows, invoices.rows);
    }
}

// A file re-keyed or decrypted through sqlcipher_export has lost its version: plain or keyed, it
// logs in, with nothing to tell, and ends at the current version with every row.
TEST(LoginExported, CopyWithoutItsVersionLogsInAndKeepsEveryRow) {
    for (const QString& key : {QString(), QString("金鑰")}) {
        SCOPED_TRACE(key.isEmpty() ? "plain" : "keyed");
        TestDb db(key);
        DialogRecorder rec;
        登入成功 = false;
        QMap<QString, sqldb::Rows> rows;
        {
            auto c = db.open();
            c->script("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES ('C001', '甲公司');"
                      "INSERT INTO 發票列印作業 (發票號碼, 統一編號, 客戶代號) VALUES ('AB00000001', '12345675', 'C001');"
                      "INSERT INTO 發票明細 (發票號碼, 序, 金額) VALUES ('AB00000001', 1, 100);"
                      "INSERT INTO 報價作業 (報價單號, 報價日期, 客戶代號) VALUES ('Q0001', '1130102', 'C001');"
                      "INSERT INTO 報價資料 (代號, 報價內容) VALUES ('A1', '紙');");
            // The login adds this workstation to SYSUSER.
            for (const QVariantList& t :
                 c->query("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'SYSUSER'").rows)
                rows[t[0].toString()] = c->query("SELECT * FROM \"" + t[0].toString() + "\"");
            exportWithoutVersion(*c, db.folder() + "/copy.db", key);
        }
        ASSERT_TRUE(QFile::remove(db.path()));
        ASSERT_TRUE(QFile::rename(db.folder() + "/copy.db", db.path()));
        ASSERT_EQ(db.open()->scalar("PRAGMA user_version").toInt(), 0);

        frm登入畫面 w;
        w.show();
        QTest::keyClick(w.txt密碼, Qt::Key_Return);
        EXPECT_TRUE(登入成功);
        EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('\n').toStdString();
        auto c = db.open();
        EXPECT_EQ(c->scalar("PRAGMA user_version").toInt(), 資料庫結構版本());
        for (auto it = rows.begin(); it != rows.end(); ++it)
            EXPECT_EQ(c->query("SELECT * FROM \"" + it.key() + "\"").rows, it.value().rows) << it.key().toStdString();
    }
}

TEST(LoginKeyed, RepairKeepsTheDatabaseKey) {
    TestDb db("金鑰");
    DialogRecorder rec;
    登入成功 = false;
    db.open()->exec("CREATE INDEX 使用者資料_使用者 ON 使用者資料 (使用者)");
    damageIndex(db.path(), db.password(), "使用者資料_使用者");
    frm登入畫面 w;
    w.show();
    QTest::keyClick(w.txt密碼, Qt::Key_Return);
    EXPECT_TRUE(登入成功);
    ASSERT_EQ(rec.messages.size(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Information);
    EXPECT_THROW(sqldb::Connection(db.path(), ""), sqldb::Error);
}

// A repair that could not read every row says which were lost, and the login goes on; the file
// is still the same file.
TEST(LoginKeyed, RepairThatLosesRowsSaysWhichAndTheLoginGoesOn) {
    TestDb db("金鑰");
    DialogRecorder rec;
    登入成功 = false;
    {
        auto c = db.open();
        c->exec("CREATE INDEX 使用者資料_使用者 ON 使用者資料 (使用者)");
        for (int i = 1; i <= 5; ++i) c->exec("INSERT INTO 客戶資料 (客戶代號) VALUES (?1)", {QString("C%1").arg(i)});
    }
    damageIndex(db.path(), db.password(), "使用者資料_使用者");
    damagePage(db.path(), db.password(), rootPage(db.path(), db.password(), "客戶資料"));
    struct stat before {}, after {};
    ASSERT_EQ(::stat(QFile::encodeName(db.path()).constData(), &before), 0);
    frm登入畫面 w;
    w.show();
    QTest::keyClick(w.txt密碼, Qt::Key_Return);
    EXPECT_TRUE(登入成功);
    ASSERT_EQ(rec.messages.size(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Warning);
    EXPECT_TRUE(rec.last().text.contains("客戶資料：5 筆")) << rec.last().text.toStdString();
    EXPECT_TRUE(rec.last().text.contains("損壞的原檔保留為")) << rec.last().text.toStdString();
    ASSERT_EQ(::stat(QFile::encodeName(db.path()).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(db.open()->scalar("PRAGMA integrity_check").toString(), "ok");
}

}  // namespace

// The background is drawn at the first start and read from its file at the next: the window
// looks the same either way, and a damaged file is drawn again.
TEST(LoginBackground, KeptBetweenRunsTheWindowLooksTheSame) {
    keptpictures::expectSameLookKept("login-background-", 1,
                                     [] { return frm登入畫面().Picture3->pixmap().toImage(); });
}

namespace {

// A program database of 3,000 customers (a table with interior pages, indexed twice) whose login
// user has a password, plain or keyed, damaged one page at a time as a failing disk damages it.
class LoginRepair : public ::testing::TestWithParam<QString> {
protected:
    LoginRepair() : db(GetParam()) {
        auto c = db.open();
        sqldb::Transaction t(*c);
        c->exec("UPDATE 使用者資料 SET 密碼 = ?1", {密碼雜湊("pw", 1000)});
        for (int i = 1; i <= kCustomers; ++i)
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 發票稅率, 通訊地址, 內稅) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                    {QString("C%1").arg(i, 5, 10, QChar('0')), QString("客戶%1").arg(i), QString("全銜公司%1").arg(i),
                     0.05, QString("台北市%1號").arg(i), i % 2});
        t.commit();
        pristine = contents(db.path());
        customers = rows(db.path());
    }
    QMap<qint64, QVariantList> rows(const QString& path) {
        QMap<qint64, QVariantList> out;
        for (const auto& r : sqldb::Connection(path, db.password()).query("SELECT rowid, * FROM 客戶資料").rows)
            out.insert(r[0].toLongLong(), r.mid(1));
        return out;
    }
    // The file as it was made, written into the same file.
    void restore() {
        QFile f(db.path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(f.write(pristine), pristine.size());
        for (const QString& kept : QDir(db.folder()).entryList({"Quillane-損壞-*"})) QFile::remove(db.folder() + "/" + kept);
    }

    static constexpr int kCustomers = 3000;
    TestDb db;
    QByteArray pristine;
    QMap<qint64, QVariantList> customers;
};

// Each case rebuilds the file: it passes the integrity check, every customer that lay on an intact
// leaf page is there field for field, the customers of a damaged leaf are told as lost, and the
// clerk logs in (as the default user where the users were lost).
TEST_P(LoginRepair, EachDamagedPageCostsOnlyItsOwnRowsAndTheClerkLogsIn) {
    struct Case {
        const char* name;
        std::function<qint64(const QString& path, const QString& key)> page;
        bool leaf;       // the page is a leaf of 客戶資料, whose rows are lost with it
        bool users;      // the page holds the login users, which are lost with it
        bool schema;     // the page is the schema's, which is rebuilt on the program's own
    };
    const auto leaf = [](int which) {
        return [which](const QString& p, const QString& k) {
            const QList<Child> leaves = tableLeaves(p, k, "客戶資料");
            return leaves[which < 0 ? leaves.size() / 2 : which].page;
        };
    };
    const QList<Case> cases = {
        {"a leaf page", leaf(-1), true, false, false},
        {"the first leaf page", leaf(0), true, false, false},
        {"the root of a table with interior pages",
         [](const QString& p, const QString& k) { return rootPage(p, k, "客戶資料"); }, false, false, false},
        {"an index page", [](const QString& p, const QString& k) { return rootPage(p, k, "客戶資料_客戶簡稱"); }, false,
         false, false},
        {"a page of 使用者資料", [](const QString& p, const QString& k) { return rootPage(p, k, "使用者資料"); }, false,
         true, false},
        {"a page of the schema", schemaPage, false, false, true},
    };
    ASSERT_GT(tableLeaves(db.path(), db.password(), "客戶資料").size(), 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore();
        const qint64 page = c.page(db.path(), db.password());
        // The customers that lay on the damaged leaf, by the rowids its parent gives it.
        QSet<qint64> onPage;
        if (c.leaf) {
            const QList<Child> leaves = tableLeaves(db.path(), db.password(), "客戶資料");
            for (int i = 0; i < leaves.size(); ++i)
                if (leaves[i].page == page)
                    for (auto it = customers.begin(); it != customers.end(); ++it)
                        if (it.key() <= leaves[i].lastRowid && (i == 0 || it.key() > leaves[i - 1].lastRowid))
                            onPage << it.key();
            ASSERT_FALSE(onPage.isEmpty());
        }
        damagePage(db.path(), db.password(), page);

        const 重建結果 result = 修復資料庫檔案(db.path(), db.folder() + "/Tmp.db", db.password());
        EXPECT_EQ(sqldb::Connection(db.path(), db.password()).scalar("PRAGMA integrity_check").toString(), "ok");
        const QMap<qint64, QVariantList> now = rows(db.path());
        for (auto it = customers.begin(); it != customers.end(); ++it) {
            if (onPage.contains(it.key())) {
                EXPECT_FALSE(now.contains(it.key())) << it.key();
            } else {
                EXPECT_EQ(now.value(it.key()), it.value()) << it.key();
            }
        }
        EXPECT_EQ(now.size(), customers.size() - onPage.size());
        const auto table = std::find_if(result.資料表.begin(), result.資料表.end(), [](const auto& t) { return t.name == "客戶資料"; });
        ASSERT_NE(table, result.資料表.end());
        EXPECT_EQ(table->copied, now.size());
        EXPECT_EQ(table->unreadable, onPage.size());
        const QString told = 重建說明(result);
        EXPECT_EQ(told.contains(QString("客戶資料：%1 筆").arg(onPage.size())), c.leaf) << told.toStdString();
        EXPECT_EQ(result.使用者重設, c.users);
        EXPECT_EQ(told.contains("現在請以 demo 登入，不需密碼"), c.users) << told.toStdString();
        EXPECT_EQ(result.結構重建, c.schema);
        EXPECT_TRUE(told.contains(result.原檔副本)) << told.toStdString();
        EXPECT_EQ(contents(result.原檔副本).size(), pristine.size());

        DialogRecorder rec;
        登入成功 = false;
        frm登入畫面 w;
        w.show();
        w.txt密碼->setText(c.users ? "" : "pw");
        QTest::keyClick(w.txt密碼, Qt::Key_Return);
        EXPECT_TRUE(登入成功) << rec.texts().join('\n').toStdString();
    }
}

// The press that finds the login users' page damaged repairs the file: the clerk reads that the
// users were lost and who may log in now, the press does not count, and the next one logs in.
TEST_P(LoginRepair, APressThatLosesTheUsersTellsWhoMayLogInAndDoesNotCount) {
    damagePage(db.path(), db.password(), rootPage(db.path(), db.password(), "使用者資料"));
    DialogRecorder rec;
    登入成功 = false;
    frm登入畫面 w;
    w.show();
    for (int i = 0; i < 3; ++i) {
        w.txt密碼->setText("pw");
        QTest::keyClick(w.txt密碼, Qt::Key_Return);
    }
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_TRUE(rec.messages[0].text.contains("登入使用者的資料已遺失，現在請以 demo 登入，不需密碼"))
        << rec.messages[0].text.toStdString();
    EXPECT_TRUE(w.isVisible());
    w.txt密碼->setText("");
    QTest::keyClick(w.txt密碼, Qt::Key_Return);
    EXPECT_TRUE(登入成功) << rec.texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(PlainAndKeyed, LoginRepair, ::testing::Values(QString(), QString("金鑰")),
                         [](const auto& info) { return info.param.isEmpty() ? "plain" : "keyed"; });

}  // namespace
