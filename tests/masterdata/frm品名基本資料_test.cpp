/*
 * Drives the product window as a clerk would, by keys, toolbar and mouse, and checks the boxes,
 * focus, messages and stored rows that result. Tests write their products to the test database
 * before the window is shown, because it loads a record as it opens, and read them back past the
 * window. A refusal is queued with rec.answer just before the action that asks; a question with no
 * queued answer goes on as if the clerk had said yes. Messages pile up in rec, so several tests
 * count them to prove that nothing further was said.
 */
#include "masterdata/frm品名基本資料.h"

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
#include <QScreen>
#include <QScrollBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using dialogs::Icon;

// One row to seed. Members left out of the braces keep their defaults, so {"P001", "膠帶"} is a
// product with price 0 and no date or remark.
struct Product {
    QString code, name;
    double price = 0;
    QString date, remark;
};

// Writes and reads the tables through connections opened from db, not through the window, so a
// check sees what was stored even where the boxes show something else.
class ProductWindow : public RecordWindowTest<frm品名基本資料> {
protected:
    // The order of the values must follow the column list, since they are bound by position to ?1
    // to ?5.
    void seed(const QVector<Product>& products) {
        auto c = db.open();
        for (const Product& p : products)
            c->exec("INSERT INTO 品名資料 (品名代號, 發票品名, 單價, 建檔日期, 備註) VALUES (?1, ?2, ?3, ?4, ?5)",
                    {p.code, p.name, p.price, p.date, p.remark});
    }
    // Gives each code a name of its own, "P001" becoming "品名P001", for tests in which the codes
    // alone matter.
    void seedCodes(const QStringList& codes) {
        QVector<Product> ps;
        for (const QString& c : codes) ps.append({c, "品名" + c});
        seed(ps);
    }

    // In 修改 mode a press on the locked key box is what asks whether to rename the product; without
    // that press the box stays read-only.
    void pressKeyBox() { click(w->txt品名代號); }

    // Sorted by code, so the expected lists do not depend on the order in which rows were seeded
    // or saved.
    QStringList codes() { return column("SELECT 品名代號 FROM 品名資料 ORDER BY 品名代號"); }
    // The values come in the order of Product's members, and the price comes back as a number,
    // which is why expected rows write 3.0 or 0.0 in third place.
    QVariantList row(const QString& code) {
        return firstRow("SELECT 品名代號, 發票品名, 單價, 建檔日期, 備註 FROM 品名資料 WHERE 品名代號 = ?1", {code});
    }
    // An invoice line that uses a product; it keeps its own copy of the code and name.
    void seedInvoiceLine(const QString& code) {
        // The invoice number and sequence are fixed, so a test seeds one line with this. The
        // line's name is 紙 whatever the product is called.
        db.open()->exec("INSERT INTO 發票明細 (品名代號, 發票品名, 發票號碼, 序) VALUES (?1, '紙', 'AB00000001', 1)",
                        {code});
    }
    // Read after a rename or a delete to show that the invoice line still holds the old code.
    QStringList invoiceLineCodes() { return column("SELECT 品名代號 FROM 發票明細 ORDER BY 序"); }
    // Whether the criteria panel lies in front of the grid.
    bool criteriaInFront() {
        // childAt gives the innermost visible widget at the point, which may be a box or label
        // inside the panel, so a descendant of the panel counts as well as the panel itself.
        // Looking at the centre works as long as the open panel covers the middle of its parent.
        QWidget* area = w->span查詢條件->parentWidget();
        QWidget* top = area->childAt(area->rect().center());
        return top && (top == w->span查詢條件 || w->span查詢條件->isAncestorOf(top));
    }
};

}  // namespace

// With no product to show, the window still starts in 修改 mode but with its boxes locked and the
// record buttons off; the buttons that change mode, and exit, stay on.
TEST_F(ProductWindow, EmptyTableLocksTheBoxesAndOnlyAddWorks) {
    open();
    ASSERT_EQ(rec.texts(), QStringList{"資料庫無任何資料, 請先新增資料!"});
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(rec.last().icon, Icon::Information);
    EXPECT_EQ(w->windowTitle(), "品名基本資料");
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    for (QLineEdit* b : {w->txt品名代號, w->txt發票品名, w->txt單價, w->txt備註, w->txt建檔日期})
        EXPECT_TRUE(b->isReadOnly()) << b->objectName().toStdString();
    for (工具列鍵 k : 記錄按鈕) EXPECT_FALSE(enabled(k)) << k;
    for (工具列鍵 k : {工具列鍵::add, 工具列鍵::edit, 工具列鍵::search, 工具列鍵::print, 工具列鍵::exit})
        EXPECT_TRUE(enabled(k)) << k;

    // Delete, save and the four moves have no record to work on. The count of one below, the
    // message from opening, shows that the keys stay as silent as their disabled buttons.
    key(Qt::Key_F3);
    key(Qt::Key_F8);
    key(Qt::Key_PageUp);
    key(Qt::Key_PageDown);
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(rec.messages.size(), 1);

    // 新增 unlocks the boxes. With no code stored there is nothing to number from, so the key box
    // starts empty, and saving at once meets the blank check.
    key(Qt::Key_F1);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt品名代號->text(), "");
    EXPECT_FALSE(w->txt品名代號->isReadOnly());
    EXPECT_TRUE(w->按鈕(工具列鍵::add)->isChecked());
    EXPECT_TRUE(enabled(工具列鍵::save));
    EXPECT_FALSE(enabled(工具列鍵::del));
    EXPECT_EQ(QApplication::focusWidget(), w->txt品名代號);
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "「品名代號」、「發票品名」欄位不可為空白!");
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_TRUE(codes().isEmpty());
}

