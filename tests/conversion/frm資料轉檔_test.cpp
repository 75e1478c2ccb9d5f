#include "conversion/frm資料轉檔.h"

#include "conversion/accessreader.h"
#include "conversion/資料轉檔.h"
#include "conversion/舊資料庫樣本.h"
#include "maintenance/frm系統維護作業.h"
#include "support/dialogrecorder.h"
#include "support/workstation.h"
#include "support/guards.h"
#include "support/testdb.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The window with an older database of the test's own in place of the file.
class 測試轉檔視窗 : public frm資料轉檔 {
public:
    explicit 測試轉檔視窗(const 舊資料庫& 來源) : 來源_(來源) {}
    QStringList 開啟路徑;

protected:
    std::unique_ptr<RowSource> 開啟舊資料庫(const QString& 路徑) override {
        開啟路徑 << 路徑;
        return std::make_unique<舊資料庫>(來源_);
    }

private:
    舊資料庫 來源_;
};

const QString k金鑰 = "轉檔金鑰";

class 資料轉檔 : public testing::Test {
protected:
    資料轉檔() : db(k金鑰) {
        auto c = db.open();
        c->script(
            "DELETE FROM 使用者資料;"
            "INSERT INTO 使用者資料 (使用者) VALUES ('現任');"
            "INSERT INTO 公司基本資料 (公司名稱, 選項, 重整) VALUES ('現在的公司', '11', '1100101');"
            "INSERT INTO 客戶資料 (客戶代號, 統一編號) VALUES ('NOW', '99999999');"
            "INSERT INTO 發票列印作業 (發票號碼, 客戶代號) VALUES ('ZZ00000001', 'NOW');"
            "INSERT INTO SYSUSER (ID) VALUES ('本機');");
        // An older database with a customer, its invoices (one of them left half-made, its
        // number holding "#") and a company row whose tidy-up has not run yet.
        舊.資料表["客戶資料"] = 舊資料表({"客戶代號", "客戶簡稱", "統一編號"},
                                         {{"C1", "甲", "12345678"}, {"C2", "乙", ""}, {"C1", "重複", ""}});
        舊.資料表["發票列印作業"] = 舊資料表({"發票號碼", "客戶代號", "統一編號"},
                                             {{"AB00000001", "C1", QVariant()},
                                              {"AB00000002", "C2", ""},
                                              {"AB0000#003", "C1", ""}});
        舊.資料表["使用者資料"] = 舊資料表({"使用者", "密碼"}, {{"amy", "pw"}});
        舊.資料表["公司基本資料"] = 舊資料表({"公司名稱", "選項", "重整"}, {{"舊公司", "11", ""}});
        // Every other table of the system, empty.
        for (const QString& t : 轉檔資料表(*c))
            if (t != k工作站資料表 && !舊.資料表.contains(t)) 舊.資料表[t] = 舊資料表({}, {});
    }

    // Every row of every table, to tell whether anything changed.
    QStringList 全部資料() {
        auto c = db.open();
        QStringList out;
        for (const QString& t : 轉檔資料表(*c))
            for (const QVariantList& r : c->query("SELECT * FROM \"" + t + "\" ORDER BY rowid").rows) {
                QStringList v;
                for (const QVariant& x : r) v << (x.isValid() ? x.toString() : "<null>");
                out << t + ": " + v.join("|");
            }
        return out;
    }
    QVector<QVariantList> 列(const QString& sql) { return db.open()->query(sql).rows; }
    QStringList 家目錄檔案() { return QDir(家目錄.path()).entryList(QDir::Files); }

    // Runs a conversion in a window of its own; the window is closed afterwards.
    void 轉檔(const QString& 路徑 = "/舊資料/Quillane.mdb") {
        測試轉檔視窗 w(舊);
        w.show();
        w.txt舊資料庫路徑->setText(路徑);
        QTest::mouseClick(w.scmd開始, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_TRUE(w.scmd開始->isEnabled());
        EXPECT_TRUE(w.scmd離開->isEnabled());
    }

    FixedClock clock{QDateTime(QDate(2024, 5, 7), QTime(9, 8, 7))};
    QTemporaryDir 家目錄;
    EnvVar home{"HOME", 家目錄.path().toUtf8()};
    TestDb db;
    DialogRecorder rec;
    舊資料庫 舊;
};

}  // namespace

