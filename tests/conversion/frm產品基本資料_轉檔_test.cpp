/*
 * Tests the import of products into 品名資料 at two levels. Three tests build a sqldb::Rows by hand,
 * pass it to 匯入產品資料 with a count object, and compare the count and the table with what they
 * expect, so they need no source file. The other two go through the window, for its single choice
 * of source and its messages on bad paths. The fixture gives each test its own database, dialog
 * recorder and fixed clock.
 */
#include "conversion/frm產品基本資料_轉檔.h"

#include "conversion/rowsource.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/testdb.h"
#include "support/fixtures.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Rows of an older 產品資料 as the reader hands them over: texts.
sqldb::Rows 產品資料(const QVector<QStringList>& 列, QStringList 欄 = {"產品編號", "產品名稱", "建檔日期", "單價", "備註"}) {
    sqldb::Rows rows;
    rows.columns = 欄;
    for (const QStringList& r : 列) {
        QVariantList v;
        // Every cell becomes a text variant, so an empty cell is an empty text and not a null. The
        // values must stand in the order of 欄.
        for (const QString& x : r) v << x;
        rows.rows << v;
    }
    return rows;
}

class 產品匯入 : public testing::Test {
protected:
    QVector<QVariantList> 品名() {
        // A NULL column comes back as an invalid variant, which the expected rows keep apart from
        // an empty text.
        return db.open()->query("SELECT 品名代號, 發票品名, 單價, 建檔日期, 備註 FROM 品名資料 ORDER BY 1").rows;
    }
    FixedClock clock{QDateTime(QDate(2024, 5, 7), QTime(9, 8, 7))};
    TestDb db;
    DialogRecorder rec;
};

}  // namespace

TEST_F(產品匯入, TheWindowOffersOnlyTheOldDatabaseSource) {
    frm產品基本資料_轉檔 w;
    EXPECT_EQ(w.windowTitle(), "匯入「產品基本資料」");
    EXPECT_FALSE(w.opt資料[0]->isEnabled());
    EXPECT_TRUE(w.opt資料[1]->isEnabled());
    EXPECT_FALSE(w.opt資料[2]->isEnabled());
    EXPECT_TRUE(w.opt資料[1]->isChecked());
    EXPECT_EQ(w.Frame1->title(), "重複產品名稱");
    EXPECT_EQ(w.lst重複產品名稱->objectName(), "lst重複產品名稱");
    QList<int> 長度;
    // The limits 20, 7 and 50 are also the lengths to which the next test sees the import cut
    // code, date and name.
    for (auto* b : {w.txt品名代號, w.txt建檔日期, w.txt發票品名, w.txt單價, w.txt備註}) 長度 << b->maxLength();
    EXPECT_EQ(長度, QList<int>({20, 7, 50, 10, 50}));
    EXPECT_EQ(w.txt新資料庫路徑->text(), db.path());
}

TEST_F(產品匯入, ProductsAreImportedInCodeOrderAndDuplicatesAreListed) {
    db.open()->exec("INSERT INTO 品名資料 (品名代號, 發票品名, 單價) VALUES ('P1', '原有', 9)");
    const QString 長代號 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    // The rows are out of code order on purpose. Both long codes shrink to the same 20 characters;
    // the one that goes on with U sorts before the one with ZZ, so 長一 is stored and 長二 is a
    // duplicate. P1 meets the row inserted above.
    const sqldb::Rows 來源 = 產品資料({
        {"P2", " 乙 ", "1130101", "12.5", "備註"},
        {"P1", QString(60, QChar(u'甲')), "1130101", "3", ""},
        {長代號, "長一", "11301011", "", ""},
        {長代號.left(20) + "ZZ", "長二", "", "abc", ""},
        {"P3", "大數", "", "12345678901.5元", ""},
    });
    匯入計數 計數;
    QVector<QVariantList> 顯示;
    匯入產品資料(來源, *db.open(), 計數, [&](const QVariantList& v) { 顯示 << v; }, {});
    EXPECT_EQ(計數.總筆數, 5);
    EXPECT_EQ(計數.已匯入, 3);
    EXPECT_EQ(計數.重複, 2);
    EXPECT_EQ(計數.重複名稱, QStringList({"長二", QString(50, QChar(u'甲'))}));
    // 11301011 is cut to 1130101, an empty price becomes 0, and 12345678901.5元 yields the number
    // in front of its unit. P1 keeps its old name, price and nulls.
    const QVector<QVariantList> 應為 = {
        {長代號.left(20), "長一", 0.0, "1130101", ""},
        {"P1", "原有", 9.0, QVariant(), QVariant()},
        {"P2", "乙", 12.5, "1130101", "備註"},
        {"P3", "大數", 12345678901.5, "", ""},
    };
    EXPECT_EQ(品名(), 應為);
    // The callback gets refused rows as well: five calls for three stored rows.
    ASSERT_EQ(顯示.size(), 5);
    EXPECT_EQ(顯示[0].value(0), 長代號.left(20));  // in code order
    EXPECT_EQ(顯示[4].value(0), "P3");

    匯入計數 再次;
    匯入產品資料(來源, *db.open(), 再次, {}, {});
    EXPECT_EQ(再次.重複, 5);
}