// P002 is seeded before P001, so reaching P001 by Ctrl+Home and then P002 by PageDown shows that
// browsing follows the code and not the order of writing.
TEST_F(ProductWindow, OpensOnTheNewestAndBrowsesInCodeOrder) {
    seed({{"P002", "紙箱", 12.5, "1130507", "r2"}, {"P001", "膠帶"}, {"P003", "紙杯"}});
    open();
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(w->目前代號, "P003");
    EXPECT_EQ(w->txt品名代號->text(), "P003");
    EXPECT_TRUE(w->txt品名代號->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), w->txt發票品名);
    EXPECT_EQ(w->txt發票品名->selectedText(), "紙杯");
    EXPECT_TRUE(w->按鈕(工具列鍵::edit)->isChecked());
    EXPECT_TRUE(w->pic基本資料->isVisible());
    EXPECT_FALSE(w->pic查詢明細表->isVisible());
    // Panels 1 to 4 are blank outside the query, which puts its caption and row count in the first
    // two.
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(w->狀態欄(p)->text(), "");
    EXPECT_EQ(w->狀態欄(6)->text(), "系統日期");

    // The jump needs Ctrl and nothing else: with Shift added, or with Home alone, the window stays
    // on P003 and the caret keys keep their use inside a box.
    key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_Home);
    EXPECT_EQ(w->目前代號, "P003");
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w->目前代號, "P001");
    key(Qt::Key_PageDown);
    EXPECT_EQ(w->txt品名代號->text(), "P002");
    EXPECT_EQ(w->txt發票品名->text(), "紙箱");
    EXPECT_EQ(w->txt單價->text(), "12.5");
    EXPECT_EQ(w->txt建檔日期->text(), "1130507");
    EXPECT_EQ(w->txt備註->text(), "r2");
    key(Qt::Key_PageUp);
    EXPECT_EQ(w->目前代號, "P001");

    // Before the first: the message, and what was typed stays.
    type(w->txt發票品名, "typed");
    key(Qt::Key_PageUp);
    EXPECT_EQ(rec.last().text, "目前的資料錄位置在第一筆!");
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(w->txt發票品名->text(), "typed");
    EXPECT_EQ(w->目前代號, "P001");

    // Moving away drops the unsaved "typed" without a question. The final count of two messages
    // has room just for the notices at the two ends of the list.
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w->目前代號, "P003");
    tool(工具列鍵::previous);
    EXPECT_EQ(w->目前代號, "P002");
    tool(工具列鍵::last);
    tool(工具列鍵::next);
    EXPECT_EQ(rec.last().text, "目前的資料錄位置在最後一筆!");
    tool(工具列鍵::first);
    EXPECT_EQ(w->目前代號, "P001");
    EXPECT_EQ(rec.messages.size(), 2);
}

// Walks one new record through its boxes by Return, in the order code, name, price, remark, date,
// then saves it and goes on with the next number.
TEST_F(ProductWindow, NewRecordsAreNumberedSavedAndFollowedByTheNext) {
    // Nine products make the next number carry: after P009 comes P010, with the width of three
    // digits kept.
    seedCodes({"P001", "P002", "P003", "P004", "P005", "P006", "P007", "P008", "P009"});
    open();
    key(Qt::Key_F1);
    EXPECT_EQ(w->txt品名代號->text(), "P010");
    EXPECT_EQ(w->txt品名代號->selectedText(), "P010");
    key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->txt發票品名) << QApplication::focusWidget()->objectName().toStdString();
    typeKeys(w->txt發票品名, "A4紙");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txt單價);
    QTest::keyClicks(w->txt單價, "1x2.50-");  // digits and the point only
    EXPECT_EQ(w->txt單價->text(), "12.50");
    key(Qt::Key_Return);
    // The blanks around the remark are trimmed by the save; the stored row below holds "note".
    QTest::keyClicks(w->txt備註, " note ");
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txt建檔日期);
    // The slash drops out and leaves 990101, six digits, which a leading zero makes into the seven
    // of year 099, month 01, day 01.
    QTest::keyClicks(w->txt建檔日期, "99/0101");
    key(Qt::Key_Return);  // leaving the box pads the six-digit date
    EXPECT_EQ(w->txt建檔日期->text(), "0990101");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "資料儲存完畢!");
    EXPECT_EQ(rec.last().title, "資料儲存");
    EXPECT_EQ(row("P010"), (QVariantList{"P010", "A4紙", 12.5, "0990101", "note"}));
    // A save in 新增 mode stays there with the boxes cleared and the number counted on from the row
    // just stored, so a clerk can enter products one after another.
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt品名代號->text(), "P011");
    EXPECT_EQ(w->txt發票品名->text(), "");

    // An empty price is saved as 0 and shown as 0; an empty date stays empty.
    type(w->txt發票品名, "x");
    key(Qt::Key_F8);
    EXPECT_EQ(row("P011"), (QVariantList{"P011", "x", 0.0, "", ""}));
    // Returning to 修改 loads the record from the table again, so the "0" in the price box is the
    // stored value and not the empty box that was saved.
    tool(工具列鍵::edit);
    EXPECT_EQ(w->txt品名代號->text(), "P011");
    EXPECT_EQ(w->txt單價->text(), "0");
}

