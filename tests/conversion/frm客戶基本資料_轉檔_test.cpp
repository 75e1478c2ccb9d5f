#include "conversion/frm客戶基本資料_轉檔.h"

#include "conversion/frm資料匯出.h"
#include "conversion/客戶轉檔.h"
#include "conversion/dbase樣本.h"
#include "conversion/客戶樣本.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/testdb.h"
#include "support/fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <sys/stat.h>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QDateTime 現在(QDate(2024, 5, 7), QTime(15, 4, 5));

// The customer fields of an old dBase customer file.
const QVector<dBase欄> k客戶檔欄 = {
    {"CUST", 'C', 12}, {"NAME", 'C', 60},  {"COMPANY", 'C', 60}, {"DATE", 'D', 8},  {"PAY", 'C', 15},
    {"NAM1", 'C', 20}, {"NAM2", 'C', 20},  {"RATE", 'C', 8},     {"TEL1", 'C', 20}, {"TEL2", 'C', 20},
    {"DDAY", 'C', 2},  {"TEL3", 'C', 20},  {"FAX", 'C', 20},     {"TNO", 'C', 15},  {"ADD1", 'C', 80},
    {"ADD2", 'C', 80}, {"ADD3", 'C', 80},  {"REM", 'C', 80},
};

// A record with code, short name, full name, date, rate, TEL1 and FAX; the rest empty.
dBase記錄 記錄(const QString& 代號, const QString& 全銜, const QString& 日期 = "20040305", const QString& 電話 = "",
             const QString& 傳真 = "", bool 刪除 = false) {
    QStringList v(k客戶檔欄.size());
    v[0] = 代號, v[1] = "簡稱", v[2] = 全銜, v[3] = 日期, v[7] = "5", v[8] = 電話, v[12] = 傳真;
    return {v, 刪除};
}

class 客戶匯入 : public testing::Test {
protected:
    客戶匯入() { w.show(); }
    QString 檔案(const QString& 名稱) const { return QDir(db.folder()).filePath(名稱); }
    // Runs the import of the option from 來源.
    void 匯入(int 選項, const QString& 來源) {
        w.opt資料[選項]->setChecked(true);
        w.txt舊資料庫路徑->setText(來源);
        QTest::mouseClick(w.cmd開始, Qt::LeftButton);
        EXPECT_TRUE(w.cmd開始->isEnabled());
        EXPECT_TRUE(w.cmd離開->isEnabled());
    }
    QStringList 計數() const {
        return {w.lbl資料總筆數->text(), w.lbl已轉檔筆數->text(), w.lbl重複筆數->text()};
    }
    QStringList 清單() const {
        QStringList out;
        for (int i = 0; i < w.lst重複客戶名稱->count(); ++i) out << w.lst重複客戶名稱->item(i)->text();
        return out;
    }
    QVariant 欄(const QString& 代號, const QString& 欄名) {
        return db.open()->scalar("SELECT " + 欄名 + " FROM 客戶資料 WHERE 客戶代號 = ?1", {代號});
    }
    QStringList 代號() {
        QStringList out;
        for (const auto& r : db.open()->query("SELECT 客戶代號 FROM 客戶資料 ORDER BY 1").rows) out << r[0].toString();
        return out;
    }

    FixedClock clock{現在};
    TestDb db;
    DialogRecorder rec;
    frm客戶基本資料_轉檔 w;
};

}  // namespace

