/*
 * Runs the conversion from an older database and reads the result back with SQL. The fixture seeds
 * one customer, one product and one workstation, a test fills the older source in memory, and
 * 轉換資料表 copies from it, so the seeded rows show which tables were replaced and which were kept.
 * The plain tests at the end need no older source: they call the percentage, the backup name, the
 * tax id pass and the closing message directly.
 */
#include "conversion/資料轉檔.h"

#include "common/mod一般.h"
#include "common/密碼雜湊.h"
#include "conversion/舊資料庫樣本.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class 轉換 : public testing::Test {
protected:
    轉換() : c(db.open()) {
        c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES ('OLD', '原有客戶')");
        c->exec("INSERT INTO 品名資料 (品名代號) VALUES ('P-OLD')");
        c->exec("INSERT INTO SYSUSER (ID) VALUES ('本機')");
    }
    QVector<QVariantList> 列(const QString& sql) { return c->query(sql).rows; }

    // c is opened from db in the constructor, so db has to stay declared first: members are built
    // in this order and destroyed in the reverse one.
    TestDb db;
    std::unique_ptr<sqldb::Connection> c;
    舊資料庫 舊;
};

}  // namespace

TEST_F(轉換, EachTablesRowsAreReplacedByColumnNameAndTheWorkstationsKept) {
    // Columns are matched by name whatever the case, so email fills EMAIL. The second C1 and the
    // row with an empty code must not arrive, and the 21 characters of C3's name are more than
    // 客戶簡稱 takes.
    舊.資料表["客戶資料"] = 舊資料表(
        {"客戶代號", "客戶簡稱", "統一編號", "發票稅率", "內稅", "email", "舊欄位"},
        {
            {" C1 ", " 甲 ", "12345678", " 5 ", "1", "a@b.c", "不讀"},
            {"C2", QVariant(), "", "五", "", "", ""},
            {"C1", "重複的", "", "", "", "", ""},
            {"", "沒有代號", "", "", "", "", ""},
            {"C3", QString(21, QChar(u'長')), "", "12.5", "0", "", ""},
        });
    舊.資料表["品名資料"] = 舊資料表({"品名代號", "發票品名", "單價"}, {{"P1", "筆", "12.50"}});
    舊.資料表["SYSUSER"] = 舊資料表({"ID"}, {{"他機"}});
    舊.資料表["公司基本資料"] = 舊資料表({"公司名稱", "重整"}, {{"舊公司", " 1120101 "}});
    舊.資料表["不相干"] = 舊資料表({"X"}, {{"1"}});
    c->exec("INSERT INTO 報價資料 (代號) VALUES ('Z1')");
    // Read after the insert, so that whatever the insert did to the mark is already in it and only
    // the conversion can account for a difference later.
    const QVector<QVariantList> 標記 = 列("SELECT 標記 FROM 報價資料異動");

    const 轉檔結果 結果 = 轉換資料表(*c, 舊);

    const QVector<QVariantList> 客戶 = {
        // Texts trimmed; no content the empty text; a number that is no number, an empty number
        // and a text too long keep the default; a column the older table lacks too.
        {"C1", "甲", "12345678", 5.0, 1, "a@b.c", QVariant()},
        {"C2", "", "", QVariant(), QVariant(), "", QVariant()},
        {"C3", QVariant(), "", 12.5, 0, "", QVariant()},
    };
    EXPECT_EQ(列("SELECT 客戶代號, 客戶簡稱, 統一編號, 發票稅率, 內稅, EMAIL, 備註 FROM 客戶資料 ORDER BY 1"), 客戶);
    EXPECT_EQ(列("SELECT 品名代號, 發票品名, 單價, 備註 FROM 品名資料"), (QVector<QVariantList>{{"P1", "筆", 12.5, QVariant()}}));
    EXPECT_EQ(列("SELECT ID FROM SYSUSER"), QVector<QVariantList>{{"本機"}});
    EXPECT_EQ(列("SELECT 公司名稱 FROM 公司基本資料"), QVector<QVariantList>{{"舊公司"}});
    EXPECT_EQ(結果.重整標記, "1120101");
    // The duplicate and the empty code are refused and counted.
    EXPECT_EQ(結果.未轉入, (QVector<QPair<QString, int>>{{"客戶資料", 2}}));
    // A table the older file lacks ends up empty; without users the only user is "demo".
    EXPECT_TRUE(列("SELECT * FROM 發票列印作業").isEmpty());
    EXPECT_EQ(列("SELECT 使用者, 密碼 FROM 使用者資料"), (QVector<QVariantList>{{"demo", QVariant()}}));
    // The catalogue's mark is left to its triggers: the catalogue was replaced, so it changed.
    EXPECT_NE(列("SELECT 標記 FROM 報價資料異動"), 標記);
    EXPECT_EQ(列("SELECT count(*) FROM 報價資料異動"), QVector<QVariantList>{{1}});
}

