/*
 * Drives the customer window through simulated keys, clicks and typing, then checks what it shows,
 * which dialogs it raises and what it leaves in the database. The first fixture seeds customers,
 * invoices and quotations for tests of adding, saving, renaming, deleting and moving between
 * records; the second adds four contrasting customers and a company row for the query and print
 * panes. Tests seed first and then call open(), because the window picks its first customer from
 * the table when it opens. Dialogs go to a recorder, so an answer has to be queued before the
 * input that raises its question. The variable 開啟客戶代號 lives outside the window and carries a
 * customer code into it.
 */
#include "masterdata/frm客戶管理系統.h"

#include "common/mod一般.h"
#include "platform/clock.h"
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
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using dialogs::Icon;

// Fixture for the record pane. Its helpers write and read the tables directly, so a test compares
// the window with stored rows and not with the window's own idea of them.
class CustomerWindow : public RecordWindowTest<frm客戶管理系統> {
protected:
    // Fixed so that the proposed date can be predicted: 2024 less 1911 is year 113, which makes 7
    // May 2024 read "1130507".
    FixedClock clock{QDateTime(QDate(2024, 5, 7), QTime(9, 30))};
    // Tests assign 開啟客戶代號, which outlives a window, so it is held in a guard for the length of
    // each test.
    Restore<QString> keep{開啟客戶代號};

    // An empty short name becomes "簡稱" plus the code, so C001 gets 簡稱C001 and 全銜C001. The tax flag
    // is a QVariant so that a test can store Null by passing QVariant(), which differs from the
    // default 0.
    void seed(const QString& code, const QString& shortName = {}, const QVariant& taxIncluded = 0) {
        db.open()->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 建檔日期, 發票稅率, 結帳日, 內稅) "
                        "VALUES (?1, ?2, ?3, '1130101', 5, '31', ?4)",
                        {code, shortName.isEmpty() ? "簡稱" + code : shortName, "全銜" + code, taxIncluded});
    }
    void seedCodes(const QStringList& codes) {
        for (const QString& c : codes) seed(c);
    }
    void invoice(const QString& number, const QString& customer) {
        db.open()->exec("INSERT INTO 發票列印作業 (發票號碼, 客戶代號) VALUES (?1, ?2)", {number, customer});
    }
    void quotation(const QString& number, const QString& customer) {
        db.open()->exec("INSERT INTO 報價作業 (報價單號, 客戶代號) VALUES (?1, ?2)", {number, customer});
    }

    // The customer's values in the table's order, its identity (the last column) left out.
    QVariantList customer(const QString& code) {
        // SELECT * ties the result to the table's column order, and tests index into it: 1 is the
        // short name, 3 the date, 7 the tax rate, 19 the remark and 20 the tax flag. A new column
        // in the middle would shift these.
        QVariantList r = firstRow("SELECT * FROM 客戶資料 WHERE 客戶代號 = ?1", {code});
        // An unknown code gives an empty list, and removeLast must not be called on one.
        if (!r.isEmpty()) r.removeLast();
        return r;
    }
    QStringList customerCodes() { return column("SELECT 客戶代號 FROM 客戶資料 ORDER BY 客戶代號"); }
    // Sorted by invoice number and not by customer, so each position stands for the same invoice
    // before and after a rename.
    QStringList invoiceCustomers() { return column("SELECT 客戶代號 FROM 發票列印作業 ORDER BY 發票號碼"); }
    QStringList quotationCustomers() { return column("SELECT 客戶代號 FROM 報價作業 ORDER BY 報價單號"); }
    // The order is part of the contract: the length limits are matched to these boxes by index,
    // and the focus chain is expected to follow the same sequence.
    QList<QLineEdit*> recordBoxes() {
        return {w->txt客戶代號, w->txt客戶簡稱, w->txt建檔日期, w->txt客戶全銜, w->txt收款方式,
                w->txt負責人, w->txt聯絡人, w->txt發票稅率, w->txt電話1, w->txt電話2, w->txt結帳日,
                w->txt行動電話, w->txt傳真號碼, w->txt統一編號, w->txt通訊地址, w->txt送貨地址1,
                w->txt送貨地址2, w->txt送貨地址3, w->txtEMAIL, w->txt備註};
    }
    // Changes the code of the customer on show and saves it. Two questions come up on the way, one
    // about altering the code and one about the update, and each Yes is queued ahead of the input
    // that leads to its question. Fields typed before the call are saved in the same update.
    void renameTo(const QString& code) {
        rec.answer(dialogs::Yes);  // 確定修改客戶代號?
        click(w->txt客戶代號);
        type(w->txt客戶代號, code);
        rec.answer(dialogs::Yes);  // 確定更新此筆資料?
        key(Qt::Key_F8);
    }
};

}  // namespace

