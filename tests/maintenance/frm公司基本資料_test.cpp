/*
 * Drives the company data window as a user would, through its named boxes, toolbar actions and
 * keys, and checks what it shows, which messages it raises and what ends up in the table 公司基本資料.
 * Each test gets its own database and a recorder that takes the place of the message boxes. Rows
 * are put into the table, or the table is broken, before the window opens, because the window
 * reads its data on opening; results are then read back through a separate connection.
 */
#include "maintenance/frm公司基本資料.h"

#include "common/mod一般.h"
#include "common/報表公司資訊.h"
#include "platform/windowregistry.h"
#include "support/closebox.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs parallel to 欄名: entry i names the box that shows column i. The lists of lengths, inputs and
// stored values in the tests follow the same order, so a new field must go to the same place in
// each of them. The first six are the ones a user types into; 啟用日期 is hidden and 系統設定 is
// read-only.
const QStringList 欄位 = {"txt公司名稱", "txt公司地址", "txt電話",  "txt傳真",
                          "txt統一編號", "txt稅藉編號", "txt啟用日期", "txt系統設定"};
const QStringList 欄名 = {"公司名稱", "公司地址", "電話",     "傳真",
                          "統一編號", "稅藉編號", "啟用日期", "系統設定"};

// Callers use the result without a check, so the name printed here is what tells which box is
// missing. ASSERT_NE would not compile in a function that returns a value.
QLineEdit* box(QWidget* w, const QString& name) {
    auto* b = w->findChild<QLineEdit*>(name);
    EXPECT_NE(b, nullptr) << qPrintable(name);
    return b;
}

QAction* action(QWidget* w, const QString& name) { return w->findChild<QAction*>(name); }

// The texts of the eight boxes in the order of 欄位.
QStringList 畫面(QWidget* w) {
    QStringList out;
    for (const QString& n : 欄位) out << box(w, n)->text();
    return out;
}

// A closed window is deleted once control returns to the event loop.
void 刪除已關閉視窗() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class 公司基本資料 : public testing::Test {
protected:
    // Runs before the members are destroyed, so a window left open by a test goes while its
    // database and the recorder still exist. After a test that closed its window there is nothing
    // to delete.
    void TearDown() override {
        if (auto* w = windows::existing<frm公司基本資料>()) delete w;
    }
    TestDb db;
    DialogRecorder rec;
};

}  // namespace

TEST_F(公司基本資料, TheWindowShowsItsLayoutAndFieldLengths) {
    auto* w = windows::show<frm公司基本資料>();
    EXPECT_EQ(w->windowTitle(), "公司基本資料");
    const QList<int> 長度 = {50, 100, 20, 20, 15, 15, 7, 80};
    for (int i = 0; i < 欄位.size(); ++i) EXPECT_EQ(box(w, 欄位[i])->maxLength(), 長度[i]) << i;
    EXPECT_FALSE(box(w, "txt啟用日期")->isVisible());
    EXPECT_TRUE(box(w, "txt系統設定")->isReadOnly());
    // With ClickFocus the box is reached by mouse only, not by Tab.
    EXPECT_EQ(box(w, "txt系統設定")->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(box(w, "txt系統設定")->palette().color(QPalette::Base), QColor(192, 192, 192));
    QStringList labels, hidden;
    // findChildren also returns labels that are not shown, so each one is sorted by its
    // visibility.
    for (auto* l : w->findChildren<QLabel*>()) (l->isVisible() ? labels : hidden) << l->text();
    EXPECT_TRUE(hidden.contains("啟用日期:"));
    for (const char* l : {"公司名稱:", "公司地址:", "電　　話:", "傳　　真:", "統一編號:", "稅籍編號:",
                          "系統設定:", "系統日期"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(l))) << l;
    EXPECT_EQ(action(w, "exit")->toolTip(), "離開(ESC)");
    EXPECT_EQ(action(w, "exit")->text(), "   離開   ");
    EXPECT_EQ(action(w, "save")->toolTip(), "儲存(F8)");
}

TEST_F(公司基本資料, WhatIsSavedShowsAgainOnReopeningAndServesTheReports) {
    auto* w = windows::show<frm公司基本資料>();
    EXPECT_EQ(畫面(w), QStringList(8, QString()));
    EXPECT_EQ(w->focusWidget(), box(w, "txt公司名稱"));
    // Only the first six are typed in; the last two stay empty. The spaces around the name are
    // there to be trimmed by the save.
    const QStringList 輸入 = {"  甲乙公司 ", "台北市信義路1號", "02-1234", "02-5678",
                              "12345678", "A123", "", ""};
    for (int i = 0; i < 6; ++i) box(w, 欄位[i])->setText(輸入[i]);
    // The key goes to a box rather than to the window: F8 must save from inside a field too.
    QTest::keyClick(box(w, "txt電話"), Qt::Key_F8);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().text, "資料儲存完畢!");
    EXPECT_EQ(rec.last().title, "資料儲存");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Information);
    action(w, "exit")->trigger();  // no question
    // Carries out the pending deletion, so that the window shown next is a new one that has to
    // read its data from the table.
    刪除已關閉視窗();
    EXPECT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(windows::existing<frm公司基本資料>(), nullptr);

    auto* again = windows::show<frm公司基本資料>();
    QStringList expected = 輸入;
    expected[0] = "甲乙公司";
    EXPECT_EQ(畫面(again), expected);

    auto c = db.open();
    EXPECT_EQ(c->scalar("SELECT count(*) FROM 公司基本資料").toInt(), 1);
    // Fills the global 報表公司 variables from the table; they match the first five fields, name to
    // 統一編號.
    取得報表公司資訊(*c);
    EXPECT_EQ(QStringList({報表公司名稱, 報表公司地址, 報表公司電話, 報表公司傳真, 報表公司統編}),
              expected.mid(0, 5));
}

