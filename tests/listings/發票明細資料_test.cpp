// The expansion of a period's books into the lines of the detail list, and the counts and sums
// of each book.
#include "listings/發票明細資料.h"

#include "platform/vb.h"
#include "support/testdb.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>

namespace {

class 發票明細展開 : public testing::Test {
protected:
    void SetUp() override {
        c = db.open();
        // Two books of 1130506, stored out of order, and one of another period.
        c->exec("INSERT INTO 發票月份資料 VALUES ('1130506', 'CD00001000'), ('1130506', 'AB00000000'),"
                " ('1130304', 'AB00000000')");
        // What an earlier version left in the shared scratch tables: never written now.
        c->exec("INSERT INTO 發票列印作業報表 (發票號碼) VALUES ('舊')");
        c->exec("INSERT INTO 發票明細表 (年, 月份) VALUES ('112', '01-02')");
    }
    void 發票(const QString& 號碼, const QString& 月份, const QString& 課稅別, const QString& 作廢,
              const QVariant& 合計, const QVariant& 稅額, const QVariant& 總計, const QString& 統編 = {}) {
        c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 課稅別, 作廢,"
                " 合計, 稅額, 總計) VALUES (?1, '113-05-07', '09:30', ?2, 'A01', ?3, ?4, ?5, ?6, ?7, ?8)",
                {號碼, 月份, 統編, 課稅別, 作廢, 合計, 稅額, 總計});
    }
    處理結果 展開(const QString& 月份 = "1130506", const QString& 號碼 = {}) {
        const 處理結果 r = 產生發票明細資料(*c, 月份, 號碼, 結果);
        if (r == 處理結果::完成) 行 = 結果.資料列();
        return r;
    }
    QString 欄(int r, const char* 名) const { return vb::text(行.value(r, 名)); }
    QStringList 號碼(int 起, int 數) const {
        QStringList out;
        for (int r = 起; r < 起 + 數; ++r) out << 欄(r, "發票號碼");
        return out;
    }
    // The shared scratch tables hold what they held before.
    void 暫存表未動() {
        EXPECT_EQ(c->query("SELECT 發票號碼 FROM 發票列印作業報表").rows, QVector<QVariantList>{{"舊"}});
        EXPECT_EQ(c->query("SELECT 年, 月份 FROM 發票明細表").rows, (QVector<QVariantList>{{"112", "01-02"}}));
    }

    TestDb db;
    std::unique_ptr<sqldb::Connection> c;
    發票明細資料 結果;
    sqldb::Rows 行;  // the lines of the last run
};

}  // namespace

TEST(發票明細分類, OneRuleForLinesSheetsAndBooks) {
    using K = 發票明細分類;
    const struct {
        const char *日期, *作廢, *課稅別;
        K 分類;
    } cases[] = {
        {"9999999", "", "", K::空白},        {"113-05-07", "Y", "應稅", K::作廢},
        {"113-05-07", "Y", "免稅", K::作廢},  {"113-05-07", "N", "應稅", K::應稅},
        {"113-05-07", "N", "零稅率", K::零稅率}, {"113-05-07", "N", "免稅", K::免稅},
        {"113-05-07", "N", "其他", K::不計},  {"113-05-07", "", "應稅", K::應稅},
        {"113-05-07", "y", "應稅", K::作廢},  {"113-05-07", "n", "免稅", K::免稅},
        {"113-05-07", "X", "應稅", K::應稅},  {"113-05-07", "N", "", K::不計},
    };
    for (const auto& t : cases)
        EXPECT_EQ(分類發票明細(t.日期, t.作廢, t.課稅別), t.分類) << t.日期 << t.作廢 << t.課稅別;
}

TEST(發票本號碼, TwoHundredFiftyConsecutiveNumbers) {
    const QStringList n = 發票本號碼("AB00000123");
    ASSERT_EQ(n.size(), 250);
    EXPECT_EQ(n[1], "AB00000124");
    EXPECT_EQ(n[249], "AB00000372");
    // A short first number runs on in eight digits; nine digits once they are needed.
    EXPECT_EQ(發票本號碼("AB123")[1], "AB00000124");
    EXPECT_EQ(發票本號碼("AB99999950")[249], "AB100000199");
}