TEST_F(CustomerWindow, RecordPaneHoldsTheBoxesInFocusOrderWithTheirLimits) {
    seedCodes({"C001"});
    open();
    EXPECT_EQ(w->windowTitle(), "客戶管理系統");
    // Parallel to recordBoxes(): the third entry, 7, belongs to 建檔日期 and just fits a date such as
    // "1130507".
    const int limits[] = {10, 20, 7, 50, 15, 20, 20, 4, 20, 20, 2, 20, 20, 15, 80, 80, 80, 80, 80, 80};
    const auto boxes = recordBoxes();
    for (int i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->maxLength(), limits[i]) << i;
    // Focus order: the boxes as listed, then the check box.
    QWidget* f = boxes[0];
    for (int i = 1; i < boxes.size(); ++i) {
        // The chain also runs through labels and through widgets on hidden panes. The loop after
        // this step passes over them, so that f stops where the Tab key would.
        f = f->nextInFocusChain();
        while (f->focusPolicy() == Qt::NoFocus || !f->isVisibleTo(w)) f = f->nextInFocusChain();
        EXPECT_EQ(f, boxes[i]) << i;
    }
    f = f->nextInFocusChain();
    while (f->focusPolicy() == Qt::NoFocus || !f->isVisibleTo(w)) f = f->nextInFocusChain();
    EXPECT_EQ(f, w->chk內稅);
    EXPECT_EQ(w->chk內稅->text(), "內稅");
    // alignment() returns combined flags, so the horizontal bit is tested alone and the vertical
    // setting does not matter.
    EXPECT_TRUE(w->txt發票稅率->alignment() & Qt::AlignRight);
    for (const char* text : {"客戶代號:", "負  責  人:", "電話 (一):", "結  帳  日:", "送貨地址:", "E-MAIL  :", "%"}) {
        bool found = false;
        // The labels are searched by caption, since the test has no named member for them. The
        // spaces inside a caption are part of the match.
        for (QLabel* l : w->pic基本資料->findChildren<QLabel*>()) found |= l->text() == text;
        EXPECT_TRUE(found) << text;
    }
}

TEST_F(CustomerWindow, EmptyTableProposesTheFirstCodeWithTheDefaults) {
    open();
    ASSERT_EQ(rec.texts(), QStringList{"資料庫無任何資料, 請先新增資料!"});
    // With no customer to show there is nothing to edit, so the boxes stay locked until F1 starts
    // a new record, which is checked further down.
    for (QLineEdit* b : recordBoxes()) EXPECT_TRUE(b->isReadOnly()) << b->objectName().toStdString();
    key(Qt::Key_F1);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt客戶代號->text(), "0001");
    EXPECT_EQ(w->txt建檔日期->text(), "1130507");
    EXPECT_EQ(w->txt發票稅率->text(), "5");
    EXPECT_EQ(w->txt結帳日->text(), "31");
    EXPECT_FALSE(w->chk內稅->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w->txt客戶代號);
    for (QLineEdit* b : recordBoxes()) EXPECT_FALSE(b->isReadOnly()) << b->objectName().toStdString();
}

TEST_F(CustomerWindow, NewCodeFollowsTheHighestCode) {
    // The digits after the leading letters are raised by one and padded to the room behind those
    // letters. For "AB12CD" that room is four characters, so 12 becomes "0013" and the trailing CD
    // is lost. "9999" outgrows its width and becomes "10000"; "ABC" has no digits and comes back
    // unchanged.
    struct Case {
        QString highest, proposed;
    } cases[] = {{"A0009", "A0010"}, {"C099", "C100"}, {"9999", "10000"}, {"AB12CD", "AB0013"}, {"ABC", "ABC"}};
    for (const auto& c : cases) {
        db.open()->exec("DELETE FROM 客戶資料");
        // 0001 sorts below each of the highest codes, so a proposal built from the first row would
        // not match.
        seedCodes({"0001", c.highest});
        open();
        key(Qt::Key_F1);
        EXPECT_EQ(w->txt客戶代號->text(), c.proposed) << c.highest.toStdString();
        // The window must be gone before the next round, so that open() builds a new one that
        // reads the newly seeded table.
        delete w.data();
    }
    // Saving the proposal of a code without digits fails as a duplicate.
    open();
    // The table still holds "ABC" from the last round, so the proposal is a code that already
    // exists.
    key(Qt::Key_F1);
    type(w->txt客戶簡稱, "新客戶");
    type(w->txt客戶全銜, "新客戶有限公司");
    // Cleared so that the comparison of texts below covers the messages of this save alone.
    rec.messages.clear();
    key(Qt::Key_F8);
    ASSERT_EQ(rec.texts(), QStringList{"客戶代號重複!"});
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt客戶簡稱->text(), "新客戶");
}

TEST_F(CustomerWindow, NewCustomerIsSavedWithEveryColumnAndTheNextOneStarts) {
    seedCodes({"C001"});
    open();
    key(Qt::Key_F1);
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
    type(w->txt客戶簡稱, "大明");
    key(Qt::Key_Return);  // fills the full name and moves on
    EXPECT_EQ(w->txt客戶全銜->text(), "大明有限公司");
    EXPECT_EQ(QApplication::focusWidget(), w->txt建檔日期);
    // The spaces around the text are there to be trimmed: the stored value is expected to be "月結".
    type(w->txt收款方式, " 月結 ");
    type(w->txt負責人, "王大明");
    type(w->txt聯絡人, "王小明");
    // The letter and the point are dropped as they are typed, so "5a.5" leaves "55" and not 5.5.
    // The closing day below filters "2x5" to "25" in the same way.
    type(w->txt發票稅率, "5a.5");  // digits only
    EXPECT_EQ(w->txt發票稅率->text(), "55");
    type(w->txt電話1, "02-1234");
    type(w->txt電話2, "02-5678");
    type(w->txt結帳日, "2x5");
    EXPECT_EQ(w->txt結帳日->text(), "25");
    type(w->txt行動電話, "0912");
    type(w->txt傳真號碼, "02-9999");
    type(w->txt統一編號, "12345678");
    type(w->txt通訊地址, "台北市中山路1號");
    // Enter in the postal address copies it into the first delivery address, which is why that
    // address appears twice in the saved row.
    key(Qt::Key_Return);
    EXPECT_EQ(w->txt送貨地址1->text(), "台北市中山路1號");
    type(w->txt送貨地址2, "送二");
    type(w->txtEMAIL, "a@b.tw");
    type(w->txt備註, "備註");
    w->chk內稅->setChecked(true);
    // Saving a new customer asks no question, unlike an update, so no answer is queued and the
    // completion message is the sole text.
    key(Qt::Key_F8);
    ASSERT_EQ(rec.texts(), QStringList{"資料儲存完畢!"});
    EXPECT_EQ(rec.last().title, "資料儲存");
    // The columns in their order.
    EXPECT_EQ(customer("C002"),
              (QVariantList{"C002", "大明", "大明有限公司", "1130507", "月結", "王大明", "王小明", 55.0, "02-1234",
                            "02-5678", "25", "0912", "02-9999", "12345678", "台北市中山路1號", "台北市中山路1號",
                            "送二", "", "a@b.tw", "備註", 1}));
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    // The next proposal counts on from the customer just saved, C002, and the boxes start empty
    // again.
    EXPECT_EQ(w->txt客戶代號->text(), "C003");
    EXPECT_EQ(w->txt客戶簡稱->text(), "");
    EXPECT_FALSE(w->chk內稅->isChecked());
}

