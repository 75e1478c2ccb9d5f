#include "quotations/frm報價作業系統.h"
#include "quotationwindowtest.h"

#include "common/mod一般.h"
#include "masterdata/frm客戶管理系統.h"
#include "quotations/frm報價基本資料.h"
#include "platform/f1book.h"
#include "platform/flexgrid.h"
#include "platform/windowregistry.h"
#include "quotations/frm複製資料.h"
#include "support/clerkinput.h"
#include "support/picklist.h"
#include "support/recordwindow.h"
#include "support/statementlog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using dialogs::Icon;

}  // namespace

TEST_F(報價作業系統, OpeningShowsANewUnnumberedQuotation) {
    quotation({"114040001"});
    open();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    EXPECT_EQ(w->windowTitle(), "報價作業系統");
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->txt報價單號->text(), "");
    EXPECT_FALSE(w->txt報價單號->isReadOnly());
    EXPECT_EQ(focus(), w->txt報價單號);
    EXPECT_EQ(w->txt報價日期->text(), "1140520");
    EXPECT_EQ(w->txt成交->text(), "N");
    EXPECT_TRUE(w->txt成交->isReadOnly());
    EXPECT_EQ(w->目前代號, "114040001");
    // The toolbar: thirteen buttons with 預覽 after 列印, only 儲存 of the record buttons.
    QStringList keys;
    for (QAction* a : w->Toolbar1->actions())
        if (!a->isSeparator()) keys << a->objectName();
    EXPECT_EQ(keys, QStringList({"add", "edit", "search", "print", "preview", "reload", "del", "first", "previous",
                                 "next", "last", "save", "exit"}));
    EXPECT_TRUE(w->按鈕(工具列鍵::save)->isEnabled());
    for (工具列鍵 k : 記錄按鈕)
        if (k != 工具列鍵::save) {
            EXPECT_FALSE(w->按鈕(k)->isEnabled()) << k;
        }
    EXPECT_FALSE(w->Toolbar1->findChild<QAction*>("preview")->isEnabled());
    QStringList second;
    for (QAction* a : w->Toolbar2->actions()) second << a->objectName() + ":" + a->toolTip();
    EXPECT_EQ(second, QStringList({"成交:成交", "單價:單價", "客戶:客戶管理系統", "報價:報價基本資料", "複製:複製"}));
    QStringList headings;
    for (int c = 1; c <= 7; ++c) headings << w->fml明細->heading(c);
    EXPECT_EQ(headings, QStringList({"代號", "內容", "規格", "數量", "單位", "單價", "金額"}));
}

// The road of one quotation: the customer by code, the job, a line completed from the
// catalogue, the totals at the customer's rate, the save drawing the number of the month.
TEST_F(報價作業系統, AQuotationIsTypedCompletedTotalledAndSaved) {
    quotation({"114050007"});
    quotation({"114040031"});
    open();
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->txt客戶代號);
    keys("c001");
    EXPECT_EQ(w->txt客戶代號->text(), "C001");
    key(Qt::Key_Return);
    EXPECT_EQ(w->lbl客戶簡稱->text(), "甲公司");
    EXPECT_EQ(w->txt聯絡電話->text(), "02-1");
    EXPECT_EQ(w->txt傳真電話->text(), "02-2");
    EXPECT_EQ(w->txt聯絡人->text(), "王先生");
    EXPECT_EQ(focus(), w->txt報價日期);
    // The deal box is passed over.
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->txt印件名稱);
    keys("DM");
    key(Qt::Key_Return);
    keys("A4");
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->txt數量);
    keys("3x");
    EXPECT_EQ(w->txt數量->text(), "3");
    key(Qt::Key_Return);
    keys("1.5");
    EXPECT_EQ(w->txt成交總價->text(), "5");  // 4.5 away from zero
    type(w->txt聯絡人, "陳小姐");
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->fml明細);
    EXPECT_EQ(w->fml明細->curRow(), 1);
    EXPECT_EQ(w->fml明細->curCol(), 1);
    keys("A1");
    key(Qt::Key_Return);
    EXPECT_EQ(text(1, 2), "銅版紙");
    EXPECT_EQ(text(1, 5), "令");
    EXPECT_EQ(text(1, 6), "120");
    EXPECT_EQ(w->fml明細->curCol(), 2);
    cell(1, 4, "1.5");
    EXPECT_EQ(text(1, 4), "1.50");
    EXPECT_EQ(w->fml明細->formattedText(1, 4), "2");
    EXPECT_EQ(text(1, 7), "180");
    cell(2, 2, "裝訂");
    cell(2, 7, "830");
    EXPECT_EQ(totals(), QStringList({"1010", "51", "1061"}));  // 50.5 away from zero
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();

    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList{"資料儲存完畢!"});
    EXPECT_EQ(rec.last().title, "資料儲存");
    EXPECT_EQ(rec.last().icon, Icon::Information);
    EXPECT_EQ(header("114050008"),
              QVariantList({"114050008", "1140520", "N", "C001", "02-1", "02-2", "陳小姐", "DM", "A4", 3.0, 1.5, 5.0,
                            1010.0, 51.0, 1061.0, ""}));
    EXPECT_EQ(lines("114050008"),
              QVector<QVariantList>({{"A1", "銅版紙", "", 1.5, "令", 120.0, 180.0, 1},
                                     {"", "裝訂", "", 0.0, "", 0.0, 830.0, 2}}));
    // The saved quotation is shown again, as stored.
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->目前代號, "114050008");
    EXPECT_EQ(w->txt報價單號->text(), "114050008");
    EXPECT_TRUE(w->txt報價單號->isReadOnly());
    EXPECT_EQ(w->明細列數, 2);
    EXPECT_EQ(totals(), QStringList({"1010", "51", "1061"}));
    for (工具列鍵 k : 記錄按鈕) EXPECT_TRUE(w->按鈕(k)->isEnabled()) << k;
    EXPECT_TRUE(w->Toolbar1->findChild<QAction*>("preview")->isEnabled());
}

