#include "accounts/frm備忘錄及公告.h"

#include "common/mod一般.h"
#include "platform/flexgrid.h"
#include "platform/windowregistry.h"
#include "support/clerkinput.h"
#include "support/closebox.h"
#include "support/dialogrecorder.h"
#include "support/drawn.h"
#include "support/guards.h"
#include "support/recordwindow.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using dialogs::Icon;

const QStringList kSummaryColumns = {"摘要", "摘要2", "摘要3", "摘要4", "摘要5", "摘要6",
                                     "摘要7", "摘要8", "摘要9", "摘要10", "摘要11"};

class MemoWindow : public RecordWindowTest<frm備忘錄及公告> {
protected:
    FixedClock clock{QDateTime(QDate(2024, 5, 7), QTime(9, 30))};  // ROC 113-05-07

    void seed(const QString& code, const QString& date = {}, const QString& target = {},
              const QString& summary = {}) {
        db.open()->exec("INSERT INTO 備忘錄 (代號, 日期, 對象, 摘要) VALUES (?1, ?2, ?3, ?4)",
                        {code, date, target, summary});
    }
    void seedCodes(const QStringList& codes) {
        for (const QString& c : codes) seed(c, c.left(7), "對象" + c, "摘要" + c);
    }

    QStringList codes() { return column("SELECT 代號 FROM 備忘錄 ORDER BY 代號"); }
    // 代號, 日期, 對象 and the eleven summary lines of a stored memo.
    QVariantList row(const QString& code) {
        return firstRow("SELECT 代號, 日期, 對象, " + kSummaryColumns.join(", ") + " FROM 備忘錄 WHERE 代號 = ?1", {code});
    }
};

}  // namespace

TEST_F(MemoWindow, EmptyTableLocksTheBoxesAndLeavesOnlyTheModeButtons) {
    open();
    EXPECT_EQ(w->windowTitle(), "備忘錄及公告");
    ASSERT_EQ(rec.texts(), QStringList{"資料庫無任何資料, 請先新增資料!"});
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(rec.last().icon, Icon::Information);
    EXPECT_TRUE(w->txt日期->isReadOnly());
    EXPECT_TRUE(w->txt摘要[10]->isReadOnly());
    for (工具列鍵 k : 記錄按鈕) EXPECT_FALSE(enabled(k)) << k;
    for (工具列鍵 k : {工具列鍵::add, 工具列鍵::edit, 工具列鍵::search, 工具列鍵::print, 工具列鍵::exit})
        EXPECT_TRUE(enabled(k)) << k;
    // The record pane's boxes and their limits.
    const QVector<QPair<QLineEdit*, int>> limits = {{w->txt代號, 9}, {w->txt日期, 7}, {w->txt對象, 100}};
    for (const auto& [box, limit] : limits) EXPECT_EQ(box->maxLength(), limit) << box->objectName().toStdString();
    ASSERT_EQ(w->txt摘要.size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(w->txt摘要[i]->objectName(), QString("txt摘要(%1)").arg(i));
        EXPECT_EQ(w->txt摘要[i]->maxLength(), 255);
    }
}