TEST_F(CustomerWindow, EnterFillsOnlyBlankBoxes) {
    seedCodes({"C001"});
    open();
    key(Qt::Key_F1);
    struct Case {
        QString fullName, expected;
    } names[] = {{"", "大明有限公司"}, {"   ", "大明有限公司"}, {"大明實業社", "大明實業社"}};
    for (const auto& c : names) {
        // Set directly and before the Enter, because the key press is the moment when the window
        // decides whether the full name is blank. Spaces alone count as blank; 大明實業社 must survive.
        w->txt客戶全銜->setText(c.fullName);
        type(w->txt客戶簡稱, "大明");
        key(Qt::Key_Return);
        EXPECT_EQ(w->txt客戶全銜->text(), c.expected) << c.fullName.toStdString();
    }
    // Tab does not fill.
    w->txt客戶全銜->clear();
    // The full name is blank here, so a fill on Tab would show at once.
    type(w->txt客戶簡稱, "大明");
    key(Qt::Key_Tab);
    EXPECT_EQ(w->txt客戶全銜->text(), "");

    struct Address {
        QString delivery, expected;
    } addresses[] = {{"", "台北市"}, {"  ", "台北市"}, {"新竹市", "新竹市"}};
    for (const auto& c : addresses) {
        w->txt送貨地址1->setText(c.delivery);
        type(w->txt通訊地址, "台北市");
        key(Qt::Key_Return);
        EXPECT_EQ(w->txt送貨地址1->text(), c.expected) << c.delivery.toStdString();
        // The focus reaches the first delivery address whether or not it was filled.
        EXPECT_EQ(QApplication::focusWidget(), w->txt送貨地址1);
    }
}

TEST_F(CustomerWindow, SaveChecksRequiredBoxesAndTheDate) {
    seedCodes({"C001"});
    open();
    key(Qt::Key_F1);
    type(w->txt客戶簡稱, "大明");
    // Three spaces must be refused just like an empty box.
    type(w->txt客戶全銜, "   ");
    key(Qt::Key_F8);
    ASSERT_EQ(rec.texts(), QStringList{"「客戶代號」、「客戶簡稱」、「客戶全銜」欄位不可為空白!"});
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);

    type(w->txt客戶全銜, "大明有限公司");
    // 31 February of year 113: seven digits, but no such day, so the length alone cannot decide.
    type(w->txt建檔日期, "1130231");
    rec.messages.clear();
    key(Qt::Key_F8);
    ASSERT_EQ(rec.texts(), QStringList{"「建檔日期」日期輸入錯誤!"});
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    EXPECT_EQ(QApplication::focusWidget(), w->txt建檔日期);
    // The rejected date is selected as well as focused, so the next typing replaces it.
    EXPECT_EQ(w->txt建檔日期->selectedText(), "1130231");
    // Neither refused save may have written a row.
    EXPECT_EQ(customerCodes(), QStringList{"C001"});

    // Six digits gain a leading zero on leaving the box and before the save.
    type(w->txt建檔日期, "990101");
    key(Qt::Key_Tab);
    EXPECT_EQ(w->txt建檔日期->text(), "0990101");
    // setText() changes the box without anyone leaving it, so the zero can come only from the save
    // itself.
    w->txt建檔日期->setText("990102");
    type(w->txt發票稅率, "");
    rec.messages.clear();
    key(Qt::Key_F8);
    ASSERT_EQ(rec.texts(), QStringList{"資料儲存完畢!"});
    EXPECT_EQ(customer("C002")[3], "0990102");
    // An empty tax rate is stored as the number 0, not as Null or an empty string.
    EXPECT_EQ(customer("C002")[7], 0.0);

    // An empty date is saved empty; an empty tax rate shows as 0 when the customer is shown.
    w->txt建檔日期->clear();
    type(w->txt客戶簡稱, "小明");
    type(w->txt客戶全銜, "小明有限公司");
    key(Qt::Key_F8);
    EXPECT_EQ(customer("C003")[3], "");
    tool(工具列鍵::edit);  // the newest: C003
    EXPECT_EQ(w->txt客戶代號->text(), "C003");
    // Steps from C003 back to C002, the customer saved with an empty rate.
    key(Qt::Key_PageUp);
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
    EXPECT_EQ(w->txt發票稅率->text(), "0");
}