TEST_F(發票明細展開, EveryNumberOfEveryBookWithItsBookTotals) {
    發票("AB00000000", "1130506", " 應稅 ", "N", 1000, 50, 1050, " 12345678 ");
    發票("AB00000001", "1130506", "零稅率", "N", 300, 0, 300);
    發票("AB00000002", "1130506", "免稅", "N", 200, 0, 200);
    發票("AB00000003", "1130506", "應稅", "Y", 999, 50, 1049);
    發票("AB00000004", "1130506", "應稅", "X", 77, 4, 81);  // not "Y": valid
    發票("AB00000005", "1130506", "應稅", "N", 2.5, 0.5, 3);  // halves count as whole numbers
    發票("AB00000006", "1130304", "應稅", "N", 400, 20, 420);  // another period on this book
    發票("CD00001249", "1130506", "應稅", "N", QVariant(), QVariant(), QVariant());
    發票("EF00000000", "1130506", "應稅", "N", 5000, 250, 5250);  // on no book

    ASSERT_EQ(展開(), 處理結果::完成);
    EXPECT_EQ(結果.發票月份, "1130506");
    ASSERT_EQ(行.count(), 500);
    EXPECT_EQ(行.columns,
              (QStringList{"發票號碼", "發票月份", "統一編號", "作廢", "課稅別", "稅額", "合計", "總計", "建檔日期"}));
    // Books by first number, each number by number.
    EXPECT_EQ(號碼(0, 3), (QStringList{"AB00000000", "AB00000001", "AB00000002"}));
    EXPECT_EQ(號碼(249, 2), (QStringList{"AB00000249", "CD00001000"}));
    EXPECT_EQ(欄(499, "發票號碼"), "CD00001249");
    // An invoice's line copies it, trimmed; a number without one is blank in the asked period.
    EXPECT_EQ(欄(0, "統一編號"), "12345678");
    EXPECT_EQ(欄(0, "課稅別"), "應稅");
    EXPECT_EQ(欄(0, "建檔日期"), "113-05-07");
    EXPECT_EQ(行.value(0, "合計").toDouble(), 1000);
    EXPECT_EQ(欄(7, "建檔日期"), "9999999");
    EXPECT_EQ(欄(7, "發票月份"), "1130506");
    EXPECT_FALSE(行.value(7, "合計").isValid());
    // The line of the other period's invoice stays on its number, with its own period.
    EXPECT_EQ(欄(6, "發票號碼"), "AB00000006");
    EXPECT_EQ(欄(6, "發票月份"), "1130304");
    // Fractions stay in the lines; Null amounts become 0.
    EXPECT_EQ(行.value(5, "合計").toDouble(), 2.5);
    EXPECT_EQ(行.value(499, "合計").toDouble(), 0);

    ASSERT_EQ(結果.發票本統計.size(), 2);
    發票張數金額 第一本;
    第一本.應稅張數 = 4;  // AB…0, AB…4, AB…5 and the other period's AB…6
    第一本.零稅率張數 = 1;
    第一本.免稅張數 = 1;
    第一本.作廢張數 = 1;
    第一本.空白張數 = 243;
    第一本.應稅總計額 = 1050 + 81 + 3 + 420;
    第一本.應稅銷售額 = 1000 + 77 + 3 + 400;
    第一本.應稅稅額 = 50 + 4 + 1 + 20;
    第一本.零稅率銷售額 = 300;
    第一本.免稅銷售額 = 200;
    EXPECT_EQ(結果.發票本統計[0], 第一本);
    發票張數金額 第二本;
    第二本.應稅張數 = 1;
    第二本.空白張數 = 249;
    EXPECT_EQ(結果.發票本統計[1], 第二本);

    // Nothing of the run is written in the shared file.
    暫存表未動();
}

TEST_F(發票明細展開, LinesStayInExpansionOrder) {
    // Overlapping books list the shared numbers in each book; a short first number is not
    // sorted among the eight-digit ones.
    c->exec("DELETE FROM 發票月份資料");
    c->exec("INSERT INTO 發票月份資料 VALUES ('1130506', 'AB00000100'), ('1130506', 'AB00000000'),"
            " ('1130506', 'AB5')");
    發票("AB00000150", "1130506", "應稅", "N", 100, 5, 105);
    // A number is the book's in either case of its letters, as the column compares it.
    發票("ab00000151", "1130506", "免稅", "N", 100, 0, 100);
    ASSERT_EQ(展開(), 處理結果::完成);
    ASSERT_EQ(行.count(), 750);
    EXPECT_EQ(欄(151, "發票號碼"), "ab00000151");
    EXPECT_EQ(欄(301, "課稅別"), "免稅");
    EXPECT_EQ(號碼(248, 4), (QStringList{"AB00000248", "AB00000249", "AB00000100", "AB00000101"}));
    EXPECT_EQ(號碼(499, 3), (QStringList{"AB00000349", "AB5", "AB00000006"}));
    // The shared number counts in every book that holds it.
    for (const 發票張數金額& 本 : 結果.發票本統計) EXPECT_EQ(本.應稅張數, 1);
}