TEST_F(MemoWindow, NewMemosAreNumberedByTheirDateWhenSaved) {
    seedCodes({"113050401"});
    open();
    key(Qt::Key_F1);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt代號->text(), "");
    EXPECT_TRUE(w->txt代號->isReadOnly());
    EXPECT_EQ(w->txt日期->text(), "1130507");
    EXPECT_EQ(QApplication::focusWidget(), w->txt日期);
    EXPECT_EQ(w->txt日期->selectedText(), "1130507");
    EXPECT_TRUE(enabled(工具列鍵::save));
    EXPECT_FALSE(enabled(工具列鍵::del));
    // Clicking the empty key box in add mode asks nothing.
    click(w->txt代號);
    EXPECT_TRUE(rec.messages.isEmpty());

    w->txt日期->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txt對象);
    typeKeys(w->txt對象, "  全體同仁 ");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txt摘要[0]);
    typeKeys(w->txt摘要[0], "  下週一盤點 ");
    w->txt摘要[10]->setText(" 最後一行");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList{"資料儲存完畢!"});
    EXPECT_EQ(rec.last().title, "資料儲存");
    QVariantList expected = {"113050701", "1130507", "全體同仁", "  下週一盤點 "};
    for (int i = 1; i < 10; ++i) expected << "";
    expected << " 最後一行";
    EXPECT_EQ(row("113050701"), expected);
    // An empty memo with today's date follows.
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt代號->text(), "");
    EXPECT_EQ(w->txt對象->text(), "");
    EXPECT_EQ(w->txt日期->text(), "1130507");

    // The next of the same date, one of another date, a six-digit date saved from inside its
    // box, and a blank date that takes today's prefix and is stored blank.
    struct Case {
        QString date, code, stored;
    } cases[] = {
        {"1130507", "113050702", "1130507"},
        {"1130504", "113050402", "1130504"},
        {"991231", "099123101", "0991231"},
        {"", "113050703", ""},
    };
    for (const Case& c : cases) {
        retype(w->txt日期, c.date);
        ASSERT_EQ(QApplication::focusWidget(), w->txt日期);
        key(Qt::Key_F8);
        EXPECT_EQ(rec.last().text, "資料儲存完畢!") << c.code.toStdString();
        EXPECT_EQ(row(c.code).value(1), c.stored) << c.code.toStdString();
    }
    EXPECT_EQ(codes(), (QStringList{"099123101", "113050401", "113050402", "113050701", "113050702", "113050703"}));
}

TEST_F(MemoWindow, ASaveThatCannotNumberOrStoreWritesNothingAndDrawsAfreshNextTime) {
    seedCodes({"113050799"});
    open();
    key(Qt::Key_F1);
    // The serial after 99 does not fit the code.
    typeKeys(w->txt對象, "x");
    key(Qt::Key_F8);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().text, "「1130507」的流水號已用完: 代號「1130507100」超過 9 個字, 此筆備忘錄無法儲存!");
    EXPECT_EQ(rec.last().title, "取得代號流水號錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(codes(), QStringList{"113050799"});
    EXPECT_EQ(w->txt代號->text(), "");
    EXPECT_EQ(w->txt對象->text(), "x");
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);

    // Another date; the insert of the drawn code finds it taken (another workstation's row,
    // written by a trigger at that moment): "代號重複!", and the box is emptied again.
    type(w->txt日期, "1130508");
    db.open()->exec(
        "CREATE TRIGGER 搶先 BEFORE INSERT ON 備忘錄 WHEN NEW.代號 = '113050801' "
        "BEGIN INSERT INTO 備忘錄 (代號) VALUES (NEW.代號); END");
    rec.messages.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList{"代號重複!"});
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(codes(), QStringList{"113050799"});
    EXPECT_EQ(w->txt代號->text(), "");
    EXPECT_EQ(w->txt日期->text(), "1130508");
    // Any other failure after the numbering empties it as well.
    db.open()->exec("DROP TRIGGER 搶先");
    db.open()->exec("CREATE TRIGGER 故障 BEFORE INSERT ON 備忘錄 BEGIN SELECT RAISE(ABORT, '寫入失敗'); END");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "寫入失敗");
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(w->txt代號->text(), "");
    db.open()->exec("DROP TRIGGER 故障");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "資料儲存完畢!");
    EXPECT_EQ(codes(), (QStringList{"113050799", "113050801"}));
}