TEST_F(CustomerWindow, ShowingACustomerSetsTheCheckBoxFromItsColumn) {
    seed("C001", "甲", 1);
    seed("C002", "乙", 0);
    // Null in the tax column has to read as unticked, the same as 0.
    seed("C003", "丙", QVariant());
    open();
    // Without a code left in 開啟客戶代號 the window opens on the highest code.
    EXPECT_EQ(w->txt客戶代號->text(), "C003");
    EXPECT_FALSE(w->chk內稅->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w->txt客戶簡稱);
    EXPECT_EQ(w->txt客戶簡稱->selectedText(), "丙");
    EXPECT_EQ(w->txt發票稅率->text(), "5");
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(w->chk內稅->isChecked());
    key(Qt::Key_PageDown);
    // C001 was ticked a moment before, so this fails if the box is set for 1 but not reset for 0.
    EXPECT_FALSE(w->chk內稅->isChecked());
    // Ticked and saved as 1.
    w->chk內稅->setChecked(true);
    // Queued for the question whether to update; F8 on an existing customer does not save without
    // it.
    rec.answer(dialogs::Yes);
    key(Qt::Key_F8);
    EXPECT_EQ(customer("C002")[20], 1);
    EXPECT_EQ(rec.last().text, "資料更新完畢!");
    // The check box is unticked for a customer that cannot be shown.
    key(Qt::Key_Home, Qt::ControlModifier);
    // The row is removed behind the window's back while ticked C001 is on show, so the reload
    // finds nothing and has to clear the tick itself.
    db.open()->exec("DELETE FROM 客戶資料 WHERE 客戶代號 = 'C001'");
    tool(工具列鍵::reload);
    EXPECT_FALSE(w->chk內稅->isChecked());
    EXPECT_EQ(w->txt客戶簡稱->text(), "");
}

TEST_F(CustomerWindow, ChangedCodeIsCarriedIntoInvoicesAndQuotations) {
    seedCodes({"C001", "C002", "C003"});
    // C002 owns the first and third invoice and the first quotation, while the others belong to
    // different customers. The rename must therefore change several rows of one table and leave
    // their neighbours alone.
    invoice("AB00000001", "C002");
    invoice("AB00000002", "C003");
    invoice("AB00000003", "C002");
    quotation("113050001", "C002");
    quotation("113050002", "C001");
    open();
    key(Qt::Key_PageUp);
    ASSERT_EQ(w->txt客戶代號->text(), "C002");
    // Another field is changed together with the code, to show that one save carries both.
    type(w->txt客戶簡稱, "改名");
    renameTo("C100");
    EXPECT_EQ(rec.texts(), (QStringList{"確定修改客戶代號?", "確定更新此筆資料?", "資料更新完畢!"}));
    EXPECT_EQ(rec.messages[0].title, "詢問");
    EXPECT_EQ(customerCodes(), (QStringList{"C001", "C003", "C100"}));
    EXPECT_EQ(customer("C100")[1], "改名");
    EXPECT_EQ(invoiceCustomers(), (QStringList{"C100", "C003", "C100"}));
    EXPECT_EQ(quotationCustomers(), (QStringList{"C100", "C001"}));
    // The window then shows the first customer in code order.
    EXPECT_EQ(w->txt客戶代號->text(), "C001");

    // To another customer's code: refused, and nothing changes.
    rec.messages.clear();
    // The last customer is now the renamed C100, so the next call tries to move it onto C003,
    // which exists.
    key(Qt::Key_End, Qt::ControlModifier);
    renameTo("C003");
    EXPECT_EQ(rec.last().text, "客戶代號重複!");
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(customerCodes(), (QStringList{"C001", "C003", "C100"}));
    EXPECT_EQ(invoiceCustomers(), (QStringList{"C100", "C003", "C100"}));
    EXPECT_EQ(quotationCustomers(), (QStringList{"C100", "C001"}));
    EXPECT_EQ(w->txt客戶代號->text(), "C003");  // typed values stay
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);

    // An update without a code change leaves invoices and quotations as they were.
    key(Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home has replaced the refused C003 with the stored C001, so this update starts from a
    // code that was not altered.
    type(w->txt備註, "只改備註");
    rec.answer(dialogs::Yes);
    key(Qt::Key_F8);
    EXPECT_EQ(customer("C001")[19], "只改備註");
    EXPECT_EQ(invoiceCustomers(), (QStringList{"C100", "C003", "C100"}));
    EXPECT_EQ(quotationCustomers(), (QStringList{"C100", "C001"}));
}