TEST_F(客戶匯入, TheWindowShowsItsLayoutAndDefaultPaths) {
    EXPECT_EQ(w.windowTitle(), "匯入「客戶基本資料」");
    QStringList 選項;
    for (auto* o : w.opt資料) 選項 << o->text();
    EXPECT_EQ(選項, QStringList({"DBF 資料", "MDB 資料", "TXT 資料"}));
    EXPECT_TRUE(w.opt資料[0]->isChecked());
    EXPECT_EQ(w.txt舊資料庫路徑->text(), QDir::homePath() + "/");
    EXPECT_EQ(w.txt新資料庫路徑->text(), db.path());
    EXPECT_EQ(計數(), QStringList({"0", "0", "0"}));
    EXPECT_EQ(w.lbl開始時間->text(), "");
    EXPECT_EQ(w.Frame1->title(), "重複客戶名稱");
    EXPECT_EQ(w.cmd開始->text(), "開始匯入");
    EXPECT_EQ(w.cmd離開->text(), "回前畫面");

    // The source dialog offers the files of the selected format; a cancel changes nothing.
    for (int i : {0, 1, 2}) {
        w.opt資料[i]->setChecked(true);
        QTest::mouseClick(w.cmd開啟舊資料庫檔案, Qt::LeftButton);
    }
    rec.chooseFile(檔案("新.db"));
    QTest::mouseClick(w.cmd開啟新資料庫檔案, Qt::LeftButton);
    QStringList 篩選;
    for (const auto& r : rec.fileRequests) 篩選 << r.filter;
    EXPECT_EQ(篩選, QStringList({"客戶資料(cust.dbf CUST.DBF)", "Microsoft Access 資料庫(*.mdb *.MDB)",
                                 "客戶資料(客戶.txt)(*.txt *.TXT)", "資料庫(*.db)"}));
    EXPECT_EQ(w.txt舊資料庫路徑->text(), QDir::homePath() + "/");
    EXPECT_EQ(w.txt新資料庫路徑->text(), 檔案("新.db"));
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(客戶匯入, DbaseRowsAreImportedInCodeOrderAndCustomersWithoutACodeGetANumber) {
    {
        auto c = db.open();
        QVariantList 既有 = 完整客戶("00005");
        既有[8] = "02-1111", 既有[12] = "02-2222";
        存入客戶(*c, 既有);
    }
    QVector<dBase記錄> 記錄們 = {
        記錄("B1", "乙一公司", "20040305"),
        記錄("", "沒有電話", ""),
        記錄("ABCDEFGHIJZZ", "長代號二"),
        記錄("", "電話相同", "", "02-1111"),
        記錄("X9", "已刪除", "20040305", "", "", true),
        記錄("00006", "代號剛編過"),
        記錄("", "傳真相同", "", "", "02-2222"),
        記錄("ABCDEFGHIJKL", "長代號一"),
        記錄("B2", "乙二公司", "19991231"),
    };
    記錄們[0].值[1] = QString(25, QChar(u'名'));  // NAME longer than 客戶簡稱
    記錄們[0].值[7] = "12.345";
    記錄們[8].值[7] = "x";
    ASSERT_TRUE(寫dBase檔(檔案("cust.dbf"), k客戶檔欄, 記錄們));

    匯入(0, 檔案("cust.dbf"));
    EXPECT_EQ(rec.texts(), QStringList{"轉檔完畢!"});
    EXPECT_EQ(計數(), QStringList({"8", "4", "4"}));
    // In CUST order: the three rows without a code first, in file order.
    EXPECT_EQ(清單(), QStringList({"電話相同", "傳真相同", "代號剛編過", "長代號二"}));
    EXPECT_EQ(代號(), QStringList({"00005", "00006", "ABCDEFGHIJ", "B1", "B2"}));
    EXPECT_EQ(欄("00006", "客戶全銜"), "沒有電話");
    EXPECT_EQ(欄("00006", "建檔日期"), "1130507");  // no DATE: today
    EXPECT_EQ(欄("ABCDEFGHIJ", "客戶全銜"), "長代號一");
    EXPECT_EQ(欄("B1", "客戶簡稱"), QString(20, QChar(u'名')));
    EXPECT_EQ(欄("B1", "建檔日期"), "0930305");
    EXPECT_EQ(欄("B1", "發票稅率"), 12.3);
    EXPECT_EQ(欄("B2", "建檔日期"), "0881231");
    EXPECT_EQ(欄("B2", "發票稅率"), 0.0);
    EXPECT_EQ(欄("B1", "送貨地址3"), "");
    EXPECT_EQ(欄("B1", "EMAIL"), "");
    EXPECT_EQ(欄("B1", "內稅"), 0);
    EXPECT_EQ(欄("00005", "客戶全銜"), "大同股份有限公司");  // the customer matched stays as it was
    EXPECT_EQ(w.lbl開始時間->text(), "15:04:05");
    EXPECT_EQ(w.lbl結束時間->text(), "15:04:05");
}

TEST_F(客戶匯入, NumberingInAnEmptyTableStartsAt00001) {
    ASSERT_TRUE(寫dBase檔(檔案("cust.dbf"), k客戶檔欄, {記錄("", "甲"), 記錄("", "乙", "", "02-1")}));
    匯入(0, 檔案("cust.dbf"));
    EXPECT_EQ(代號(), QStringList({"00001", "00002"}));
}

// A DATE that is no date, or that lies before the first ROC year, refuses its row (listed by
// its full name); the import goes on with the next.
TEST_F(客戶匯入, ADbaseRowWithABadOrPreRepublicDateIsRefused) {
    QVector<dBase欄> 文字日期 = k客戶檔欄;
    文字日期[3] = {"DATE", 'C', 10};
    ASSERT_TRUE(寫dBase檔(檔案("cust.dbf"), 文字日期,
                          {記錄("C1", "甲", "2004/3/5"), 記錄("C2", "不是日期", "2004/13/45"),
                           記錄("C3", "民國前", "1911/12/31"), 記錄("C4", "民國元年", "1912/1/1")}));
    匯入(0, 檔案("cust.dbf"));
    EXPECT_EQ(rec.texts(), QStringList{"轉檔完畢!"});
    EXPECT_EQ(計數(), QStringList({"4", "2", "2"}));
    EXPECT_EQ(清單(), QStringList({"不是日期", "民國前"}));
    EXPECT_EQ(代號(), QStringList({"C1", "C4"}));
    EXPECT_EQ(欄("C4", "建檔日期"), "0010101");
}

TEST(dBase建檔日期, ADateBecomesAnRocDateAndANonDateThrows) {
    const QDate 今天(2024, 5, 7);
    for (const auto& [值, 日期] : {std::pair{"20040305", "0930305"}, std::pair{"19991231", "0881231"},
                                   std::pair{"2004/3/5", "0930305"}, std::pair{" 2004-03-05 ", "0930305"},
                                   std::pair{"", "1130507"}})
        EXPECT_EQ(dBase建檔日期(值, 今天), 日期) << 值;
    for (const char* 值 : {"2004/13/45", "abc", "20041", "19111231", "00000000"})
        EXPECT_THROW(dBase建檔日期(值, 今天), std::runtime_error) << 值;
}

TEST(欄內文字, TextIsTrimmedThenCutToTheColumnLength) {
    EXPECT_EQ(欄內文字("  abc def  ", 4), "abc");
    EXPECT_EQ(欄內文字("甲乙丙", 2), "甲乙");
    EXPECT_EQ(欄內文字("𠀋𠀋𠀋", 2), "𠀋𠀋");  // the database counts characters, not UTF-16 units
    EXPECT_EQ(欄內文字("ab", 10), "ab");
}

TEST_F(客戶匯入, ATextFileReadsBackEveryExportedField) {
    const QString 文字檔 = 檔案("客戶.TXT");
    QVector<QVariantList> 原有;
    {
        TestDb 來源;
        auto c = 來源.open();
        QVariantList 空值 = {"A2", "甲", "甲公司"};
        while (空值.size() < 21) 空值 << QVariant();
        QVariantList 罕字 = 完整客戶("A3"), 逗號 = 完整客戶("A4");
        罕字[19] = "第一行；第二行";
        逗號[14] = "台北市中山區,3樓", 逗號[19] = "第一行\r\n第二行,\n", 逗號[2] = ",,";
        for (const auto& v : {完整客戶("A1"), 空值, 罕字, 逗號}) 存入客戶(*c, v);
        rec.chooseFile(文字檔);
        frm資料匯出 匯出;
        QTest::mouseClick(匯出.scmd確定, Qt::LeftButton);
        原有 = 所有客戶(*c);
    }
    TestDb 目標;  // the settings now point at an empty database
    w.txt新資料庫路徑->setText(目標.path());
    rec.messages.clear();
    匯入(2, 文字檔);
    EXPECT_EQ(rec.texts(), QStringList{"轉檔完畢!"});
    EXPECT_EQ(計數(), QStringList({"4", "4", "0"}));
    // The commas come back full-width, the line breaks as spaces.
    原有[3][14] = "台北市中山區，3樓", 原有[3][19] = "第一行 第二行，", 原有[3][2] = "，，";
    const QVector<QVariantList> 讀回 = 所有客戶(*目標.open());
    ASSERT_EQ(讀回.size(), 原有.size());
    for (int r = 0; r < 原有.size(); ++r)
        for (int i = 0; i < 21; ++i) {
            // A missing value travels as ";" and comes back empty, a missing number as 0.
            const QVariant 應為 = 原有[r][i].isValid() ? 原有[r][i] : i == 7 || i == 20 ? QVariant(0) : QVariant("");
            EXPECT_EQ(讀回[r][i].toString(), 應為.toString()) << r << " " << qPrintable(客戶文字檔欄位[i]);
        }
}

TEST_F(客戶匯入, DuplicateAndCodelessTextLinesAreListed) {
    存入客戶(*db.open(), 完整客戶("A1"));
    QFile f(檔案("客戶.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringEncoder("Big5").encode(
        "A1,新簡稱,重複的公司,;,;,;,;,;,;,;,;,;,;,;,;,;,;,;,;,;,1\r\n"
        ",,沒有代號,,,,,,,,,,,,,,,,,\r\n"
        "\r\n"
        "a2,乙,乙公司,1130101,,,,5,,,,,,,,,,,,,\n"));
    f.close();
    匯入(2, 檔案("客戶.txt"));
    EXPECT_EQ(計數(), QStringList({"3", "1", "2"}));
    EXPECT_EQ(清單(), QStringList({"重複的公司", "沒有代號"}));
    EXPECT_EQ(代號(), QStringList({"A1", "a2"}));
    EXPECT_EQ(欄("A1", "客戶簡稱"), "大同");
    EXPECT_EQ(欄("a2", "內稅"), 0);  // a line of 20 fields
}

// A line gives its first 21 fields; a line with fewer than 20 is a refused row, named by its
// line number, and the lines around it are imported.
TEST_F(客戶匯入, ALongTextLineGivesItsFirstFieldsAndAShortLineIsRefused) {
    const QString 逗號 = QString(",").repeated(20);
    QFile f(檔案("客戶.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringEncoder("Big5").encode("A1" + 逗號 + "0\r\n"                       // 21 fields
                                          "A2,a,b,c,d\r\n"                             // 5
                                          "A3,,全銜" + 逗號.mid(3) + ",1,x,y,z,w\r\n"  // 25: the last four are not read
                                          "\r\n"
                                          "A4" + 逗號.mid(1) + "\r\n"                  // 20
                                          "A5" + QString(9000, 'x') + "\r\n"));        // no customer's line
    f.close();
    匯入(2, 檔案("客戶.txt"));
    EXPECT_EQ(rec.texts(), QStringList{"轉檔完畢!"});
    EXPECT_EQ(計數(), QStringList({"5", "3", "2"}));
    EXPECT_EQ(清單(), QStringList({"第 2 行只有 5 個欄位", "第 6 行太長"}));
    EXPECT_EQ(代號(), QStringList({"A1", "A3", "A4"}));
    EXPECT_EQ(欄("A3", "客戶全銜"), "全銜");
    EXPECT_EQ(欄("A3", "內稅"), 1);
    EXPECT_EQ(欄("A3", "備註"), "");
}

TEST_F(客戶匯入, OldDatabaseRowsComeInCodeOrderAndCodelessRowsAreNotNumbered) {
    sqldb::Rows 來源;
    來源.columns = 客戶文字檔欄位;
    QVariantList 甲 = 完整客戶("Z1"), 乙 = 完整客戶(""), 丙 = 完整客戶("a1"), 丁 = 完整客戶("D1"), 戊 = 完整客戶("D2");
    甲[7] = "12.345", 乙[2] = "沒有代號", 丙[7] = "", 丙[20] = "1", 丙[3] = "11305071";
    丁[3] = "2004-03-05 00:00:00", 戊[3] = "1899-12-30 00:00:00", 戊[2] = "民國前";  // date columns
    for (auto v : {甲, 乙, 丙, 丁, 戊}) {
        for (auto& x : v) x = x.toString();  // the reader hands over texts
        來源.rows << v;
    }
    匯入計數 計數;
    匯入客戶資料(來源, 客戶來源::舊資料庫, *db.open(), 計數);
    EXPECT_EQ(計數.已匯入, 3);
    EXPECT_EQ(計數.重複名稱, QStringList({"沒有代號", "民國前"}));
    EXPECT_EQ(代號(), QStringList({"a1", "D1", "Z1"}));
    EXPECT_EQ(欄("D1", "建檔日期"), "0930305");
    EXPECT_EQ(欄("Z1", "發票稅率"), 12.3);
    EXPECT_EQ(欄("a1", "發票稅率"), 0.0);
    EXPECT_EQ(欄("a1", "內稅"), 1);
    EXPECT_EQ(欄("a1", "建檔日期"), "1130507");  // cut, not checked

    // Without 內稅 the column is 0; without the code column the format is wrong; without another
    // column the import stops with the column's name.
    來源.columns[20] = "其他";
    匯入計數 再次;
    TestDb 另一個;
    匯入客戶資料(來源, 客戶來源::舊資料庫, *另一個.open(), 再次);
    EXPECT_EQ(另一個.open()->scalar("SELECT 內稅 FROM 客戶資料 WHERE 客戶代號 = 'a1'"), 0);
    sqldb::Rows 無代號 = 來源, 無備註 = 來源;
    無代號.columns[0] = "代號";
    無備註.columns[19] = "說明";
    try {
        匯入客戶資料(無代號, 客戶來源::舊資料庫, *另一個.open(), 再次);
        ADD_FAILURE();
    } catch (const SourceError& e) {
        EXPECT_EQ(e.kind(), SourceError::Kind::NoColumn);
    }
    try {
        匯入客戶資料(無備註, 客戶來源::舊資料庫, *另一個.open(), 再次);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "來源檔沒有欄位 備註");
    }
}