// The three refusals come in the order blank, date, duplicate, so each box is put right before the
// next check can be seen.
TEST_F(ProductWindow, SaveRefusesBlankBoxesBadDatesAndDuplicates) {
    seedCodes({"ABC"});
    open();
    key(Qt::Key_F1);
    // A code without digits at its end cannot be counted on and is offered unchanged. That makes
    // it a duplicate of the stored ABC, which the last part of the test relies on.
    EXPECT_EQ(w->txt品名代號->text(), "ABC");
    // Three blanks count as an empty name, so the check looks at the trimmed text.
    type(w->txt發票品名, "   ");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "「品名代號」、「發票品名」欄位不可為空白!");

    type(w->txt發票品名, "n");
    type(w->txt建檔日期, "1130231");
    // Focus is moved off the date box first, so finding it there afterwards proves that the failed
    // save brought it back and selected the bad date.
    w->txt發票品名->setFocus();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "「建檔日期」日期輸入錯誤!");
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(QApplication::focusWidget(), w->txt建檔日期);
    EXPECT_EQ(w->txt建檔日期->selectedText(), "1130231");

    // Year 113 is 2024, a leap year, so 29 February passes where 31 February did not, and the save
    // gets as far as the duplicate code.
    type(w->txt建檔日期, "1130229");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "品名代號重複!");
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt發票品名->text(), "n");
    EXPECT_EQ(codes(), QStringList{"ABC"});
}

// The queued No covers the first save alone and leaves the row as it was; the second save, by the
// toolbar, is confirmed and writes both changed boxes.
TEST_F(ProductWindow, EditAsksThenUpdatesInPlace) {
    seed({{"P001", "舊", 5}});
    open();
    type(w->txt發票品名, "新");
    type(w->txt單價, "7.25");
    rec.answer(dialogs::No);
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "確定更新此筆資料?");
    EXPECT_EQ(rec.last().title, "詢問");
    EXPECT_EQ(rec.last().buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(row("P001")[1], "舊");
    tool(工具列鍵::save);
    EXPECT_EQ(rec.last().text, "資料更新完畢!");
    EXPECT_EQ(rec.last().title, "資料更新");
    EXPECT_EQ(row("P001"), (QVariantList{"P001", "新", 7.25, "", ""}));
    EXPECT_EQ(w->txt發票品名->text(), "新");  // stays on the record as typed
}

// A rename takes two steps: the confirmed press opens the key box and sets the flag, and the save
// then writes the new code into the existing row.
TEST_F(ProductWindow, RenameIsConfirmedOnTheKeyBoxAndWrittenByTheSave) {
    seed({{"P001", "紙", 3}, {"P002", "筆"}, {"P050", "墨"}});
    seedInvoiceLine("P001");
    open();
    tool(工具列鍵::first);
    rec.answer(dialogs::No);
    pressKeyBox();
    EXPECT_EQ(rec.last().text, "確定修改品名代號?");
    EXPECT_EQ(rec.last().title, "詢問");
    EXPECT_TRUE(w->txt品名代號->isReadOnly());
    pressKeyBox();
    EXPECT_FALSE(w->txt品名代號->isReadOnly());
    EXPECT_TRUE(w->代號修改旗標);
    EXPECT_EQ(QApplication::focusWidget(), w->txt品名代號);
    // Taken after both questions, so an unchanged count shows that a press on the opened box asks
    // nothing.
    const int asked = rec.messages.size();
    pressKeyBox();  // confirmed once: no second question
    EXPECT_EQ(rec.messages.size(), asked);

    // To another product's code: refused, nothing changes.
    type(w->txt品名代號, "p002");
    // Typed letters turn upper case in the box, so "p002" meets the stored P002 as a duplicate.
    EXPECT_EQ(w->txt品名代號->text(), "P002");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "品名代號重複!");
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(codes(), (QStringList{"P001", "P002", "P050"}));

    // The refused save left the rename pending: the box takes another code at once, without a new
    // press or question.
    type(w->txt品名代號, "P100");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "資料更新完畢!");
    EXPECT_EQ(codes(), (QStringList{"P002", "P050", "P100"}));
    EXPECT_EQ(row("P100"), (QVariantList{"P100", "紙", 3.0, "", ""}));
    // A confirmed rename ends by loading a record again, and P002 now leads the list, so the
    // window does not stay on P100.
    EXPECT_EQ(w->目前代號, "P002");  // the first product in code order
    EXPECT_FALSE(w->代號修改旗標);
    EXPECT_EQ(invoiceLineCodes(), QStringList{"P001"});  // a rename reaches no other table
}

// PageUp on the first product moves nowhere, yet it locks the key box and clears the flag while
// leaving P009 in it. With the flag down, the save below stays on its record, where a pending
// rename would have gone to the first product.
TEST_F(ProductWindow, AStepPastTheEndCancelsAPendingRename) {
    seed({{"P001", "紙"}, {"P002", "筆"}});
    open();
    tool(工具列鍵::first);
    pressKeyBox();
    type(w->txt品名代號, "P009");
    key(Qt::Key_PageUp);
    EXPECT_EQ(rec.last().text, "目前的資料錄位置在第一筆!");
    EXPECT_TRUE(w->txt品名代號->isReadOnly());
    EXPECT_FALSE(w->代號修改旗標);
    // The save writes the key box's text into the row found by the old code, and stays.
    type(w->txt發票品名, "紙2");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.last().text, "資料更新完畢!");
    EXPECT_EQ(codes(), (QStringList{"P002", "P009"}));
    EXPECT_EQ(w->txt品名代號->text(), "P009");
    EXPECT_EQ(w->目前代號, "P001");
}