TEST_F(轉換, PlainPasswordsOfTheOldFileAreStoredHashed) {
    // The password is trimmed before it is hashed, so Pw1 matches without its blanks while pw1
    // does not. An empty and a missing password both become the empty text, unhashed, which 核對密碼
    // accepts for an empty entry.
    舊.資料表["使用者資料"] = 舊資料表({"使用者", "密碼", "備份時間"},
                                       {{"amy", " Pw1 ", "2011/01/02"}, {"bob", "", ""}, {"cat", QVariant(), ""}});
    轉換資料表(*c, 舊);
    const QVector<QVariantList> 使用者 = 列("SELECT 使用者, 密碼 FROM 使用者資料 ORDER BY 1");
    ASSERT_EQ(使用者.size(), 3);
    const QString amy = 使用者[0][1].toString();
    EXPECT_TRUE(amy.startsWith("pbkdf2-sha256$")) << qPrintable(amy);
    EXPECT_TRUE(核對密碼("Pw1", 使用者[0][1]));
    EXPECT_FALSE(核對密碼("pw1", 使用者[0][1]));
    EXPECT_EQ(使用者[1][1], "");
    EXPECT_EQ(使用者[2][1], "");
    EXPECT_TRUE(核對密碼("", 使用者[1][1]));
}

// The default company row holds nothing made up that could reach a printed invoice: empty
// fields and the program's own credit line.
TEST_F(轉換, MissingUserAndCompanyTablesGetTheirDefaultRows) {
    舊.資料表["客戶資料"] = 舊資料表({"客戶代號"}, {{"C1"}});
    EXPECT_EQ(來源缺少的資料表(*c, 舊).size(), 轉檔資料表(*c).size() - 2);  // all but 客戶資料 and SYSUSER
    EXPECT_TRUE(來源缺少的資料表(*c, 舊).contains("公司基本資料"));
    const 轉檔結果 結果 = 轉換資料表(*c, 舊);
    EXPECT_EQ(列("SELECT 使用者, 密碼, 備份時間, 重整時間 FROM 使用者資料"),
              (QVector<QVariantList>{{"demo", QVariant(), QVariant(), QVariant()}}));
    EXPECT_EQ(列("SELECT 公司名稱, 請款名稱, 公司地址, 電話, 傳真, 統一編號, 系統設定, 啟用日期, 重整 FROM 公司基本資料"),
              (QVector<QVariantList>{{"", "", "", "", "", "", 系統設定字樣, QVariant(), QVariant()}}));
    EXPECT_EQ(結果.重整標記, "");
    EXPECT_TRUE(結果.未轉入.isEmpty());
    EXPECT_EQ(列("SELECT 客戶代號 FROM 客戶資料"), QVector<QVariantList>{{"C1"}});
}