// A date column's 建檔日期 becomes the ROC date text; one before 1912 refuses its row.
TEST_F(產品匯入, ADateColumnBecomesAnRocDateAndAPreRepublicDateIsRefused) {
    // 2004 less 1911 is 93, hence 0930305, and 1912 gives year 001. P4 is ROC text already and is
    // stored unchanged.
    const sqldb::Rows 來源 = 產品資料({
        {"P1", "日期", "2004-03-05 00:00:00", "1", ""},
        {"P2", "民國元年", "1912-01-01 00:00:00", "1", ""},
        {"P3", "民國前", "1899-12-30 00:00:00", "1", ""},
        {"P4", "文字", "0930305", "1", ""},
    });
    匯入計數 計數;
    匯入產品資料(來源, *db.open(), 計數, {}, {});
    EXPECT_EQ(計數.重複名稱, QStringList{"民國前"});
    EXPECT_EQ(db.open()->query("SELECT 品名代號, 建檔日期 FROM 品名資料 ORDER BY 1").rows,
              (QVector<QVariantList>{{"P1", "0930305"}, {"P2", "0010101"}, {"P4", "0930305"}}));
}

TEST_F(產品匯入, AMissingSourceColumnStopsTheImport) {
    匯入計數 計數;
    try {
        匯入產品資料(產品資料({{"P1"}}, {"產品代號"}), *db.open(), 計數, {}, {});
        // Reached only when the import returns without throwing. A missing code column has an
        // error kind of its own; another missing column is named in the message.
        ADD_FAILURE();
    } catch (const SourceError& e) {
        EXPECT_EQ(e.kind(), SourceError::Kind::NoColumn);
    }
    try {
        匯入產品資料(產品資料({{"P1", "甲", "", ""}}, {"產品編號", "產品名稱", "建檔日期", "單價"}), *db.open(), 計數, {}, {});
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "來源檔沒有欄位 備註");
    }
    EXPECT_TRUE(品名().isEmpty());
}

TEST_F(產品匯入, BadPathsAreReported) {
    frm產品基本資料_轉檔 w;
    w.show();
    const QString 範例 = 樣本檔("access97-sample.mdb");
    // The start button must be enabled again after the first failure, or the second pass could not
    // click it.
    for (const auto& [來源, 訊息] : {std::pair{範例, "產品檔路徑錯誤!"},
                                     std::pair{QDir(db.folder()).filePath("沒有.mdb"), "資料庫路徑錯誤!"}}) {
        rec.messages.clear();
        w.txt舊資料庫路徑->setText(來源);
        QTest::mouseClick(w.cmd開始, Qt::LeftButton);
        EXPECT_EQ(rec.texts(), QStringList{訊息});
        EXPECT_EQ(rec.last().title, "轉檔錯誤");
        EXPECT_EQ(rec.last().icon, dialogs::Icon::Warning);
        EXPECT_EQ(w.lbl開始時間->text(), "09:08:07");
        EXPECT_EQ(w.lbl結束時間->text(), "09:08:07");
        EXPECT_EQ(w.lbl資料總筆數->text(), "0");
        EXPECT_TRUE(w.cmd開始->isEnabled());
    }
}