// After a delete the window loads another record, or falls back to the empty-table state when none
// is left.
TEST_F(ProductWindow, DeleteAsksDeletesAndShowsTheNewest) {
    seed({{"P001", "紙"}, {"P002", "筆"}});
    seedInvoiceLine("P001");
    open();
    rec.answer(dialogs::No);
    key(Qt::Key_F3);
    EXPECT_EQ(rec.last().text, "確定要刪除此筆資料?");
    EXPECT_EQ(rec.last().title, "刪除詢問");
    EXPECT_EQ(codes().size(), 2);
    tool(工具列鍵::first);
    tool(工具列鍵::del);
    // Skips the question that was refused, so the list holds the confirmed delete alone: its
    // question, then its notice.
    EXPECT_EQ(rec.texts().mid(1), (QStringList{"確定要刪除此筆資料?", "資料刪除完畢!"}));
    EXPECT_EQ(rec.last().title, "資料刪除");
    EXPECT_EQ(codes(), QStringList{"P002"});
    EXPECT_EQ(w->txt品名代號->text(), "P002");
    EXPECT_EQ(invoiceLineCodes(), QStringList{"P001"});  // invoice lines keep their copy
    // Deletes P002, the last product. The empty-table message comes after the delete's own notice,
    // so it is the one rec.last() gives.
    key(Qt::Key_F3);
    EXPECT_TRUE(codes().isEmpty());
    EXPECT_EQ(rec.last().text, "資料庫無任何資料, 請先新增資料!");
    EXPECT_FALSE(enabled(工具列鍵::del));
}

// A refused reload keeps the typed text; a confirmed one reads the row again. A whole price is
// shown without decimals, 2 as "2".
TEST_F(ProductWindow, ReloadAsksAndShowsTheStoredRecordAgain) {
    seed({{"P001", "紙", 2}});
    open();
    type(w->txt發票品名, "changed");
    rec.answer(dialogs::No);
    tool(工具列鍵::reload);
    EXPECT_EQ(rec.last().text, "確定要還原此筆資料?");
    EXPECT_EQ(rec.last().title, "還原詢問");
    EXPECT_EQ(w->txt發票品名->text(), "changed");
    tool(工具列鍵::reload);
    EXPECT_EQ(w->txt發票品名->text(), "紙");
    EXPECT_EQ(w->txt單價->text(), "2");
}

// Follows the query pane from its first, unrestricted list through a narrowed one, and opens a
// record in three ways: Enter, the right button and 看此資料.
TEST_F(ProductWindow, QueryListsMatchesAndOpensTheChosenRow) {
    seed({{"P001", "紙箱", 1234.5, "1130101"}, {"P002", "膠帶"}, {"P003", "A4紙"}, {"Q001", "紙杯"}});
    open();
    key(Qt::Key_F2);
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    EXPECT_TRUE(w->pic查詢明細表->isVisible());
    EXPECT_TRUE(w->按鈕(工具列鍵::search)->isChecked());
    EXPECT_EQ(w->狀態欄(1)->text(), "查詢筆數");
    EXPECT_EQ(w->狀態欄(2)->text(), "4");
    EXPECT_FALSE(criteriaInFront());
    for (工具列鍵 k : 記錄按鈕) EXPECT_FALSE(enabled(k));
    FlexGrid* g = w->MSHFlexGrid1;
    EXPECT_EQ(QApplication::focusWidget(), g);
    ASSERT_EQ(g->cols(), 5);
    QStringList heads;
    for (int c = 0; c < 5; ++c) heads << g->textMatrix(0, c);
    EXPECT_EQ(heads, (QStringList{"品名代號", "發票品名", "單價", "建檔日期", "H品名代號"}));
    EXPECT_EQ(g->colWidth(0), 2500);
    EXPECT_TRUE(g->isColumnHidden(4));
    EXPECT_TRUE(g->colAlignment(2) & Qt::AlignRight);
    EXPECT_EQ(g->textMatrix(1, 2), "1234.5");
    EXPECT_EQ(gridCodes(), (QStringList{"P001", "P002", "P003", "Q001"}));
    // Row 0 holds the headings, so the first product is row 1; the two steps down below reach row
    // 3, P003.
    EXPECT_EQ(g->row(), 1);
    EXPECT_TRUE(g->isHighlighted(1, 3));

    // Enter on the third row opens it in 修改 mode.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(g->row(), 3);
    key(Qt::Key_Return);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->txt品名代號->text(), "P003");
    for (工具列鍵 k : 記錄按鈕) EXPECT_TRUE(enabled(k));
    // Back in the query pane: the same criterion, result and row.
    key(Qt::Key_F2);
    EXPECT_EQ(g->row(), 3);

    // Criterion 1 through the criteria panel; typed letters turn upper case.
    QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
    EXPECT_TRUE(criteriaInFront());
    // The button stays off while the criteria panel lies over the grid and comes back once the
    // query has run.
    EXPECT_FALSE(w->scmd看此資料->isEnabled());
    clickOption(w->sopt查詢條件[1]);
    EXPECT_EQ(w->lbl查詢名稱[0]->text(), "發票品名:");
    EXPECT_EQ(criterion()->maxLength(), 50);
    EXPECT_EQ(w->sopt查詢條件[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w->sopt查詢條件[0]->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(QApplication::focusWidget(), criterion());
    QTest::keyClicks(criterion(), "a4");
    EXPECT_EQ(criterion()->text(), "A4");
    QTest::mouseClick(w->scmd取消, Qt::LeftButton);
    EXPECT_FALSE(criteriaInFront());
    EXPECT_EQ(gridCodes().size(), 4);  // nothing run
    QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
    // The text may stand anywhere in the name: 紙 finds 紙箱, A4紙 and 紙杯 but not 膠帶.
    type(criterion(), "紙");
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    EXPECT_FALSE(criteriaInFront());
    EXPECT_TRUE(w->scmd看此資料->isEnabled());
    EXPECT_EQ(gridCodes(), (QStringList{"P001", "P003", "Q001"}));
    // What is remembered is the row's number, not its product: row 3 was P003 in the full list and
    // is Q001 in this one.
    EXPECT_EQ(g->row(), 3);  // the remembered row still exists

    // The right button opens the current row, not the one under the pointer.
    const QPoint first = g->visualRect(g->model()->index(0, 0)).center();
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, first);
    EXPECT_EQ(w->txt品名代號->text(), "Q001");

    // 看此資料 opens the current row too.
    key(Qt::Key_F2);
    // Opening a row and coming back keeps the criterion, unlike a visit to 新增, which clears it.
    EXPECT_EQ(criterion()->text(), "紙");
    // A left click first makes the clicked row current, so the button opens P001 and not the
    // remembered third row.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseClick(w->scmd看此資料, Qt::LeftButton);
    EXPECT_EQ(w->txt品名代號->text(), "P001");
}

