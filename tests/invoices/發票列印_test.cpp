/*
 * Tests an invoice print run from the choice of invoices to the finished PDF, each test on its own
 * database. A run marks the chosen invoices as printed, copies them into the print table 發票明細報表 in
 * groups of four rows, reads them back joined with header and customer, and hands them to a layout
 * that prints four rows to a form. Company lines, margins and the layout choice travel in globals,
 * so tests that draw directly set them first. The last tests cover failures halfway and two
 * workstations sharing the one print table.
 */
#include "invoices/發票列印.h"

#include "common/mod一般.h"
#include "invoices/rpt發票列印作業.h"
#include "support/cutin.h"
#include "support/dialogrecorder.h"
#include "support/drawn.h"
#include "support/printtable.h"
#include "support/testdb.h"

#include <QDir>
#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <thread>

namespace {

// An invoice of period 1120506 with the items 品名1 … 品名n (quantity i, price 100).
void 新增發票(sqldb::Connection& c, const QString& 號碼, int 明細數, const QString& 作廢 = "N",
             const QString& 客戶 = "C001", const QString& 列印 = "N") {
    // The remarks are chosen to be told apart: the first names its invoice, the second is NULL,
    // the third has spaces around it that printing must trim. The totals stay 1000, 50 and 1050
    // whatever the number of items.
    c.exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號,"
           " 課稅別, 作廢, 內稅, 合計, 稅額, 總計, 備註1, 備註2, 備註3, 列印)"
           " VALUES (?, '112-05-03', '10:15', '1120506', ?, '12345678', '應稅', ?, 0, 1000, 50,"
           " 1050, ?, NULL, ' 備註三 ', ?)",
           {號碼, 客戶, 作廢, "備註 " + 號碼, 列印});
    // Written out of order: the print table follows 序.
    for (int i = 明細數; i >= 1; --i)
        c.exec("INSERT INTO 發票明細 (品名代號, 發票品名, 數量, 單價, 金額, 發票號碼, 序)"
               " VALUES (?, ?, ?, 100, ?, ?, ?)",
               {QString("P%1").arg(i), QString("品名%1").arg(i), i, 100 * i, 號碼, i});
}

void 新增客戶(sqldb::Connection& c, const QString& 代號, const QString& 全銜) {
    c.exec("INSERT INTO 客戶資料 (客戶代號, 客戶全銜) VALUES (?, ?)", {代號, 全銜});
}

// Sorted by number, so the result compares directly with an expected list.
QStringList 已列印(sqldb::Connection& c) {
    QStringList out;
    for (const auto& r : c.query("SELECT 發票號碼 FROM 發票列印作業 WHERE 列印 = 'Y' ORDER BY 發票號碼").rows)
        out << r[0].toString();
    return out;
}

// Gives entries such as AB00000001:1*, number and 序, where the star marks a row that has an item
// name.
QStringList 列印表(sqldb::Connection& c) { return printTable(c, "發票明細報表", "發票號碼", "發票品名"); }

發票列印範圍 單張(const QString& 號碼) { return {發票列印範圍::發票號碼, 號碼, {}}; }

}  // namespace

