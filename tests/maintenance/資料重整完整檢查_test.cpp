// What 資料重整 and the login's repair call sound: a file whose every field of every row of every
// table reads, however its damage fooled SQLite's integrity check; and what a failed repair
// leaves beside the database and tells the clerk.
#include "maintenance/frm系統維護作業.h"

#include "app/frm登入畫面.h"
#include "common/database.h"
#include "common/mod一般.h"
#include "common/資料庫壓縮.h"
#include "common/資料庫救援.h"
#include "platform/durablefile.h"
#include "platform/windowregistry.h"
#include "support/damage.h"
#include "support/dialogrecorder.h"
#include "support/everytable.h"
#include "support/fixtures.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The first failure met reading every field of every row of the tables, in a connection of the
// test's own; empty where all read.
QString firstUnreadable(const QString& path, const QString& key, const QStringList& tables) {
    try {
        sqldb::Connection c(path, key);
        for (const QString& table : tables) {
            sqldb::Statement rows(c, QString("SELECT * FROM \"%1\"").arg(table));
            QVariantList row;
            while (rows.next(row)) {
            }
        }
        return {};
    } catch (const sqldb::Error& e) {
        return e.text();
    }
}

// The runs of the reader program while it lives, one line of arguments each.
class HelperRuns {
public:
    HelperRuns() : env(救援程式::kRunsVariable, QFile::encodeName(dir.filePath("runs"))) {}
    // The full checks of the file.
    int fullChecks(const QString& path) const { return lines().count("check " + path + " full"); }
    QStringList lines() const {
        QFile f(dir.filePath("runs"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir;
    EnvVar env;
};

// A plain program database whose every table holds rows on a few leaf pages each.
class 每筆都讀得到 : public ::testing::Test {
protected:
    每筆都讀得到() {
        報表公司名稱.clear();
        auto c = db.open();
        fillEveryTable(*c, 100);
        tables = programTables(*c);
        c.reset();
        pristine = contents(db.path());
    }
    ~每筆都讀得到() override { delete windows::existing<frm系統維護作業>(); }
    // The file as it was made, written into the same file, without the copies of earlier repairs.
    void restore() {
        QFile f(db.path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(f.write(pristine), pristine.size());
        f.close();
        for (const QString& kept : 原檔副本()) QFile::remove(db.folder() + "/" + kept);
    }
    QStringList 原檔副本() const { return QDir(db.folder()).entryList({"Quillane-損壞-*"}, QDir::Files); }
    // One press of 資料重整 (in a window opened for it, which may have told that it could not
    // read its times); whether the clerk read its outcome, the last message.
    static bool 重整(DialogRecorder& rec) {
        auto* w = windows::show<frm系統維護作業>();
        const auto opened = rec.messages.size();
        QTest::mouseClick(w->findChild<QPushButton*>("cmd資料重整"), Qt::LeftButton);
        delete w;
        return rec.messages.size() == opened + 1;
    }
    // Presses OK in a new login window with an empty password, `presses` times at most; whether the
    // clerk got in.
    static bool logIn(int presses = 1) {
        登入成功 = false;
        frm登入畫面 w;
        w.show();
        for (int i = 0; i < presses && !登入成功; ++i) {
            w.txt密碼->setText("");
            QTest::keyClick(w.txt密碼, Qt::Key_Return);
        }
        return 登入成功;
    }

    FixedClock clock{QDateTime(QDate(2011, 4, 8), QTime(15, 4, 5))};
    Restore<QString> keep{報表公司名稱};
    TestDb db;
    QStringList tables;
    QByteArray pristine;
};

// A field whose kind in its record's header claims more bytes than the record holds passes
// SQLite's integrity check, and VACUUM would copy the record unread: in every table of the
// program, the full check finds it, 資料重整 rebuilds the file, and says it succeeded only of a
// file whose every row of every table then reads; a sound file stays as it was, read through once.
TEST_F(每筆都讀得到, ARecordThatClaimsMoreThanItHoldsIsFoundInEveryTableAndTheRebuiltFileReadsWhole) {
    ASSERT_GT(tables.size(), 15);
    struct Case {
        QString table;
        int bytes;
    };
    QList<Case> cases;
    for (const QString& t : tables)
        if (db.open()->scalar(QString("SELECT count(*) FROM \"%1\"").arg(t)).toInt() > 0) cases << Case{t, 2};
    cases << Case{"客戶資料", 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1, %2 bytes").arg(c.table).arg(c.bytes).toStdString());
        restore();
        claimPastRecord(db.path(), c.table, c.bytes);
        ASSERT_FALSE(firstUnreadable(db.path(), {}, {c.table}).isEmpty());
        EXPECT_EQ(檢查資料庫檔案(db.path(), {}, true), 檔案狀態::損壞);

        HelperRuns runs;
        DialogRecorder rec;
        ASSERT_TRUE(重整(rec)) << rec.texts().join('\n').toStdString();
        EXPECT_TRUE(rec.last().text.startsWith("資料庫已重整成功!\n資料庫檔案有損壞，已由讀得到的"))
            << rec.last().text.toStdString();
        // The damaged file is read through once, and the rebuilt copy once before it takes its place.
        EXPECT_EQ(runs.fullChecks(db.path()), 1) << runs.lines().join('\n').toStdString();
        EXPECT_EQ(runs.lines().filter(QRegularExpression("^check .* full$")).size(), 2) << runs.lines().join('\n').toStdString();
        EXPECT_EQ(firstUnreadable(db.path(), {}, tables), QString());
        EXPECT_EQ(檢查資料庫檔案(db.path(), {}, true), 檔案狀態::完好);
        EXPECT_EQ(原檔副本().size(), 1);
    }

    restore();
    HelperRuns runs;
    DialogRecorder rec;
    ASSERT_TRUE(重整(rec)) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.texts(), QStringList{"資料庫已重整成功!"});
    EXPECT_EQ(runs.fullChecks(db.path()), 1) << runs.lines().join('\n').toStdString();
    EXPECT_EQ(runs.lines().filter("check").size(), 1) << runs.lines().join('\n').toStdString();
    EXPECT_TRUE(原檔副本().isEmpty());
}

// A rebuilt copy that does not read whole (here damaged as it was made) never takes the
// database's place: 資料重整 says that the file could not be rebuilt, never that it succeeded,
// and the database stays as it was.
TEST_F(每筆都讀得到, ARebuiltCopyThatDoesNotReadWholeIsNeverCalledASuccess) {
    claimPastRecord(db.path(), "報價明細報表");
    const QByteArray damaged = contents(db.path());
    durable::setStepObserver([&](const QString& step) {
        if (step == "rebuilt") claimPastRecord(暫存資料庫路徑(), "客戶資料");
    });
    DialogRecorder rec;
    const bool told = 重整(rec);
    durable::setStepObserver({});
    ASSERT_TRUE(told) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_TRUE(rec.last().text.startsWith("資料庫檔案損壞過於嚴重，無法重建，請以備份檔還原資料庫。"))
        << rec.last().text.toStdString();
    EXPECT_FALSE(rec.last().text.contains("成功")) << rec.last().text.toStdString();
    EXPECT_EQ(contents(db.path()), damaged);
    EXPECT_FALSE(QFile::exists(暫存資料庫路徑()));
}

// The login repairs a file whose users' record claims more than it holds; the clerk is told
// where the damaged original is kept and logs in at that press; the file then reads whole.
TEST_F(每筆都讀得到, TheLoginRepairsAUsersRecordThatClaimsMoreThanItHolds) {
    claimPastRecord(db.path(), "使用者資料", 2, true);
    DialogRecorder rec;
    EXPECT_TRUE(logIn()) << rec.texts().join('\n').toStdString();
    ASSERT_EQ(rec.messages.size(), 1) << rec.texts().join('\n').toStdString();
    ASSERT_EQ(原檔副本().size(), 1);
    EXPECT_TRUE(rec.last().text.contains("損壞的原檔保留為 " + QDir::toNativeSeparators(db.folder() + "/" + 原檔副本()[0])))
        << rec.last().text.toStdString();
    EXPECT_EQ(firstUnreadable(db.path(), {}, tables), QString());
    EXPECT_EQ(檢查資料庫檔案(db.path(), {}, true), 檔案狀態::完好);
}

// A repair that lost nothing still kept the damaged original, full size: the clerk reads where,
// with the information icon, and logs in at that press.
TEST_F(每筆都讀得到, ALoginRepairThatLostNothingTellsWhereTheOriginalIsKept) {
    overwrite(db.path(), 100, QByteArray(200, '\xA5'));
    DialogRecorder rec;
    EXPECT_TRUE(logIn()) << rec.texts().join('\n').toStdString();
    ASSERT_EQ(rec.messages.size(), 1) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.last().title, "訊息");
    ASSERT_EQ(原檔副本().size(), 1);
    EXPECT_TRUE(rec.last().text.contains("損壞的原檔保留為 " + QDir::toNativeSeparators(db.folder() + "/" + 原檔副本()[0])))
        << rec.last().text.toStdString();
    EXPECT_EQ(QFile(db.folder() + "/" + 原檔副本()[0]).size(), pristine.size());
}

// A repair that fails, pressed again and again, keeps one copy of the damaged original, known by
// its bytes (another file under a copy's name is no copy), and each press points the clerk at the
// damage and a backup, never at a database of another version; the clerk is not locked out by a
// count of presses.
TEST_F(每筆都讀得到, AFailedRepairPressedAgainKeepsOneCopyAndPointsAtTheDamage) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        // Where the repair fails on what it read, the failure it met.
        QString failure;
    };
    const QList<Case> cases = {
        {"no row can be read",
         [&] {
             const qint64 pages = pageCount(db.path(), {});
             for (qint64 page = 2; page <= pages; ++page) damagePage(db.path(), {}, page);
         },
         {}},
        {"the rebuild fails on a table it asks for",
         [&] { damagePage(db.path(), {}, rootPage(db.path(), {}, "使用者資料")); }, "no such table: main.報價資料"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore();
        // Another file under a copy's name, of the file's length.
        const QString other = db.folder() + "/Quillane-損壞-1000101-000000.db";
        {
            QFile f(other);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(pristine.size(), 'x'));
        }
        c.damage();
        const QByteArray damaged = contents(db.path());
        durable::setStepObserver([&](const QString& step) {
            if (step == "rebuilt" && !c.failure.isEmpty()) throw sqldb::Error(c.failure, 1, 1);
        });
        DialogRecorder rec;
        EXPECT_FALSE(logIn(3));
        durable::setStepObserver({});
        ASSERT_EQ(rec.messages.size(), 3) << rec.texts().join('\n').toStdString();
        for (const auto& m : rec.messages) {
            EXPECT_EQ(m.title, "修復資料庫錯誤");
            EXPECT_TRUE(m.text.startsWith("資料庫檔案損壞過於嚴重，無法重建，請以備份檔還原資料庫。")) << m.text.toStdString();
            EXPECT_FALSE(m.text.contains("資料表或欄位")) << m.text.toStdString();
        }
        const QStringList kept = 原檔副本();
        ASSERT_EQ(kept.size(), 2) << kept.join(", ").toStdString();
        EXPECT_EQ(contents(other), QByteArray(pristine.size(), 'x'));
        for (const QString& k : kept) {
            if (db.folder() + "/" + k != other) {
                EXPECT_EQ(contents(db.folder() + "/" + k), damaged);
            }
        }
        EXPECT_EQ(contents(db.path()), damaged);
        QFile::remove(other);
    }
}

}  // namespace
