// Two programs on one file: a record window acts only on the record it shows. Another
// workstation deletes that record and saves another under its number, or only deletes it, or only
// changes it; then the clerk deletes, renumbers or saves from the screen that still shows it.
#include "accounts/frm其他收支作業.h"
#include "accounts/frm備忘錄及公告.h"
#include "invoices/frm發票列印作業.h"
#include "masterdata/frm品名基本資料.h"
#include "masterdata/frm客戶管理系統.h"
#include "quotations/frm報價作業系統.h"
#include "quotations/frm報價基本資料.h"

#include "platform/windowregistry.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/recordwindow.h"
#include "support/testdb.h"

#include "common/資料庫壓縮.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// A record window as the table drives it: its key box and a box that it saves into the column
// 欄, the tables that hold a record under its key, how another workstation stores a record whose
// column 欄 holds a text, and three codes: the record on screen (the newest), its neighbour, and
// the code a renumber gives it.
struct 視窗 {
    const char* 名稱;
    std::function<資料維護視窗*()> 開啟;
    std::function<資料維護視窗*()> 另開;  // a second program's window on the same file
    std::function<QLineEdit*(資料維護視窗*)> 代號欄, 修改欄;
    QString 表, 代號欄名, 欄;
    QStringList 各表;
    std::function<void(sqldb::Connection&, const QString& 代號, const QString& 文字)> 存入;
    QString 所示, 鄰近, 新代號;
};

template <class W>
視窗 視窗例(const char* 名稱, QLineEdit* W::*代號欄, QLineEdit* W::*修改欄, QString 表, QString 代號欄名,
            QString 欄, QStringList 其他表, QString 存入語法, QStringList 其他存入語法, QStringList 代號) {
    return {名稱,
            [] { return windows::show<W>(); },
            [] { return new W; },
            [代號欄](資料維護視窗* w) { return static_cast<W*>(w)->*代號欄; },
            [修改欄](資料維護視窗* w) { return static_cast<W*>(w)->*修改欄; },
            表,
            代號欄名,
            欄,
            QStringList{表} + 其他表,
            [=](sqldb::Connection& c, const QString& 代號, const QString& 文字) {
                c.exec(存入語法, {代號, 文字});
                for (const QString& sql : 其他存入語法) c.exec(sql, {代號});
            },
            代號[0],
            代號[1],
            代號[2]};
}

const QList<視窗>& 各視窗() {
    static const QList<視窗> all = {
        視窗例("invoices", &frm發票列印作業::txt發票號碼, &frm發票列印作業::txt備註1, "發票列印作業", "發票號碼", "備註1",
               {"發票明細"},
               "INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 課稅別, 作廢,"
               " 內稅, 合計, 稅額, 總計, 備註1, 備註2, 備註3, 列印) VALUES (?1, '113-02-01', '09:00:00', '1130102',"
               " 'C001', '12345678', '應稅', 'N', 0, 100, 5, 105, ?2, '', '', 'N')",
               {"INSERT INTO 發票明細 (品名代號, 發票品名, 數量, 單價, 金額, 發票號碼, 序) VALUES ('P01', '紙', 1,"
                " 100, 100, ?1, 1)"},
               {"AB00000003", "AB00000002", "AB00000009"}),
        視窗例("quotations", &frm報價作業系統::txt報價單號, &frm報價作業系統::txt印件名稱, "報價作業", "報價單號",
               "印件名稱", {"報價明細"},
               "INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 印件名稱, 數量, 成交單價, 成交總價, 合計,"
               " 稅額, 總計) VALUES (?1, '1140415', 'N', 'C001', ?2, 1, 2, 2, 2, 0, 2)",
               {"INSERT INTO 報價明細 VALUES ('A1', '紙', '', 1, '張', 2, 2, ?1, 1)"},
               {"114040003", "114040002", "114040009"}),
        視窗例("customers", &frm客戶管理系統::txt客戶代號, &frm客戶管理系統::txt客戶全銜, "客戶資料", "客戶代號",
               "客戶全銜", {},
               "INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 建檔日期, 發票稅率) VALUES (?1, '簡稱', ?2,"
               " '1130101', 5)",
               {}, {"C9", "C8", "C7"}),
        視窗例("products", &frm品名基本資料::txt品名代號, &frm品名基本資料::txt發票品名, "品名資料", "品名代號",
               "發票品名", {}, "INSERT INTO 品名資料 (品名代號, 發票品名, 建檔日期) VALUES (?1, ?2, '1130101')", {},
               {"P003", "P002", "P009"}),
        視窗例("catalogue", &frm報價基本資料::txt代號, &frm報價基本資料::txt報價內容, "報價資料", "代號", "報價內容",
               {}, "INSERT INTO 報價資料 (代號, 報價內容, 單價, 單位, 備註) VALUES (?1, ?2, 1, '張', '')", {},
               {"Z3", "Z2", "Z9"}),
        視窗例("other income", &frm其他收支作業::txt單號, &frm其他收支作業::txt內容, "其他收支資料", "單號", "內容",
               {}, "INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額, 支票金額) VALUES (?1, '1130101', ?2, 100, 0)",
               {}, {"1130100003", "1130100002", "1130100009"}),
        視窗例("memos", &frm備忘錄及公告::txt代號, &frm備忘錄及公告::txt對象, "備忘錄", "代號", "對象", {},
               "INSERT INTO 備忘錄 (代號, 日期, 對象, 摘要) VALUES (?1, '1130101', ?2, '摘要')", {},
               {"113010003", "113010002", "113010009"}),
    };
    return all;
}

