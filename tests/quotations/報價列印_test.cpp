#include "quotations/報價列印.h"

#include "common/mod一般.h"
#include "common/分頁明細.h"
#include "platform/vb.h"
#include "support/dialogrecorder.h"
#include "support/printtable.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A quotation of customer C001 with the lines 項目1 … 項目n (quantity i, price 12.5, amount
// 12.5 × i), written in reverse order: the print table follows 序.
void 新增報價單(sqldb::Connection& c, const QString& 號碼, int 明細數, const QString& 客戶 = "C001") {
    c.exec("INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 聯絡電話, 傳真電話, 聯絡人, 印件名稱, 成品規格,"
           " 數量, 成交單價, 成交總價, 合計, 稅額, 總計, 備註) VALUES (?1, '1140415', 'N', ?2, '02-1', '02-2', '李',"
           " '型錄', 'A4', 1000, 1.5, 1500, 1000, 50, 1050, '備註')",
           {號碼, 客戶});
    for (int i = 明細數; i >= 1; --i)
        c.exec("INSERT INTO 報價明細 (代號, 內容, 規格, 數量, 單位, 單價, 金額, 報價單號, 序)"
               " VALUES ('A1', ?1, NULL, ?2, '令', 12.5, ?3, ?4, ?5)",
               {QString("項目%1").arg(i), i, 12.5 * i, 號碼, i});
}

// The rows a run of the scope prints, as its report reads them from the run's own file.
sqldb::Rows 填入並讀回(sqldb::Connection& c, const 報價列印範圍& 範圍, const QString& 密碼 = {}) {
    報價單列印列 列(密碼);
    填入報價單列印列(c, 範圍, 列);
    sqldb::Rows rows = 列.開啟()->query(報價單列印列::讀取語法);
    EXPECT_EQ(rows.count(), 列.列數);
    return rows;
}

// "number:序" of every row a run prints, with "*" after a copied line (one with a 內容).
QStringList 列印表(const sqldb::Rows& rows) {
    QStringList out;
    for (const QVariantList& r : rows.rows)
        out << QString("%1:%2%3").arg(r[0].toString()).arg(r[2].toInt()).arg(r[14].toString().isEmpty() ? "" : "*");
    return out;
}

QStringList 列印表(sqldb::Connection& c) { return printTable(c, "報價明細報表", "報價單號", "內容"); }

// The run-length form of 列印表: "number:序 from-to" per run of lines or of blanks.
QStringList 摘要(const QStringList& 表) {
    QStringList out;
    QString 前;
    int 起 = 0, 迄 = 0;
    auto 收 = [&] {
        if (!前.isEmpty()) out << QString("%1 %2-%3").arg(前).arg(起).arg(迄);
    };
    for (const QString& 列 : 表) {
        const QString 號碼 = 列.section(':', 0, 0);
        const int 序 = 列.section(':', 1).remove('*').toInt();
        const QString 類 = 號碼 + (列.endsWith('*') ? "*" : "");
        if (類 != 前 || 序 != 迄 + 1) {
            收();
            前 = 類;
            起 = 序;
        }
        迄 = 序;
    }
    收();
    return out;
}


}  // namespace