TEST_F(報價作業系統, TheNumberTakesTheMonthOfTheDateAndRestartsEachMonth) {
    quotation({"114040031"});
    quotation({"114050002"});
    open();
    填妥();
    type(w->txt報價日期, "1140430");
    key(Qt::Key_F8);
    EXPECT_EQ(w->txt報價單號->text(), "114040032");
    // A month without quotations starts at 0001; a six-digit date is padded first.
    tool(工具列鍵::add);
    填妥();
    type(w->txt報價日期, "991231");
    key(Qt::Key_F8);
    EXPECT_EQ(w->txt報價單號->text(), "099120001");
    EXPECT_EQ(header("099120001").value(1), "0991231");
    // A typed number is kept.
    tool(工具列鍵::add);
    填妥();
    type(w->txt報價單號, "x-1");
    key(Qt::Key_F8);
    EXPECT_EQ(header("X-1").value(0), "X-1");
}

TEST_F(報價作業系統, ASaveIsRefusedWhenTheMonthsNumbersAreUsedUp) {
    quotation({"114059999"});
    open();
    填妥();
    key(Qt::Key_F8);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.last().text.contains("9999")) << rec.last().text.toStdString();
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(count("報價作業"), 1);
    EXPECT_EQ(count("報價明細"), 0);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
}

TEST_F(報價作業系統, TheTaxUsesTheRateOfTheQuotationsOwnCustomer) {
    quotation({"114050001", "1140501", "N", "C002", 1000, 0, 1000, {{"A1", "銅版紙", "", 1, "令", 1000, 1000}}});
    open();
    填妥();
    EXPECT_EQ(totals(), QStringList({"240", "12", "252"}));
    cell(1, 4, "3");
    EXPECT_EQ(totals(), QStringList({"360", "18", "378"}));
    // A customer chosen later counts from the next change of the lines.
    type(w->txt客戶代號, "乙商行");
    key(Qt::Key_Return);
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
    EXPECT_EQ(totals(), QStringList({"360", "18", "378"}));
    cell(1, 4, "1");
    EXPECT_EQ(totals(), QStringList({"120", "0", "120"}));
    // A stored quotation brings its customer's rate.
    tool(工具列鍵::edit);
    EXPECT_EQ(w->客戶發票稅率, 0);
    cell(1, 4, "2");
    EXPECT_EQ(totals(), QStringList({"2000", "0", "2000"}));
}

TEST_F(報價作業系統, TheCustomerIsFoundByCodeOrShortNameOrPickedFromTheList) {
    open();
    type(w->txt客戶代號, "乙商行");
    key(Qt::Key_Return);
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
    EXPECT_EQ(w->lbl客戶簡稱->text(), "乙商行");
    EXPECT_EQ(rec.modalTitles.size(), 0);
    // Unknown: the pick-list filtered by the text; Esc there empties the customer.
    type(w->txt客戶代號, "C9");
    rec.onModal(pickNothing());
    key(Qt::Key_Return);
    EXPECT_EQ(輔助視窗篩選, "C9");
    EXPECT_EQ(rec.modalTitles.size(), 1);
    EXPECT_EQ(w->txt客戶代號->text(), "");
    EXPECT_EQ(w->txt聯絡人->text(), "");
    // The button always opens the list; Esc there changes nothing, a choice fills the customer.
    type(w->txt客戶代號, "C002");
    key(Qt::Key_Return);
    rec.onModal(pickNothing());
    w->scmd客戶代號->click();
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
    EXPECT_EQ(w->lbl客戶簡稱->text(), "乙商行");
    w->txt客戶代號->setText("C00");
    rec.onModal(pickRow(1));
    w->scmd客戶代號->click();
    EXPECT_EQ(w->txt客戶代號->text(), "C001");
    EXPECT_EQ(w->lbl客戶簡稱->text(), "甲公司");
    EXPECT_EQ(w->客戶發票稅率, 5);
    // A typed code without a look-up is not kept: the save stops.
    type(w->txt客戶代號, "C002");
    EXPECT_EQ(w->lbl客戶簡稱->text(), "");
    rec.messages.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList{"「客戶」、「報價日期」欄位不可為空白!"});
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(w->txt客戶代號->text(), "");
    EXPECT_EQ(count("報價作業"), 0);
}