// A failure anywhere in the save's transaction leaves all three tables as they were.
TEST_F(CustomerWindow, FailedSaveLeavesCustomersInvoicesAndQuotationsUntouched) {
    seedCodes({"C001", "C002"});
    // The invoice and the quotation are needed for the test to bite: a row trigger fires only when
    // a row is really updated, and a rename touches only the rows that carry C002.
    invoice("AB00000001", "C002");
    quotation("113050001", "C002");
    // Each trigger aborts the update of a different table. Whichever order the save uses, work
    // already done on the other tables must be rolled back.
    const char* triggers[] = {
        "CREATE TRIGGER 失敗 BEFORE UPDATE ON 報價作業 BEGIN SELECT RAISE(ABORT, '報價作業無法寫入'); END",
        "CREATE TRIGGER 失敗 BEFORE UPDATE ON 客戶資料 BEGIN SELECT RAISE(ABORT, '客戶資料無法寫入'); END",
    };
    for (const char* trigger : triggers) {
        db.open()->exec(trigger);
        // Whole rows are kept, so that a lost short name would show as well as a changed code.
        const auto before = db.open()->query("SELECT * FROM 客戶資料 ORDER BY 客戶代號").rows;
        open();
        ASSERT_EQ(w->txt客戶代號->text(), "C002");
        type(w->txt客戶簡稱, "改名");
        rec.messages.clear();
        renameTo("C100");
        // Two questions and then the error: the failure comes after both confirmations.
        ASSERT_EQ(rec.messages.size(), 3);
        EXPECT_EQ(rec.last().title, "更新錯誤");
        EXPECT_EQ(rec.last().icon, Icon::Critical);
        EXPECT_TRUE(rec.last().text.contains("無法寫入")) << rec.last().text.toStdString();
        EXPECT_EQ(db.open()->query("SELECT * FROM 客戶資料 ORDER BY 客戶代號").rows, before);
        EXPECT_EQ(invoiceCustomers(), QStringList{"C002"});
        EXPECT_EQ(quotationCustomers(), QStringList{"C002"});
        // The rollback concerns the tables; what the clerk typed stays in the boxes.
        EXPECT_EQ(w->txt客戶代號->text(), "C100");
        EXPECT_EQ(w->txt客戶簡稱->text(), "改名");
        // Both triggers carry the same name, so the first has to go before the second can be
        // created.
        db.open()->exec("DROP TRIGGER 失敗");
        delete w.data();
    }
}

TEST_F(CustomerWindow, CustomerInUseIsNotDeleted) {
    seedCodes({"C001", "C002", "C003"});
    // C001 is held by an invoice alone and C002 by a quotation alone, so each check is proved
    // without help from the other.
    invoice("AB00000001", "C001");
    quotation("113050001", "C002");
    open();
    for (const char* code : {"C001", "C002"}) {
        // Emptied first, so that the code asserted below must have been written by the move and is
        // not left from the previous round.
        w->txt客戶代號->clear();
        key(Qt::Key_Home, Qt::ControlModifier);
        if (QString(code) == "C002") key(Qt::Key_PageDown);
        ASSERT_EQ(w->txt客戶代號->text(), code);
        rec.messages.clear();
        // No answer is queued, yet the deletion goes ahead, so the recorder's reply to this
        // question counts as consent.
        key(Qt::Key_F3);
        ASSERT_EQ(rec.texts(), (QStringList{"確定要刪除此筆資料?", "因為此筆客戶資料包含相關其它資料紀錄, 故無法刪除紀錄!"}))
            << code;
        EXPECT_EQ(rec.last().title, "刪除錯誤");
        EXPECT_EQ(rec.last().icon, Icon::Critical);
        EXPECT_EQ(w->txt客戶代號->text(), code);
    }
    EXPECT_EQ(customerCodes(), (QStringList{"C001", "C002", "C003"}));

    // C003 has neither an invoice nor a quotation. After its deletion the window falls back to the
    // customer that is now last, C002.
    key(Qt::Key_End, Qt::ControlModifier);
    rec.messages.clear();
    key(Qt::Key_F3);
    EXPECT_EQ(rec.texts(), (QStringList{"確定要刪除此筆資料?", "資料刪除完畢!"}));
    EXPECT_EQ(customerCodes(), (QStringList{"C001", "C002"}));
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
}

TEST_F(CustomerWindow, OpensOnTheCustomerAnotherWindowLeft) {
    seedCodes({"C001", "C002", "C003"});
    開啟客戶代號 = "C002";
    open();
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
    EXPECT_EQ(w->目前代號, "C002");
    // The code is used up on opening; if it stayed, a later opening would jump to C002 again.
    EXPECT_TRUE(開啟客戶代號.isEmpty());

    // Already open: a code left meanwhile waits for the next first activation.
    開啟客戶代號 = "C001";
    // Shows the window that is already open. The short wait lets pending activation events run, so
    // a wrong reaction to the waiting code would have time to appear.
    windows::show<frm客戶管理系統>();
    QTest::qWait(20);
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
    EXPECT_EQ(開啟客戶代號, "C001");
    delete w.data();
    open();
    EXPECT_EQ(w->txt客戶代號->text(), "C001");
    EXPECT_TRUE(開啟客戶代號.isEmpty());
}

TEST_F(CustomerWindow, AnUnknownCodeLeavesTheBoxesLockedUntilAnEndIsReached) {
    seedCodes({"C001", "C002", "C003"});
    // No seeded customer has this code. The window must report that, and not quietly show some
    // other customer.
    開啟客戶代號 = "X999";
    open();
    ASSERT_EQ(rec.texts(), QStringList{"依客戶代號顯示資料發生錯誤!"});
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    for (QLineEdit* b : recordBoxes()) {
        EXPECT_EQ(b->text(), "");
        EXPECT_TRUE(b->isReadOnly()) << b->objectName().toStdString();
    }
    // A step back shows the last customer, its boxes still locked.
    key(Qt::Key_PageUp);
    EXPECT_EQ(w->txt客戶代號->text(), "C003");
    EXPECT_TRUE(w->txt客戶簡稱->isReadOnly());
    // Ctrl+Home shows the first with the boxes open.
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w->txt客戶代號->text(), "C001");
    EXPECT_FALSE(w->txt客戶簡稱->isReadOnly());
}