// What another workstation did meanwhile: it deleted the record on screen and saved another under
// its number (with other values, or with the very values shown), or renumbered the record's
// neighbour into it, or deleted and saved again the table's only record; it only deleted it; it
// only changed it, or changed it after deleting its neighbour through its window.
enum class 他處 { 刪除後另存, 刪除後同值另存, 改號移入, 唯一記錄另存, 僅刪除, 僅修改, 鄰近刪除後修改 };
// What was done to the file after that, before the clerk acts: nothing, compaction, a repair.
enum class 維護 { 無, 壓縮, 修復 };
enum class 動作 { 刪除, 改代號, 儲存 };

const char* 名稱(他處 x) {
    static const char* const n[] = {"deleted and another saved under its number",
                                    "deleted and saved again with equal values",
                                    "deleted and its neighbour renumbered into its number",
                                    "the only record deleted and saved again",
                                    "deleted",
                                    "changed",
                                    "changed after its neighbour's delete"};
    return n[int(x)];
}
const char* 名稱(維護 x) {
    static const char* const n[] = {"", ", compacted", ", repaired"};
    return n[int(x)];
}
const char* 名稱(動作 x) {
    static const char* const n[] = {"delete", "renumber", "save"};
    return n[int(x)];
}

// Everything stored under a code, a line per row, each row's table first; empty: nothing.
std::string 存放(sqldb::Connection& c, const 視窗& v, const QString& 代號) {
    QStringList out;
    for (const QString& t : v.各表)
        for (const QVariantList& r :
             c.query(QString("SELECT * FROM %1 WHERE %2 = ?1 ORDER BY rowid").arg(t, v.代號欄名), {代號}).rows) {
            QStringList values{t};
            for (const QVariant& x : r) values << x.toString();
            out << values.join("|");
        }
    return out.join("\n").toStdString();
}

QString 欄值(sqldb::Connection& c, const 視窗& v, const QString& 代號) {
    return c.scalar(QString("SELECT %1 FROM %2 WHERE %3 = ?1").arg(v.欄, v.表, v.代號欄名), {代號}).toString();
}

// A second program's window deletes a record through its own F3: the newest one, or the one
// before it.
void 另一視窗刪除(const 視窗& v, bool 前一筆) {
    std::unique_ptr<資料維護視窗> 另(v.另開());
    另->show();
    另->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(另.get()));
    另->按鈕(工具列鍵::edit)->trigger();
    if (前一筆) pressKey(另.get(), Qt::Key_PageUp);
    pressKey(另.get(), Qt::Key_F3);
}

class RecordChangedElsewhere : public ::testing::TestWithParam<int> {};

}  // namespace