TEST_F(報價作業系統, LineCellsKeepTheirLengthLimitsAndNeedTheRowAbove) {
    open();
    const struct {
        int col;
        QString typed, kept, message;
    } cases[] = {
        {2, "一二三四五六七八九十一二三四五六", "一二三四五六七八九十一二三四五", "最多只可輸入30個字!"},
        {3, "abcdefghijk一二三四五", "abcdefghijk一二三四", "最多只可輸入20個字!"},
        {5, "一二三四五六", "一二三四五", "最多只可輸入10個字!"},
        {7, "123456789", "12345678", "最多只可輸入8個字!"},
        {4, "123456789", "12345678", "最多只可輸入8個字!"},
        {6, "1234.5678", "1234.567", "最多只可輸入8個字!"},
    };
    for (const auto& c : cases) {
        rec.messages.clear();
        cell(1, c.col, c.typed);
        EXPECT_EQ(text(1, c.col), c.kept) << c.col;
        EXPECT_EQ(rec.texts(), QStringList{c.message}) << c.col;
        EXPECT_EQ(rec.last().title, "訊息");
    }
    // A cut quantity or price leaves the amount alone.
    EXPECT_EQ(text(1, 7), "12345678");
    // A code over four bytes is cut, but looked up whole: an item text typed as code.
    rec.messages.clear();
    cell(2, 1, "銅版紙");
    EXPECT_EQ(text(2, 1), "銅版");
    EXPECT_EQ(text(2, 2), "銅版紙");
    EXPECT_EQ(rec.texts(), QStringList{"最多只可輸入4個字!"});
    // The number columns take only their characters.
    cell(3, 7, "1.5a");
    EXPECT_EQ(text(3, 7), "15");
    // Under a blank line nothing can be typed.
    rec.messages.clear();
    w->fml明細->setFocus();
    w->fml明細->setActiveCell(5, 2);
    keys("x");
    EXPECT_EQ(rec.texts(), QStringList{"前一列資料尚未輸入!"});
    EXPECT_EQ(rec.last().title, "警告");
    EXPECT_EQ(text(5, 2), "");
    EXPECT_EQ(w->明細列數, 3);
}

TEST_F(報價作業系統, ACodeOrPickFillsTheItemAndTheAmountWaitsForQuantityOrPrice) {
    open();
    cell(1, 4, "3");
    EXPECT_EQ(text(1, 7), "0");
    // An amount the clerk typed first stands: a known code fills text, unit and price only.
    cell(1, 7, "500");
    cell(1, 1, "B2");
    EXPECT_EQ(QStringList({text(1, 2), text(1, 5), text(1, 6), text(1, 7)}),
              QStringList({"上光", "張", "2.5", "500"}));
    // An unknown code empties them and leaves the amount; the code stays as typed (after the
    // cell's text).
    cell(1, 3, "大");
    cell(1, 1, "Z");
    EXPECT_EQ(QStringList({text(1, 1), text(1, 2), text(1, 3), text(1, 5), text(1, 6), text(1, 7)}),
              QStringList({"B2Z", "", "大", "", "", "500"}));
    // F9 in the code column: the whole catalogue, the chosen item, the cursor on 規格.
    w->fml明細->setActiveCell(1, 1);
    rec.onModal([](QDialog& d) {
        auto* g = d.findChild<FlexGrid*>("MSHFlexGrid1");
        EXPECT_EQ(g->rows(), 3);
        EXPECT_EQ(g->textMatrix(1, 0), "A1");
        EXPECT_EQ(g->colWidth(4), 0);
        return pickRow(1)(d);
    });
    key(Qt::Key_F9);
    EXPECT_EQ(rec.modalTitles, QStringList{"報價輔助視窗"});
    EXPECT_EQ(輔助選取資料[4].toString(), "厚");
    EXPECT_EQ(QStringList({text(1, 1), text(1, 2), text(1, 3), text(1, 5), text(1, 6), text(1, 7)}),
              QStringList({"A1", "銅版紙", "大", "令", "120", "500"}));
    EXPECT_EQ(w->fml明細->curCol(), 3);
    // The price edited again: the amount follows quantity times price.
    cell(1, 6, "120");
    EXPECT_EQ(text(1, 7), "360");
    w->fml明細->setActiveCell(1, 3);
    // F9 elsewhere does nothing; Delete in the code column empties code, text, unit and price.
    key(Qt::Key_F9);
    EXPECT_EQ(rec.modalTitles.size(), 1);
    w->fml明細->setActiveCell(1, 1);
    key(Qt::Key_Delete);
    EXPECT_EQ(QStringList({text(1, 1), text(1, 2), text(1, 3), text(1, 4), text(1, 5), text(1, 6), text(1, 7)}),
              QStringList({"", "", "大", "3.00", "", "", "360"}));
    // The pick button does what F9 does; a pick closed without a choice changes nothing.
    rec.onModal(pickNothing());
    w->cmd輔助->click();
    EXPECT_EQ(rec.modalTitles.size(), 2);
    EXPECT_EQ(text(1, 1), "");
}