TEST_F(客戶匯入, BadPathsAndFormatsAreReported) {
    QFile 不是資料庫(檔案("不是資料庫.db"));
    ASSERT_TRUE(不是資料庫.open(QIODevice::WriteOnly));
    不是資料庫.write("not a database");
    不是資料庫.close();
    ASSERT_TRUE(寫dBase檔(檔案("cust.dbf"), {{"NAME", 'C', 10}}, {記錄("x", "y")}));
    ASSERT_EQ(::mkfifo(QFile::encodeName(檔案("管道.txt")).constData(), 0600), 0);
    const QString 範例 = 樣本檔("access97-sample.mdb");
    struct 例 {
        int 選項;
        QString 來源, 目標, 訊息;
        dialogs::Icon 圖示;
    };
    const QString 家 = QDir::homePath() + "/";
    for (const 例& e : {
             例{0, 家, db.path(), "客戶檔路徑錯誤!", dialogs::Icon::Critical},
             例{2, 家, db.path(), "客戶檔路徑錯誤!", dialogs::Icon::Critical},
             例{1, 家, db.path(), "資料庫路徑錯誤!", dialogs::Icon::Warning},
             例{2, 檔案("沒有這個.txt"), db.path(), "客戶檔路徑錯誤!", dialogs::Icon::Critical},
             例{0, 檔案("沒有這個資料夾/cust.dbf"), db.path(), "資料庫路徑錯誤!", dialogs::Icon::Critical},
             例{0, 檔案("cust.dbf"), db.path(), "客戶檔格式錯誤!", dialogs::Icon::Critical},
             例{1, 範例, db.path(), "客戶檔路徑錯誤!", dialogs::Icon::Warning},
             例{0, 檔案("cust.dbf"), 檔案("不是資料庫.db"), "資料庫路徑錯誤!", dialogs::Icon::Critical},
             // The target is checked before the source is read.
             例{2, 檔案("管道.txt"), 檔案("不是資料庫.db"), "資料庫路徑錯誤!", dialogs::Icon::Critical},
         }) {
        rec.messages.clear();
        w.txt新資料庫路徑->setText(e.目標);
        匯入(e.選項, e.來源);
        ASSERT_EQ(rec.messages.size(), 1) << qPrintable(e.來源);
        EXPECT_EQ(rec.last().text, e.訊息) << qPrintable(e.來源);
        EXPECT_EQ(rec.last().icon, e.圖示) << qPrintable(e.來源);
        EXPECT_EQ(rec.last().title, "轉檔錯誤");
        EXPECT_EQ(w.lbl結束時間->text(), "15:04:05");
    }
    EXPECT_TRUE(代號().isEmpty());
}