// From a stale screen a delete, a renumber or a save of a record deleted elsewhere (whether or not
// another was saved under its number, whatever its values) changes nothing: the clerk reads why,
// and the window shows the record now stored under the number, or the nearest one. A record only
// changed elsewhere is deleted, renumbered or saved over: the later save wins. The record's
// identity tells, through a compaction or a repair of the file as well.
TEST_P(RecordChangedElsewhere, TheWindowActsOnlyOnTheRecordItShows) {
    const 視窗& v = 各視窗()[GetParam()];
    const std::pair<他處, 維護> 情形[] = {
        {他處::刪除後另存, 維護::無},       {他處::刪除後同值另存, 維護::無}, {他處::改號移入, 維護::無},
        {他處::唯一記錄另存, 維護::無},     {他處::僅刪除, 維護::無},         {他處::僅修改, 維護::無},
        {他處::鄰近刪除後修改, 維護::無},   {他處::僅修改, 維護::壓縮},       {他處::刪除後同值另存, 維護::壓縮},
        {他處::鄰近刪除後修改, 維護::修復}, {他處::唯一記錄另存, 維護::修復},
    };
    for (const auto& [別處, 之後] : 情形)
        for (動作 作 : {動作::刪除, 動作::改代號, 動作::儲存}) {
            SCOPED_TRACE(QString("%1: %2%3, then %4").arg(v.名稱, 名稱(別處), 名稱(之後), 名稱(作)).toStdString());
            FixedClock clock(QDateTime(QDate(2024, 2, 9), QTime(10, 15, 30)));
            KeepPickList pickList;
            KeepReportCriteria criteria;
            TestDb db;
            DialogRecorder rec;
            auto c = db.open();
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 發票稅率, 統一編號) VALUES ('C001', '甲公司',"
                    " '甲公司', 5, '12345678')");
            c->exec("INSERT INTO 發票月份資料 (發票月份, 發票號碼) VALUES ('1130102', 'AB00000001')");
            // The record on screen is the table's last row where its neighbour's delete could
            // move it.
            const bool 鄰近在前 = 別處 == 他處::鄰近刪除後修改;
            if (鄰近在前) v.存入(*c, v.鄰近, "鄰居");
            v.存入(*c, v.所示, "原來");
            if (!鄰近在前 && 別處 != 他處::唯一記錄另存) v.存入(*c, v.鄰近, "鄰居");

            QPointer<資料維護視窗> w = v.開啟();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            w->按鈕(工具列鍵::edit)->trigger();
            QLineEdit* 代號欄 = v.代號欄(w);
            QLineEdit* 修改欄 = v.修改欄(w);
            ASSERT_EQ(代號欄->text(), v.所示);
            ASSERT_EQ(修改欄->text(), "原來");

            const auto 刪除所示 = [&] {
                for (const QString& t : v.各表) c->exec(QString("DELETE FROM %1 WHERE %2 = ?1").arg(t, v.代號欄名), {v.所示});
            };
            switch (別處) {
            case 他處::刪除後另存:
            case 他處::唯一記錄另存:
                刪除所示();
                v.存入(*c, v.所示, "另一筆");
                break;
            case 他處::刪除後同值另存:
                刪除所示();
                v.存入(*c, v.所示, "原來");
                break;
            case 他處::改號移入:
                另一視窗刪除(v, false);
                ASSERT_EQ(存放(*c, v, v.所示), "");
                for (const QString& t : v.各表)
                    c->exec(QString("UPDATE %1 SET %2 = ?1 WHERE %2 = ?2").arg(t, v.代號欄名), {v.所示, v.鄰近});
                break;
            case 他處::僅刪除: 刪除所示(); break;
            case 他處::鄰近刪除後修改:
                另一視窗刪除(v, true);
                ASSERT_EQ(存放(*c, v, v.鄰近), "");
                [[fallthrough]];
            case 他處::僅修改:
                c->exec(QString("UPDATE %1 SET %2 = '他處改' WHERE %3 = ?1").arg(v.表, v.欄, v.代號欄名), {v.所示});
            }
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            switch (之後) {
            case 維護::無: break;
            case 維護::壓縮: ASSERT_NO_THROW(重整資料庫(db.path(), db.folder() + "/Tmp.db", db.password())); break;
            case 維護::修復:
                c.reset();
                ASSERT_NO_THROW(修復資料庫檔案(db.path(), db.folder() + "/Tmp.db", db.password()));
                c = db.open();
            }
            const auto 所示前 = 存放(*c, v, v.所示), 鄰近前 = 存放(*c, v, v.鄰近);
            rec.messages.clear();

            switch (作) {
            case 動作::刪除: pressKey(w, Qt::Key_F3); break;
            case 動作::改代號:
                QTest::mousePress(代號欄, Qt::LeftButton);
                代號欄->setText(v.新代號);
                pressKey(w, Qt::Key_F8);
                break;
            case 動作::儲存:
                修改欄->setText("本機改");
                pressKey(w, Qt::Key_F8);
            }

            const QStringList 訊息 = rec.texts();
            EXPECT_EQ(存放(*c, v, v.鄰近), 鄰近前);
            if (別處 == 他處::僅修改 || 別處 == 他處::鄰近刪除後修改) {
                switch (作) {
                case 動作::刪除:
                    EXPECT_TRUE(訊息.contains("資料刪除完畢!")) << 訊息.join(" | ").toStdString();
                    EXPECT_EQ(存放(*c, v, v.所示), "");
                    break;
                case 動作::改代號:
                    EXPECT_TRUE(訊息.contains("資料更新完畢!")) << 訊息.join(" | ").toStdString();
                    EXPECT_EQ(存放(*c, v, v.所示), "");
                    // Header and lines under the new number, the header as the screen had it.
                    EXPECT_EQ(QString::fromStdString(存放(*c, v, v.新代號)).count('\n'), v.各表.size() - 1);
                    EXPECT_EQ(欄值(*c, v, v.新代號), "原來");
                    break;
                case 動作::儲存:
                    EXPECT_TRUE(訊息.contains("資料更新完畢!")) << 訊息.join(" | ").toStdString();
                    EXPECT_EQ(欄值(*c, v, v.所示), "本機改");
                    EXPECT_EQ(修改欄->text(), "本機改");
                }
            } else {
                const bool 另存 = 別處 != 他處::僅刪除;
                const QString 無法 = 作 == 動作::刪除 ? "無法刪除!" : "無法更新!";
                const QString 原因 = 另存 ? "此筆資料已在其他工作站刪除並以相同代號存入另一筆資料, " : "此筆資料已不存在, ";
                EXPECT_TRUE(訊息.contains(原因 + 無法)) << 訊息.join(" | ").toStdString();
                EXPECT_FALSE(訊息.contains("資料刪除完畢!"));
                EXPECT_FALSE(訊息.contains("資料更新完畢!"));
                EXPECT_EQ(存放(*c, v, v.所示), 所示前);
                EXPECT_EQ(存放(*c, v, v.新代號), "");
                // The record now stored under the number, or the nearest one.
                EXPECT_EQ(w->畫面模式, 畫面模式::修改);
                EXPECT_EQ(代號欄->text(), 另存 ? v.所示 : v.鄰近);
                EXPECT_EQ(修改欄->text(), 另存 ? 欄值(*c, v, v.所示) : QString("鄰居"));
            }
            delete w.data();
        }
}