// A scope has to pick the same invoices twice: once when marking, once when filling the print
// table. Voided invoices drop out even when named directly or inside a range, and spaces around a
// number are ignored.
TEST(發票列印, ScopesMarkOnlyInvoicesThatAreNotVoided) {
    TestDb db;
    auto c = db.open();
    新增發票(*c, "AB00000001", 1);
    新增發票(*c, "AB00000002", 1, "Y");
    新增發票(*c, "AB00000003", 1);
    新增發票(*c, "CD00000001", 1);
    // Puts this invoice in another period; the wide range and the whole scope must still include
    // it.
    c->exec("UPDATE 發票列印作業 SET 發票月份 = '1120102' WHERE 發票號碼 = 'CD00000001'");
    struct Case {
        發票列印範圍 範圍;
        處理結果 結果;
        QStringList 標示;
    } cases[] = {
        {{發票列印範圍::單筆, " AB00000001 ", {}}, 處理結果::完成, {"AB00000001"}},
        {{發票列印範圍::發票號碼, "AB00000002", {}}, 處理結果::查無資料, {}},  // voided
        {{發票列印範圍::單筆, "", {}}, 處理結果::查無資料, {}},
        {{發票列印範圍::範圍, "AB00000002", "AB00000003"}, 處理結果::完成, {"AB00000003"}},
        {{發票列印範圍::範圍, "AB00000001", "zzzzzzzzzz"}, 處理結果::完成, {"AB00000001", "AB00000003", "CD00000001"}},
        {{發票列印範圍::範圍, "AB00000004", "AB99999999"}, 處理結果::查無資料, {}},
        {{發票列印範圍::全部, {}, {}}, 處理結果::完成, {"AB00000001", "AB00000003", "CD00000001"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.範圍.起.toStdString() + "/" + std::to_string(k.範圍.範圍種類));
        // Clears the marks of the case before, which would otherwise count as this one's.
        c->exec("UPDATE 發票列印作業 SET 列印 = 'N'");
        EXPECT_EQ(標示發票已列印(*c, k.範圍), k.結果);
        EXPECT_EQ(已列印(*c), k.標示);
        // Where nothing was found there is nothing to fill, so the print table is compared after a
        // successful marking.
        if (k.結果 == 處理結果::完成) {
            EXPECT_EQ(documentNumbers(填入發票明細報表(*c, k.範圍)), k.標示);
        }
    }
}

TEST(發票列印, PrintTableHoldsEachInvoiceInGroupsOfFour) {
    TestDb db;
    auto c = db.open();
    新增客戶(*c, "C001", "甲乙丙股份有限公司");
    // Rows are padded to the next multiple of four, with four as the least: 0, 1, 3 and 4 items
    // give 4 rows, 6 items give 8. That makes 4 × 4 + 8 = 24 rows in all.
    const int 明細數[] = {0, 1, 3, 4, 6};
    for (int n : 明細數) 新增發票(*c, QString("AB0000000%1").arg(n), n);
    c->exec("INSERT INTO 發票明細報表 (發票號碼, 序) VALUES ('XX00000000', 1)");  // an older run

    const sqldb::Rows rows = 填入發票明細報表(*c, {發票列印範圍::全部, {}, {}});
    EXPECT_EQ(列印表(*c), QStringList({"AB00000000:1", "AB00000000:2", "AB00000000:3", "AB00000000:4",
                                       "AB00000001:1*", "AB00000001:2", "AB00000001:3", "AB00000001:4",
                                       "AB00000003:1*", "AB00000003:2*", "AB00000003:3*", "AB00000003:4",
                                       "AB00000004:1*", "AB00000004:2*", "AB00000004:3*", "AB00000004:4*",
                                       "AB00000006:1*", "AB00000006:2*", "AB00000006:3*", "AB00000006:4*",
                                       "AB00000006:5*", "AB00000006:6*", "AB00000006:7", "AB00000006:8"}));
    // Item rows in their order; blank rows carry only the number and 序.
    const sqldb::Rows 表 = c->query(
        "SELECT 品名代號, 發票品名, 數量, 單價, 金額 FROM 發票明細報表 WHERE 發票號碼 = 'AB00000003' ORDER BY 序");
    // The items were inserted last first, so P1 in front shows that 序 decides the order.
    EXPECT_EQ(表.rows[0], QVariantList({"P1", "品名1", 1.0, 100.0, 100.0}));
    EXPECT_EQ(表.rows[2], QVariantList({"P3", "品名3", 3.0, 100.0, 300.0}));
    for (const QVariant& v : 表.rows[3]) EXPECT_FALSE(v.isValid());

    // The view: the positions the layouts read, in print order.
    EXPECT_EQ(rows.columns.mid(0, 18),
              QStringList({"發票號碼", "建檔日期", "建檔時間", "客戶代號", "客戶全銜", "統一編號", "課稅別",
                           "發票品名", "數量", "單價", "金額", "備註1", "備註2", "備註3", "合計", "稅額",
                           "總計", "序"}));
    ASSERT_EQ(rows.count(), 24);
    // Index 8 is the first row of AB00000003, after four rows each for AB00000000 and AB00000001.
    // The item code follows the 18 positions the layouts read, so it does not shift them.
    EXPECT_EQ(rows.rows[8], QVariantList({"AB00000003", "112-05-03", "10:15", "C001", "甲乙丙股份有限公司",
                                          "12345678", "應稅", "品名1", 1.0, 100.0, 100.0, "備註 AB00000003",
                                          QVariant(), " 備註三 ", 1000.0, 50.0, 1050.0, 1, "P1"}));
    // Index 11 is the same invoice's fourth row, the blank one that pads its three items. A form
    // takes its remarks and totals from its fourth row, so the header's values must be there too.
    EXPECT_EQ(rows.rows[11].mid(0, 2), QVariantList({"AB00000003", "112-05-03"}));
    EXPECT_EQ(rows.rows[11][16], 1050.0);  // blank rows carry the header's values
}

TEST(發票列印, AnInvoiceWithoutItsCustomerStillPrints) {
    TestDb db;
    auto c = db.open();
    新增發票(*c, "AB00000001", 1, "N", "GONE");
    const sqldb::Rows rows = 填入發票明細報表(*c, 單張("AB00000001"));
    ASSERT_EQ(rows.count(), 4);
    // A missing customer leaves the name Null instead of dropping the invoice's rows from the
    // join.
    EXPECT_FALSE(rows.value(0, "客戶全銜").isValid());
}

// Without a settings row the defaults 450, 200 and 1 apply. With a row, a margin is read as its
// leading number: 320x gives 320, while abc, an empty text and NULL give 0. The time is left off
// only when the trimmed value is exactly 1, so 10 does not count.
TEST(發票列印, PrinterSettingsBecomeTheRunsMarginsAndChoices) {
    TestDb db;
    auto c = db.open();
    struct Case {
        QVariantList 列;  // 發票上邊界, 發票左邊界, 作業系統, 不印時間; empty: no row
        QString 上, 左, 作業系統;
        bool 不印時間;
    } cases[] = {
        {{}, "450", "200", "1", false},
        {{"600", "150", "2", "0"}, "600", "150", "2", false},
        {{"", "abc", " 2 ", " 1 "}, "0", "0", "2", true},
        {{" 320x", QVariant(), QVariant(), "10"}, "320", "0", "", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.上.toStdString());
        c->exec("DELETE FROM 印表機設定");
        if (!k.列.isEmpty())
            c->exec("INSERT INTO 印表機設定 (發票上邊界, 發票左邊界, 作業系統, 不印時間) VALUES (?, ?, ?, ?)", k.列);
        // Starts from values that differ from the expected ones, so a setting the call leaves
        // untouched fails the check.
        印表上邊界 = "1";
        印表不印時間 = !k.不印時間;
        取得發票印表設定(*c);
        EXPECT_EQ(印表上邊界, k.上);
        EXPECT_EQ(印表左邊界, k.左);
        EXPECT_EQ(印表作業系統, k.作業系統);
        EXPECT_EQ(印表不印時間, k.不印時間);
    }
}

// Nineteen characters is the last length that takes the short-name layout; from the twentieth on
// the long-name one is chosen. Generation 2 selects the _xp layouts, while 1 and an empty setting
// both give the first generation.
TEST(發票列印, LayoutFollowsTheGenerationAndTheLengthOfTheCompanyName) {
    const QString 十九 = "一二三四五六七八九十一二三四五六七八九";
    struct Case {
        QString 作業系統, 名稱, 版面, 印出名稱;
    } cases[] = {
        {"1", 十九, "rpt發票列印作業", 十九},
        {"1", 十九 + "甲", "rpt發票列印作業1", 十九 + " 甲"},
        {"", 十九 + "甲乙", "rpt發票列印作業1", 十九 + " 甲乙"},
        {"2", 十九, "rpt發票列印作業_xp", 十九},
        {"2", 十九 + "甲", "rpt發票列印作業1_xp", 十九 + " 甲"},
        {"2", "", "rpt發票列印作業_xp", ""},
    };
    for (const auto& k : cases) {
        印表作業系統 = k.作業系統;
        報表公司名稱 = k.名稱;
        EXPECT_EQ(選擇發票版面()->name(), k.版面);
        // Read after the layout was chosen, because that call itself puts the space behind the
        // 19th character of the global name, where the line can break.
        EXPECT_EQ(報表公司名稱, k.印出名稱);
    }
}

// Six items fill 8 rows and so two forms; an invoice without items still gets 4 blank rows and one
// form, which makes 3 pages.
TEST(發票列印, SixItemsPrintOnTwoFormsAndNoItemsOnOneBlankForm) {
    TestDb db;
    auto c = db.open();
    新增客戶(*c, "C001", "甲乙丙股份有限公司");
    新增客戶(*c, "C002", "丁戊有限公司");
    新增發票(*c, "AB00000001", 6);
    新增發票(*c, "AB00000002", 0, "N", "C002");
    報表公司名稱 = "測試公司";
    印表作業系統 = "1";
    印表上邊界 = "450";
    印表左邊界 = "200";
    印表不印時間 = false;
    auto 版面 = 選擇發票版面();
    // The layout was chosen after the globals were set, since the choice depends on the company
    // name and the generation.
    版面->取得欲列印陣列資料(取得記錄陣列(填入發票明細報表(*c, {發票列印範圍::全部, {}, {}})));
    const auto drawn = 版面->record();
    EXPECT_EQ(版面->pageCount(), 3);
    QStringList 品名;
    for (const auto& t : named(drawn, "fld發票品名")) 品名 << QString("%1:%2").arg(t.page).arg(t.text);
    EXPECT_EQ(品名, QStringList({"1:品名1", "1:品名2", "1:品名3", "1:品名4", "2:品名5", "2:品名6"}));
    // Each form with its own invoice's header, remarks and totals.
    const QStringList 客戶 = {"甲乙丙股份有限公司", "甲乙丙股份有限公司", "丁戊有限公司"};
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        QVector<DrawnText> 頁;
        for (const auto& t : drawn)
            if (t.page == page) 頁 << t;
        ASSERT_EQ(named(頁, "fld客戶全銜").size(), 1);
        EXPECT_EQ(named(頁, "fld客戶全銜")[0].text, 客戶[page - 1]);
        EXPECT_EQ(named(頁, "fld公司名稱")[0].text, "測試公司");
        // Both forms of the six-item invoice show the total of the whole invoice, not a subtotal
        // of their own items.
        EXPECT_EQ(named(頁, "fld總計")[0].text, "$ 1,050");
        EXPECT_EQ(named(頁, "fld備註1")[0].text, page < 3 ? "備註 AB00000001" : "備註 AB00000002");
        EXPECT_EQ(named(頁, "fld備註3")[0].text, "備註三");
        // Rows 5 and 6 of the second form, the third form blank: no item captions there.
        EXPECT_EQ(named(頁, "lbl數量").size(), QVector<int>({4, 2, 0})[page - 1]);
        // The fourth band closes the form at 450 + 2180 + 3 × 630.
        EXPECT_EQ(named(頁, "fld總計")[0].rect.top(), 450 + 2180 + 3 * 630 + 2140);
    }
}