// The result grid's seven columns stand side by side beside the scroll bar of a long result.
TEST_F(CustomerWindow, ALongQueryResultShowsEveryColumn) {
    // Gives C001 to C040, each number padded to three digits; forty rows are more than the grid
    // can show at once.
    for (int i = 1; i <= 40; ++i) seed(QString("C%1").arg(i, 3, 10, QChar('0')));
    open();
    key(Qt::Key_F2);
    // Lets pending layout work finish, since the scroll bars are read next.
    QApplication::processEvents();
    EXPECT_TRUE(w->MSHFlexGrid1->verticalScrollBar()->isVisible());
    // A maximum of 0 means there is nothing to scroll sideways, even with the width that the
    // vertical bar takes.
    EXPECT_EQ(w->MSHFlexGrid1->horizontalScrollBar()->maximum(), 0);
}

TEST_F(CustomerWindow, EscClosesAtOnceInAnyMode) {
    seedCodes({"C001"});
    open();
    key(Qt::Key_F1);
    type(w->txt客戶簡稱, "半途");
    key(Qt::Key_Escape);
    // Deferred deletions are not carried out by ordinary event processing outside an event loop,
    // so they are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(rec.messages.isEmpty());
    // The half-typed customer is dropped without a question and without a row.
    EXPECT_EQ(customerCodes(), QStringList{"C001"});

    open();
    EXPECT_TRUE(clickCloseBox(w));
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(rec.messages.isEmpty());
}

namespace {

// Adds the data for the query and print panes. The four customers differ in name, phone, number,
// address and closing day, so each criterion picks out a different part of them.
class CustomerPanes : public CustomerWindow {
protected:
    void SetUp() override {
        CustomerWindow::SetUp();
        auto c = db.open();
        // The later columns are QVariant so that Null can be stored: B001 has no tax number, and
        // B002 has no phone, address or closing day.
        struct Row {
            QString code, shortName;
            QVariant phone, number, address, day;
        } rows[] = {
            {"A001", "大明", "02-1234", "12345678", "台北市中山路", "3"},
            {"A002", "小明", "03-5555", "87654321", "新竹市光復路", "31"},
            {"B001", "大華", "02-9876", QVariant(), "台北市信義路", "13"},
            {"B002", "百%分", QVariant(), "12399999", QVariant(), QVariant()},
        };
        for (const Row& r : rows)
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 聯絡人, 電話1, 統一編號, 通訊地址, 結帳日) "
                    "VALUES (?1, ?2, ?3, '聯絡' || ?1, ?4, ?5, ?6, ?7)",
                    {r.code, r.shortName, r.shortName + "有限公司", r.phone, r.number, r.address, r.day});
        // The company name goes into the printed listing; the last print test deletes this row to
        // make printing fail.
        c->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('大同文具')");
    }
    // Runs a criterion as the clerk does: the criteria panel, an option, the text, 確定.
    void search(int option, const QString& text) {
        QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
        clickOption(w->sopt查詢條件[option]);
        type(criterion(), text);
        QTest::mouseClick(w->scmd確定, Qt::LeftButton);
    }
    static QColor textColour(QWidget* o) { return o->palette().color(QPalette::WindowText); }
    // The customers of the listing printed last, by the listing's file name.
    QStringList printed(const QString& report) {
        return RecordWindowTest::printed(report, {"A001", "A002", "B001", "B002"});
    }
};

}  // namespace

TEST_F(CustomerPanes, QueryListsByEachCriterionInCodeOrder) {
    open();
    key(Qt::Key_F2);
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    EXPECT_TRUE(w->pic查詢明細表->isVisible());
    // The first entry: criterion 0 with an empty box, every customer.
    EXPECT_EQ(gridCodes(), (QStringList{"A001", "A002", "B001", "B002"}));
    EXPECT_EQ(w->狀態欄(2)->text(), "4");
    const FlexGrid* g = w->MSHFlexGrid1;
    QStringList headings;
    QVector<int> widths;
    for (int c = 0; c < g->cols(); ++c) headings << g->textMatrix(0, c), widths << g->colWidth(c);
    EXPECT_EQ(headings, (QStringList{"客戶代號", "客戶簡稱", "聯絡人", "聯絡電話", "傳真號碼", "行動電話", "統一編號", "H客戶代號"}));
    // The last column has width 0: it keeps the row's customer code out of sight.
    EXPECT_EQ(widths, (QVector<int>{1200, 1300, 1200, 1600, 1600, 1500, 1500, 0}));
    EXPECT_EQ(g->textMatrix(1, 3), "02-1234");

    QStringList captions;
    for (QRadioButton* o : w->sopt查詢條件) captions << o->text();
    EXPECT_EQ(captions, (QStringList{"客戶代號", "客戶簡稱", "聯絡電話", "統一編號", "通訊地址", "結 帳 日"}));

    // Each case gives the option, the label and length limit it brings, the typed text and the
    // codes expected. "01" finds nothing because codes are matched from their start, though A001
    // contains it. In "1_3" the underscore stands for any one character, so 12345678 and 12399999
    // both match.
    struct Case {
        int option;
        QString label;
        int limit;
        QString text;
        QStringList expected;
    } cases[] = {
        {0, "客戶代號:", 10, "a0", {"A001", "A002"}},     // starts with, without regard to case
        {0, "客戶代號:", 10, "01", {}},
        {1, "客戶簡稱:", 20, "明", {"A001", "A002"}},      // contains
        {1, "客戶簡稱:", 20, "%", {"A001", "A002", "B001", "B002"}},  // a typed "%" is a wildcard
        {2, "聯絡電話:", 19, "02", {"A001", "B001"}},      // starts with, on 電話1
        {2, "聯絡電話:", 19, "", {"A001", "A002", "B001"}},  // a Null column is never listed
        {3, "統一編號:", 14, "123", {"A001", "B002"}},
        {3, "統一編號:", 14, "1_3", {"A001", "B002"}},
        {4, "通訊地址:", 20, "中山", {"A001"}},            // contains
        {5, "結 帳 日:", 2, "3", {"A001", "A002"}},        // 3 and 31, not 13
    };
    for (const auto& c : cases) {
        search(c.option, c.text);
        EXPECT_EQ(w->lbl查詢名稱[0]->text(), c.label);
        EXPECT_EQ(criterion()->maxLength(), c.limit);
        EXPECT_EQ(gridCodes(), c.expected) << c.option << " " << c.text.toStdString();
        EXPECT_EQ(w->狀態欄(2)->text(), QString::number(c.expected.size()));
        // The button that opens the selected row needs a row, so it is disabled when the result is
        // empty.
        EXPECT_EQ(w->scmd看此資料->isEnabled(), !c.expected.isEmpty());
        for (int i = 0; i < w->sopt查詢條件.size(); ++i)
            EXPECT_EQ(textColour(w->sopt查詢條件[i]), i == c.option ? QColor(255, 0, 0) : QColor(128, 128, 128));
    }
}