TEST_F(MemoWindow, OpensOnTheNewestAndStepsInCodeOrder) {
    seedCodes({"113050702", "113050101", "113050701"});
    open();
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(w->目前代號, "113050702");
    EXPECT_EQ(w->txt代號->text(), "113050702");
    EXPECT_EQ(w->txt對象->text(), "對象113050702");
    EXPECT_TRUE(w->txt代號->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), w->txt日期);
    EXPECT_TRUE(w->按鈕(工具列鍵::edit)->isChecked());
    for (工具列鍵 k : 記錄按鈕) EXPECT_TRUE(enabled(k)) << k;
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(w->狀態欄(p)->text(), "");

    key(Qt::Key_Home);
    key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->目前代號, "113050702");
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w->目前代號, "113050101");
    key(Qt::Key_PageDown);
    EXPECT_EQ(w->目前代號, "113050701");
    key(Qt::Key_PageUp);
    EXPECT_EQ(w->目前代號, "113050101");
    type(w->txt對象, "typed");
    key(Qt::Key_PageUp);
    EXPECT_EQ(rec.texts(), QStringList{"目前的資料錄位置在第一筆!"});
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(w->txt對象->text(), "typed");
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w->目前代號, "113050702");
    tool(工具列鍵::next);
    EXPECT_EQ(rec.last().text, "目前的資料錄位置在最後一筆!");
    tool(工具列鍵::previous);
    EXPECT_EQ(w->目前代號, "113050701");

    // The memo on screen deleted elsewhere: each way steps to its neighbour in code order.
    db.open()->exec("DELETE FROM 備忘錄 WHERE 代號 = '113050701'");
    tool(工具列鍵::previous);
    EXPECT_EQ(w->目前代號, "113050101");
    tool(工具列鍵::next);
    EXPECT_EQ(w->目前代號, "113050702");
    // ... and with nothing that way: that it is gone is said, not the end of the list, and the
    // newest memo left takes its place on screen.
    tool(工具列鍵::first);
    db.open()->exec("DELETE FROM 備忘錄 WHERE 代號 = '113050101'");
    rec.messages.clear();
    tool(工具列鍵::previous);
    EXPECT_EQ(rec.texts(), QStringList{"此筆資料已不存在!"});
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(w->目前代號, "113050702");
    EXPECT_EQ(w->txt代號->text(), "113050702");
    seed("113050101");
    db.open()->exec("DELETE FROM 備忘錄 WHERE 代號 = '113050702'");
    tool(工具列鍵::first);
    tool(工具列鍵::next);
    EXPECT_EQ(rec.last().text, "目前的資料錄位置在最後一筆!");
    // "reload" of a memo deleted elsewhere leaves the boxes empty, with no message.
    db.open()->exec("DELETE FROM 備忘錄");
    rec.messages.clear();
    tool(工具列鍵::reload);
    EXPECT_EQ(rec.texts(), QStringList{"確定要還原此筆資料?"});
    EXPECT_EQ(rec.last().title, "還原詢問");
    EXPECT_EQ(w->txt代號->text(), "");
}

TEST_F(MemoWindow, EditSavesTheMemoAsTypedUnderItsCode) {
    seedCodes({"113050701", "113050702"});
    open();
    const QString summaries[] = {" 一 ", "", "三  "};
    for (int i = 0; i < 3; ++i) w->txt摘要[i]->setText(summaries[i]);
    type(w->txt對象, " 王先生 ");
    rec.answer(dialogs::No);
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList{"確定更新此筆資料?"});
    EXPECT_EQ(rec.last().title, "詢問");
    EXPECT_EQ(row("113050702").value(2), "對象113050702");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "資料更新完畢!");
    EXPECT_EQ(rec.last().title, "資料更新");
    EXPECT_EQ(row("113050702").mid(0, 6), (QVariantList{"113050702", "1130507", "王先生", " 一 ", "", "三  "}));
    EXPECT_EQ(w->txt對象->text(), " 王先生 ");  // the memo stays on screen as typed
    // Shown again, the summary lines keep their spaces.
    tool(工具列鍵::first);
    tool(工具列鍵::last);
    EXPECT_EQ(w->txt摘要[0]->text(), " 一 ");
    EXPECT_EQ(w->txt摘要[2]->text(), "三  ");

    // An edit with the key box emptied is refused.
    click(w->txt代號);
    w->txt代號->clear();
    rec.messages.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList{"「代號」欄位不可為空白!"});
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
}

TEST_F(MemoWindow, RenameIsConfirmedOnTheKeyBoxAndShowsTheFirstMemoAfterwards) {
    seedCodes({"113050701", "113050702", "113050703"});
    open();
    rec.answer(dialogs::No);
    click(w->txt代號);
    EXPECT_EQ(rec.last().text, "確定修改代號?");
    EXPECT_EQ(rec.last().title, "詢問");
    EXPECT_TRUE(w->txt代號->isReadOnly());
    click(w->txt代號);
    EXPECT_FALSE(w->txt代號->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), w->txt代號);
    click(w->txt代號);  // confirmed once: no further question
    EXPECT_EQ(rec.messages.size(), 2);

    // Onto an existing code: refused, both memos as they were.
    type(w->txt代號, "113050701");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "代號重複!");
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(codes(), (QStringList{"113050701", "113050702", "113050703"}));
    EXPECT_EQ(row("113050701").value(2), "對象113050701");
    // Letters are upper-cased; the renamed memo is stored and the first memo shows.
    type(w->txt代號, "memo1");
    EXPECT_EQ(w->txt代號->text(), "MEMO1");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "資料更新完畢!");
    EXPECT_EQ(codes(), (QStringList{"113050701", "113050702", "MEMO1"}));
    EXPECT_EQ(row("MEMO1").value(2), "對象113050703");
    EXPECT_EQ(w->目前代號, "113050701");
    EXPECT_TRUE(w->txt代號->isReadOnly());
}