TEST(發票列印, PrintRunMarksFirstAndWritesTheFormAsPdf) {
    TestDb db;  // QUILLANE_PRINTER=pdf:<its folder>
    auto c = db.open();
    新增客戶(*c, "C001", "甲乙丙股份有限公司");
    新增發票(*c, "AB00000001", 2);
    // The spaces around the company name must be gone by the time it prints; the word check below
    // looks for 測試公司 alone.
    c->exec("INSERT INTO 公司基本資料 (公司名稱, 公司地址, 電話, 傳真, 統一編號)"
            " VALUES (' 測試公司 ', '台北市中山路1號', '02-12345678', '02-7654321', '87654321')");
    c->exec("INSERT INTO 印表機設定 VALUES ('600', '300', '1', '0')");
    DialogRecorder rec;
    EXPECT_TRUE(列印發票(單張("AB00000001"), false));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("; ").toStdString();
    // A direct run goes to the configured printer without asking the clerk.
    EXPECT_EQ(rec.printerDialogs, 0);
    EXPECT_EQ(已列印(*c), QStringList({"AB00000001"}));
    EXPECT_EQ(報表公司傳真, "02-7654321");
    const QStringList pdfs = QDir(db.folder()).entryList({"rpt發票列印作業-*.pdf"});
    ASSERT_EQ(pdfs.size(), 1);
    const QString pdf = QDir(db.folder()).filePath(pdfs[0]);
    // The form is 12240 by 7920 twips; at 20 twips to a point that is 612 by 396.
    EXPECT_TRUE(runTool("pdfinfo", {pdf}).contains(QRegularExpression("612 x 396 pts")));

    // Where the words sit, in points from the paper's edge: left edge for left-aligned items,
    // right edge for right-aligned ones, the middle for centred ones; tops all round. Texts
    // that nearly touch come out as one word (the date and the time): their ends count.
    struct 字 {
        QString 文字;
        QRectF 框;
    };
    QVector<字> 字們;
    const QString html = pdftotext({"-bbox", pdf, "-"});
    QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        字們.append({w.captured(5), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                          QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    enum 對齊 { 左, 右, 中 };
    struct Case {
        QString 字;
        對齊 邊;
        double x, y;  // twips, within the margins (left 300, top 600)
    } cases[] = {
        {"測試公司", 中, 90 + 1800, 495},
        {"台北市中山路1號", 中, 90 + 1800, 960},
        {"112-05-03", 左, 630, 1170},
        {"應稅", 左, 2340, 1360},
        {"甲乙丙股份有限公司", 左, 630, 1575},
        {"品名1", 左, 180, 2180},
        {"品名2", 左, 180, 2180 + 630},
        {"200", 右, 2160 + 1080, 2180 + 630 + 420},
        {"1,050", 右, 1710 + 1530, 2180 + 3 * 630 + 2140},
        {"備註三", 左, 720, 2180 + 3 * 630 + 1230},
    };
    // The buyer's number (half an em a digit in the layout, a little more in the Ming face)
    // reaches the "TEL:" that follows it: a reader reads them as one word.
    EXPECT_TRUE(std::any_of(字們.begin(), 字們.end(), [](const 字& w) { return w.文字.contains("87654321TEL:"); }));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.字.toStdString());
        // Left-aligned texts may have a neighbour joined on behind them and right-aligned ones in
        // front, so a matching start or end is enough. Centred texts must match whole, because a
        // joined word would move the middle.
        auto w = std::find_if(字們.begin(), 字們.end(), [&](const 字& w) {
            return w.文字 == k.字 || (k.邊 == 左 && w.文字.startsWith(k.字)) ||
                   (k.邊 == 右 && w.文字.endsWith(k.字));
        });
        ASSERT_NE(w, 字們.end()) << html.toStdString();
        const double x = k.邊 == 左 ? w->框.left() : k.邊 == 右 ? w->框.right() : w->框.center().x();
        // Layout positions are twips inside the margins and the PDF's are points. The amount 200
        // ends at 300 + 2160 + 1080 = 3540 twips, which is 177 points.
        EXPECT_NEAR(x, (300 + k.x) / 20, 1.5);
        // The top of its em box at its item's top.
        EXPECT_NEAR(emTop({w->文字, QRectF(w->框.topLeft() * 20, w->框.size() * 20)}) / 20, (600 + k.y) / 20, 1.5);
    }
}