TEST_F(CustomerPanes, ChoosingACriterionMovesTheFocusExceptForTheFirst) {
    open();
    key(Qt::Key_F2);
    QTest::mouseClick(w->scmd查詢條件, Qt::LeftButton);
    clickOption(w->sopt查詢條件[4]);
    EXPECT_EQ(QApplication::focusWidget(), criterion());
    type(criterion(), "台北");
    // The focus is put on the option first, so the check below shows that the click left it there
    // and did not send it to the text box.
    w->sopt查詢條件[0]->setFocus();
    clickOption(w->sopt查詢條件[0]);
    EXPECT_EQ(QApplication::focusWidget(), w->sopt查詢條件[0]);
    EXPECT_EQ(criterion()->text(), "");
    EXPECT_EQ(w->lbl查詢名稱[0]->text(), "客戶代號:");
    // Nothing runs until 確定.
    EXPECT_EQ(gridCodes(), (QStringList{"A001", "A002", "B001", "B002"}));
}

TEST_F(CustomerPanes, LaterEntriesBringBackTheLastSearch) {
    open();
    key(Qt::Key_F2);
    search(1, "明");
    ASSERT_EQ(gridCodes(), (QStringList{"A001", "A002"}));
    // Row 0 holds the headings, so row 2 is the second customer found, A002.
    w->MSHFlexGrid1->setRow(2);
    QTest::mouseClick(w->scmd看此資料, Qt::LeftButton);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->txt客戶代號->text(), "A002");
    EXPECT_EQ(criterion()->text(), "");  // showing a customer empties every box

    // Neither 新增 nor 修改 mode starts the query over.
    key(Qt::Key_F1);
    tool(工具列鍵::edit);
    key(Qt::Key_F2);
    EXPECT_TRUE(w->sopt查詢條件[1]->isChecked());
    EXPECT_EQ(criterion()->text(), "明");
    EXPECT_EQ(gridCodes(), (QStringList{"A001", "A002"}));
    EXPECT_EQ(w->MSHFlexGrid1->row(), 2);
    // Entering the pane puts the focus on the grid, where Up and Enter open the row above.
    EXPECT_EQ(QApplication::focusWidget(), w->MSHFlexGrid1);
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->txt客戶代號->text(), "A001");
}

// An empty result still opens its hidden row's code, which no customer has.
TEST_F(CustomerPanes, EnterOrTheRightButtonOnAnEmptyResultReportsThatNoCustomerCanBeShown) {
    // Two ways to open the selected row, run through the same steps; the name goes into the
    // failure output to tell them apart.
    const struct {
        const char* way;
        std::function<void(FlexGrid&)> act;
    } cases[] = {
        {"Enter", [](FlexGrid& g) { QTest::keyClick(&g, Qt::Key_Return); }},
        {"right button", [](FlexGrid& g) { QTest::mousePress(g.viewport(), Qt::RightButton, {}, QPoint(5, 5)); }},
    };
    for (const auto& c : cases) {
        // The previous round ends on the record pane with locked boxes, so each round starts with
        // a new window. In the first round the pointer is null, and deleting null does nothing.
        delete w.data();
        open();
        key(Qt::Key_F2);
        // No seeded code starts with X.
        search(0, "X");
        ASSERT_EQ(gridCodes(), QStringList{});
        rec.messages.clear();
        w->MSHFlexGrid1->setFocus();
        c.act(*w->MSHFlexGrid1);
        ASSERT_EQ(rec.texts(), QStringList{"依客戶代號顯示資料發生錯誤!"}) << c.way;
        EXPECT_EQ(rec.last().title, "錯誤");
        EXPECT_EQ(w->畫面模式, 畫面模式::修改);
        EXPECT_TRUE(w->pic基本資料->isVisible());
        for (QLineEdit* b : recordBoxes()) EXPECT_TRUE(b->isReadOnly()) << c.way;
    }
}