TEST_F(MemoWindow, AnEditOfAMemoDeletedElsewhereIsNotBroughtBack) {
    seedCodes({"113050701", "113050702"});
    open();
    type(w->txt對象, "changed");
    db.open()->exec("DELETE FROM 備忘錄 WHERE 代號 = '113050702'");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "此筆資料已不存在, 無法更新!");
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(codes(), QStringList{"113050701"});
    // The window goes on to the nearest memo left.
    EXPECT_EQ(w->目前代號, "113050701");
    EXPECT_EQ(w->txt代號->text(), "113050701");
}

TEST_F(MemoWindow, DeleteAsksDeletesAndShowsTheNewestLeft) {
    seedCodes({"113050701", "113050702"});
    open();
    rec.answer(dialogs::No);
    key(Qt::Key_F3);
    EXPECT_EQ(rec.last().text, "確定要刪除此筆資料?");
    EXPECT_EQ(rec.last().title, "刪除詢問");
    EXPECT_EQ(codes().size(), 2);
    key(Qt::Key_F3);
    EXPECT_EQ(rec.last().text, "資料刪除完畢!");
    EXPECT_EQ(rec.last().title, "資料刪除");
    EXPECT_EQ(w->目前代號, "113050701");
    EXPECT_EQ(w->txt代號->text(), "113050701");
    rec.messages.clear();
    key(Qt::Key_F3);
    EXPECT_EQ(rec.texts(), (QStringList{"確定要刪除此筆資料?", "資料刪除完畢!", "資料庫無任何資料, 請先新增資料!"}));
    EXPECT_FALSE(enabled(工具列鍵::del));
    key(Qt::Key_F3);  // "del" disabled: F3 does nothing
    EXPECT_EQ(rec.messages.size(), 3);
}