TEST_F(資料轉檔, TheWindowShowsItsLayoutAndPicksTheSourceFile) {
    測試轉檔視窗 w(舊);
    EXPECT_EQ(w.windowTitle(), "資料轉檔");
    EXPECT_EQ(w.Label2->text(), "將舊資料庫轉換成目前資料庫格式");
    EXPECT_EQ(w.Label1->text(), "來源檔路徑:");
    EXPECT_EQ(w.txt舊資料庫路徑->text(), "");
    EXPECT_EQ(w.cmd開啟舊資料庫檔案->text(), "...");
    EXPECT_EQ(w.Frame1->title(), "完成進度");
    EXPECT_EQ(w.lbl總進度->text(), "");
    EXPECT_EQ(w.scmd開始->text(), "開始轉檔");
    EXPECT_EQ(w.scmd離開->text(), "回前畫面");
    EXPECT_EQ(w.狀態欄[0]->text(), "執行轉檔前請先確認其他電腦已經退出軟體!");

    rec.chooseFile("/舊資料/Quillane.mdb");
    QTest::mouseClick(w.cmd開啟舊資料庫檔案, Qt::LeftButton);
    EXPECT_EQ(w.txt舊資料庫路徑->text(), "/舊資料/Quillane.mdb");
    ASSERT_EQ(rec.fileRequests.size(), 1);
    EXPECT_FALSE(rec.fileRequests[0].save);
    EXPECT_EQ(rec.fileRequests[0].filter, "Microsoft Access 資料庫(*.mdb *.MDB)");
    QTest::mouseClick(w.cmd開啟舊資料庫檔案, Qt::LeftButton);  // cancelled
    EXPECT_EQ(w.txt舊資料庫路徑->text(), "/舊資料/Quillane.mdb");
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(資料轉檔, NothingIsConvertedWithoutASourcePath) {
    const QStringList 之前 = 全部資料();
    測試轉檔視窗 w(舊);
    w.show();
    for (const char* 路徑 : {"", "   "}) {
        rec.messages.clear();
        w.txt舊資料庫路徑->setText(路徑);
        QTest::mouseClick(w.scmd開始, Qt::LeftButton);
        ASSERT_EQ(rec.texts(), QStringList{"請選擇來源檔路徑!"});
        EXPECT_EQ(rec.last().title, "訊息");
        EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.scmd開始->isEnabled());
    }
    EXPECT_TRUE(w.開啟路徑.isEmpty());
    EXPECT_EQ(全部資料(), 之前);
    EXPECT_TRUE(家目錄檔案().isEmpty());
}