TEST_F(公司基本資料, OfManyRowsTheFirstIsShownAndASaveKeepsOneWithItsFlags) {
    auto c = db.open();
    // The two rows differ in 選項, '11' against '1', which shows at the end whose flags were kept.
    c->exec("INSERT INTO 公司基本資料 (公司名稱, 公司地址, 電話, 啟用日期, 系統設定, 請款名稱, 選項, 重整) "
            "VALUES ('第一', NULL, '  09 ', ' 100101', '舊字樣', '請款', '11', '1000505')");
    c->exec("INSERT INTO 公司基本資料 (公司名稱, 選項) VALUES ('第二', '1')");
    auto* w = windows::show<frm公司基本資料>();
    // Stored values appear unchanged, spaces included, and NULL appears as empty text. Trimming
    // happens on saving: '  09 ' becomes '09' below.
    EXPECT_EQ(畫面(w), QStringList({"第一", "", "  09 ", "", "", "", " 100101", "舊字樣"}));
    QTest::keyClick(w, Qt::Key_F8);
    // Saving a second time must not add a row.
    QTest::keyClick(w, Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"資料儲存完畢!", "資料儲存完畢!"}));
    const sqldb::Rows r = c->query("SELECT * FROM 公司基本資料");
    ASSERT_EQ(r.count(), 1);
    const QStringList 存入 = {"第一", "", "09", "", "", "", "100101", "舊字樣"};
    for (int i = 0; i < 欄名.size(); ++i) EXPECT_EQ(r.value(0, 欄名[i]), 存入[i]) << qPrintable(欄名[i]);
    // A save must not re-arm the one-time address conversion.
    EXPECT_EQ(r.value(0, "選項"), "11");
    EXPECT_EQ(r.value(0, "請款名稱"), "請款");
    EXPECT_EQ(r.value(0, "重整"), "1000505");
}

