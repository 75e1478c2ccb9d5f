#include "maintenance/frm系統維護作業.h"

#include "app/frm登入畫面.h"
#include "common/database.h"
#include "common/mod一般.h"
#include "common/資料庫壓縮.h"
#include "common/密碼雜湊.h"
#include "platform/clock.h"
#include "platform/fileusers.h"
#include "platform/windowregistry.h"
#include "support/closebox.h"
#include "support/damage.h"
#include "support/dialogrecorder.h"
#include "support/fixtures.h"
#include "support/workstation.h"
#include "support/guards.h"
#include "support/smalldisk.h"
#include "support/testdb.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <class T = QWidget>
T* child(QWidget* w, const QString& name) {
    auto* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << qPrintable(name);
    return c;
}

QLineEdit* box(QWidget* w, const QString& name) { return child<QLineEdit>(w, name); }
QString label(QWidget* w, const QString& name) { return child<QLabel>(w, name)->text(); }
void click(QWidget* w, const QString& name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }

const QDateTime 現在(QDate(2011, 4, 8), QTime(15, 4, 5));
const QString 戳記 = "2011/04/08  下午 03:04:05";

class 系統維護作業 : public testing::Test {
protected:
    explicit 系統維護作業(const QString& key = {}) : db(key) { 報表公司名稱.clear(); }
    ~系統維護作業() override { delete windows::existing<frm系統維護作業>(); }
    frm系統維護作業* open() { return windows::show<frm系統維護作業>(); }
    QVariant 使用者欄(const QString& column) {
        return db.open()->scalar("SELECT " + column + " FROM 使用者資料");
    }

    FixedClock clock{現在};
    Restore<QString> keep{報表公司名稱};
    TestDb db;
    DialogRecorder rec;
};

// Customers, most of them deleted again, and an invoice whose number holds "#".
class 有刪除資料 : public 系統維護作業 {
protected:
    有刪除資料() : 系統維護作業("金鑰") {
        auto c = db.open();
        sqldb::Transaction t(*c);
        c->exec("INSERT INTO 公司基本資料 (公司名稱, 選項) VALUES ('甲乙公司', '11')");
        for (int i = 0; i < 1500; ++i)
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶全銜) VALUES (?1, ?2)",
                    {QString("C%1").arg(i, 4, 10, QChar('0')), QString(40, QChar(u'字'))});
        c->exec("DELETE FROM 客戶資料 WHERE 客戶代號 > 'C0002'");
        c->exec("INSERT INTO 發票列印作業 (發票號碼) VALUES ('AB1#'), ('AB00000001')");
        t.commit();
    }
    QStringList 客戶(const QString& path) {
        sqldb::Connection c(path, "金鑰");
        QStringList out;
        for (const auto& r : c.query("SELECT 客戶代號 FROM 客戶資料 ORDER BY 1").rows) out << r[0].toString();
        return out;
    }
    const QStringList 留下的客戶{"C0000", "C0001", "C0002"};
};

// A keyed database of customers, products and memos (written last, so that the file's last
// pages are theirs), damaged as a failing disk damages it.
class 損壞的資料庫 : public 系統維護作業 {
protected:
    損壞的資料庫() : 系統維護作業("金鑰") {
        auto c = db.open();
        sqldb::Transaction t(*c);
        // The data check then has nothing to convert: it writes nothing before the rebuild.
        c->exec("INSERT INTO 公司基本資料 (公司名稱, 選項) VALUES ('甲乙公司', '11')");
        for (int i = 1; i <= 30; ++i)
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES (?1, ?2)",
                    {QString("C%1").arg(i, 3, 10, QChar('0')), QString("客戶%1").arg(i)});
        for (int i = 1; i <= 20; ++i)
            c->exec("INSERT INTO 品名資料 (品名代號, 發票品名) VALUES (?1, ?2)", {QString("P%1").arg(i), QString("品名%1").arg(i)});
        for (int i = 1; i <= 200; ++i)
            c->exec("INSERT INTO 備忘錄 (代號, 摘要, 摘要2) VALUES (?1, ?2, ?2)",
                    {QString("M%1").arg(i, 4, 10, QChar('0')), QString(250, QChar('a' + i % 26))});
        t.commit();
    }
    QStringList 資料列(const QString& 表) {
        QStringList out;
        for (const auto& r : db.open()->query("SELECT * FROM " + 表 + " ORDER BY rowid").rows) {
            QStringList row;
            for (const QVariant& v : r) row << v.toString();
            out << row.join('|');
        }
        return out;
    }
    struct stat 檔案狀態() {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(db.path()).constData(), &st), 0);
        return st;
    }
};

}  // namespace