// Only regular files are read: a device and a pipe are refused at once, unread (a pipe would
// wait forever, /dev/zero never end); a folder is no file (BadPathsAndFormatsAreReported).
TEST_F(客戶匯入, ASourceThatIsNoRegularFileIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(檔案("管道.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", 檔案("零.txt")));
    ASSERT_TRUE(QFile::link("/dev/zero", 檔案("cust.dbf")));
    for (const auto& [選項, 來源] : {std::pair{2, 檔案("管道.txt")}, std::pair{2, 檔案("零.txt")},
                                    std::pair{0, 檔案("cust.dbf")}, std::pair{1, 檔案("零.txt")},
                                    std::pair{1, 檔案("管道.txt")}}) {
        SCOPED_TRACE(qPrintable(來源));
        rec.messages.clear();
        QElapsedTimer 計時;
        計時.start();
        匯入(選項, 來源);
        EXPECT_LT(計時.elapsed(), 5000);
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_EQ(rec.last().text, "來源檔 " + 來源 + " 不是一般的檔案，無法讀取。");
        EXPECT_EQ(rec.last().title, "轉檔錯誤");
        EXPECT_EQ(w.lbl資料總筆數->text(), "0");
    }
}

// The source is read on a thread of its own: the window's events go on meanwhile.
TEST(客戶匯入視窗, TheWindowKeepsHandlingEventsWhileTheSourceIsRead) {
    class 慢讀取 : public frm客戶基本資料_轉檔 {
    protected:
        sqldb::Rows 讀取(int, const QString&) override {
            // Returns once the window's timer has run, which it can only while its events go on.
            for (int i = 0; i < 500 && !計時器響過; ++i) QThread::msleep(10);
            sqldb::Rows 列;
            列.columns = 客戶文字檔欄位;
            return 列;
        }

    public:
        std::atomic<bool> 計時器響過{false};
    };
    TestDb db;
    DialogRecorder rec;
    慢讀取 w;
    w.show();
    w.opt資料[2]->setChecked(true);
    QTimer::singleShot(20, &w, [&] { w.計時器響過 = true; });
    QTest::mouseClick(w.cmd開始, Qt::LeftButton);
    EXPECT_TRUE(w.計時器響過);
    EXPECT_EQ(rec.texts(), QStringList{"轉檔完畢!"});
}