TEST_F(資料轉檔, TheDataIsBackedUpThenConvertedTidiedAndChecked) {
    const QStringList 之前 = 全部資料();
    測試轉檔視窗 w(舊);
    w.show();
    w.txt舊資料庫路徑->setText("  /舊資料/Quillane.mdb ");
    QTest::mouseClick(w.scmd開始, Qt::LeftButton);
    EXPECT_EQ(w.開啟路徑, QStringList{"/舊資料/Quillane.mdb"});
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.last().text.startsWith("資料轉檔完畢！\n"));
    EXPECT_TRUE(rec.last().text.endsWith("\n客戶資料 1 筆")) << qPrintable(rec.last().text);
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.lbl總進度->text(), "100 %");
    EXPECT_EQ(w.ProgressBar1->maximum(), 轉檔資料表(*db.open()).size());
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->maximum());

    // The converted rows; the tidy-up filled the buyers' numbers; the data check dropped the
    // half-made invoice; the workstations stay.
    EXPECT_EQ(列("SELECT 客戶代號, 客戶簡稱 FROM 客戶資料 ORDER BY 1"), (QVector<QVariantList>{{"C1", "甲"}, {"C2", "乙"}}));
    EXPECT_EQ(列("SELECT 發票號碼, 統一編號 FROM 發票列印作業 ORDER BY 1"),
              (QVector<QVariantList>{{"AB00000001", "12345678"}, {"AB00000002", ""}}));
    EXPECT_EQ(列("SELECT 公司名稱, 重整 FROM 公司基本資料"), (QVector<QVariantList>{{"舊公司", "1130507"}}));
    EXPECT_EQ(列("SELECT ID FROM SYSUSER"), QVector<QVariantList>{{"本機"}});
    EXPECT_EQ(列("SELECT 使用者 FROM 使用者資料"), QVector<QVariantList>{{"amy"}});

    // The backup, in the home folder under today's date, opens with the key and holds the data
    // from before.
    ASSERT_EQ(家目錄檔案(), QStringList{"1130507.db"});
    const QString 備份 = QDir(家目錄.path()).filePath("1130507.db");
    EXPECT_THROW(sqldb::Connection(備份, ""), sqldb::Error);
    {
        sqldb::Connection c(備份, k金鑰);
        EXPECT_EQ(c.query("SELECT 客戶代號 FROM 客戶資料").rows, QVector<QVariantList>{{"NOW"}});
        EXPECT_EQ(c.query("SELECT 公司名稱 FROM 公司基本資料").rows, QVector<QVariantList>{{"現在的公司"}});
    }
}

TEST_F(資料轉檔, TheTidyUpRunsOnlyOnAnEmptyMarkerAndARerunKeepsAnotherBackup) {
    舊.資料表["公司基本資料"] = 舊資料表({"公司名稱", "選項", "重整"}, {{"舊公司", "11", "1120101"}});
    轉檔();
    EXPECT_EQ(列("SELECT 發票號碼, 統一編號 FROM 發票列印作業 ORDER BY 1"),
              (QVector<QVariantList>{{"AB00000001", ""}, {"AB00000002", ""}}));
    EXPECT_EQ(列("SELECT 重整 FROM 公司基本資料"), QVector<QVariantList>{{"1120101"}});

    // Without a company table in the older file the default row comes, with an empty marker:
    // the tidy-up runs. The first backup stays as it was.
    const QString 第一份 = QDir(家目錄.path()).filePath("1130507.db");
    const QByteArray 第一份內容 = [&] {
        QFile f(第一份);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    舊.資料表.remove("公司基本資料");
    舊.資料表.remove("使用者資料");
    轉檔();
    EXPECT_EQ(列("SELECT 發票號碼, 統一編號 FROM 發票列印作業 ORDER BY 1"),
              (QVector<QVariantList>{{"AB00000001", "12345678"}, {"AB00000002", ""}}));
    EXPECT_EQ(列("SELECT 重整 FROM 公司基本資料"), QVector<QVariantList>{{"1130507"}});
    EXPECT_EQ(列("SELECT 使用者, 密碼 FROM 使用者資料"), (QVector<QVariantList>{{"demo", QVariant()}}));
    EXPECT_EQ(家目錄檔案(), QStringList({"1130507-2.db", "1130507.db"}));
    QFile f(第一份);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), 第一份內容);
    sqldb::Connection 第二份(QDir(家目錄.path()).filePath("1130507-2.db"), k金鑰);
    EXPECT_EQ(第二份.query("SELECT 客戶代號 FROM 客戶資料 ORDER BY 1").rows, (QVector<QVariantList>{{"C1"}, {"C2"}}));
}

TEST_F(資料轉檔, AFailedTidyUpIsUndoneAndTheCheckAndReportStillRun) {
    db.open()->script("CREATE TRIGGER 擋重整 BEFORE UPDATE OF 重整 ON 公司基本資料 BEGIN SELECT RAISE(ABORT, '重整被拒'); END;");
    轉檔();
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.messages[0].title, "資料重整錯誤");
    EXPECT_EQ(rec.messages[0].icon, dialogs::Icon::Critical);
    EXPECT_TRUE(rec.messages[1].text.startsWith("資料轉檔完畢！"));
    // Nothing of the tidy-up stays; the data check ran.
    EXPECT_EQ(列("SELECT 發票號碼, 統一編號 FROM 發票列印作業 ORDER BY 1"),
              (QVector<QVariantList>{{"AB00000001", ""}, {"AB00000002", ""}}));
    EXPECT_EQ(列("SELECT 重整 FROM 公司基本資料"), QVector<QVariantList>{{""}});
}