TEST(發票列印, PreviewAlsoMarksAndNothingInTheScopeChangesNothing) {
    TestDb db;
    auto c = db.open();
    新增發票(*c, "AB00000001", 1);
    新增發票(*c, "AB00000002", 1, "Y");
    c->exec("INSERT INTO 發票明細報表 (發票號碼, 序) VALUES ('XX00000000', 1)");
    DialogRecorder rec;
    // The only invoice in this scope is voided, so the run stops with a message before it touches
    // the marks, the old print rows or the preview.
    EXPECT_FALSE(列印發票(單張("AB00000002"), true));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().text, "查無任何資料!");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Information);
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_TRUE(已列印(*c).isEmpty());
    EXPECT_EQ(列印表(*c), QStringList({"XX00000000:1"}));
    EXPECT_TRUE(rec.modalTitles.isEmpty());

    // No company row: the company lines stay empty whatever an earlier run left.
    報表公司名稱 = "舊公司";
    報表公司地址 = "舊地址";
    // Closing the preview with Rejected does not make the run fail; it still returns true and the
    // invoice stays marked.
    rec.onModal([&](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_TRUE(列印發票({發票列印範圍::範圍, "AB00000001", "zzzzzzzzzz"}, true));
    EXPECT_EQ(rec.modalTitles, QStringList({"統一發票"}));
    EXPECT_EQ(已列印(*c), QStringList({"AB00000001"}));
    EXPECT_TRUE(報表公司名稱.isEmpty());
    EXPECT_TRUE(報表公司地址.isEmpty());
    // Still the one message from the first run, so the second one reported nothing.
    EXPECT_EQ(rec.messages.size(), 1);
}

// Marking and filling are kept or undone separately. When filling fails the mark survives, but
// clearing the old print rows is undone with it, so the row of XX00000000 is still there.
TEST(發票列印, FailuresAreReportedAndKeepTheLastRunsRows) {
    TestDb db;
    auto c = db.open();
    新增發票(*c, "AB00000001", 2);
    c->exec("INSERT INTO 發票明細報表 (發票號碼, 序) VALUES ('XX00000000', 1)");
    struct Case {
        const char* 觸發;
        QStringList 標示;
    } cases[] = {
        // Filling fails: the invoice stays marked, the print table as the last run left it.
        {"CREATE TRIGGER 壞 BEFORE INSERT ON 發票明細報表 BEGIN SELECT RAISE(ABORT, '寫入失敗'); END", {"AB00000001"}},
        // Marking fails: nothing is marked, and the clerk is told.
        {"CREATE TRIGGER 壞 BEFORE UPDATE ON 發票列印作業 BEGIN SELECT RAISE(ABORT, '寫入失敗'); END", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.觸發);
        c->exec("UPDATE 發票列印作業 SET 列印 = 'N'");
        // The trigger makes just one step fail: inserting into the print table, or updating the
        // invoices.
        c->script(k.觸發);
        DialogRecorder rec;
        EXPECT_FALSE(列印發票(單張("AB00000001"), false));
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_EQ(rec.last().text, "寫入失敗");
        EXPECT_EQ(rec.last().icon, dialogs::Icon::Information);
        EXPECT_EQ(rec.last().title, "印表錯誤");
        EXPECT_EQ(已列印(*c), k.標示);
        EXPECT_EQ(列印表(*c), QStringList({"XX00000000:1"}));
        // Both cases use the same trigger name, so it has to go before the next one is created.
        c->script("DROP TRIGGER 壞");
    }
}

TEST(發票列印, AnotherWorkstationsRunCannotSlipInBeforeThisRunReadsItsRows) {
    TestDb db;
    auto c = db.open();
    新增發票(*c, "AB00000001", 1);
    新增發票(*c, "AB00000002", 5);
    // The other workstation starts its whole run the moment this run reads the print rows back.
    auto 另一台 = db.open();
    // With no waiting time, a locked database refuses this connection at once instead of letting
    // it wait for the lock.
    sqlite3_busy_timeout(另一台->handle(), 0);
    sqldb::Rows rows;
    const CutIn 插隊 = cutInAt(
        *c, "發票列印作業查詢", [&] { 填入發票明細報表(*另一台, 單張("AB00000002")); },
        [&] { rows = 填入發票明細報表(*c, 單張("AB00000001")); });
    // Checked apart from the refusal, so the test cannot pass merely because the other run was
    // never started.
    EXPECT_TRUE(插隊.tried);
    EXPECT_TRUE(插隊.refused);
    EXPECT_EQ(documentNumbers(rows), QStringList({"AB00000001"}));
    // One item padded to four rows; the other invoice, with five items, would have brought eight.
    EXPECT_EQ(rows.count(), 4);
    // Tried again, the other run prints its own invoice.
    EXPECT_EQ(documentNumbers(填入發票明細報表(*另一台, 單張("AB00000002"))), QStringList({"AB00000002"}));
}

TEST(發票列印, TwoWorkstationsPrintingAtOnceNeitherWaitsForeverNorMixesRuns) {
    TestDb db;
    {
        auto c = db.open();
        for (int i = 1; i <= 2; ++i) 新增發票(*c, QString("AB0000000%1").arg(i), 3);
    }
    // Atomic because both threads count into it. Wrong results and database errors are added up
    // here and checked once, after the threads have ended.
    std::atomic<int> 錯 = 0;
    auto 工作站 = [&](const QString& 號碼) {
        // Each thread opens its own connection, as two separate workstations would.
        auto c = db.open();
        for (int n = 0; n < 10; ++n) {
            try {
                if (標示發票已列印(*c, 單張(號碼)) != 處理結果::完成) ++錯;
                // Both runs share one print table, so a foreign number here means one run read the
                // other's rows.
                if (documentNumbers(填入發票明細報表(*c, 單張(號碼))) != QStringList({號碼})) ++錯;
            } catch (const sqldb::Error&) {
                ++錯;
            }
        }
    };
    std::thread a(工作站, "AB00000001"), b(工作站, "AB00000002");
    // Both threads must end before the count is read and before db, which they use by reference,
    // goes away.
    a.join();
    b.join();
    EXPECT_EQ(錯, 0);
}