// The refused rows join the list while the import runs, at the window's repaints, and every row
// refused before a failure is listed after it, in the order refused.
TEST(客戶匯入視窗, RefusedRowsAreListedWhileTheImportRunsAndAfterAFailure) {
    class 中途失敗 : public frm客戶基本資料_轉檔 {
    protected:
        sqldb::Rows 讀取(int, const QString&) override {
            sqldb::Rows 列;
            列.columns = 客戶文字檔欄位;
            for (int i = 0; i < 5; ++i) {
                QVariantList v = 完整客戶(QString("C%1").arg(i));
                v[2] = QString("公司%1").arg(i);
                for (auto& x : v) x = x.toString();
                列.rows << v;
            }
            return 列;
        }
        // The first three rows take long enough for a repaint after each (but the first, when
        // the window's clock only starts); the fourth fails at once.
        void 存入(int 選項, const sqldb::Rows& 來源, sqldb::Connection& 目標, 匯入計數& 計數,
                  const std::function<void()>& 每筆之後) override {
            frm客戶基本資料_轉檔::存入(選項, 來源, 目標, 計數, [&] {
                if (計數.重複 <= 3) QThread::msleep(80);
                每筆之後();
                列出 << lst重複客戶名稱->count();
                if (計數.重複 == 4) throw std::runtime_error("讀取中斷");
            });
        }

    public:
        QVector<int> 列出;
    };
    TestDb db;
    {
        auto c = db.open();
        for (int i = 0; i < 5; ++i) 存入客戶(*c, 完整客戶(QString("C%1").arg(i)));
    }
    DialogRecorder rec;
    中途失敗 w;
    w.show();
    w.opt資料[2]->setChecked(true);
    QTest::mouseClick(w.cmd開始, Qt::LeftButton);
    ASSERT_EQ(w.列出.size(), 4);
    EXPECT_EQ(w.列出.mid(1), (QVector<int>{2, 3, 3}));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "轉檔錯誤");
    QStringList 清單;
    for (int i = 0; i < w.lst重複客戶名稱->count(); ++i) 清單 << w.lst重複客戶名稱->item(i)->text();
    EXPECT_EQ(清單, QStringList({"公司0", "公司1", "公司2", "公司3"}));
    EXPECT_EQ(w.lbl重複筆數->text(), "4");
}