// Every quotation fills whole pages of 15: its lines, then blank lines.
TEST(報價列印, EachQuotationFillsWholePagesOfFifteenLines) {
    TestDb db;
    auto c = db.open();
    c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES ('C001', '甲')");
    // Written out of number order: the table and the rows follow the numbers.
    新增報價單(*c, "114050016", 16);
    新增報價單(*c, "114050000", 0);
    新增報價單(*c, "114050001", 1);
    新增報價單(*c, "114050015", 15);
    const sqldb::Rows rows = 填入並讀回(*c, {true, {}, {}});
    EXPECT_EQ(摘要(列印表(rows)), QStringList({"114050000 1-15", "114050001* 1-1", "114050001 2-15",
                                              "114050015* 1-15", "114050016* 1-16", "114050016 17-30"}));
    ASSERT_EQ(rows.count(), 75);
    EXPECT_EQ(documentNumbers(rows), QStringList({"114050000", "114050001", "114050015", "114050016"}));
    for (int r = 0; r < rows.count(); ++r) EXPECT_EQ(rows.rows[r][2].toInt(), r % 15 + 1 + (r >= 60 ? 15 : 0));

    // A copied line holds each value as its text, a missing one as empty text; a blank line
    // only its number and 序, its line's values empty.
    EXPECT_EQ(rows.rows[46].mid(13, 7), QVariantList({"A1", "項目2", "", "2", "令", "12.5", "25"}));
    EXPECT_EQ(rows.rows[61].mid(13, 7), QVariantList(7, ""));
    // The shared print table is not written.
    EXPECT_TRUE(列印表(*c).isEmpty());
}

// What a run prints is what the view 報價單 gives over the print table filled with the same
// quotations' lines, row for row and value for value: quotations with and without lines or a
// customer, lines out of order, missing values, numbers and texts.
TEST(報價列印, TheRowsAreThoseOfTheViewOverThePrintTable) {
    TestDb db;
    auto c = db.open();
    c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜) VALUES ('C001', '甲', ''), ('C002', '乙', '乙印刷')");
    新增報價單(*c, "114050003", 17, "C002");
    新增報價單(*c, "114050001", 2);
    新增報價單(*c, "114050002", 0, "X999");
    c->exec("INSERT INTO 報價作業 (報價單號) VALUES ('114050004')");
    c->exec("INSERT INTO 報價明細 (報價單號, 序, 數量, 單價) VALUES ('114050004', NULL, 3.25, NULL),"
            " ('114050004', 1, NULL, 0)");
    for (const 報價列印範圍& 範圍 : {報價列印範圍{true, {}, {}}, 報價列印範圍{false, "114050002", "114050003 "}}) {
        // The print table filled as the lines of the scope give it, then read through the view.
        QVariantList 參數;
        QString 條件 = "1";
        if (!範圍.全部) {
            條件 = "h.報價單號 BETWEEN ?1 AND ?2";
            參數 = {vb::trim(範圍.起), vb::trim(範圍.迄)};
        }
        c->exec("DELETE FROM 報價明細報表");
        sqldb::Statement 明細(*c, "SELECT h.報價單號, d.rowid, d.代號, d.內容, d.規格, d.數量, d.單位, d.單價, d.金額"
                                   " FROM 報價作業 AS h LEFT JOIN 報價明細 AS d ON d.報價單號 = h.報價單號"
                                   " WHERE " + 條件 + " ORDER BY h.報價單號, d.序, d.rowid");
        明細.bindAll(參數);
        寫入分頁明細(
            *c, "報價明細報表", "報價單號", {"代號", "內容", "規格", "數量", "單位", "單價", "金額"},
            [&](QVariantList& 值) {
                if (!明細.next(值)) return false;
                for (int i = 2; i < 值.size(); ++i) 值[i] = vb::text(值[i]);
                return true;
            },
            k報價單每頁列數);
        const sqldb::Rows 檢視 = c->query("SELECT * FROM 報價單 WHERE " + QString(條件).replace("h.", "") +
                                              " ORDER BY 報價單號, 序", 參數);
        c->exec("DELETE FROM 報價明細報表");
        const sqldb::Rows rows = 填入並讀回(*c, 範圍);
        ASSERT_EQ(rows.count(), 檢視.count());
        EXPECT_EQ(rows.columns, 檢視.columns);
        for (int r = 0; r < rows.count(); ++r)
            for (int p = 0; p < 24; ++p)
                EXPECT_TRUE(rows.rows[r][p] == 檢視.rows[r][p] && rows.rows[r][p].typeId() == 檢視.rows[r][p].typeId())
                    << r << " " << p << " " << rows.rows[r][p].toString().toStdString() << " "
                    << 檢視.rows[r][p].toString().toStdString();
    }
}