TEST_F(報價作業系統, DeletingALineUpdatesTheTotalsAndUnitPriceWorksBackFromTheTotal) {
    open();
    填妥();
    cell(2, 1, "B2");
    cell(2, 4, "100");
    EXPECT_EQ(totals(), QStringList({"490", "25", "515"}));  // 24.5 away from zero
    w->fml明細->setActiveCell(1, 2);
    EXPECT_TRUE(w->cmd刪除->isEnabled());
    w->cmd刪除->click();
    EXPECT_EQ(w->明細列數, 1);
    EXPECT_EQ(text(1, 1), "B2");
    EXPECT_EQ(totals(), QStringList({"250", "13", "263"}));
    // 單價 works the unit price back from the total.
    type(w->txt數量, "3");
    cell(1, 7, "1000");
    tool2("單價")->trigger();
    EXPECT_EQ(w->txt成交單價->text(), "333.33");
    EXPECT_EQ(w->txt成交總價->text(), "1000");
    w->txt數量->clear();
    w->txt成交單價->setText("9");
    tool2("單價")->trigger();
    EXPECT_EQ(w->txt成交單價->text(), "9");
}

// A counted line left blank is stored blank, also the last one that the grid does not return.
TEST_F(報價作業系統, ACountedBlankRowIsStoredAsABlankLine) {
    open();
    填妥();
    w->fml明細->setFocus();
    w->fml明細->setActiveCell(2, 3);
    keys("x");
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    ASSERT_EQ(w->明細列數, 2);
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList{"資料儲存完畢!"});
    EXPECT_EQ(lines("114050001"), QVector<QVariantList>({{"A1", "銅版紙", "", 2.0, "令", 120.0, 240.0, 1},
                                                          {"", "", "", 0.0, "", 0.0, 0.0, 2}}));
}

TEST_F(報價作業系統, AFailedSaveLeavesNoHalfQuotation) {
    quotation({"114040001", "1140401", "N", "C001", 100, 5, 105, {{"A1", "舊", "", 1, "令", 100, 100}}});
    db.open()->script(
        "CREATE TRIGGER 第二列失敗 BEFORE INSERT ON 報價明細 WHEN NEW.序 = 2"
        " BEGIN SELECT RAISE(ABORT, '明細寫入失敗'); END;");
    open();
    填妥();
    cell(2, 2, "二");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList{"明細寫入失敗"});
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(count("報價作業"), 1);
    EXPECT_EQ(count("報價明細"), 1);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    // The drawn number stays in the box; the screen keeps what was typed.
    EXPECT_EQ(w->txt報價單號->text(), "114050001");
    EXPECT_EQ(text(2, 2), "二");

    // An edit that fails keeps the stored header and lines.
    tool(工具列鍵::edit);
    cell(1, 2, "新");
    cell(2, 2, "二");
    rec.messages.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"確定更新此筆資料?", "明細寫入失敗"}));
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(lines("114040001").value(0).value(1), "舊");
    EXPECT_EQ(count("報價明細"), 1);
}

TEST_F(報價作業系統, EditingTheHeaderSavesWithoutReloadingTheScreen) {
    quotation({"114040001", "1140401", "N", "C001", 100, 5, 105, {{"A1", "舊", "", 1, "令", 100, 100}}});
    open();
    tool(工具列鍵::edit);
    EXPECT_EQ(w->txt印件名稱->text(), "型錄");
    EXPECT_EQ(w->txt數量->text(), "1000");
    EXPECT_EQ(w->txt成交單價->text(), "1.5");
    EXPECT_EQ(w->txt成交總價->text(), "1500");
    EXPECT_EQ(w->txt備註->toPlainText(), "舊備註");
    EXPECT_EQ(focus(), w->txt報價日期);
    type(w->txt印件名稱, "海報");
    rec.answer(dialogs::No);
    key(Qt::Key_F8);
    EXPECT_EQ(header("114040001").value(7), "型錄");
    rec.messages.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"確定更新此筆資料?", "資料更新完畢!"}));
    EXPECT_EQ(header("114040001").value(7), "海報");
    EXPECT_EQ(w->txt印件名稱->text(), "海報");
    EXPECT_EQ(lines("114040001").size(), 1);
}