// A disk that fills up during an import, wherever it fills (while rows are written or at the
// commit, which undoes them all): the count says exactly what the target holds.
TEST(客戶匯入計數, OnAFullDiskTheCountEqualsTheRowsStored) {
    sqldb::Rows 來源;
    來源.columns = 客戶文字檔欄位;
    for (int i = 0; i < 3000; ++i) {
        QVariantList v = 完整客戶(QString("C%1").arg(i, 5, 10, QChar('0')));
        for (auto& x : v) x = x.toString();
        來源.rows << v;
    }
    for (const int 餘裕 : {0, 5, 40}) {
        SCOPED_TRACE(餘裕);
        TestDb db;
        auto c = db.open();
        const int 頁數 = c->scalar("PRAGMA page_count").toInt();
        c->scalar(QString("PRAGMA max_page_count = %1").arg(頁數 + 餘裕));
        匯入計數 計數;
        try {
            匯入客戶資料(來源, 客戶來源::舊資料庫, *c, 計數);
            FAIL() << "the disk did not fill up";
        } catch (const sqldb::Error& e) {
            EXPECT_EQ(e.kind(), sqldb::Error::Kind::DiskFull);
        }
        EXPECT_EQ(計數.已匯入, db.open()->scalar("SELECT count(*) FROM 客戶資料").toInt());
    }
}