// A failure before the end of the copy leaves the current data exactly as it was.
TEST_F(資料轉檔, AFailureLeavesTheCurrentDataAsItWas) {
    struct 例 {
        const char* 名稱;
        std::function<void()> 準備;
        QString 訊息開頭;
        bool 有備份;
    };
    const QString 沒有的家目錄 = QDir(家目錄.path()).filePath("沒有/這裡");
    const 例 例子[] = {
        {"備份寫不出", [&] { qputenv("HOME", 沒有的家目錄.toUtf8()); }, "無法寫入轉檔前的備份檔 " + 沒有的家目錄, false},
        {"清除最後一個資料表失敗",
         [&] { db.open()->script("INSERT INTO 備忘錄 (代號) VALUES ('M1');"
                                 "CREATE TRIGGER 擋刪除 BEFORE DELETE ON 備忘錄 BEGIN SELECT RAISE(ABORT, '刪除被拒'); END;"); },
         "刪除被拒", true},
        {"資料表讀不出", [&] { 舊.損壞資料表 = "發票列印作業"; }, "資料表 發票列印作業 已損毀", true},
        {"來源檔不是本系統的資料庫", [&] { 舊.資料表.clear(); 舊.資料表["Table1"] = 舊資料表({"A"}, {{"1"}}); },
         "來源檔中沒有本系統的任何資料表", true},
    };
    for (const 例& e : 例子) {
        SCOPED_TRACE(e.名稱);
        const QString 舊家目錄 = qEnvironmentVariable("HOME");
        e.準備();
        const QStringList 之前 = 全部資料();
        rec.messages.clear();
        轉檔();
        qputenv("HOME", 舊家目錄.toUtf8());
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_EQ(rec.last().title, "資料庫轉檔錯誤");
        EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
        EXPECT_TRUE(rec.last().text.startsWith(e.訊息開頭)) << qPrintable(rec.last().text);
        EXPECT_EQ(全部資料(), 之前);
        // The backup is written before the older file is read.
        EXPECT_EQ(家目錄檔案(), e.有備份 ? QStringList{"1130507.db"} : QStringList());
        for (const QString& f : 家目錄檔案()) QFile::remove(QDir(家目錄.path()).filePath(f));
        db.open()->script("DROP TRIGGER IF EXISTS 擋刪除; DELETE FROM 備忘錄;");
        舊.損壞資料表.clear();
    }
}

// Another program running on the database, logged in or not, of this account or another, by its
// name or as another name of the file in another folder (a hard link): nothing is converted
// while it runs; once it has ended, even killed, the conversion runs.
TEST_F(資料轉檔, NothingIsConvertedWhileAnotherProgramRuns) {
    const QStringList 之前 = 全部資料();
    QTemporaryDir 別處;
    const QString 硬連結 = 別處.filePath("Quillane.db");
    ASSERT_EQ(::link(QFile::encodeName(db.path()).constData(), QFile::encodeName(硬連結).constData()), 0);
    for (const QString& 名稱 : {硬連結, db.path()}) {
        SCOPED_TRACE(名稱.toStdString());
        Workstation 其他;
        ASSERT_EQ(startProgram(其他, 名稱), "ok");
        rec.messages.clear();
        轉檔();
        ASSERT_EQ(rec.texts(), QStringList{"執行轉檔前請先確認其他電腦已經退出軟體!"});
        EXPECT_EQ(rec.last().title, "資料庫轉檔錯誤");
        EXPECT_EQ(全部資料(), 之前);
        EXPECT_TRUE(家目錄檔案().isEmpty());
        其他.kill();
    }
    rec.messages.clear();
    轉檔();
    EXPECT_TRUE(rec.last().text.startsWith("資料轉檔完畢！")) << qPrintable(rec.last().text);
    EXPECT_EQ(家目錄檔案(), QStringList{"1130507.db"});
}