TEST_F(MemoWindow, EscAndTheCloseBoxAskTheExitButtonDoesNot) {
    seedCodes({"113050701"});
    open();
    rec.answer(dialogs::No);
    key(Qt::Key_Escape);
    EXPECT_EQ(rec.last().text, "確定離開備忘錄及公告嗎？");
    EXPECT_EQ(rec.last().title, dialogs::kAppTitle);
    EXPECT_EQ(rec.last().icon, Icon::Question);
    EXPECT_TRUE(w->isVisible());
    key(Qt::Key_F2);  // from the query pane as well
    rec.answer(dialogs::No);
    EXPECT_FALSE(clickCloseBox(w));
    EXPECT_EQ(rec.messages.size(), 2);
    key(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w.isNull());
    EXPECT_EQ(windows::existing<frm備忘錄及公告>(), nullptr);

    open();
    rec.messages.clear();
    tool(工具列鍵::exit);
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MemoWindow, QueryFindsAFragmentWithinTheDateRangeNewestFirst) {
    seed("113030101", "1130301", "王先生", "三月的事");  // before the default range
    seed("113040501", "1130405", "李小姐", "繳費");
    seed("113050601", "1130506", "王小姐", "開會");
    seed("113050701", "1130507", "陳先生", "盤點");
    open();
    key(Qt::Key_F2);
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    EXPECT_TRUE(w->pic查詢明細表->isVisible());
    EXPECT_EQ(w->狀態欄(1)->text(), "查詢筆數");
    for (工具列鍵 k : 記錄按鈕) EXPECT_FALSE(enabled(k)) << k;
    // The criterion boxes lie behind the grid: the keys go to the grid.
    EXPECT_EQ(QApplication::focusWidget(), w->MSHFlexGrid1);
    // 60 days before 7 May is 8 March: the range runs from 1 March to 31 May.
    EXPECT_EQ(w->txt查詢內容[1]->text(), "1130301");
    EXPECT_EQ(w->txt查詢內容[2]->text(), "1130531");
    EXPECT_EQ(gridCodes(), (QStringList{"113050701", "113050601", "113040501", "113030101"}));
    const FlexGrid* g = w->MSHFlexGrid1;
    QStringList headings;
    for (int c = 0; c < g->cols(); ++c) headings << g->textMatrix(0, c);
    EXPECT_EQ(headings, (QStringList{"代號", "日期", "對象", "摘要", "H代號"}));
    const int widths[] = {1400, 1200, 3100, 4200, 0};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(g->colWidth(c), widths[c]) << c;
    EXPECT_EQ(w->狀態欄(2)->text(), "4");

    // The criteria: the option names the box, empties it and resets the dates.
    QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
    EXPECT_FALSE(w->scmd看此資料->isEnabled());
    type(w->txt查詢內容[2], "1130405");
    clickOption(w->sopt查詢條件[1]);
    EXPECT_EQ(w->lbl查詢名稱[0]->text(), "對　　象:");
    EXPECT_EQ(w->txt查詢內容[0]->maxLength(), 50);
    EXPECT_EQ(QApplication::focusWidget(), w->txt查詢內容[0]);
    EXPECT_EQ(w->txt查詢內容[2]->text(), "1130531");
    typeKeys(w->txt查詢內容[0], "小姐");
    type(w->txt查詢內容[1], "113a0401");  // digits only; six digits get a leading 0 when left
    EXPECT_EQ(w->txt查詢內容[1]->text(), "1130401");
    type(w->txt查詢內容[1], "990401");
    key(Qt::Key_Tab);
    EXPECT_EQ(w->txt查詢內容[1]->text(), "0990401");
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    EXPECT_EQ(gridCodes(), (QStringList{"113050601", "113040501"}));
    EXPECT_EQ(QApplication::focusWidget(), w->MSHFlexGrid1);

    // An empty end finds nothing: only the header, no opening.
    QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
    w->txt查詢內容[2]->clear();
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    EXPECT_EQ(gridCodes(), QStringList{});
    EXPECT_EQ(w->狀態欄(2)->text(), "0");
    EXPECT_FALSE(w->scmd看此資料->isEnabled());
    QTest::keyClick(w->MSHFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);

    // The criteria of the last query come back on the next entry; a row opens its memo.
    clickOption(w->sopt查詢條件[0]);
    EXPECT_EQ(w->lbl查詢名稱[0]->text(), "代　　號:");
    EXPECT_EQ(w->txt查詢內容[0]->maxLength(), 9);
    typeKeys(w->txt查詢內容[0], "0501");
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    EXPECT_EQ(gridCodes(), QStringList{"113040501"});
    w->MSHFlexGrid1->setFocus();
    QTest::keyClick(w->MSHFlexGrid1, Qt::Key_Return);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->txt代號->text(), "113040501");
    EXPECT_EQ(w->txt對象->text(), "李小姐");
    key(Qt::Key_F2);
    EXPECT_EQ(w->txt查詢內容[0]->text(), "0501");
    EXPECT_EQ(gridCodes(), QStringList{"113040501"});
    // Add or edit mode starts the criteria over.
    tool(工具列鍵::edit);
    key(Qt::Key_F2);
    EXPECT_EQ(w->txt查詢內容[0]->text(), "");
    EXPECT_EQ(gridCodes().size(), 4);
    EXPECT_TRUE(rec.messages.isEmpty());
}

// F2 from any box of the record pane: Down and Enter move in the grid and open a row.
TEST_F(MemoWindow, F2ThenDownAndEnterOpensTheRow) {
    seed("113050601", "1130506", "王小姐", "開會");
    seed("113050701", "1130507", "陳先生", "盤點");
    open();
    w->txt對象->setFocus();
    key(Qt::Key_F2);
    ASSERT_EQ(gridCodes(), (QStringList{"113050701", "113050601"}));
    EXPECT_EQ(QApplication::focusWidget(), w->MSHFlexGrid1);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->txt代號->text(), "113050601");
    EXPECT_TRUE(rec.messages.isEmpty());
}