// The rows of the view 報價單 in the positions the report reads; no position is ever Null, and
// a quotation whose customer is gone still prints.
TEST(報價列印, TheViewGivesEachValueInItsPlaceAndNeverNull) {
    TestDb db;
    auto c = db.open();
    c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜) VALUES ('C001', '甲', '甲印刷股份有限公司')");
    新增報價單(*c, "114050001", 1);
    c->exec("INSERT INTO 報價作業 (報價單號, 客戶代號) VALUES ('114050002', 'X999')");
    const sqldb::Rows rows = 填入並讀回(*c, {false, "114050001", "114050002"});
    ASSERT_EQ(rows.count(), 30);
    EXPECT_EQ(rows.rows[0].size(), 24);
    const QVariantList 第一列 = rows.rows[0];
    const QVariantList 預期 = {"114050001", "1140415", 1,    "甲印刷股份有限公司", "02-1", "02-2", "李",  "型錄",
                               "A4",        1000.0,    1.5,  "C001",             "N",    "A1",   "項目1", "",
                               "1",         "令",      "12.5", "12.5",            "備註", 1000.0, 50.0,  1050.0};
    for (int p = 0; p < 24; ++p) EXPECT_EQ(第一列[p].toString(), 預期[p].toString()) << p;
    for (const QVariantList& 列 : rows.rows)
        for (int p = 0; p < 24; ++p) EXPECT_FALSE(列[p].isNull()) << 列[0].toString().toStdString() << " " << p;
    const QVariantList& 無客戶 = rows.rows[15];
    EXPECT_EQ(無客戶[0], "114050002");
    EXPECT_EQ(無客戶[3], "");
    EXPECT_EQ(無客戶[21].toDouble(), 0.0);
}

// Scopes: one number, a range (trimmed, text comparison), a range the wrong way round.
TEST(報價列印, EachScopePicksItsQuotations) {
    TestDb db;
    auto c = db.open();
    for (const char* n : {"114040001", "114050001", "114050002", "114060001"}) 新增報價單(*c, n, 2);
    struct Case {
        報價列印範圍 範圍;
        QStringList 號碼;
    } cases[] = {
        {報價列印範圍::單筆("114050001"), {"114050001"}},
        {{false, " 11405 ", "114059999 "}, {"114050001", "114050002"}},
        {{false, "114050001", "zzzzzzzzz"}, {"114050001", "114050002", "114060001"}},
        {{false, "114060001", "114040001"}, {}},
        {報價列印範圍::單筆(""), {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.號碼.join(",").toStdString());
        const sqldb::Rows rows = 填入並讀回(*c, k.範圍);
        EXPECT_EQ(documentNumbers(rows), k.號碼);
    }
}

TEST(報價列印, NoDataOrAFailureIsReportedAndNothingPrints) {
    TestDb db;
    auto c = db.open();
    新增報價單(*c, "114050001", 2);
    c->exec("INSERT INTO 報價明細報表 (報價單號, 序) VALUES ('舊', 1)");
    struct Case {
        const char *準備, *復原;
        報價列印範圍 範圍;
        QString 訊息, 標題;  // the message, or (a failed read) a part of it
        dialogs::Icon 圖示;
    } cases[] = {
        // No company row is an error, found after the rows were read.
        {"", "", 報價列印範圍::單筆("114050001"), "公司基本資料沒有任何資料!", "印表錯誤", dialogs::Icon::Information},
        {"ALTER TABLE 報價明細 RENAME TO 報價明細舊", "ALTER TABLE 報價明細舊 RENAME TO 報價明細",
         報價列印範圍::單筆("114050001"), "報價明細", "印表錯誤", dialogs::Icon::Information},
        {"INSERT INTO 公司基本資料 (公司名稱) VALUES ('測試印刷')", "", {false, "114059999", "114050001"},
         "資料庫中沒有符合條件的資料!", "訊息", dialogs::Icon::Information},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.訊息.toStdString());
        if (*k.準備) c->script(k.準備);
        DialogRecorder rec;
        列印報價單(k.範圍, false);
        if (*k.復原) c->script(k.復原);
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_TRUE(rec.last().text.contains(k.訊息)) << rec.last().text.toStdString();
        EXPECT_EQ(rec.last().title, k.標題);
        EXPECT_EQ(rec.last().icon, k.圖示);
        // The shared print table is never written.
        EXPECT_EQ(摘要(列印表(*c)), QStringList({"舊 1-1"}));
        EXPECT_TRUE(QDir(db.folder()).entryList({"*.pdf"}).isEmpty());
    }
}