TEST_F(公司基本資料, EscAndTheCloseBoxAskBeforeLeavingAndExitDoesNot) {
    struct 例 {
        const char* 方式;
        int 回答;  // 0: nothing is asked
        bool 關閉;
    };
    for (const 例& e : {例{"esc", dialogs::No, false}, 例{"esc", dialogs::Yes, true},
                        例{"closebox", dialogs::No, false}, 例{"closebox", dialogs::Yes, true},
                        例{"exit", 0, true}, 例{"program", 0, true}}) {
        // A recorder for each case starts without messages, so the counts below belong to this
        // case alone.
        DialogRecorder r;
        auto* w = windows::show<frm公司基本資料>();
        // An unsaved change: it must survive the answer No, and no way of leaving may write it,
        // which the row count of 0 at the end of the case checks.
        box(w, "txt公司地址")->setText("未存");
        if (e.回答) r.answer(e.回答);
        const QString how = e.方式;
        if (how == "esc") QTest::keyClick(box(w, "txt公司地址"), Qt::Key_Escape);
        else if (how == "closebox") clickCloseBox(w);
        else if (how == "exit") action(w, "exit")->trigger();
        else w->close();
        刪除已關閉視窗();
        if (e.回答) {
            ASSERT_EQ(r.messages.size(), 1) << e.方式;
            EXPECT_EQ(r.last().text, "確定離開公司基本資料嗎？");
            EXPECT_EQ(r.last().buttons, dialogs::Buttons::YesNo);
            EXPECT_EQ(r.last().icon, dialogs::Icon::Question);
            EXPECT_EQ(r.last().title, "Quillane");
        } else {
            EXPECT_TRUE(r.messages.isEmpty()) << e.方式;
        }
        EXPECT_EQ(windows::existing<frm公司基本資料>() == nullptr, e.關閉) << e.方式 << e.回答;
        if (!e.關閉) {
            EXPECT_EQ(box(w, "txt公司地址")->text(), "未存");
            // Deleting the widget sends no close event, so nothing is asked, and the next case
            // starts without a window.
            delete w;
        }
        EXPECT_EQ(db.open()->scalar("SELECT count(*) FROM 公司基本資料").toInt(), 0);
    }
}

TEST_F(公司基本資料, EnterMovesToTheNextFieldAndAClickFillsTheSystemSetting) {
    auto* w = windows::show<frm公司基本資料>();
    // Keyboard focus is settled only once the window is active, and the loop below relies on
    // focusWidget().
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QStringList order;
    for (int i = 0; i < 6; ++i) {
        order << w->focusWidget()->objectName();
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(order, QStringList({"txt公司名稱", "txt公司地址", "txt電話", "txt傳真", "txt統一編號",
                                  "txt稅藉編號"}));
    // Six presses pass through six boxes and come back to the first, so the hidden date and the
    // click-only 系統設定 are skipped.
    EXPECT_EQ(w->focusWidget()->objectName(), "txt公司名稱");  // round again

    box(w, "txt電話")->setText("0912");
    // The focus was in txt公司名稱, so this is a real change of focus, after which the whole text must
    // be selected.
    box(w, "txt電話")->setFocus();
    EXPECT_EQ(box(w, "txt電話")->selectedText(), "0912");

    QTest::mouseClick(box(w, "txt系統設定"), Qt::LeftButton);
    // QLineEdit cuts text beyond its maximum length, so equality also shows that the constant fits
    // the 80 characters.
    EXPECT_EQ(box(w, "txt系統設定")->text(), 系統設定字樣);
    QTest::keyClick(w, Qt::Key_F8);
    EXPECT_EQ(db.open()->scalar("SELECT 系統設定 FROM 公司基本資料").toString(), 系統設定字樣);
}

TEST_F(公司基本資料, FailedReadsAndSavesAreReported) {
    // With the table gone, both the read on opening and the later save fail, each under its own
    // title.
    db.open()->script("DROP TABLE 公司基本資料");
    auto* w = windows::show<frm公司基本資料>();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "取得公司基本資料錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    // After a failed read the window stays usable, and after the failed save the typed text is
    // still there.
    EXPECT_TRUE(w->isEnabled());
    box(w, "txt公司名稱")->setText("甲");
    QTest::keyClick(w, Qt::Key_F8);
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_TRUE(rec.last().text.contains("公司基本資料")) << qPrintable(rec.last().text);
    EXPECT_EQ(box(w, "txt公司名稱")->text(), "甲");
    // Null means that no wait cursor was left behind by the failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(公司基本資料, AFailedSaveLeavesTheOldDataAsItWas) {
    auto c = db.open();
    c->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('舊'), ('舊二')");
    // Makes any UPDATE of the table fail with a known text. Seeing that text shows that the save
    // got as far as its UPDATE.
    c->script("CREATE TRIGGER 擋住 BEFORE UPDATE ON 公司基本資料 BEGIN SELECT RAISE(ABORT, '擋住了'); END");
    auto* w = windows::show<frm公司基本資料>();
    box(w, "txt公司名稱")->setText("新");
    QTest::keyClick(w, Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"擋住了"}));
    // A successful save would leave one row; both must remain here, so a failed save may not
    // remove the extra row either.
    EXPECT_EQ(c->scalar("SELECT group_concat(公司名稱) FROM 公司基本資料").toString(), "舊,舊二");
}