// A memo window left open over midnight shows the new day in its status bar.
TEST_F(MemoWindow, TheStatusBarDateFollowsMidnight) {
    clock.set(QDateTime(QDate(2024, 5, 7), QTime(23, 59, 30)));
    open();
    auto dateShown = [&] {
        QStringList panels;
        for (QLabel* l : w->StatusBar1->findChildren<QLabel*>()) panels << l->text();
        return panels;
    };
    ASSERT_TRUE(dateShown().contains("2024/05/07"));
    clock.set(QDateTime(QDate(2024, 5, 8), QTime(0, 0, 30)));
    auto* timer = w->StatusBar1->findChild<QTimer*>("日期更新");
    ASSERT_TRUE(timer && timer->isActive());
    timer->setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dateShown().contains("2024/05/08"); }, 1000));
}

TEST_F(MemoWindow, PrintPanePresetsTheRangeAndPrintsTheChosenReport) {
    seedCodes({"113050701", "113050702", "113050801"});
    db.open()->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('大同文具')");
    open();
    tool(工具列鍵::previous);
    key(Qt::Key_F4);
    EXPECT_EQ(w->畫面模式, 畫面模式::列印);
    EXPECT_TRUE(w->pic列印->isVisible());
    for (工具列鍵 k : 記錄按鈕) EXPECT_FALSE(enabled(k)) << k;
    EXPECT_TRUE(w->sopt條件設定[0]->isChecked());
    EXPECT_TRUE(w->sopt選擇報表[0]->isChecked());
    EXPECT_EQ(w->sopt選擇報表[0]->text(), "備忘錄資料表");
    EXPECT_EQ(w->sopt選擇報表[1]->text(), "公告");
    EXPECT_EQ(w->lbl列印單筆->text(), "113050702");
    EXPECT_EQ(w->txt列印範圍[0]->text(), "113050702");
    EXPECT_EQ(w->txt列印範圍[1]->text(), "zzzzzzzzz");
    EXPECT_EQ(w->txt列印範圍[0]->maxLength(), 10);
    EXPECT_FALSE(w->txt列印範圍[0]->isReadOnly());

    auto printed = [&](const QString& report) {
        QDir folder(db.folder());
        const QStringList pdfs = folder.entryList({report + "-*.pdf"}, QDir::Files);
        if (pdfs.size() != 1) return QStringList{QString("%1 files").arg(pdfs.size())};
        const PrintedPdf pdf = readPdf(folder.filePath(pdfs[0]));
        for (const QString& f : pdfs) folder.remove(f);
        QStringList pages;
        for (int p = 1; p <= pdf.pages.size(); ++p) {
            QString found;
            for (const auto& word : pdf.words)
                if (word.page == p && word.text.startsWith("對象")) found = word.text.mid(2);
            pages << found;
        }
        return pages;
    };
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(printed("rpt備忘錄資料表"), QStringList{"113050702"});
    EXPECT_EQ(報表條件一起, 單筆列印碼);
    EXPECT_EQ(報表條件一迄, "113050702");
    EXPECT_EQ(報表公司名稱, "大同文具");

    // A range from the memo shown up to nine "z": every memo from it on, a page each.
    clickOption(w->sopt條件設定[2]);
    EXPECT_EQ(QApplication::focusWidget(), w->txt列印範圍[0]);
    clickOption(w->sopt選擇報表[1]);
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(printed("rpt公告"), (QStringList{"113050702", "113050801"}));
    clickOption(w->sopt條件設定[1]);
    EXPECT_TRUE(w->txt列印範圍[0]->isReadOnly());
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(printed("rpt公告"), (QStringList{"113050701", "113050702", "113050801"}));
    EXPECT_TRUE(rec.messages.isEmpty());

    // A reversed range prints nothing; the preview is a modal window.
    clickOption(w->sopt條件設定[2]);
    type(w->txt列印範圍[0], "113050802");
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{"查無任何資料!"});
    EXPECT_EQ(rec.last().title, "訊息");
    type(w->txt列印範圍[0], "113050801");
    QTest::mouseClick(w->ssc預覽列印, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList{"公告"});
    EXPECT_EQ(printed("rpt公告"), QStringList{"0 files"});

    // Back to the record pane, where the print started.
    QTest::mouseClick(w->ssc回前畫面_列印, Qt::LeftButton);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_TRUE(enabled(工具列鍵::del));
}