// An older file's date column gives "2004-03-05 00:00:00": 建檔日期 holds its ROC date as the
// table writes it; a date before 1912, which no ROC date text can hold, keeps the default.
TEST_F(轉換, ADateColumnBecomesAnRocDateAndAPreRepublicDateKeepsTheDefault) {
    // For C1, 2004 - 1911 = 93, padded to three digits, gives 0930305. C3 is an ROC date already
    // and passes unchanged; 1899 lies before year 1 of that calendar, so C2 stays NULL.
    舊.資料表["客戶資料"] = 舊資料表({"客戶代號", "建檔日期"}, {{"C1", "2004-03-05 00:00:00"}, {"C2", "1899-12-30 00:00:00"}, {"C3", "0930101"}});
    舊.資料表["發票列印作業"] = 舊資料表({"發票號碼", "建檔日期"}, {{"AB00000001", "2024-05-07 00:00:00"}});
    轉換資料表(*c, 舊);
    EXPECT_EQ(列("SELECT 客戶代號, 建檔日期 FROM 客戶資料 ORDER BY 1"),
              (QVector<QVariantList>{{"C1", "0930305"}, {"C2", QVariant()}, {"C3", "0930101"}}));
    EXPECT_EQ(列("SELECT 建檔日期 FROM 發票列印作業"), QVector<QVariantList>{{"113-05-07"}});
}

TEST_F(轉換, TableNamesIgnoreCaseAndAnEmptyTableStillEmptiesItsTarget) {
    c->exec("INSERT INTO 印表機設定 (發票上邊界) VALUES ('100')");
    舊.資料表["sysuser"] = 舊資料表({"ID"}, {{"他機"}});
    舊.資料表["印表機設定"] = 舊資料表({"發票上邊界"}, {});
    舊.資料表["客戶資料"] = 舊資料表({"客戶代號"}, {{"c9"}});
    轉換資料表(*c, 舊);
    EXPECT_TRUE(列("SELECT * FROM 印表機設定").isEmpty());
    EXPECT_EQ(列("SELECT ID FROM SYSUSER"), QVector<QVariantList>{{"本機"}});
    EXPECT_EQ(列("SELECT 客戶代號 FROM 客戶資料"), QVector<QVariantList>{{"c9"}});
}

TEST_F(轉換, AForeignSourceOrAnUnreadableTableLeavesTheDataAlone) {
    const QVector<QVariantList> 原有 = 列("SELECT 客戶代號 FROM 客戶資料");
    舊.資料表["Table1"] = 舊資料表({"A"}, {{"1"}});
    // SYSUSER alone does not make the source an older database of the program, so with Table1 as
    // the only other table the call refuses.
    舊.資料表["SYSUSER"] = 舊資料表({"ID"}, {{"他機"}});
    EXPECT_THROW(轉換資料表(*c, 舊), SourceError);
    EXPECT_EQ(列("SELECT 客戶代號 FROM 客戶資料"), 原有);

    舊.資料表["客戶資料"] = 舊資料表({"客戶代號"}, {{"C1"}});
    舊.損壞資料表 = "客戶資料";
    {
        // The caller holds the transaction. The block ends without a commit and before the data is
        // read again, so whatever the call had emptied by then has to be back.
        sqldb::Transaction t(*c);
        EXPECT_THROW(轉換資料表(*c, 舊), SourceError);
    }
    EXPECT_EQ(列("SELECT 客戶代號 FROM 客戶資料"), 原有);
    EXPECT_EQ(列("SELECT 品名代號 FROM 品名資料"), QVector<QVariantList>{{"P-OLD"}});
}