// A long result still shows every column side by side: the scroll bar comes beside the
// grid, not across it; and every toolbar caption sits under an icon of the same size.
TEST_F(ProductWindow, ALongResultShowsEveryColumnAndTheToolbarLinesUp) {
    QStringList many;
    // Zero-padded to three digits, P001 to P040, so that the order as text is also the order by
    // number.
    for (int i = 1; i <= 40; ++i) many << QString("P%1").arg(i, 3, 10, QChar('0'));
    seedCodes(many);
    open();
    for (QAction* a : w->Toolbar1->actions()) {
        if (a->isSeparator()) continue;
        // actualSize never exceeds the size asked for, so a picture smaller than the toolbar's
        // icon size would give a smaller result here.
        EXPECT_EQ(a->icon().actualSize(w->Toolbar1->iconSize()), w->Toolbar1->iconSize()) << a->objectName().toStdString();
    }
    key(Qt::Key_F2);
    // Lets the pending layout finish; the scroll bar's state and the window's width are settled
    // only then.
    QApplication::processEvents();
    FlexGrid* g = w->MSHFlexGrid1;
    EXPECT_TRUE(g->verticalScrollBar()->isVisible());
    // A maximum of 0 means there is nothing to scroll to sideways, so the columns fit in the grid
    // beside the vertical bar.
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(w->frameGeometry().width(), QApplication::primaryScreen()->availableGeometry().width());
}

// Runs ever narrower criteria on the code, down to one that matches nothing, and checks what the
// remembered row and the grid become.
TEST_F(ProductWindow, QueryMatchingNothingShowsOnlyTheHeader) {
    seed({{"P001", "紙箱"}, {"P002", "膠帶"}, {"P003", "筆"}});
    open();
    key(Qt::Key_F2);
    FlexGrid* g = w->MSHFlexGrid1;
    g->setRow(3);
    QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
    type(criterion(), "P00_");  // the clerk's wildcards keep their meaning
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    EXPECT_EQ(gridCodes().size(), 3);
    QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
    // The percent sign stands for any run of characters, so of the three codes just P002, the one
    // with a 2 in it, matches.
    type(criterion(), "%2");
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    EXPECT_EQ(gridCodes(), QStringList{"P002"});
    EXPECT_EQ(g->row(), 1);  // the remembered row 3 lies beyond: the last row

    QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
    // The quotes and the OR are sought as plain text. No code contains them, so the list is empty;
    // read as part of the statement they would have matched the three products.
    type(criterion(), "X' OR '1'='1");
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    EXPECT_TRUE(gridCodes().isEmpty());
    // An empty result keeps one blank row under the heading, so two rows do not mean one match;
    // the status panel gives the true count, 0.
    EXPECT_EQ(g->rows(), 2);
    EXPECT_EQ(w->狀態欄(2)->text(), "0");
    EXPECT_FALSE(w->scmd看此資料->isEnabled());
    EXPECT_EQ(g->highlight(), FlexGrid::Highlight::Never);
    key(Qt::Key_Return);  // an empty row opens nothing
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    EXPECT_TRUE(rec.messages.isEmpty());
}