TEST_F(系統維護作業, OpeningShowsTheLastTimesAndTheDefaultBackupName) {
    db.open()->exec("UPDATE 使用者資料 SET 備份時間 = ' 2011/01/02  上午 09:00:00 ', 重整時間 = NULL");
    struct 例 {
        QVariant 公司名稱;  // invalid: no company row
        QString 檔名;
    };
    for (const 例& e : {例{"甲乙丙丁戊", "甲乙丙丁-1000408.db"}, 例{"甲乙", "甲乙-1000408.db"},
                        例{QVariant(), "-1000408.db"}}) {
        報表公司名稱.clear();  // without a company row it keeps what it had
        auto c = db.open();
        c->exec("DELETE FROM 公司基本資料");
        if (e.公司名稱.isValid()) c->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES (?1)", {e.公司名稱});
        auto* w = open();
        EXPECT_EQ(box(w, "txt資料備份目錄名稱")->text(), QDir(QDir::homePath()).filePath(e.檔名));
        EXPECT_EQ(label(w, "lbl備份時間"), "2011/01/02  上午 09:00:00");
        EXPECT_EQ(label(w, "lbl重整時間"), "");
        delete w;
    }
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(系統維護作業, TheWindowShowsItsLayoutAndEnterWalksItsControls) {
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), "系統維護作業");
    for (const char* name : {"txt舊的密碼", "txt新的密碼", "txt確認新的密碼"}) {
        QLineEdit* b = box(w, name);
        EXPECT_EQ(b->maxLength(), 20);
        EXPECT_EQ(b->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(b->testAttribute(Qt::WA_InputMethodEnabled));
    }
    QStringList captions;
    for (auto* b : w->findChildren<QPushButton*>()) captions << b->objectName() + "=" + b->text();
    for (auto* l : w->findChildren<QLabel*>())
        if (l->objectName().isEmpty()) captions << l->text();
    for (auto* f : w->findChildren<QGroupBox*>()) captions << f->title();
    for (const char* c : {"cmd資料重整=資料重整", "cmd瀏覽=...", "cmd資料備份=資料備份", "cmd變更密碼=變更密碼",
                          "scmd資料轉檔=資料轉檔", "scmd資料匯入=資料匯入", "scmd資料匯出=資料匯出",
                          "上次資料重整時間:", "資料備份目錄名稱:", "上次資料備份時間:", "舊的密碼:",
                          "新的密碼:", "確認新的密碼:", "系統日期", "資料重整", "資料備份", "變更密碼",
                          "資料維護"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
    for (const char* name : {"lbl重整時間", "lbl備份時間"}) {
        const QPalette p = child<QLabel>(w, name)->palette();
        EXPECT_EQ(p.color(QPalette::Window), QColor(255, 255, 192)) << name;
        EXPECT_EQ(p.color(QPalette::WindowText), QColor(255, 0, 0)) << name;
    }
    EXPECT_EQ(child<QAction>(w, "exit")->toolTip(), "離開(ESC)");
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    child(w, "cmd資料重整")->setFocus();
    QStringList order;
    for (int i = 0; i < 11; ++i) {
        order << w->focusWidget()->objectName();
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(order, QStringList({"cmd資料重整", "txt資料備份目錄名稱", "cmd瀏覽", "cmd資料備份",
                                  "txt舊的密碼", "txt新的密碼", "txt確認新的密碼", "cmd變更密碼",
                                  "scmd資料匯入", "scmd資料轉檔", "scmd資料匯出"}));
    EXPECT_TRUE(rec.messages.isEmpty());  // Enter on a button moved on, it did not click it
}

TEST_F(系統維護作業, TheToolbarAndTheCloseBoxCloseAtOnce) {
    open();
    child<QAction>(windows::existing<frm系統維護作業>(), "exit")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows::existing<frm系統維護作業>(), nullptr);
    auto* w = open();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(windows::existing<frm系統維護作業>(), w);  // Esc is no key of this window
    EXPECT_TRUE(clickCloseBox(w));
    EXPECT_EQ(windows::existing<frm系統維護作業>(), nullptr);
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(有刪除資料, CompactingShrinksTheFileAndKeepsTheDataAndKey) {
    const QString tmp = QDir(db.folder()).filePath("Tmp.db");
    // What a killed run left of its own: a file of the database's header.
    QFile leftover(tmp);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write(contents(db.path()).left(16) + QByteArray(4096 - 16, '\0'));
    leftover.close();
    const qint64 before = QFileInfo(db.path()).size();
    auto* w = open();
    click(w, "cmd資料重整");
    ASSERT_EQ(rec.texts(), QStringList({"資料庫已重整成功!"}));
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Information);
    EXPECT_LT(QFileInfo(db.path()).size(), before / 2);
    EXPECT_FALSE(QFile::exists(tmp));
    EXPECT_EQ(客戶(db.path()), 留下的客戶);
    EXPECT_EQ(label(w, "lbl重整時間"), 戳記);
    EXPECT_EQ(使用者欄("重整時間").toString(), 戳記);
    EXPECT_EQ(使用者欄("使用者").toString(), "demo");
    EXPECT_EQ(db.open()->scalar("SELECT group_concat(發票號碼) FROM 發票列印作業").toString(), "AB00000001");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(有刪除資料, CompactingGoesOnAfterAFailedDataCheck) {
    db.open()->script("DROP TABLE 報價明細");
    auto* w = open();
    click(w, "cmd資料重整");
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.messages[0].title, "檢核資料錯誤");
    EXPECT_EQ(rec.messages[1].text, "資料庫已重整成功!");
    EXPECT_EQ(使用者欄("重整時間").toString(), 戳記);
}

// Compaction and backup need the file alone: while another program runs on it, by this name or
// as another name of the file in another folder (a hard link), both refuse with the error under
// "錯誤" and write nothing, no stamp either.
TEST_F(有刪除資料, CompactingAndBackupAreRefusedWhileAnotherProgramRuns) {
    const QString backup = QDir(db.folder()).filePath("備份.db");
    db.open()->exec("DELETE FROM 發票列印作業 WHERE 發票號碼 = 'AB1#'");
    QTemporaryDir 別處;
    const QString 硬連結 = 別處.filePath("Quillane.db");
    ASSERT_EQ(::link(QFile::encodeName(db.path()).constData(), QFile::encodeName(硬連結).constData()), 0);
    const QByteArray before = contents(db.path());
    auto* w = open();
    box(w, "txt資料備份目錄名稱")->setText(backup);
    for (const QString& 名稱 : {db.path(), 硬連結}) {
        Workstation other;
        ASSERT_EQ(startProgram(other, 名稱), "ok");
        for (const char* button : {"cmd資料重整", "cmd資料備份"}) {
            SCOPED_TRACE(名稱.toStdString() + " " + button);
            rec.messages.clear();
            click(w, button);
            ASSERT_EQ(rec.messages.size(), 1);
            EXPECT_EQ(rec.last().title, "錯誤");
            EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
            EXPECT_TRUE(rec.last().text.contains("使用中")) << qPrintable(rec.last().text);
        }
    }
    EXPECT_EQ(contents(db.path()), before);
    EXPECT_FALSE(QFile::exists(QDir(db.folder()).filePath("Tmp.db")));
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(label(w, "lbl重整時間"), "");
    EXPECT_EQ(label(w, "lbl備份時間"), "");
    EXPECT_FALSE(使用者欄("重整時間").isValid());
    EXPECT_FALSE(使用者欄("備份時間").isValid());
}

TEST_F(有刪除資料, ABackupWritesACompactKeyedCopyOverTheOldFile) {
    const QString backup = QDir(db.folder()).filePath("備份 [1].db");
    QFile old(backup);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older backup");
    old.close();
    const QByteArray before = contents(db.path());
    auto* w = open();
    box(w, "txt資料備份目錄名稱")->setText(backup);
    click(w, "cmd資料備份");
    ASSERT_EQ(rec.texts(), QStringList({"資料庫已備份成功!"}));
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(客戶(backup), 留下的客戶);
    EXPECT_LT(QFileInfo(backup).size(), QFileInfo(db.path()).size() / 2);
    EXPECT_THROW(sqldb::Connection(backup, ""), sqldb::Error);
    // No data check before a backup.
    EXPECT_EQ(sqldb::Connection(backup, "金鑰").scalar("SELECT count(*) FROM 發票列印作業").toInt(), 2);
    EXPECT_EQ(label(w, "lbl備份時間"), 戳記);
    EXPECT_EQ(使用者欄("備份時間").toString(), 戳記);
    EXPECT_FALSE(使用者欄("重整時間").isValid());
    // The database, its lock file and the backup: no scratch file left.
    EXPECT_EQ(QDir(db.folder()).entryList(QDir::Files),
              QStringList({"Quillane.db", "Quillane.db.lock", "備份 [1].db"}));
}

// The backup never takes the place of the database or of a file that the programs keep beside it
// (SQLite deletes a leftover journal at the next open of its database; the lock and the marker
// are what the programs see each other by), whatever the name leads there; each is named. A
// folder is told as a folder. A link to an older backup leads the backup there.
TEST_F(系統維護作業, TheBackupTargetIsComparedAsAFileAndEachRefusalSaysWhichFile) {
    const QDir folder(db.folder());
    const QString tmp = folder.filePath("Tmp.db");
    ASSERT_TRUE(QFile::copy(db.path(), tmp));
    fileusers::Exclusive(db.path());  // the lock file, as every program leaves it
    ASSERT_TRUE(QFile::exists(fileusers::lockFile(db.path())));
    ASSERT_TRUE(QFile::link(db.path(), folder.filePath("捷徑.db")));
    ASSERT_EQ(::link(QFile::encodeName(db.path()).constData(), QFile::encodeName(folder.filePath("硬連結.db")).constData()), 0);
    ASSERT_TRUE(folder.mkdir("備份"));
    const QByteArray live = contents(db.path());
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(db.folder());
    struct 例 {
        QString 檔名;
        QString 是;
    };
    for (const 例& e : {例{db.path(), "資料庫檔案本身"}, 例{db.folder() + "/./Quillane.db", "資料庫檔案本身"},
                        例{"Quillane.db", "資料庫檔案本身"}, 例{"Quillane.db-journal", "資料庫的日誌檔本身"},
                        例{db.path() + "-journal", "資料庫的日誌檔本身"}, 例{"Quillane.db.lock", "資料庫的鎖定檔本身"},
                        例{"Quillane.db-upgrading.lock", "資料結構升級的標記檔本身"},
                        例{tmp, "資料重整的暫存檔本身"}, 例{tmp + "-journal", "資料重整暫存檔的日誌檔本身"},
                        例{"Quillane.db-rebuilt", "資料重整的重建檔本身"},
                        例{"Quillane.db-rebuilt.marker", "資料重整的標記檔本身"},
                        例{"硬連結.db", "資料庫檔案的另一個名稱 (硬連結)"}, 例{"捷徑.db", "指向資料庫檔案的連結"}}) {
        DialogRecorder r;
        auto* w = open();
        box(w, "txt資料備份目錄名稱")->setText(e.檔名);
        click(w, "cmd資料備份");
        ASSERT_EQ(r.messages.size(), 1) << qPrintable(e.檔名);
        EXPECT_EQ(r.last().text, "備份檔 " + e.檔名 + " 是" + e.是 + "，不可作為備份檔，請另選檔名。");
        EXPECT_EQ(r.last().title, "錯誤");
        EXPECT_EQ(r.last().icon, dialogs::Icon::Critical);
        EXPECT_EQ(contents(db.path()), live);
        EXPECT_TRUE(QFile::exists(tmp));
        EXPECT_EQ(label(w, "lbl備份時間"), "");
        delete w;
    }
    {
        DialogRecorder r;
        auto* w = open();
        box(w, "txt資料備份目錄名稱")->setText("備份");
        click(w, "cmd資料備份");
        EXPECT_EQ(r.texts(), QStringList{"備份檔 備份 是資料夾，請在資料夾之後加上備份檔的檔名。"});
        delete w;
    }
    QDir::setCurrent(cwd);
    EXPECT_EQ(folder.entryList(QDir::Files),
              QStringList({"Quillane.db", "Quillane.db.lock", "Tmp.db", "捷徑.db", "硬連結.db"}));

    const QString 舊備份 = folder.filePath("備份/舊.db"), 連結 = folder.filePath("備份.db");
    ASSERT_TRUE(QFile::copy(tmp, 舊備份));
    ASSERT_TRUE(QFile::link(舊備份, 連結));
    db.open()->exec("INSERT INTO 客戶資料 (客戶代號) VALUES ('新的')");
    auto* w = open();
    box(w, "txt資料備份目錄名稱")->setText(連結);
    click(w, "cmd資料備份");
    EXPECT_EQ(rec.texts(), QStringList{"資料庫已備份成功!"});
    EXPECT_TRUE(QFileInfo(連結).isSymLink());
    EXPECT_EQ(sqldb::Connection(舊備份, "").scalar("SELECT 客戶代號 FROM 客戶資料").toString(), "新的");
}

// A backup that the disk cannot hold is told, naming the backup, and the older backup of that name stays as it was,
// byte for byte.
TEST_F(有刪除資料, ABackupOntoAFullDiskIsToldAndTheOlderBackupStaysWhole) {
    SmallDisk disk(1024);
    if (!disk.mounted()) GTEST_SKIP() << "only root mounts a small disk";
    const QString backup = disk.filePath("備份.db");
    QFile old(backup);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray("older backup ").repeated(1000));
    old.close();
    const QByteArray before = contents(backup);
    disk.fill();
    auto* w = open();
    box(w, "txt資料備份目錄名稱")->setText(backup);
    click(w, "cmd資料備份");
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "錯誤");
    // The clerk reads which file the full disk holds: the backup, not the database.
    EXPECT_EQ(rec.last().text, "磁碟空間已滿，無法寫入檔案 " + backup + "。\n(No space left on device)");
    EXPECT_EQ(contents(backup), before);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList({"filler", "備份.db"}));
    EXPECT_EQ(label(w, "lbl備份時間"), "");
    EXPECT_FALSE(使用者欄("備份時間").isValid());
}