TEST_F(轉換, ProgressIsReportedPerTableAndRowWithTheWorkstationTableUnnamed) {
    舊.資料表["客戶資料"] = 舊資料表({"客戶代號"}, {{"C1"}, {"C2"}, {"C3"}});
    QStringList 表;
    QVector<int> 序;
    QVector<QPair<int, int>> 客戶列;
    // The row callback is given only a row and a total, so the table announced last is remembered
    // here to pick out the customer rows.
    QString 目前表;
    轉檔進度 進度;
    進度.資料表 = [&](int k, int n, const QString& t) {
        EXPECT_EQ(n, 轉檔資料表(*c).size());
        序 << k;
        表 << t;
        目前表 = t;
    };
    進度.列 = [&](int r, int 總數) {
        if (目前表 == "客戶資料") 客戶列 << qMakePair(r, 總數);
    };
    轉換資料表(*c, 舊, 進度);
    const QStringList 全部 = 轉檔資料表(*c);
    ASSERT_EQ(表.size(), 全部.size());
    for (int i = 0; i < 全部.size(); ++i) {
        EXPECT_EQ(序[i], i + 1);
        // SYSUSER takes its number in the count but is announced with an empty name, so k still
        // runs from 1 to n without a gap.
        EXPECT_EQ(表[i], 全部[i] == "SYSUSER" ? QString() : 全部[i]);
    }
    EXPECT_TRUE(全部.contains("SYSUSER"));
    EXPECT_FALSE(全部.contains("sqlite_sequence"));
    EXPECT_EQ(客戶列, (QVector<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST(轉換進度, ThePercentageIsRoundedToAWholeNumber) {
    struct 例 {
        int k, n;
        const char* 顯示;
    };
    // 1 of 8 is 12.5 and rounds up to 13, 2 of 3 is 66.7 and gives 67; 0 of 0 gives 0 % instead of
    // a division by zero.
    for (const 例& e : {例{1, 1, "100 %"}, 例{1, 3, "33 %"}, 例{2, 3, "67 %"}, 例{3, 3, "100 %"}, 例{1, 8, "13 %"},
                        例{0, 0, "0 %"}})
        EXPECT_EQ(進度百分比(e.k, e.n), e.顯示) << e.k << "/" << e.n;
}

TEST(轉檔備份, TheBackupNameNeverReplacesAnEarlierBackup) {
    QTemporaryDir dir;
    const QDir d(dir.path());
    EXPECT_EQ(轉檔備份檔名(dir.path(), "1130507"), d.filePath("1130507.db"));
    for (const char* 名稱 : {"1130507.db", "1130507-2.db"}) {
        QFile f(d.filePath(名稱));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(轉檔備份檔名(dir.path(), "1130507"), d.filePath("1130507-3.db"));
    // A link to nothing is taken too.
    ASSERT_TRUE(QFile::link(d.filePath("沒有"), d.filePath("1130507-3.db")));
    // QFile::exists follows a link and reports false when its target is missing, so that check
    // alone would offer -3 again.
    EXPECT_EQ(轉檔備份檔名(dir.path(), "1130507"), d.filePath("1130507-4.db"));
}

TEST(轉檔重整, InvoicesGetTheirBuyersTaxIdAndTheDateIsRecorded) {
    TestDb db;
    auto c = db.open();
    // A2 finds the same buyer as A1 although its code has blanks and lower case. A3, A4 and A6
    // have no number to find (none stored, unknown customer, no customer) and end with the empty
    // text; A5 keeps the number it had.
    c->script(
        "INSERT INTO 客戶資料 (客戶代號, 統一編號) VALUES ('C1', ' 11111111 '), ('C2', NULL);"
        "INSERT INTO 發票列印作業 (發票號碼, 客戶代號, 統一編號) VALUES"
        " ('A1', 'C1', NULL), ('A2', ' c1 ', ''), ('A3', 'C2', NULL), ('A4', 'C9', ''), ('A5', 'C1', '22222222'),"
        " ('A6', NULL, NULL);"
        "INSERT INTO 公司基本資料 (公司名稱) VALUES ('甲'), ('乙');");
    重整統一編號(*c, "1130507");
    const QVector<QVariantList> 應為 = {{"A1", "11111111"}, {"A2", "11111111"}, {"A3", ""},
                                       {"A4", ""},         {"A5", "22222222"}, {"A6", ""}};
    EXPECT_EQ(c->query("SELECT 發票號碼, 統一編號 FROM 發票列印作業 ORDER BY 1").rows, 應為);
    EXPECT_EQ(c->query("SELECT DISTINCT 重整 FROM 公司基本資料").rows, QVector<QVariantList>{{"1130507"}});
}

TEST(轉檔完畢, TheMessageCountsTheRowsLeftOut) {
    EXPECT_EQ(轉檔完畢訊息({}), "資料轉檔完畢！");
    轉檔結果 r;
    r.未轉入 = {{"客戶資料", 2}, {"品名資料", 1}};
    const QString 訊息 = 轉檔完畢訊息(r);
    EXPECT_TRUE(訊息.startsWith("資料轉檔完畢！\n"));
    // The counts come one table to a line, in the order of the list.
    EXPECT_TRUE(訊息.endsWith("\n客戶資料 2 筆\n品名資料 1 筆")) << qPrintable(訊息);
}