// A run reads the shared file a slice at a time and holds nothing of it between slices: another
// workstation that saves then, without waiting at all, never meets the file busy, and the run
// prints its quotations once each, the one saved after it started left out.
TEST(報價列印, ASaveElsewhereBetweenSlicesNeverWaitsForTheRun) {
    TestDb db;
    auto c = db.open();
    for (int i = 1; i <= 30; ++i) 新增報價單(*c, QString("1140500%1").arg(i, 2, 10, QChar('0')), i % 3);
    auto 另一台 = db.open();
    sqlite3_busy_timeout(另一台->handle(), 0);
    const int was = ListingCopy::sliceRows();
    ListingCopy::setSliceRows(4);
    int saves = 0;
    ListingCopy::setBetweenSlices([&] {
        ++saves;
        新增報價單(*另一台, QString("1140599%1").arg(saves, 2, 10, QChar('0')), 1);
        另一台->exec("UPDATE 報價作業 SET 備註 = ?1 WHERE 報價單號 = '114050030'", {QString::number(saves)});
    });
    sqldb::Rows rows;
    EXPECT_NO_THROW(rows = 填入並讀回(*c, {true, {}, {}}));
    ListingCopy::setBetweenSlices({});
    ListingCopy::setSliceRows(was);
    EXPECT_GE(saves, 7);
    QStringList 號碼;
    for (int i = 1; i <= 30; ++i) 號碼 << QString("1140500%1").arg(i, 2, 10, QChar('0'));
    EXPECT_EQ(documentNumbers(rows), 號碼);
    EXPECT_EQ(rows.count(), 30 * 15);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 報價明細報表").toInt(), 0);
}

// A keyed database's run keeps its rows keyed: the run's file opens with the database password
// only, holds the view's values as they are, and is gone once the run ends. It lies in a folder
// that only this account may enter, so that no other account can read it or put a file of its
// own where the run's journal goes.
TEST(報價列印, TheRunsScratchFileIsKeyedLikeTheDatabaseAndRemovedAfterwards) {
    TestDb db("金鑰");
    auto c = db.open();
    新增報價單(*c, "114050001", 2);
    QString 檔案;
    {
        報價單列印列 列(db.password());
        檔案 = 列.檔案();
        struct stat 夾;
        ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(檔案).path()).constData(), &夾), 0);
        EXPECT_EQ(夾.st_uid, ::geteuid());
        EXPECT_EQ(夾.st_mode & 07777, 0700u);
        填入報價單列印列(*c, 報價列印範圍::單筆("114050001"), 列);
        EXPECT_EQ(列.列數, 15);
        EXPECT_THROW(sqldb::Connection(檔案, ""), sqldb::Error);
        const sqldb::Rows rows = 列.開啟()->query(報價單列印列::讀取語法);
        ASSERT_EQ(rows.count(), 15);
        EXPECT_EQ(rows.rows[0][0], "114050001");
        EXPECT_EQ(rows.rows[0][21].toDouble(), 1000.0);
        EXPECT_EQ(rows.rows[1][16], "2");
    }
    EXPECT_FALSE(QFile::exists(檔案));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(檔案).path()));
    // The database has nothing of the run attached any more.
    EXPECT_EQ(c->query("PRAGMA database_list").count(), 1);
}