// Going through 新增 resets the query: the first option is chosen again, its box is empty and the
// full list is back, although a name criterion had narrowed it to P002.
TEST_F(ProductWindow, AddAndEditModesMakeTheQueryStartOver) {
    seed({{"P001", "紙箱"}, {"P002", "膠帶"}});
    open();
    key(Qt::Key_F2);
    QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
    clickOption(w->sopt查詢條件[1]);
    type(criterion(), "膠");
    QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    EXPECT_EQ(gridCodes(), QStringList{"P002"});
    key(Qt::Key_F1);
    key(Qt::Key_F2);
    EXPECT_TRUE(w->sopt查詢條件[0]->isChecked());
    EXPECT_EQ(w->lbl查詢名稱[0]->text(), "品名代號:");
    EXPECT_EQ(criterion()->text(), "");
    EXPECT_EQ(gridCodes().size(), 2);
}

// The back buttons go to 前次畫面模式, which a toolbar change of mode records and a function key does
// not. It starts as 無, which leads nowhere.
TEST_F(ProductWindow, BackButtonsReturnToTheModeTheToolbarLeft) {
    seed({{"P001", "紙"}, {"P002", "筆"}});
    open();
    // F2 or F4 before any toolbar click: back does nothing, the pane stays.
    key(Qt::Key_F2);
    QTest::mouseClick(w->scmd回前畫面_查詢, Qt::LeftButton);
    EXPECT_TRUE(w->pic查詢明細表->isVisible());
    key(Qt::Key_F4);
    QTest::mouseClick(w->ssc回前畫面_列印, Qt::LeftButton);
    EXPECT_TRUE(w->pic列印->isVisible());
    EXPECT_EQ(w->前次畫面模式, 畫面模式::無);

    // The function keys record nothing: after the toolbar left 修改 for one pane, F4 or F2
    // into the other and back returns to 修改, where the toolbar left it.
    for (const auto& [button, fkey] : {std::pair{工具列鍵::search, Qt::Key_F4}, {工具列鍵::print, Qt::Key_F2}}) {
        // Each round starts from 修改 with the price box focused, so that both the mode and the
        // focus can be seen to return.
        tool(工具列鍵::edit);
        w->txt單價->setFocus();
        tool(button);
        key(fkey);
        // The back button must be the one on the pane the function key opened: the print pane's
        // after F4, the query pane's after F2.
        QTest::mouseClick(fkey == Qt::Key_F4 ? w->ssc回前畫面_列印 : w->scmd回前畫面_查詢, Qt::LeftButton);
        EXPECT_EQ(w->畫面模式, 畫面模式::修改) << button;
        EXPECT_TRUE(w->pic基本資料->isVisible()) << button;
        EXPECT_EQ(QApplication::focusWidget(), w->txt單價) << button;
        EXPECT_TRUE(enabled(工具列鍵::next)) << button;
    }

    tool(工具列鍵::edit);
    w->txt單價->setFocus();
    tool(工具列鍵::search);
    EXPECT_FALSE(enabled(工具列鍵::next));
    QTest::mouseClick(w->scmd回前畫面_查詢, Qt::LeftButton);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_TRUE(w->pic基本資料->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->txt單價);
    EXPECT_TRUE(enabled(工具列鍵::next));
    EXPECT_TRUE(w->按鈕(工具列鍵::edit)->isChecked());

    // Search, then print through the toolbar: back leads to the query pane and from there
    // to the print pane again.
    tool(工具列鍵::search);
    tool(工具列鍵::print);
    QTest::mouseClick(w->ssc回前畫面_列印, Qt::LeftButton);
    EXPECT_TRUE(w->pic查詢明細表->isVisible());
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    // Going back from print to query also counts as leaving a mode, so query's back button now
    // leads to print and no longer to 修改.
    QTest::mouseClick(w->scmd回前畫面_查詢, Qt::LeftButton);
    EXPECT_TRUE(w->pic列印->isVisible());
    EXPECT_EQ(w->畫面模式, 畫面模式::列印);

    // Back to 新增: only "save" comes back.
    tool(工具列鍵::add);
    tool(工具列鍵::print);
    QTest::mouseClick(w->ssc回前畫面_列印, Qt::LeftButton);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_TRUE(enabled(工具列鍵::save));
    EXPECT_FALSE(enabled(工具列鍵::del));
}