// A source without some of the tables would leave them empty: the conversion names them and asks
// first, No the default; No changes no table.
TEST_F(資料轉檔, MissingSourceTablesAreNamedFirstAndNoConvertsNothing) {
    舊.資料表.remove("發票明細");
    舊.資料表.remove("備忘錄");
    const QStringList 之前 = 全部資料();
    rec.answer(dialogs::No);
    轉檔();
    ASSERT_EQ(rec.messages.size(), 1);
    const dialogs::Message& 問 = rec.messages[0];
    EXPECT_EQ(問.buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(問.defaultButton, 2);
    EXPECT_EQ(問.icon, dialogs::Icon::Question);
    EXPECT_TRUE(問.text.contains("\n發票明細\n")) << qPrintable(問.text);
    EXPECT_TRUE(問.text.contains("\n備忘錄\n")) << qPrintable(問.text);
    EXPECT_FALSE(問.text.contains("客戶資料"));
    EXPECT_EQ(全部資料(), 之前);

    rec.messages.clear();
    rec.answer(dialogs::Yes);
    轉檔();
    EXPECT_EQ(rec.texts().mid(1), QStringList{"資料轉檔完畢！\n\n下列資料表有資料列因代號重複、空白或不合欄位規定而未轉入：\n客戶資料 1 筆"});
    EXPECT_EQ(列("SELECT 客戶代號 FROM 客戶資料 ORDER BY 1"), (QVector<QVariantList>{{"C1"}, {"C2"}}));
}

TEST_F(資料轉檔, TheMaintenanceConversionButtonOpensThisWindow) {
    frm系統維護作業 m;
    QTest::mouseClick(m.scmd資料轉檔, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList{"資料轉檔"});
}

// The older file read through the reader program: a file that is not there, an Access database
// of another program, and a reading that reaches the reader's memory cap (as a damaged file makes
// it). The window says that it reads while the reader works.
TEST_F(資料轉檔, AnUnreadableOrForeignOldDatabaseIsRefused) {
    const QString 範例 = 樣本檔("access97-sample.mdb");
    struct 例 {
        QString 路徑;
        QByteArray 記憶體上限;  // megabytes; null: the reader's own
        QString 訊息開頭;
        QString 讀取狀態;
    };
    qsizetype 次數 = 0;
    for (const 例& e : {例{"/沒有這個資料夾/舊.mdb", {}, "找不到資料庫檔案", ""},
                        例{範例, {}, "來源檔中沒有本系統的任何資料表", "讀取來源檔中..."},
                        例{範例, "8", "資料庫檔案 " + 範例 + " 讀取時用盡了讀取程式可用的記憶體，無法讀取，檔案可能已損毀。",
                           "讀取來源檔中..."}}) {
#ifdef __SANITIZE_ADDRESS__
        if (!e.記憶體上限.isNull()) continue;  // a build with AddressSanitizer keeps no memory cap
#endif
        SCOPED_TRACE(qPrintable(e.訊息開頭));
        ++次數;
        EnvVar 上限(accessreader::kMemoryVariable, e.記憶體上限);
        const QStringList 之前 = 全部資料();
        rec.messages.clear();
        frm資料轉檔 w;
        w.show();
        w.txt舊資料庫路徑->setText(e.路徑);
        QTest::mouseClick(w.scmd開始, Qt::LeftButton);
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_EQ(rec.last().title, "資料庫轉檔錯誤");
        EXPECT_TRUE(rec.last().text.startsWith(e.訊息開頭)) << qPrintable(rec.last().text);
        EXPECT_EQ(w.狀態欄[2]->text(), e.讀取狀態);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(全部資料(), 之前);
    }
    // The backup is written before the older file is read, each time under a name of its own.
    EXPECT_EQ(家目錄檔案().size(), 次數);
    EXPECT_TRUE(家目錄檔案().contains("1130507-2.db"));
}