TEST_F(報價作業系統, ARenumberIsAskedOnceAndMovesTheLinesToTheNewNumber) {
    quotation({"114040001", "1140401", "N", "C001", 100, 5, 105,
               {{"A1", "一", "", 1, "令", 100, 100}, {"B2", "二", "", 1, "張", 3, 3}}});
    quotation({"114040002"});
    open();
    // In 新增 mode a click asks nothing.
    QTest::mouseClick(w->txt報價單號, Qt::LeftButton);
    EXPECT_TRUE(rec.messages.isEmpty());
    tool(工具列鍵::edit);
    tool(工具列鍵::first);
    rec.answer(dialogs::Yes);
    QTest::mouseClick(w->txt報價單號, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{"確定修改報價單號?"});
    EXPECT_FALSE(w->txt報價單號->isReadOnly());
    QTest::mouseClick(w->txt報價單號, Qt::LeftButton);
    EXPECT_EQ(rec.messages.size(), 1);
    // A number in use: refused, both quotations stay.
    type(w->txt報價單號, "114040002");
    rec.messages.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"確定更新此筆資料?", "報價單號重複!"}));
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(lines("114040001").size(), 2);
    EXPECT_EQ(lines("114040002").size(), 0);
    // A free number: header and lines move, the window shows it read-only.
    type(w->txt報價單號, "t1");
    rec.messages.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"確定更新此筆資料?", "資料更新完畢!"}));
    EXPECT_TRUE(header("114040001").isEmpty());
    EXPECT_EQ(lines("114040001").size(), 0);
    EXPECT_EQ(header("T1").value(7), "型錄");
    const auto moved = lines("T1");
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved[1][1], "二");
    EXPECT_EQ(moved[1][7], 2);
    EXPECT_EQ(w->目前代號, "T1");
    EXPECT_EQ(w->txt報價單號->text(), "T1");
    EXPECT_TRUE(w->txt報價單號->isReadOnly());
    EXPECT_FALSE(w->代號修改旗標);
}

TEST_F(報價作業系統, BrowsingFollowsNumberOrderWithAMessageAtEitherEnd) {
    for (const char* no : {"114040002", "114040001", "114050001"}) quotation({no});
    open();
    // In 新增 mode the moves are off.
    key(Qt::Key_PageDown);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_TRUE(rec.messages.isEmpty());
    tool(工具列鍵::edit);
    EXPECT_EQ(w->txt報價單號->text(), "114050001");
    key(Qt::Key_PageDown);
    EXPECT_EQ(rec.texts(), QStringList{"目前的資料錄位置在最後一筆!"});
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(w->txt報價單號->text(), "114050001");
    key(Qt::Key_PageUp);
    EXPECT_EQ(w->txt報價單號->text(), "114040002");
    key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->txt報價單號->text(), "114040002");
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w->txt報價單號->text(), "114040001");
    rec.messages.clear();
    key(Qt::Key_PageUp);
    EXPECT_EQ(rec.texts(), QStringList{"目前的資料錄位置在第一筆!"});
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w->txt報價單號->text(), "114050001");
    // A quotation whose customer is gone cannot be shown.
    db.open()->exec("UPDATE 報價作業 SET 客戶代號 = 'C9' WHERE 報價單號 = '114040002'");
    rec.messages.clear();
    key(Qt::Key_PageUp);
    EXPECT_EQ(rec.texts(), QStringList{"依報價單號顯示資料發生錯誤!"});
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_TRUE(w->txt印件名稱->isReadOnly());
}