INSTANTIATE_TEST_SUITE_P(EveryRecordWindow, RecordChangedElsewhere, ::testing::Range(0, int(各視窗().size())),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return QString(各視窗()[i.param].名稱).replace(' ', '_').toStdString();
                         });

// A record written afresh by its save (the catalogue deletes and inserts) stays the same record
// for a second program that shows it; and a number deleted through the window and saved again
// elsewhere does not take the deleted record's place for that program, also where the deleted
// record held the highest rowid (which a new row would be given again).
TEST(RecordOnTwoScreens, CatalogueWrittenAfreshStaysTheSameRecord) {
    TestDb db;
    DialogRecorder rec;
    auto c = db.open();
    // A3 first: its save as a fresh row would move it to the end.
    for (const char* code : {"A3", "A1", "A2"})
        c->exec("INSERT INTO 報價資料 (代號, 報價內容) VALUES (?1, '原來')", {code});
    std::unique_ptr<frm報價基本資料> a(new frm報價基本資料), b(new frm報價基本資料);
    for (auto* x : {a.get(), b.get()}) {
        x->show();
        x->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(x));
        ASSERT_EQ(x->txt代號->text(), "A3");
    }
    const auto 報價內容 = [&](const char* code) {
        return c->scalar("SELECT 報價內容 FROM 報價資料 WHERE 代號 = ?1", {code}).toString();
    };

    // A changes A3; B, still showing it as it was, saves over it.
    a->txt報價內容->setText("甲改");
    pressKey(a.get(), Qt::Key_F8);
    b->txt報價內容->setText("乙改");
    rec.messages.clear();
    pressKey(b.get(), Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"確定更新此筆資料?", "資料更新完畢!"}));
    EXPECT_EQ(報價內容("A3"), "乙改");

    // Both step back to A2, the row written last. A deletes it, and A2 is saved again elsewhere;
    // B's delete leaves the new one.
    for (auto* x : {a.get(), b.get()}) {
        pressKey(x, Qt::Key_PageUp);
        ASSERT_EQ(x->txt代號->text(), "A2");
    }
    pressKey(a.get(), Qt::Key_F3);
    c->exec("INSERT INTO 報價資料 (代號, 報價內容) VALUES ('A2', '新的')");
    rec.messages.clear();
    pressKey(b.get(), Qt::Key_F3);
    EXPECT_EQ(rec.texts(), QStringList({"確定要刪除此筆資料?",
                                        "此筆資料已在其他工作站刪除並以相同代號存入另一筆資料, 無法刪除!"}));
    EXPECT_EQ(報價內容("A2"), "新的");
    EXPECT_EQ(b->txt報價內容->text(), "新的");
    // The rows keep the order they were written in.
    QStringList order;
    for (const QVariantList& r : c->query("SELECT 代號 FROM 報價資料 ORDER BY rowid").rows) order << r[0].toString();
    EXPECT_EQ(order, (QStringList{"A3", "A1", "A2"}));
}