// Of the scope options, 0 prints the current record, 1 everything and 2 a range of codes; the pane
// starts on 1, with the other two filled from the current record.
TEST_F(ProductWindow, PrintPanePresetsTheScope) {
    seed({{"P01", "紙"}});
    open();
    key(Qt::Key_F4);
    EXPECT_TRUE(w->pic列印->isVisible());
    EXPECT_TRUE(w->按鈕(工具列鍵::print)->isChecked());
    EXPECT_TRUE(w->sopt條件設定[1]->isChecked());
    EXPECT_EQ(w->lbl列印單筆->text(), "P01");
    EXPECT_EQ(range(0)->text(), "P01");
    // Lower-case z sorts after digits and capitals, so twenty of them, the box's full length, make
    // an upper end beyond codes typed in capitals.
    EXPECT_EQ(range(1)->text(), QString(20, 'z'));
    EXPECT_EQ(range(0)->maxLength(), 20);
    EXPECT_FALSE(range(0)->isReadOnly());

    clickOption(w->sopt條件設定[0]);
    EXPECT_TRUE(range(0)->isReadOnly());
    EXPECT_EQ(w->lbl列印單筆->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w->sopt條件設定[0]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Entering again with 列印單筆 chosen: the range boxes are open until an option is clicked.
    tool(工具列鍵::edit);
    tool(工具列鍵::print);
    EXPECT_FALSE(range(1)->isReadOnly());

    clickOption(w->sopt條件設定[2]);
    EXPECT_EQ(QApplication::focusWidget(), range(0));
    EXPECT_EQ(w->lbl列印單筆->palette().color(QPalette::Window), QColor(192, 192, 192));
    // One letter replaces the whole preset P01, so choosing the range option also selected the
    // box's text.
    QTest::keyClicks(range(0), "p");
    EXPECT_EQ(range(0)->text(), "P");
    // An empty upper end is taken as it stands and not as "no limit": no code lies between "P" and
    // "", so nothing is found.
    range(1)->clear();
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(rec.last().text, "查無任何資料!");
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(報表條件一起, "P");
    EXPECT_EQ(報表條件一迄, "");
}

TEST_F(ProductWindow, PrintsOneRecordAllOrARange) {
    seed({{"P001", "紙箱"}, {"P002", "膠帶"}, {"P003", "筆"}});
    // The listing carries the company's name, read from this row; the end of the test deletes it
    // to make printing fail.
    db.open()->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('大同文具')");
    open();
    // Makes P002 the current record, in the middle of the list, so that the single print differs
    // from both ends.
    tool(工具列鍵::first);
    tool(工具列鍵::next);
    key(Qt::Key_F4);
    // The scope decides which products the listing holds.
    auto printed = [&] { return RecordWindowTest::printed("rpt品名名冊資料表", {"P001", "P002", "P003"}, "大同文具"); };
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(printed(), (QStringList{"P001", "P002", "P003"}));
    EXPECT_EQ(報表條件一起, 全部列印碼);
    EXPECT_EQ(報表公司名稱, "大同文具");
    clickOption(w->sopt條件設定[0]);
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(printed(), QStringList{"P002"});
    // A single record is printed as a range that ends at its own code.
    EXPECT_EQ(報表條件一迄, "P002");
    clickOption(w->sopt條件設定[2]);
    type(range(0), "P002");
    type(range(1), "P003");
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(printed(), (QStringList{"P002", "P003"}));
    EXPECT_TRUE(rec.messages.isEmpty());

    // Preview: a modal window, nothing printed.
    QTest::mouseClick(w->ssc預覽列印, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList{"品名名冊資料表"});
    // The listings printed earlier in the test do not count here, so this shows that the preview
    // itself printed nothing.
    EXPECT_EQ(printed(), QStringList{"no listing"});

    // Without the company's row the print fails.
    db.open()->exec("DELETE FROM 公司基本資料");
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(rec.last().title, "印表錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(printed(), QStringList{"no listing"});
}

// The three ways out differ: Esc and the close box ask and can be refused, with the typed text
// kept, while the exit button closes at once even though it follows the same opening.
TEST_F(ProductWindow, EscAndTheCloseBoxAskTheExitButtonDoesNot) {
    seed({{"P001", "紙"}});
    open();
    type(w->txt發票品名, "typed");
    rec.answer(dialogs::No);
    key(Qt::Key_Escape);
    EXPECT_EQ(rec.last().text, "確定離開品名基本資料嗎？");
    EXPECT_EQ(rec.last().title, dialogs::kAppTitle);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txt發票品名->text(), "typed");

    rec.answer(dialogs::No);
    EXPECT_FALSE(clickCloseBox(w));
    EXPECT_EQ(rec.messages.size(), 2);
    EXPECT_TRUE(w->isVisible());

    key(Qt::Key_Escape);  // Yes
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rec.messages.size(), 3);
    // A deferred delete waits for the event loop, which the test does not return to, so it is
    // carried out here; w then turns null by itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w.isNull());  // unloaded

    w = windows::show<frm品名基本資料>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    tool(工具列鍵::exit);
    EXPECT_FALSE(w->isVisible());
    // Still three, the two refusals and the Yes, so the exit button asked nothing.
    EXPECT_EQ(rec.messages.size(), 3);
}

// Another connection removes rows while the window still shows them; moving, saving and opening
// from the grid must each cope with a record that is gone.
TEST_F(ProductWindow, ARecordDeletedElsewhere) {
    seed({{"P001", "紙"}, {"P002", "筆"}, {"P003", "墨"}});
    open();
    key(Qt::Key_F2);
    tool(工具列鍵::edit);
    tool(工具列鍵::first);
    tool(工具列鍵::next);
    db.open()->exec("DELETE FROM 品名資料 WHERE 品名代號 = 'P002'");
    // Stepping goes on from where the deleted record stood.
    tool(工具列鍵::next);
    // The step looks for the next code after P002 and does not need P002 itself to exist; the step
    // back likewise goes past it to P001.
    EXPECT_EQ(w->目前代號, "P003");
    tool(工具列鍵::previous);
    EXPECT_EQ(w->目前代號, "P001");
    db.open()->exec("DELETE FROM 品名資料 WHERE 品名代號 = 'P001'");
    type(w->txt發票品名, "x");
    key(Qt::Key_F8);
    // An update that finds no row is reported as a failure, and the list of codes shows that it
    // did not insert the record anew.
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(codes(), QStringList{"P003"});
    // Opening it from a grid row that predates the delete.
    key(Qt::Key_F2);
    // Row 1 is P003, the one product left when the list was read. The grid still shows it after
    // the delete below, and opening it ends in a message and locked boxes.
    w->MSHFlexGrid1->setRow(1);
    db.open()->exec("DELETE FROM 品名資料");
    QTest::mouseClick(w->scmd看此資料, Qt::LeftButton);
    EXPECT_EQ(rec.last().text, "依品名代號顯示資料發生錯誤!");
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_TRUE(w->txt發票品名->isReadOnly());
}