// Stepping through quotations reads the catalogue again only after it has changed, here or on
// another workstation; the next look-up of a code then finds the item as it now is. A file
// without the catalogue's mark has it read at every step.
TEST_F(報價作業系統, TheCatalogueIsReadAgainOnlyAfterItChanges) {
    for (const char* no : {"114040001", "114040002"}) quotation({no});
    open();
    tool(工具列鍵::edit);
    const auto catalogueReads = [&](const std::function<void()>& act) {
        StatementLog log;
        act();
        return int(std::count_if(log.statements.begin(), log.statements.end(),
                                 [](const QString& sql) { return sql.contains("FROM 報價資料 ORDER BY"); }));
    };
    const auto step = [&] {
        key(Qt::Key_PageUp);
        key(Qt::Key_PageDown);
    };
    EXPECT_EQ(catalogueReads(step), 0);
    EXPECT_EQ(w->txt報價單號->text(), "114040002");

    // Another workstation changes a price: the next step reads the catalogue, once.
    db.open()->exec("UPDATE 報價資料 SET 單價 = 130 WHERE 代號 = 'A1'");
    EXPECT_EQ(catalogueReads(step), 1);
    tool(工具列鍵::add);
    cell(1, 1, "A1");
    EXPECT_EQ(text(1, 6), "130");
    // An item added, then removed: found, then gone.
    db.open()->exec("INSERT INTO 報價資料 (代號, 報價內容, 單價, 單位, 備註) VALUES ('C3', '裁切', 7, '次', '')");
    tool(工具列鍵::add);
    cell(1, 1, "C3");
    EXPECT_EQ(text(1, 2), "裁切");
    db.open()->exec("DELETE FROM 報價資料 WHERE 代號 = 'C3'");
    tool(工具列鍵::add);
    cell(1, 1, "C3");
    EXPECT_EQ(text(1, 2), "");

    db.open()->script("DROP TABLE 報價資料異動");
    tool(工具列鍵::edit);
    EXPECT_EQ(catalogueReads(step), 2);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

TEST_F(報價作業系統, ACopyTakesANewNumberAndDate) {
    quotation({"114040001", "1140401", "Y", "C001", 103, 5, 108,
               {{"A1", "一", "", 1, "令", 100, 100}, {"B2", "二", "", 1, "張", 3, 3}}});
    quotation({"114050003"});
    open();
    tool(工具列鍵::edit);
    tool(工具列鍵::first);
    // The offered number is the next of this month, the date today; confirmed as offered.
    rec.onModal([](QDialog& d) {
        auto& c = dynamic_cast<frm複製資料&>(d);
        EXPECT_EQ(c.windowTitle(), "複製資料");
        EXPECT_EQ(c.lbl代號->text(), "新報價單號:");
        EXPECT_EQ(c.lbl日期->text(), "新報價日期:");
        EXPECT_EQ(c.txt代號->text(), "114050004");
        EXPECT_EQ(c.txt日期->text(), "1140520");
        c.scmd複製->click();
        return d.result();
    });
    tool2("複製")->trigger();
    EXPECT_EQ(rec.texts(), QStringList{"資料複製完畢!"});
    EXPECT_EQ(rec.last().title, "資料更新");
    QVariantList copy = header("114050004"), original = header("114040001");
    EXPECT_EQ(copy.mid(0, 3), QVariantList({"114050004", "1140520", "N"}));
    EXPECT_EQ(copy.mid(3), original.mid(3));
    EXPECT_EQ(original[2], "Y");
    const auto copied = lines("114050004");
    ASSERT_EQ(copied.size(), 2);
    EXPECT_EQ(copied[1].mid(0, 7), lines("114040001")[1].mid(0, 7));
    EXPECT_EQ(w->目前代號, "114050004");
    EXPECT_EQ(w->txt成交->text(), "N");

    // A typed number and a six-digit date; letters become capitals.
    rec.messages.clear();
    rec.onModal([](QDialog& d) {
        auto& c = dynamic_cast<frm複製資料&>(d);
        retype(c.txt代號, "k-77");
        EXPECT_EQ(c.txt代號->text(), "K-77");
        retype(c.txt日期, "990105");
        c.scmd複製->click();
        return d.result();
    });
    tool2("複製")->trigger();
    EXPECT_EQ(header("K-77").value(1), "0990105");
    // Cancelled or closed: nothing.
    rec.onModal([](QDialog& d) {
        dynamic_cast<frm複製資料&>(d).scmd取消->click();
        return d.result();
    });
    tool2("複製")->trigger();
    rec.onModal(pickNothing());
    tool2("複製")->trigger();
    EXPECT_EQ(count("報價作業"), 4);
}

TEST_F(報價作業系統, TheNumberAndDateAreCheckedBeforeACopy) {
    quotation({"114040001"});
    open();
    tool(工具列鍵::edit);
    auto copyAs = [&](const QString& no, const QString& date) {
        rec.messages.clear();
        rec.onModal([no, date](QDialog& d) {
            auto& c = dynamic_cast<frm複製資料&>(d);
            c.txt代號->setText(no);
            c.txt日期->setText(date);
            c.scmd複製->click();
            return d.result();
        });
        tool2("複製")->trigger();
    };
    const struct {
        QString no, date, message, title;
    } cases[] = {
        {"", "1140520", "「報價單號」欄位不可為空白!", "錯誤"},
        {"114040001", "1140520", "報價單號重複!", "更新錯誤"},
        {"114050009", "1140231", "「報價日期」日期輸入錯誤!", "錯誤"},
        {"114050009", "11405", "「報價日期」日期輸入錯誤!", "錯誤"},
    };
    for (const auto& c : cases) {
        copyAs(c.no, c.date);
        EXPECT_EQ(rec.texts(), QStringList{c.message}) << c.no.toStdString() << c.date.toStdString();
        EXPECT_EQ(rec.last().title, c.title);
        EXPECT_EQ(count("報價作業"), 1);
    }
    EXPECT_EQ(w->目前代號, "114040001");
}

TEST_F(報價作業系統, TheDealFlagChangesOnlyAStoredQuotationOnScreen) {
    quotation({"114040001"});
    open();
    // In 新增 mode the button does nothing.
    tool2("成交")->trigger();
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(w->txt成交->text(), "N");
    EXPECT_EQ(header("114040001").value(2), "N");
    tool(工具列鍵::edit);
    rec.answer(dialogs::No);
    tool2("成交")->trigger();
    EXPECT_EQ(rec.texts(), QStringList{"確定此筆報價單已成交?"});
    EXPECT_EQ(header("114040001").value(2), "N");
    tool2("成交")->trigger();
    EXPECT_EQ(w->txt成交->text(), "Y");
    EXPECT_EQ(header("114040001").value(2), "Y");
    rec.messages.clear();
    tool2("成交")->trigger();
    EXPECT_EQ(rec.texts(), QStringList{"確定此筆報價單取消成交?"});
    EXPECT_EQ(header("114040001").value(2), "N");
    // A failed write: the box shows the stored flag.
    db.open()->script(
        "CREATE TRIGGER 不可成交 BEFORE UPDATE ON 報價作業 BEGIN SELECT RAISE(ABORT, '成交寫入失敗'); END;");
    rec.messages.clear();
    tool2("成交")->trigger();
    EXPECT_EQ(rec.texts(), QStringList({"確定此筆報價單已成交?", "成交寫入失敗"}));
    EXPECT_EQ(rec.last().title, "成交錯誤");
    EXPECT_EQ(w->txt成交->text(), "N");
}

// Another workstation deleted the quotation on screen and saved another under its number: the
// deal flag leaves the new one as it is, and the window shows it.
TEST_F(報價作業系統, TheDealFlagOfAQuotationReplacedElsewhereLeavesTheNewOne) {
    quotation({"114040002"});
    quotation({"114040001"});
    open();
    tool(工具列鍵::edit);
    ASSERT_EQ(w->txt報價單號->text(), "114040002");
    db.open()->exec("DELETE FROM 報價作業 WHERE 報價單號 = '114040002'");
    quotation({"114040002", "1140415", "N", "C002"});
    rec.messages.clear();
    tool2("成交")->trigger();
    EXPECT_EQ(rec.texts(), QStringList({"確定此筆報價單已成交?",
                                        "此筆資料已在其他工作站刪除並以相同代號存入另一筆資料, 無法更新!"}));
    EXPECT_EQ(rec.last().title, "成交錯誤");
    EXPECT_EQ(header("114040002").value(2), "N");
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
    EXPECT_EQ(w->txt成交->text(), "N");
}

TEST_F(報價作業系統, DeletingAQuotationDeletesItsLinesAndPrintRows) {
    quotation({"114040001", "1140401", "Y", "C001", 100, 5, 105, {{"A1", "一", "", 1, "令", 100, 100}}});
    quotation({"114040002", "1140401", "N", "C001", 100, 5, 105, {{"A1", "一", "", 1, "令", 100, 100}}});
    db.open()->exec("INSERT INTO 報價明細報表 (報價單號, 序) VALUES ('114040002', 1), ('114040001', 1)");
    open();
    tool(工具列鍵::edit);
    rec.answer(dialogs::Yes);
    key(Qt::Key_F3);
    EXPECT_EQ(rec.texts(), QStringList({"確定要刪除此筆資料?", "資料刪除完畢!"}));
    EXPECT_EQ(rec.messages[0].title, "刪除詢問");
    EXPECT_EQ(count("報價明細報表"), 1);
    EXPECT_EQ(lines("114040002").size(), 0);
    EXPECT_EQ(w->txt報價單號->text(), "114040001");
    // A deal asks its own question; the last one leaves an empty table.
    rec.messages.clear();
    key(Qt::Key_F3);
    EXPECT_EQ(rec.texts(),
              QStringList({"此筆報價單已成交,確定要刪除?", "資料刪除完畢!", "資料庫無任何資料, 請先新增資料!"}));
    EXPECT_EQ(count("報價作業") + count("報價明細") + count("報價明細報表"), 0);
    EXPECT_FALSE(w->按鈕(工具列鍵::del)->isEnabled());
}

// Another workstation deleted the quotation on screen meanwhile: the delete says so under its
// title instead of announcing a success, touches nothing else, and the window moves on to the
// nearest quotation left.
TEST_F(報價作業系統, DeletingAQuotationGoneElsewhereReportsAFailureAndShowsTheNearestLeft) {
    quotation({"114040001", "1140401", "N", "C001", 100, 5, 105, {{"A1", "一", "", 1, "令", 100, 100}}});
    quotation({"114040002", "1140401", "N", "C001", 100, 5, 105, {{"A1", "一", "", 1, "令", 100, 100}}});
    open();
    tool(工具列鍵::edit);
    ASSERT_EQ(w->txt報價單號->text(), "114040002");
    for (const char* table : {"報價作業", "報價明細"})
        db.open()->exec(QString("DELETE FROM %1 WHERE 報價單號 = '114040002'").arg(table));
    rec.answer(dialogs::Yes);
    key(Qt::Key_F3);
    EXPECT_EQ(rec.texts(), QStringList({"確定要刪除此筆資料?", "此筆資料已不存在, 無法刪除!"}));
    EXPECT_EQ(rec.last().title, "刪除錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(count("報價作業"), 1);
    EXPECT_EQ(lines("114040001").size(), 1);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->txt報價單號->text(), "114040001");
    EXPECT_EQ(w->fml明細->text(1, 2), "一");
}

// The window opens large enough that the grid shows every column whole and eight lines, and
// each column is wide enough for the widest value its limit lets in.
TEST_F(報價作業系統, TheWindowIsLargeEnoughForEveryColumnAndEightLines) {
    open();
    const QString 國(QChar(0x570B));
    expectWholeGrid({{"代號", 國.repeated(2)},
                     {"內容", 國.repeated(15)},
                     {"規格", 國.repeated(10)},
                     {"數量", "99999999"},
                     {"單位", 國.repeated(5)},
                     {"單價", "99999999.00"},
                     {"金額", "99999999"}},
                    8);
}

TEST_F(報價作業系統, FunctionKeysSwitchPanesAndEscClosesAtOnce) {
    open();
    type(w->txt聯絡人, "x");
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->fml明細);
    w->tab明細->setCurrentIndex(1);
    w->txt備註->setFocus();
    keys("a");
    key(Qt::Key_Return);
    keys("b");
    EXPECT_EQ(focus(), w->txt備註);
    EXPECT_EQ(w->txt備註->toPlainText(), "a\nb");
    // F2 and F4 from any pane.
    key(Qt::Key_F2);
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    key(Qt::Key_F4);
    EXPECT_EQ(w->畫面模式, 畫面模式::列印);
    key(Qt::Key_F1);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    // Esc closes at once, typed input and all.
    type(w->txt印件名稱, "未存");
    key(Qt::Key_Escape);
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_FALSE(w && w->isVisible());
}