TEST_F(CustomerPanes, PrintPanePresetsTheCodesAndKeepsItsBoxesOpen) {
    open();
    ASSERT_EQ(w->txt客戶代號->text(), "B002");
    key(Qt::Key_F4);
    EXPECT_EQ(w->畫面模式, 畫面模式::列印);
    EXPECT_TRUE(w->pic列印->isVisible());
    EXPECT_EQ(w->lbl列印單筆->text(), "B002");
    EXPECT_EQ(range(0)->text(), "B002");
    // Ten "z" fill the box to its limit of ten characters and sort after the seeded codes, so the
    // preset range runs from the customer on show to the end.
    EXPECT_EQ(range(1)->text(), "zzzzzzzzzz");
    const int limits[] = {10, 10, 20, 100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(range(i)->maxLength(), limits[i]);
        EXPECT_FALSE(range(i)->isReadOnly());
        EXPECT_EQ(range(i)->objectName(), QString("txt列印範圍(%1)").arg(i));
    }
    EXPECT_TRUE(w->sopt條件設定[1]->isChecked());
    EXPECT_TRUE(w->sopt選擇報表[0]->isChecked());
    EXPECT_EQ(w->sopt選擇報表[0]->text(), "簡易報表");
    EXPECT_EQ(w->sopt選擇報表[1]->text(), "詳細報表");
    EXPECT_EQ(textColour(w->sopt選擇報表[0]), QColor(0, 0, 255));
    EXPECT_EQ(textColour(w->sopt選擇報表[1]), QColor(128, 128, 128));

    // Letters in the code boxes become upper case; the fragments take what is typed.
    type(range(0), "a0");
    type(range(2), "ab明");
    EXPECT_EQ(range(0)->text(), "A0");
    EXPECT_EQ(range(2)->text(), "ab明");

    // The scope options recolour and move the focus, and lock nothing.
    clickOption(w->sopt條件設定[0]);
    EXPECT_EQ(textColour(w->lbl列印單筆), QColor(255, 0, 0));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(range(i)->isReadOnly()) << i;
    clickOption(w->sopt條件設定[2]);
    EXPECT_EQ(QApplication::focusWidget(), range(0));
    EXPECT_EQ(textColour(w->sopt條件設定[2]), QColor(0, 0, 255));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(range(i)->isReadOnly()) << i;
    clickOption(w->sopt選擇報表[1]);
    EXPECT_EQ(textColour(w->sopt選擇報表[1]), QColor(0, 0, 255));
    EXPECT_EQ(textColour(w->sopt選擇報表[0]), QColor(128, 128, 128));

    // Back in the pane the fragment stays; the code boxes are preset again.
    tool(工具列鍵::search);
    tool(工具列鍵::print);
    EXPECT_EQ(range(0)->text(), "B002");
    EXPECT_EQ(range(2)->text(), "ab明");
    // Showing a customer empties the fragments.
    tool(工具列鍵::edit);
    // Moving to A001 changes the preset range start too, as the last check shows.
    tool(工具列鍵::first);
    tool(工具列鍵::print);
    EXPECT_EQ(range(2)->text(), "");
    EXPECT_EQ(range(0)->text(), "A001");
}

TEST_F(CustomerPanes, PrintsTheChosenListingOfTheRangeAndFragments) {
    open();
    key(Qt::Key_F4);
    // The printed set does not depend on the scope option.
    clickOption(w->sopt條件設定[0]);
    type(range(0), "");
    type(range(1), "");  // an empty "to" reaches up to ten "z"
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_TRUE(rec.messages.isEmpty());
    // B002 has no address: the empty fragment leaves it out.
    EXPECT_EQ(printed("rpt客戶名冊資料表_簡表"), (QStringList{"A001", "A002", "B001"}));
    EXPECT_EQ(報表條件一起, "");
    EXPECT_EQ(報表條件一迄, "zzzzzzzzzz");
    EXPECT_EQ(報表公司名稱, "大同文具");

    // The range A002 to B002 covers three customers, and the name fragment 大 leaves B001 大華 of
    // them.
    type(range(0), "A002");
    type(range(1), "B002");
    type(range(2), "大");
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(printed("rpt客戶名冊資料表_簡表"), QStringList{"B001"});
    EXPECT_EQ(報表條件三起, "大");

    // A customer without an address is left out by any address fragment, the empty one too.
    type(range(0), "");
    type(range(2), "");
    type(range(3), "台北市");
    clickOption(w->sopt選擇報表[1]);
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(printed("rpt客戶名冊資料表"), (QStringList{"A001", "B001"}));
    // The detailed listing was chosen for this print, so the short one must not have been produced
    // again.
    EXPECT_EQ(printed("rpt客戶名冊資料表_簡表"), QStringList{"no listing"});

    // Preview: the chosen listing in a modal window, nothing printed.
    QTest::mouseClick(w->ssc預覽列印, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList{"客戶名冊資料表（詳細報表）"});
    clickOption(w->sopt選擇報表[0]);
    QTest::mouseClick(w->ssc預覽列印, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, (QStringList{"客戶名冊資料表（詳細報表）", "客戶名冊資料表（簡易報表）"}));
    // The detailed listing was read above and has since been previewed but not printed, so a file
    // here would mean that the preview prints.
    EXPECT_EQ(printed("rpt客戶名冊資料表"), QStringList{"no listing"});
    EXPECT_TRUE(rec.messages.isEmpty());

    // Nothing matches: a warning, no report.
    type(range(3), "高雄");
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    ASSERT_EQ(rec.texts(), QStringList{"查無任何資料!"});
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    // Still the two previews from before: no window opens for an empty result.
    EXPECT_EQ(rec.modalTitles.size(), 2);

    // Without the company's row the print fails.
    type(range(3), "");
    db.open()->exec("DELETE FROM 公司基本資料");
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(rec.last().title, "印表錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(printed("rpt客戶名冊資料表_簡表"), QStringList{"no listing"});
}