TEST_F(系統維護作業, ABackupToAMissingFolderFailsAndRecordsNoTime) {
    auto* w = open();
    box(w, "txt資料備份目錄名稱")->setText(db.folder() + "/沒有/備份.db");
    click(w, "cmd資料備份");
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_FALSE(使用者欄("備份時間").isValid());
    EXPECT_EQ(label(w, "lbl備份時間"), "");
}

TEST_F(系統維護作業, ABackupIsReportedEvenWhenItsTimeCannotBeStored) {
    db.open()->script(
        "CREATE TRIGGER 擋住 BEFORE UPDATE ON 使用者資料 BEGIN SELECT RAISE(ABORT, '擋住了'); END");
    auto* w = open();
    box(w, "txt資料備份目錄名稱")->setText(db.folder() + "/b.db");
    click(w, "cmd資料備份");
    ASSERT_EQ(rec.texts(), QStringList({"擋住了", "資料庫已備份成功!"}));
    EXPECT_EQ(rec.messages[0].title, "儲存備份時間與重整時間錯誤");
    EXPECT_EQ(rec.messages[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(label(w, "lbl備份時間"), 戳記);
    EXPECT_FALSE(使用者欄("備份時間").isValid());
    EXPECT_TRUE(QFile::exists(db.folder() + "/b.db"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(系統維護作業, WithoutAUserRowTheTimeGoesIntoANewRow) {
    db.open()->exec("DELETE FROM 使用者資料");
    auto* w = open();
    box(w, "txt資料備份目錄名稱")->setText(db.folder() + "/b.db");
    click(w, "cmd資料備份");
    const sqldb::Rows r = db.open()->query("SELECT * FROM 使用者資料");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.value(0, "備份時間").toString(), 戳記);
    for (const char* c : {"使用者", "密碼", "重整時間"}) EXPECT_FALSE(r.value(0, c).isValid()) << c;
}

TEST_F(系統維護作業, BrowsingChoosesTheBackupFile) {
    auto* w = open();
    const QString before = box(w, "txt資料備份目錄名稱")->text();
    click(w, "cmd瀏覽");  // cancelled
    EXPECT_EQ(box(w, "txt資料備份目錄名稱")->text(), before);
    ASSERT_EQ(rec.fileRequests.size(), 1);
    EXPECT_EQ(rec.fileRequests[0].filter, "資料庫(*.db)");
    rec.chooseFile(db.folder() + "/選的.db");
    click(w, "cmd瀏覽");
    EXPECT_EQ(box(w, "txt資料備份目錄名稱")->text(), db.folder() + "/選的.db");
}

TEST_F(系統維護作業, ThePasswordChangesOnlyWithTheRightOldOne) {
    struct 例 {
        const char* 說明;
        QVariant 原密碼;  // what the row holds; "-" stands for no user row
        QString 舊, 新, 確認;
        QString 訊息;
        bool 變更;
    };
    const QString 雜湊 = 密碼雜湊("舊密碼", 1000);
    for (const 例& e : {
             例{"Null: any old password", QVariant(), "隨便", "新密碼", "新密碼", "密碼變更成功!", true},
             例{"Null: the empty one too", QVariant(), "", "新密碼", "新密碼", "密碼變更成功!", true},
             例{"right old password", 雜湊, "舊密碼", "新密碼", "新密碼", "密碼變更成功!", true},
             例{"old password is case-sensitive", 雜湊, "舊密碼 ", "新密碼", "新密碼", "密碼輸入錯誤!", false},
             例{"empty stored password", "", "", "a B ", "a B ", "密碼變更成功!", true},
             例{"to no password", 雜湊, "舊密碼", "", "", "密碼變更成功!", true},
             例{"no user row", "-", "", "新密碼", "新密碼", "密碼輸入錯誤!", false},
         }) {
        auto c = db.open();
        if (e.原密碼 == "-") c->exec("DELETE FROM 使用者資料");
        else c->exec("UPDATE 使用者資料 SET 密碼 = ?1", {e.原密碼});
        DialogRecorder r;
        auto* w = open();
        box(w, "txt舊的密碼")->setText(e.舊);
        box(w, "txt新的密碼")->setText(e.新);
        box(w, "txt確認新的密碼")->setText(e.確認);
        click(w, "cmd變更密碼");
        ASSERT_EQ(r.texts(), QStringList({e.訊息})) << e.說明;
        EXPECT_EQ(r.last().title, "訊息");
        EXPECT_EQ(r.last().icon, e.變更 ? dialogs::Icon::Information : dialogs::Icon::Critical);
        for (const char* b : {"txt舊的密碼", "txt新的密碼", "txt確認新的密碼"}) EXPECT_EQ(box(w, b)->text(), "");
        EXPECT_EQ(w->focusWidget(), box(w, "txt舊的密碼"));
        const QVariant stored = c->scalar("SELECT 密碼 FROM 使用者資料");
        if (e.變更) {
            // The new password logs in, the old one no longer does.
            EXPECT_EQ(檢查使用者密碼("demo", e.新), 密碼檢查::相符) << e.說明;
            if (e.舊 != e.新) {
                EXPECT_EQ(檢查使用者密碼("demo", e.舊), 密碼檢查::不符) << e.說明;
            }
            EXPECT_FALSE(stored.toString().contains(e.新) && !e.新.isEmpty()) << "stored in clear";
        } else if (e.原密碼 != "-") {
            EXPECT_EQ(stored, e.原密碼) << e.說明;
        }
        delete w;
    }
}

TEST_F(系統維護作業, ANewPasswordUnlikeItsConfirmationIsRefused) {
    db.open()->exec("UPDATE 使用者資料 SET 密碼 = ''");
    auto* w = open();
    box(w, "txt舊的密碼")->setText("舊");
    box(w, "txt新的密碼")->setText("abc");
    box(w, "txt確認新的密碼")->setText("ABC");
    click(w, "cmd變更密碼");
    ASSERT_EQ(rec.texts(), QStringList({"新的密碼與確認新的密碼不一樣!請重新輸入!"}));
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    EXPECT_EQ(box(w, "txt舊的密碼")->text(), "舊");
    EXPECT_EQ(box(w, "txt新的密碼")->text(), "");
    EXPECT_EQ(box(w, "txt確認新的密碼")->text(), "");
    EXPECT_EQ(w->focusWidget(), box(w, "txt新的密碼"));
    EXPECT_EQ(使用者欄("密碼").toString(), "");
}

TEST_F(系統維護作業, AFailedPasswordChangeShowsOnlyTheError) {
    db.open()->script("DROP TABLE 使用者資料");
    auto* w = open();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "取得上次備份時間與重整時間錯誤");
    box(w, "txt舊的密碼")->setText("舊");
    box(w, "txt新的密碼")->setText("新");
    box(w, "txt確認新的密碼")->setText("新");
    click(w, "cmd變更密碼");
    ASSERT_EQ(rec.messages.size(), 2);  // the error only, no further message
    EXPECT_EQ(rec.last().title, "變更密碼錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    for (const char* b : {"txt舊的密碼", "txt新的密碼", "txt確認新的密碼"}) EXPECT_EQ(box(w, b)->text(), "");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// 資料重整 of a damaged file rebuilds it from every row that can be read, in the same file (the
// shared file's inode, owner, group and mode stay), tells the clerk which rows were lost, and
// keeps the damaged original beside it.
TEST_F(損壞的資料庫, CompactingRebuildsADamagedFileFromTheReadableRows) {
    struct 情形 {
        const char* 名稱;
        std::function<void(const QString& path, const QString& key)> 損壞;
        QString 說明;       // what the message tells of the rows
        QString 受損的表;   // whose rows may be lost; the others are kept whole
    };
    const QList<情形> 情形表 = {
        {"damaged index page", [](const QString& p, const QString& k) { damageIndex(p, k, "客戶資料_客戶簡稱"); },
         "所有資料都已讀回", ""},
        {"damaged table page",
         [](const QString& p, const QString& k) { damagePage(p, k, tableLeaves(p, k, "客戶資料").first().page); },
         "以下資料無法讀取，已遺失：\n客戶資料：", "客戶資料"},
    };
    const QMap<QString, QStringList> 原有 = {
        {"客戶資料", 資料列("客戶資料")}, {"品名資料", 資料列("品名資料")}, {"備忘錄", 資料列("備忘錄")}};
    ASSERT_EQ(::chmod(QFile::encodeName(db.path()).constData(), 0660), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(db.path()).constData(), 3, 4242), 0);
    }
    const QString 原檔 = db.folder() + "/original.db";
    ASSERT_TRUE(QFile::copy(db.path(), 原檔));
    for (const 情形& c : 情形表) {
        SCOPED_TRACE(c.名稱);
        {
            // Each case starts from the whole file, written into the same inode.
            QFile f(db.path());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
            f.write(contents(原檔));
        }
        for (const QString& old : QDir(db.folder()).entryList({"Quillane-損壞-*"})) QFile::remove(db.folder() + "/" + old);
        c.損壞(db.path(), db.password());
        const QByteArray 損壞的檔 = contents(db.path());
        const struct stat 之前 = 檔案狀態();
        DialogRecorder r;
        auto* w = open();
        click(w, "cmd資料重整");
        // The rebuild runs at once: its outcome is the one message.
        ASSERT_EQ(r.messages.size(), 1) << r.texts().join('\n').toStdString();
        const QString 訊息 = r.last().text;
        EXPECT_EQ(r.last().title, "訊息");
        EXPECT_TRUE(訊息.startsWith("資料庫已重整成功!\n資料庫檔案有損壞，已由讀得到的")) << 訊息.toStdString();
        EXPECT_TRUE(訊息.contains(c.說明)) << 訊息.toStdString();
        EXPECT_EQ(r.last().icon, c.受損的表.isEmpty() ? dialogs::Icon::Information : dialogs::Icon::Warning);

        const struct stat 之後 = 檔案狀態();
        EXPECT_EQ(之後.st_ino, 之前.st_ino);
        EXPECT_EQ(之後.st_uid, 之前.st_uid);
        EXPECT_EQ(之後.st_gid, 之前.st_gid);
        EXPECT_EQ(之後.st_mode, 之前.st_mode);
        EXPECT_EQ(db.open()->scalar("PRAGMA integrity_check").toString(), "ok");
        for (auto it = 原有.begin(); it != 原有.end(); ++it) {
            const QStringList 現有 = 資料列(it.key());
            if (it.key() != c.受損的表) {
                EXPECT_EQ(現有, it.value()) << it.key().toStdString();
                continue;
            }
            // What was read back is what was written; the rest is told as lost.
            EXPECT_LT(現有.size(), it.value().size());
            for (const QString& row : 現有) EXPECT_TRUE(it.value().contains(row)) << row.toStdString();
        }
        // The table that triggers keep is filled anew: the catalogue's change mark is there.
        EXPECT_EQ(db.open()->scalar("SELECT count(*) FROM 報價資料異動").toInt(), 1);
        EXPECT_EQ(label(w, "lbl重整時間"), 戳記);

        const QStringList 副本 = QDir(db.folder()).entryList({"Quillane-損壞-*.db"});
        ASSERT_EQ(副本.size(), 1);
        EXPECT_TRUE(訊息.contains(副本[0])) << 訊息.toStdString();
        EXPECT_EQ(contents(db.folder() + "/" + 副本[0]), 損壞的檔);
        EXPECT_FALSE(QFile::exists(db.folder() + "/Tmp.db"));
        EXPECT_FALSE(QFile::exists(db.path() + "-journal"));
        delete w;
    }
}

// A file in which no row at all can be read cannot be rebuilt: the clerk reads so in Chinese,
// with the damaged original kept, and the file stays as it was.
TEST_F(損壞的資料庫, AnUnrebuildableFileIsReportedAndLeftAsItWas) {
    auto* w = open();
    const qint64 pages = pageCount(db.path(), db.password());
    for (qint64 page = 2; page <= pages; ++page) damagePage(db.path(), db.password(), page);
    const QByteArray before = contents(db.path());
    click(w, "cmd資料重整");
    ASSERT_EQ(rec.messages.size(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    EXPECT_TRUE(rec.last().text.startsWith("資料庫檔案損壞過於嚴重，無法重建，請以備份檔還原資料庫。"))
        << rec.last().text.toStdString();
    const QStringList 副本 = QDir(db.folder()).entryList({"Quillane-損壞-*.db"});
    ASSERT_EQ(副本.size(), 1);
    EXPECT_TRUE(rec.last().text.contains(副本[0])) << rec.last().text.toStdString();
    EXPECT_EQ(contents(db.path()), before);
    EXPECT_FALSE(QFile::exists(db.folder() + "/Tmp.db"));
    EXPECT_EQ(label(w, "lbl重整時間"), "");
}

// A marker of the repair's that does not check out (not the program's, or naming no rebuilt file
// of its length and checksum) never keeps the clerks from a whole database: the login and
// 資料重整 go on, the marker is renamed aside with the time, whatever it is (a FIFO or a device is
// never read), and the clerk is told once.
TEST_F(系統維護作業, AMarkerThatDoesNotCheckOutIsSetAsideAndTheDatabaseUsedAsItIs) {
    const QString 標記 = 重建標記路徑(db.path()), 重建檔 = 重建檔路徑(db.path());
    const QString 改名 = 標記 + "-" + 取得民國日期() + "-150405";
    const QByteArray 雜湊 = QByteArray(64, 'a');
    auto 寫 = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto fifo = [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); };
    struct 例 {
        const char* 名稱;
        std::function<void()> 放置;
    };
    const 例 例們[] = {
        {"garbage", [&] { 寫(標記, "garbage"); }},
        {"a text export", [&] { 寫(標記, "A1,大同,大同股份有限公司,1130507\r\nA2,;,;\r\n"); }},
        {"a missing rebuilt file", [&] { 寫(標記, "4096 " + 雜湊 + "\n"); }},
        {"another rebuilt file", [&] {
             寫(重建檔, QByteArray(4096, 'x'));
             寫(標記, "4096 " + 雜湊 + "\n");
         }},
        {"a large file", [&] { 寫(標記, QByteArray(1 << 20, '7')); }},
        {"a FIFO", [&] { fifo(標記); }},
        {"a link to /dev/zero", [&] { ASSERT_TRUE(QFile::link("/dev/zero", 標記)); }},
        {"an empty marker of a FIFO", [&] {
             寫(標記, "");
             fifo(重建檔);
         }},
    };
    for (const 例& e : 例們) {
        for (const bool 重整 : {false, true}) {
            SCOPED_TRACE(std::string(e.名稱) + (重整 ? ", 資料重整" : ", login"));
            const QByteArray live = contents(db.path());
            e.放置();
            const qint64 原本大小 = QFileInfo(標記).size();
            const bool 原本連結 = QFileInfo(標記).isSymLink();
            DialogRecorder r;
            if (重整) {
                auto* w = open();
                click(w, "cmd資料重整");
                EXPECT_EQ(r.texts().last(), "資料庫已重整成功!");
                delete w;
            } else {
                EXPECT_EQ(開啟資料庫()->scalar("SELECT count(*) FROM 使用者資料").toInt(), 1);  // the login's read
                EXPECT_EQ(contents(db.path()), live);
            }
            ASSERT_GE(r.messages.size(), 1);
            EXPECT_EQ(r.messages[0].text, "資料重整的標記檔 " + 標記 + " 不是本系統寫的或與重建的檔案不符，已改名為 " + 改名 +
                                              "，資料庫照原樣使用。");
            EXPECT_EQ(r.messages[0].icon, dialogs::Icon::Warning);
            EXPECT_FALSE(QFileInfo::exists(標記) || QFileInfo(標記).isSymLink());
            const QFileInfo 擱置(改名);
            EXPECT_TRUE(擱置.exists() || 擱置.isSymLink());
            EXPECT_EQ(擱置.size(), 原本大小);
            EXPECT_EQ(擱置.isSymLink(), 原本連結);
            // Told once: the next opener finds no marker to set aside, and the rebuilt file that no
            // marker names has gone, set aside and told where it is not the program's.
            const bool 有重建檔 = QFileInfo::exists(重建檔);
            DialogRecorder again;
            開啟資料庫();
            EXPECT_EQ(again.texts().filter("資料重整的標記檔").size(), 0);
            EXPECT_EQ(again.texts().filter("已改名保留").size(), 有重建檔 ? 1 : 0);
            EXPECT_FALSE(QFileInfo::exists(重建檔) || QFileInfo(重建檔).isSymLink());
            QFile::remove(改名);
            for (const QString& f : QDir(db.folder()).entryList({"Quillane.db-rebuilt-*"}, QDir::AllEntries | QDir::System))
                QFile::remove(QDir(db.folder()).filePath(f));
        }
    }
}

// A backup that cannot be written names its target and the cause, not the shared database; the
// database stays as it was and no time is recorded.
TEST_F(系統維護作業, AFailedBackupNamesItsTargetAndTheCause) {
    SmallDisk 唯讀(64);
    if (唯讀.mounted()) {
        ASSERT_EQ(::mount(nullptr, QFile::encodeName(唯讀.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    }
    const QString 沒有 = db.folder() + "/沒有/備份.db", 唯讀檔 = 唯讀.filePath("備份.db");
    struct 例 {
        QString 檔名;
        QString 訊息;
    };
    QList<例> 例們{{沒有, "找不到檔案 " + 沒有 + " 所在的資料夾，無法寫入。\n(No such file or directory)"},
                   {"", "沒有輸入備份檔的檔名，請輸入備份檔的檔名。"},
                   {"   ", "沒有輸入備份檔的檔名，請輸入備份檔的檔名。"}};
    if (唯讀.mounted()) 例們 << 例{唯讀檔, "檔案 " + 唯讀檔 + " 位於唯讀的磁碟，無法寫入。\n(Read-only file system)"};
    const QByteArray live = contents(db.path());
    for (const 例& e : 例們) {
        SCOPED_TRACE(e.檔名.toStdString());
        DialogRecorder r;
        auto* w = open();
        box(w, "txt資料備份目錄名稱")->setText(e.檔名);
        click(w, "cmd資料備份");
        EXPECT_EQ(r.texts(), QStringList{e.訊息});
        EXPECT_EQ(r.last().title, "錯誤");
        EXPECT_EQ(contents(db.path()), live);
        EXPECT_EQ(label(w, "lbl備份時間"), "");
        delete w;
    }
    EXPECT_FALSE(使用者欄("備份時間").isValid());
}