TEST_F(報價作業系統, TheCustomerButtonOpensTheCustomerWindow) {
    open();
    type(w->txt客戶代號, "乙商行");
    tool2("客戶")->trigger();
    auto* customers = windows::existing<frm客戶管理系統>();
    ASSERT_NE(customers, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(customers));
    EXPECT_EQ(customers->txt客戶代號->text(), "C002");
    EXPECT_EQ(w->txt客戶代號->text(), "乙商行");
}

TEST_F(報價作業系統, TheCatalogueButtonOpensTheCatalogueWindow) {
    open();
    tool2("報價")->trigger();
    auto* catalogue = windows::existing<frm報價基本資料>();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_TRUE(catalogue->isVisible());
    EXPECT_FALSE(catalogue->isModal());
}

// Every new quotation starts with the stored default remark, line breaks kept, the spaces at
// its ends trimmed; a remark that cannot be read is reported and the box stays empty.
TEST_F(報價作業系統, ANewQuotationTakesTheDefaultRemark) {
    db.open()->exec("INSERT INTO 備註預設值 (備註) VALUES (?1)", {"  一、報價有效期間三十天\n二、未稅  "});
    open();
    EXPECT_EQ(w->txt備註->toPlainText(), "一、報價有效期間三十天\n二、未稅");
    w->txt備註->setPlainText("改過的備註");
    tool(工具列鍵::add);
    EXPECT_EQ(w->txt備註->toPlainText(), "一、報價有效期間三十天\n二、未稅");
    db.open()->script("ALTER TABLE 備註預設值 RENAME TO 別的表");
    rec.messages.clear();
    tool(工具列鍵::add);
    ASSERT_FALSE(rec.messages.isEmpty());
    EXPECT_EQ(rec.messages.first().title, "取得預設值資料錯誤");
    EXPECT_EQ(w->txt備註->toPlainText(), "");
}

TEST_F(報價作業系統, TheWindowStaysUsableWhenTheLatestNumberCannotBeRead) {
    db.open()->script("ALTER TABLE 報價作業 RENAME TO 別的表");
    open();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "取得所有報價單號錯誤");
    // The clerk reads the program's own words, not the database's English.
    EXPECT_EQ(rec.last().text.section('\n', 0, 0), "資料庫缺少本系統需要的資料表或欄位，請確認資料庫是本系統這個版本的資料庫。");
    EXPECT_FALSE(rec.last().text.contains("no such table")) << rec.last().text.toStdString();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->txt印件名稱->isReadOnly());
    EXPECT_FALSE(w->按鈕(工具列鍵::save)->isEnabled());
    db.open()->script("ALTER TABLE 別的表 RENAME TO 報價作業");
    rec.messages.clear();
    tool(工具列鍵::add);
    EXPECT_FALSE(w->txt印件名稱->isReadOnly());
    EXPECT_TRUE(w->按鈕(工具列鍵::save)->isEnabled());
}