TEST_F(發票明細展開, OneBookByItsFirstNumber) {
    ASSERT_EQ(展開("1130506", "CD00001000"), 處理結果::完成);
    ASSERT_EQ(行.count(), 250);
    EXPECT_EQ(欄(0, "發票號碼"), "CD00001000");
    EXPECT_EQ(結果.發票本統計.size(), 1);
}

TEST_F(發票明細展開, NoBookFindsNothing) {
    ASSERT_EQ(展開(), 處理結果::完成);
    for (const auto& [月份, 號碼] : {std::pair<QString, QString>{"1130708", ""}, {"1130506", "AB00000001"}}) {
        EXPECT_EQ(展開(月份, 號碼), 處理結果::查無資料) << 月份.toStdString() << 號碼.toStdString();
        暫存表未動();
    }
}

TEST_F(發票明細展開, RefusedOrFailedRunChangesNothing) {
    ASSERT_EQ(展開(), 處理結果::完成);
    const struct {
        const char *準備, *復原;
        const char* 訊息;  // in the refusal's text, or the failure's
    } cases[] = {
        {"INSERT INTO 發票月份資料 VALUES ('1130506', 'AB99999950')", "", "AB99999950"},
        {"INSERT INTO 發票月份資料 VALUES ('1130506', ' ')", "", "沒有起始號碼"},
        {"ALTER TABLE 發票列印作業 RENAME TO 發票舊", "ALTER TABLE 發票舊 RENAME TO 發票列印作業", "發票列印作業"},
    };
    for (const auto& t : cases) {
        auto other = db.open();
        other->exec("DELETE FROM 發票月份資料 WHERE 發票號碼 NOT IN ('AB00000000', 'CD00001000')");
        other->exec(t.準備);
        try {
            展開();
            ADD_FAILURE() << t.準備;
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(t.訊息)) << e.what();
        }
        if (*t.復原) other->exec(t.復原);
        暫存表未動();
    }
}

// The invoices are read a slice of rowids at a time, and nothing of the shared file is held
// between slices: another workstation that saves then, without waiting at all, never meets it
// busy. An invoice renumbered meanwhile from a number read to one not yet read lists once, on
// the number it had when it was read; one added after the run began is not listed.
TEST_F(發票明細展開, SavesElsewhereBetweenSlicesNeverWaitAndEachInvoiceListsOnce) {
    for (int i = 0; i < 40; ++i)
        發票(QString("AB%1").arg(i * 5, 8, 10, QChar('0')), "1130506", "應稅", "N", 100 + i, 5, 105 + i);
    auto other = db.open();
    sqlite3_busy_timeout(other->handle(), 0);
    const int was = ListingCopy::sliceRows();
    ListingCopy::setSliceRows(4);
    int saves = 0;
    ListingCopy::setBetweenSlices([&] {
        if (++saves == 1) other->exec("UPDATE 發票列印作業 SET 發票號碼 = 'AB00000201' WHERE 發票號碼 = 'AB00000000'");
        other->exec("INSERT INTO 發票列印作業 (發票號碼, 發票月份, 課稅別, 作廢, 合計) VALUES (?1, '1130506', '應稅', 'N', 1)",
                    {QString("CD%1").arg(1000 + saves, 8, 10, QChar('0'))});
    });
    處理結果 r = 處理結果::失敗;
    EXPECT_NO_THROW(r = 展開());
    ListingCopy::setBetweenSlices({});
    ListingCopy::setSliceRows(was);
    ASSERT_EQ(r, 處理結果::完成);
    EXPECT_GE(saves, 9);
    EXPECT_EQ(欄(0, "建檔日期"), "113-05-07");
    EXPECT_EQ(欄(0, "合計"), "100");
    EXPECT_EQ(欄(201, "建檔日期"), "9999999");
    EXPECT_EQ(欄(251, "建檔日期"), "9999999");  // CD00001001 came after the run began
    EXPECT_EQ(結果.發票本統計[0].應稅張數, 40);
    EXPECT_EQ(結果.發票本統計[1].應稅張數, 0);
}

TEST_F(發票明細展開, CompanyRowOrEmptyTexts) {
    const 發票明細表公司列 空 = 取得發票明細表公司列(*c);
    EXPECT_TRUE(空.公司名稱.isEmpty() && 空.統一編號.isEmpty() && 空.稅藉編號.isEmpty());
    c->exec("INSERT INTO 公司基本資料 (公司名稱, 統一編號, 稅藉編號) VALUES (' 大同文具 ', '12345678', NULL)");
    const 發票明細表公司列 有 = 取得發票明細表公司列(*c);
    EXPECT_EQ(有.公司名稱, "大同文具");
    EXPECT_EQ(有.統一編號, "12345678");
    EXPECT_EQ(有.稅藉編號, "");
}