namespace {
// An edit saved as a delete and a fresh insert, as some record windows do.
class ReinsertingProductWindow : public frm品名基本資料 {
public:
    // Set in the constructor, so the way of saving is in place before the window is shown.
    ReinsertingProductWindow() { 設定.儲存 = 儲存方式::刪除後新增; }
};
}  // namespace

// Shows its own window instead of calling open(), so it drives the buttons through r and not
// through the helpers that work on w.
TEST_F(ProductWindow, EditCanBeSavedAsDeleteThenInsert) {
    seed({{"P001", "紙", 1, "1130101", "keep"}, {"P002", "筆"}});
    QPointer<ReinsertingProductWindow> r = windows::show<ReinsertingProductWindow>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(r));
    r->按鈕(工具列鍵::first)->trigger();
    // The press asks about the rename and is confirmed, since no refusal is queued; the key box
    // then stays open for both saves.
    QTest::mousePress(r->txt品名代號, Qt::LeftButton);
    r->txt品名代號->setText("P002");
    r->按鈕(工具列鍵::save)->trigger();
    EXPECT_EQ(rec.last().text, "品名代號重複!");
    // P001 is deleted before the insert of P002 fails on the code already there, so both steps
    // must share one transaction for P001 to survive.
    EXPECT_EQ(codes(), (QStringList{"P001", "P002"}));  // the delete was rolled back
    r->txt品名代號->setText("P009");
    r->按鈕(工具列鍵::save)->trigger();
    EXPECT_EQ(codes(), (QStringList{"P002", "P009"}));
    // The fresh row is built from the boxes, so price, date and remark must be carried over along
    // with the name.
    EXPECT_EQ(row("P009"), (QVariantList{"P009", "紙", 1.0, "1130101", "keep"}));
    delete r.data();
}

// Each action is tried on a table that is no longer there, to check that its failure has its own
// title and leaves the boxes and mode as described.
TEST_F(ProductWindow, DatabaseFailuresAreReportedUnderEachRolesTitle) {
    seed({{"P001", "紙"}, {"P002", "筆"}});
    open();
    tool(工具列鍵::first);
    // Renamed only after the window has loaded P001. From here a statement that names the old
    // table fails with an error that contains that name.
    db.open()->exec("ALTER TABLE 品名資料 RENAME TO 品名資料舊");
    // Checks the last message and then empties the recorder, so each step counts its messages from
    // zero. A count of messages must therefore come before this call.
    const auto failed = [&](const QString& title) {
        const bool ok = !rec.messages.isEmpty() && rec.last().title == title &&
                        rec.last().icon == Icon::Critical && rec.last().text.contains("品名資料");
        rec.messages.clear();
        return ok;
    };
    // A failed step is also taken as finding no further record, hence two messages where the jump
    // by Ctrl+End gives one.
    key(Qt::Key_PageDown);  // the failure, then the end-of-list message
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.messages[0].title, "移動資料錯誤");
    EXPECT_EQ(rec.last().text, "目前的資料錄位置在最後一筆!");
    rec.messages.clear();
    EXPECT_EQ(w->txt品名代號->text(), "P001");
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(failed("移動資料錯誤"));
    EXPECT_EQ(w->目前代號, "P001");

    type(w->txt發票品名, "typed");
    key(Qt::Key_F3);
    EXPECT_EQ(rec.messages.size(), 2);  // the question, then the failure
    EXPECT_TRUE(failed("刪除錯誤"));
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->txt發票品名->text(), "typed");
    key(Qt::Key_F8);
    EXPECT_TRUE(failed("更新錯誤"));
    EXPECT_EQ(w->txt發票品名->text(), "typed");

    tool(工具列鍵::reload);  // the record cannot be read: the boxes stay empty, no further message
    EXPECT_EQ(rec.texts(), QStringList{"確定要還原此筆資料?"});
    rec.messages.clear();
    EXPECT_EQ(w->txt發票品名->text(), "");

    key(Qt::Key_F2);
    EXPECT_TRUE(failed("開始查詢錯誤"));
    // 修改 needs the list of codes. Without it the window behaves as with an empty table, locked and
    // with the moves off, but says why.
    tool(工具列鍵::edit);
    EXPECT_TRUE(failed("取得所有品名代號錯誤"));
    EXPECT_TRUE(w->txt發票品名->isReadOnly());
    EXPECT_FALSE(enabled(工具列鍵::next));
    key(Qt::Key_F1);
    EXPECT_TRUE(failed("取得品名代號流水號錯誤"));
    EXPECT_EQ(w->txt品名代號->text(), "");
    // A failed numbering just leaves the key box empty; the clerk can still type a code by hand
    // and try to save.
    EXPECT_TRUE(enabled(工具列鍵::save));
    type(w->txt品名代號, "P003");
    type(w->txt發票品名, "墨");
    key(Qt::Key_F8);
    EXPECT_TRUE(failed("儲存錯誤"));
    // The failed insert keeps 新增 mode and the typed code, so nothing has to be entered again.
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt品名代號->text(), "P003");
}
