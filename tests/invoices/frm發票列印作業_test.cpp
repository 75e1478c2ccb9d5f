#include "invoices/frm發票列印作業.h"
#include "invoicewindowtest.h"

#include "common/mod一般.h"
#include "invoices/frm發票列印作業_邊界設定.h"
#include "masterdata/frm品名輔助視窗.h"
#include "masterdata/frm客戶管理系統.h"
#include "templates/frm客戶輔助視窗.h"
#include "platform/clock.h"
#include "platform/f1book.h"
#include "platform/flexgrid.h"
#include "platform/windowregistry.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/drawn.h"
#include "support/guards.h"
#include "support/picklist.h"
#include "support/recordwindow.h"
#include "support/statementlog.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using dialogs::Icon;

const QString k必填訊息 =
    "(1)「發票號碼」、「建檔日期」、「發票月份」、「客戶」、「統編」欄位不可為空白!\r\n"
    "(2)「發票明細」需至少有一筆資料!";

struct Line {
    QString code, name;
    double qty = 0, price = 0, amount = 0;
};

struct Invoice {
    QString no, date = "113-02-01", time = "09:00", period = "1130102", customer = "C001";
    QString kind = "應稅", voided = "N", printed = "N";
    QVector<Line> lines;
};

class 發票列印作業 : public 發票視窗測試 {
protected:
    發票列印作業() : 發票視窗測試(QDateTime(QDate(2024, 2, 9), QTime(10, 15, 30))) {}

    void SetUp() override {
        customer("C001", "甲公司", "12345678", 0);
        customer("C002", "乙商行", "87654321", 1);
        product("P01", "影印紙", 120);
        product("P02", "碳粉匣", 1500.5);
    }
    void customer(const QString& code, const QString& name, const QString& vat, int included) {
        db.open()->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 發票稅率, 內稅, 統一編號, 電話1) "
                        "VALUES (?1, ?2, ?2, 5, ?3, ?4, '02-1')",
                        {code, name, included, vat});
    }
    void product(const QString& code, const QString& name, double price) {
        db.open()->exec("INSERT INTO 品名資料 (品名代號, 發票品名, 單價) VALUES (?1, ?2, ?3)", {code, name, price});
    }
    void book(const QString& period, const QString& first) {
        db.open()->exec("INSERT INTO 發票月份資料 (發票月份, 發票號碼) VALUES (?1, ?2)", {period, first});
    }
    void invoice(const Invoice& v) {
        auto c = db.open();
        c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 課稅別, 作廢,"
                " 內稅, 合計, 稅額, 總計, 備註1, 備註2, 備註3, 列印) VALUES (?1, ?2, ?3, ?4, ?5, '12345678', ?6, ?7,"
                " 0, 100, 5, 105, '', '', '', ?8)",
                {v.no, v.date, v.time, v.period, v.customer, v.kind, v.voided, v.printed});
        for (int i = 0; i < v.lines.size(); ++i) {
            const Line& l = v.lines[i];
            c->exec("INSERT INTO 發票明細 (品名代號, 發票品名, 數量, 單價, 金額, 發票號碼, 序) VALUES (?1, ?2, ?3, ?4,"
                    " ?5, ?6, ?7)",
                    {l.code, l.name, l.qty, l.price, l.amount, v.no, i + 1});
        }
    }

    // A new invoice ready to save: customer C001, one line 紙 1 × 100.
    void 填妥() {
        type(w->txt客戶代號, "C001");
        key(Qt::Key_Return);
        cell(1, 2, "紙");
        cell(1, 3, "1");
        cell(1, 4, "100");
    }

    // The pick-list's grid moves down to the row and Enter chooses it.
    QVariantList header(const QString& no) {
        const auto r = db.open()->query(
            "SELECT 發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 課稅別, 作廢, 內稅, 合計, 稅額, 總計,"
            " 備註1, 備註2, 備註3, 列印 FROM 發票列印作業 WHERE 發票號碼 = ?1",
            {no});
        return r.empty() ? QVariantList() : r.rows[0];
    }
    QVector<QVariantList> lines(const QString& no) {
        return db.open()
            ->query("SELECT 品名代號, 發票品名, 數量, 單價, 金額, 序 FROM 發票明細 WHERE 發票號碼 = ?1 ORDER BY 序", {no})
            .rows;
    }
    int count(const char* table) { return db.open()->scalar(QString("SELECT count(*) FROM ") + table).toInt(); }
};

}  // namespace

TEST_F(發票列印作業, OpeningShowsANewInvoice) {
    book("1130102", "AB00000001");
    db.open()->exec("INSERT INTO 發票備註預設 VALUES ('備註一', '', '備註三')");
    open();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    EXPECT_EQ(w->windowTitle(), "發票列印作業");
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000001");
    EXPECT_EQ(w->txt建檔日期->text(), "113-02-09");
    EXPECT_EQ(w->lbl建檔時間->text(), "10:15");
    EXPECT_EQ(w->txt發票月份->text(), "1130102");
    EXPECT_EQ(w->txt備註1->text(), "備註一");
    EXPECT_EQ(w->txt備註3->text(), "備註三");
    EXPECT_EQ(w->cbo課稅別->currentText(), "應稅");
    EXPECT_EQ(w->cbo作廢->currentText(), "N");
    EXPECT_FALSE(w->chk內稅->isChecked());
    EXPECT_EQ(totals(), QStringList({"0", "0", "0"}));
    EXPECT_EQ(focus(), w->txt發票號碼);
    EXPECT_EQ(w->txt發票號碼->selectedText(), "AB00000001");
    EXPECT_TRUE(w->按鈕(工具列鍵::save)->isEnabled());
    for (工具列鍵 k : 記錄按鈕)
        if (k != 工具列鍵::save) {
            EXPECT_FALSE(w->按鈕(k)->isEnabled()) << k;
        }
}

// The window opens large enough that the grid shows every column whole, each wide enough for the
// widest value its limit lets in, and each of the four lines an invoice holds.
TEST_F(發票列印作業, TheWindowIsLargeEnoughForEveryColumnAndEveryLine) {
    open();
    const QString 國(QChar(0x570B));
    expectWholeGrid({{"品名代號", 國.repeated(10)},
                     {"發票品名", 國.repeated(25)},
                     {"數量", "9999999999.00"},
                     {"單價", "9999999999.00"},
                     {"金額", "9999999999"}},
                    4);
    EXPECT_EQ(w->fml明細->rowCount(), 4);
}

// The road of one invoice: Enter walks the header, the customer and the products are typed
// and looked up, the totals follow, F8 saves header and rows, the next invoice follows.
TEST_F(發票列印作業, AnInvoiceIsTypedLookedUpTotalledAndSaved) {
    book("1130102", "AB00000001");
    open();
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->txt建檔日期);
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->txt發票月份);
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->txt客戶代號);
    keys("c001");
    EXPECT_EQ(w->txt客戶代號->text(), "C001");
    key(Qt::Key_Return);
    EXPECT_EQ(w->lbl客戶簡稱->text(), "甲公司");
    EXPECT_EQ(w->txt統一編號->text(), "12345678");
    EXPECT_EQ(focus(), w->cbo課稅別);
    for (QWidget* next : std::initializer_list<QWidget*>{w->cbo作廢, w->txt備註1, w->txt備註2, w->txt備註3}) {
        key(Qt::Key_Return);
        EXPECT_EQ(focus(), next);
    }
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->fml明細);
    EXPECT_EQ(w->fml明細->curRow(), 1);
    EXPECT_EQ(w->fml明細->curCol(), 1);
    keys("p01");
    key(Qt::Key_Return);
    EXPECT_EQ(text(1, 1), "P01");
    EXPECT_EQ(text(1, 2), "影印紙");
    EXPECT_EQ(text(1, 4), "120");
    EXPECT_EQ(w->fml明細->curCol(), 2);
    key(Qt::Key_Return);
    EXPECT_EQ(w->fml明細->curCol(), 3);
    keys("3");
    key(Qt::Key_Return);
    EXPECT_EQ(text(1, 5), "360");
    EXPECT_EQ(totals(), QStringList({"360", "18", "378"}));
    EXPECT_EQ(w->明細列數, 1);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();

    // Saved, then previewed from the question, which marks it printed.
    rec.answer(dialogs::Ok);
    rec.answer(dialogs::Yes);
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"資料儲存完畢!", "確定要列印嗎?"}));
    EXPECT_EQ(rec.messages[0].title, "資料儲存");
    EXPECT_EQ(rec.messages[1].title, "詢問");
    EXPECT_EQ(rec.messages[1].icon, Icon::Question);
    EXPECT_EQ(rec.modalTitles.size(), 1);  // the preview
    EXPECT_EQ(header("AB00000001"),
              QVariantList({"AB00000001", "113-02-09", "10:15", "1130102", "C001", "12345678", "應稅", "N", 0,
                            360.0, 18.0, 378.0, "", "", "", "Y"}));
    ASSERT_EQ(lines("AB00000001").size(), 1);
    EXPECT_EQ(lines("AB00000001")[0], QVariantList({"P01", "影印紙", 3.0, 120.0, 360.0, 1}));
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000002");
    EXPECT_EQ(w->fml明細->text(1, 1), "");
    EXPECT_EQ(w->明細列數, 0);

    // Not printed on No; a voided invoice is not printed on Yes. The save and the new invoice
    // that follows it (the newest number, the default remarks, the next number) open the
    // database once.
    填妥();
    rec.answer(dialogs::Ok);
    rec.answer(dialogs::No);
    {
        StatementLog log;
        key(Qt::Key_F8);
        EXPECT_EQ(log.statements.count("SELECT count(*) FROM sqlite_master"), 1) << log.statements.join("\n").toStdString();
    }
    EXPECT_EQ(header("AB00000002")[15], "N");
    填妥();
    w->cbo作廢->setCurrentIndex(1);
    rec.messages.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"資料儲存完畢!", "確定要列印嗎?", "查無任何資料!"}));
    EXPECT_EQ(header("AB00000003")[7], "Y");
    EXPECT_EQ(header("AB00000003")[15], "N");
    EXPECT_EQ(rec.modalTitles.size(), 1);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000004");
}

// The customer and the products picked from the pick-lists when the typed text finds nothing.
TEST_F(發票列印作業, TheCustomerAndProductsArePickedFromThePickLists) {
    book("1130102", "AB00000001");
    open();
    type(w->txt客戶代號, "X");
    rec.onModal(pickRow(2));
    key(Qt::Key_Return);
    EXPECT_EQ(rec.modalTitles, QStringList{"客戶輔助視窗"});
    EXPECT_EQ(輔助視窗篩選, "X");
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
    EXPECT_EQ(w->lbl客戶簡稱->text(), "乙商行");
    EXPECT_EQ(w->txt統一編號->text(), "87654321");
    EXPECT_TRUE(w->chk內稅->isChecked());

    // A product found by its invoice name puts its code into the code column.
    cell(1, 1, "影印紙");
    EXPECT_EQ(text(1, 1), "P01");
    EXPECT_TRUE(rec.modalTitles.size() == 1);
    rec.onModal(pickRow(1));
    cell(2, 1, "碳");
    EXPECT_EQ(rec.modalTitles.last(), "品名輔助視窗");
    EXPECT_EQ(輔助視窗篩選, "碳");
    EXPECT_EQ(text(2, 1), "P02");
    EXPECT_EQ(text(2, 2), "碳粉匣");
    EXPECT_EQ(text(2, 4), "1500.5");
    cell(2, 3, "2");
    EXPECT_EQ(text(2, 5), "3001");
    EXPECT_EQ(w->明細列數, 2);
    // Tax included: 3001 / 1.05 = 2858.1.
    EXPECT_EQ(totals(), QStringList({"2858", "143", "3001"}));
    // Row 1 has no quantity and no price yet: the save refuses the blank cells.
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts().last(), "發票明細中不可有空白欄位, 請補輸入空白欄位或刪除有空白欄位的明細資料!");
    cell(1, 3, "1");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts().mid(rec.texts().size() - 2), QStringList({"資料儲存完畢!", "確定要列印嗎?"}));
    const auto rows = lines("AB00000001");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QVariantList({"P01", "影印紙", 1.0, 120.0, 120.0, 1}));
    EXPECT_EQ(rows[1], QVariantList({"P02", "碳粉匣", 2.0, 1500.5, 3001.0, 2}));
    EXPECT_EQ(header("AB00000001").mid(8, 4), QVariantList({1, 2972.0, 149.0, 3121.0}));
}

TEST_F(發票列印作業, TheCustomerIsFoundByCodeOrShortNameElseThePickListOpens) {
    open();
    // By the exact short name: the code replaces the name in the box.
    type(w->txt客戶代號, "乙商行");
    key(Qt::Key_Return);
    EXPECT_TRUE(rec.modalTitles.isEmpty());
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
    EXPECT_EQ(w->lbl客戶簡稱->text(), "乙商行");
    EXPECT_TRUE(w->chk內稅->isChecked());
    // One more letter unconfirms the customer.
    w->txt客戶代號->setFocus();
    w->txt客戶代號->end(false);
    keys("x");
    EXPECT_EQ(w->txt客戶代號->text(), "C002X");
    EXPECT_EQ(w->lbl客戶簡稱->text(), "");
    // Nothing found and nothing chosen: the customer fields are emptied and 內稅 unticked.
    rec.onModal(pickNothing());
    key(Qt::Key_Return);
    EXPECT_EQ(rec.modalTitles, QStringList{"客戶輔助視窗"});
    EXPECT_EQ(輔助視窗篩選, "C002X");
    EXPECT_EQ(w->txt客戶代號->text(), "");
    EXPECT_EQ(w->lbl客戶簡稱->text(), "");
    EXPECT_EQ(w->txt統一編號->text(), "");
    EXPECT_FALSE(w->chk內稅->isChecked());

    // The button opens the pick-list at once, even on a valid code; no choice changes nothing.
    type(w->txt客戶代號, "C001");
    key(Qt::Key_Return);
    rec.onModal(pickNothing());
    QTest::mouseClick(w->scmd客戶代號, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles.size(), 2);
    EXPECT_EQ(輔助視窗篩選, "C001");
    EXPECT_EQ(w->txt客戶代號->text(), "C001");
    EXPECT_EQ(w->lbl客戶簡稱->text(), "甲公司");
    // A choice fills the fields and the focus goes to the date.
    type(w->txt客戶代號, "C");
    rec.onModal(pickRow(2));
    QTest::mouseClick(w->scmd客戶代號, Qt::LeftButton);
    EXPECT_EQ(w->txt客戶代號->text(), "C002");
    EXPECT_EQ(w->txt統一編號->text(), "87654321");
    EXPECT_EQ(focus(), w->txt建檔日期);
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(發票列印作業, EnterOnTheDateChecksItAndSetsThePeriod) {
    open();
    const struct {
        const char* typed;
        const char* message;  // empty: accepted
        const char* period;
    } cases[] = {
        {"113-05-07", "", "1130506"},
        {"113-11-30", "", "1131112"},
        {"113/11/30", "「建檔日期」輸入錯誤!", "1131112"},
        {"1130507", "建檔日期不是9碼,請修改! 格式參考( 999-99-99 )", "1131112"},
        {"113-05-070", "建檔日期不是9碼,請修改! 格式參考( 999-99-99 )", "1131112"},
        {"113-02-30", "「建檔日期」輸入錯誤!", "1131112"},
    };
    for (const auto& c : cases) {
        rec.messages.clear();
        type(w->txt建檔日期, c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(w->txt發票月份->text(), c.period) << c.typed;
        if (QString(c.message).isEmpty()) {
            EXPECT_TRUE(rec.messages.isEmpty()) << c.typed;
            EXPECT_EQ(focus(), w->txt發票月份) << c.typed;
        } else {
            ASSERT_EQ(rec.messages.size(), 1) << c.typed;
            EXPECT_EQ(rec.last().text, c.message);
            EXPECT_EQ(rec.last().title, "錯誤");
            EXPECT_EQ(rec.last().icon, Icon::Warning);
            EXPECT_EQ(focus(), w->txt建檔日期) << c.typed;
        }
    }
    EXPECT_EQ(w->txt建檔日期->selectedText(), "113-02-30");
}

TEST_F(發票列印作業, LinesNeedTheRowAboveAndFilterTheirKeys) {
    open();
    // Row 2 is blank: a character typed into row 3 is dropped with the warning; F9 opens nothing.
    w->fml明細->setFocus();
    w->fml明細->setActiveCell(3, 1);
    keys("a");
    ASSERT_EQ(rec.texts(), QStringList{"前一列資料尚未輸入!"});
    EXPECT_EQ(rec.last().title, "警告");
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    EXPECT_FALSE(w->fml明細->editing());
    key(Qt::Key_F9);
    EXPECT_TRUE(rec.modalTitles.isEmpty());
    EXPECT_FALSE(w->scmd輔助->isEnabled());
    EXPECT_FALSE(w->scmd刪除->isEnabled());
    rec.messages.clear();

    // Codes in upper case; quantity and price take digits and "."; the amount digits only.
    const struct {
        int col;
        const char* typed;
        const char* stored;
    } cases[] = {
        {2, "紙a1", "紙a1"}, {3, "1a.5-", "1.5"}, {4, "x2.25", "2.25"}, {5, "12.5", "125"},
    };
    for (const auto& c : cases) {
        cell(1, c.col, c.typed);
        EXPECT_EQ(text(1, c.col), c.stored) << c.typed;
    }
    rec.onModal(pickNothing());
    cell(1, 1, "p9");
    EXPECT_EQ(輔助視窗篩選, "P9");
    EXPECT_EQ(text(1, 1), "");  // not found, nothing chosen: the entry is refused
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(w->明細列數, 1);
}

TEST_F(發票列印作業, LineCellsAreCutAtTheirBig5ByteLimitWithAMessage) {
    open();
    const struct {
        int col;
        QString typed, stored, message;
    } cases[] = {
        {3, "12345678901", "1234567890", "最多只可輸入10個字!"},
        {4, "1.23456789012", "1.23456789", "最多只可輸入10個字!"},
        {5, "12345678901", "1234567890", "最多只可輸入10個字!"},
        {1, QString(11, QChar(0x7D19)), QString(10, QChar(0x7D19)), "最多只可輸入20個字!"},
        {2, "A" + QString(25, QChar(0x7D19)), "A" + QString(24, QChar(0x7D19)), "最多只可輸入50個字!"},
    };
    for (const auto& c : cases) {
        rec.messages.clear();
        cell(1, c.col, c.typed);
        EXPECT_EQ(text(1, c.col), c.stored) << c.col;
        ASSERT_EQ(rec.messages.size(), 1) << c.col;
        EXPECT_EQ(rec.last().text, c.message);
        EXPECT_EQ(rec.last().title, "訊息");
        EXPECT_EQ(rec.last().icon, Icon::Warning);
    }
    // A cut quantity or price computes no amount.
    EXPECT_EQ(text(1, 5), "1234567890");
    EXPECT_TRUE(rec.modalTitles.isEmpty());
}

TEST_F(發票列印作業, LineAmountsAreComputedAndNumbersNormalised) {
    open();
    cell(1, 3, "3");
    EXPECT_EQ(text(1, 5), "0");  // no price yet
    cell(1, 4, "12.345");
    EXPECT_EQ(text(1, 5), "37");
    cell(2, 2, "紙");
    cell(2, 3, "2.5");
    cell(2, 4, "3");
    EXPECT_EQ(text(2, 5), "8");  // 7.5 rounds up
    cell(2, 3, "1.256");
    EXPECT_EQ(text(2, 3), "1.26");
    cell(2, 4, "12.3456");
    EXPECT_EQ(text(2, 4), "12.346");
    EXPECT_EQ(w->fml明細->formattedText(2, 4), "12.35");
    EXPECT_EQ(text(2, 5), "16");
    // Emptying a price stores 0; emptying an amount leaves it empty. A double click edits the
    // cell's text (F2 belongs to the window: the search).
    auto edit = [this](int row, int col) {
        F1Book* g = w->fml明細;
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, col - 1)).center());
        ASSERT_TRUE(g->editing());
    };
    edit(2, 4);
    for (int i = 0; i < 6; ++i) key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    EXPECT_EQ(text(2, 4), "0");
    EXPECT_EQ(text(2, 5), "0");
    edit(1, 5);
    for (int i = 0; i < 2; ++i) key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    EXPECT_EQ(text(1, 5), "");
    EXPECT_EQ(totals(), QStringList({"0", "0", "0"}));
    EXPECT_EQ(w->明細列數, 2);
}

TEST_F(發票列印作業, DeleteF9AndTheDeleteButtonWorkOnTheLines) {
    open();
    cell(1, 1, "P01");
    cell(1, 3, "1");
    cell(2, 1, "P02");
    cell(2, 3, "1");
    cell(3, 2, "手寫品名");
    cell(3, 3, "2");
    cell(3, 4, "10");
    EXPECT_EQ(w->明細列數, 3);
    EXPECT_EQ(totals(), QStringList({"1641", "82", "1723"}));  // 120 + 1501 (1500.5 rounded) + 20

    // Delete in the code cell also empties the line text, and the other way round.
    w->fml明細->setActiveCell(1, 1);
    key(Qt::Key_Delete);
    EXPECT_EQ(text(1, 1), "");
    EXPECT_EQ(text(1, 2), "");
    EXPECT_EQ(text(1, 4), "120");
    w->fml明細->setActiveCell(2, 2);
    key(Qt::Key_Delete);
    EXPECT_EQ(text(2, 1), "");

    // F9 in the code column: the pick-list filtered by the cell's text; the choice fills code,
    // line text and price and the quantity cell becomes active. The amount waits.
    w->fml明細->setActiveCell(1, 1);
    EXPECT_TRUE(w->scmd輔助->isEnabled());
    rec.onModal(pickRow(1));
    key(Qt::Key_F9);
    EXPECT_EQ(rec.modalTitles, QStringList{"品名輔助視窗"});
    EXPECT_EQ(text(1, 1), "P01");
    EXPECT_EQ(text(1, 2), "影印紙");
    EXPECT_EQ(w->fml明細->curCol(), 3);
    rec.onModal(pickRow(2));
    w->fml明細->setActiveCell(1, 1);
    key(Qt::Key_Delete);
    QTest::mouseClick(w->scmd輔助, Qt::LeftButton);
    EXPECT_EQ(輔助視窗篩選, "");
    EXPECT_EQ(text(1, 1), "P02");
    EXPECT_EQ(text(1, 4), "1500.5");
    EXPECT_EQ(text(1, 5), "120");  // follows only the next quantity or price edit
    EXPECT_EQ(w->fml明細->curCol(), 3);
    w->fml明細->setActiveCell(1, 2);
    EXPECT_FALSE(w->scmd輔助->isEnabled());

    // The middle row deleted: the rows below move up and the count drops.
    w->fml明細->setActiveCell(2, 3);
    ASSERT_TRUE(w->scmd刪除->isEnabled());
    QTest::mouseClick(w->scmd刪除, Qt::LeftButton);
    EXPECT_EQ(w->明細列數, 2);
    EXPECT_EQ(text(2, 2), "手寫品名");
    EXPECT_EQ(text(3, 2), "");
    EXPECT_EQ(w->fml明細->maxRow(), 4);  // an invoice has at most four lines
}

TEST_F(發票列印作業, TaxKindAndTaxIncludedChangeTheTotals) {
    open();
    cell(1, 2, "紙");
    cell(1, 3, "1");
    cell(1, 4, "1000");
    EXPECT_EQ(totals(), QStringList({"1000", "50", "1050"}));
    w->chk內稅->click();
    EXPECT_EQ(totals(), QStringList({"952", "48", "1000"}));
    const QColor normal = w->cbo課稅別->palette().color(QPalette::Base);
    // 零稅率 clears 內稅, shows no tax and colours the box.
    w->cbo課稅別->setCurrentIndex(1);
    EXPECT_FALSE(w->chk內稅->isChecked());
    EXPECT_EQ(totals(), QStringList({"1000", "0", "1000"}));
    EXPECT_EQ(w->cbo課稅別->palette().color(QPalette::Base), QColor(255, 192, 192));
    w->cbo課稅別->setCurrentIndex(2);
    EXPECT_EQ(totals(), QStringList({"1000", "0", "1000"}));
    w->cbo課稅別->setCurrentIndex(0);
    EXPECT_EQ(w->cbo課稅別->palette().color(QPalette::Base), normal);
    EXPECT_EQ(totals(), QStringList({"1000", "50", "1050"}));
    cell(1, 4, "1050");
    EXPECT_EQ(totals(), QStringList({"1050", "53", "1103"}));
}

TEST_F(發票列印作業, TheChecksBeforeASaveRefuseInTurnAndWriteNothing) {
    book("1130102", "AB00000001");
    open();
    // No line yet.
    type(w->txt客戶代號, "C001");
    key(Qt::Key_Return);
    key(Qt::Key_F8);
    ASSERT_EQ(rec.texts(), QStringList{k必填訊息});
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    填妥();
    struct Case {
        std::function<void()> prepare;
        QString message;
        QWidget* focus;
    };
    const QString date = w->txt建檔日期->text();
    const Case cases[] = {
        // A code typed but never looked up is emptied.
        {[&] { type(w->txt客戶代號, "C001"); }, k必填訊息, nullptr},
        {[&] { w->txt統一編號->clear(); }, k必填訊息, nullptr},
        {[&] { w->txt發票號碼->clear(); }, k必填訊息, nullptr},
        {[&] { w->txt建檔日期->setText("113-02-090"); }, "建檔日期不是9碼,請修改! 格式參考( 999-99-99 ) ",
         w->txt建檔日期},
        {[&] { w->txt建檔日期->setText("113-2-9"); }, "建檔日期不是9碼,請修改! 格式參考( 999-99-99 ) ",
         w->txt建檔日期},
        {[&] { w->txt建檔日期->setText("113-02-30"); }, "「建檔日期」輸入錯誤!", w->txt建檔日期},
        {[&] { cell(2, 2, "筆"); }, "發票明細中不可有空白欄位, 請補輸入空白欄位或刪除有空白欄位的明細資料!", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        c.prepare();
        rec.messages.clear();
        key(Qt::Key_F8);
        ASSERT_EQ(rec.texts(), QStringList{c.message});
        EXPECT_EQ(rec.last().icon, Icon::Warning);
        EXPECT_EQ(rec.last().title, c.message.startsWith("發票明細") ? "訊息" : "錯誤");
        if (c.focus) {
            EXPECT_EQ(focus(), c.focus);
        }
        EXPECT_EQ(count("發票列印作業"), 0);
        // Put the field right again for the next case.
        type(w->txt客戶代號, "C001");
        key(Qt::Key_Return);
        w->txt發票號碼->setText("AB00000001");
        w->txt建檔日期->setText(date);
    }
    EXPECT_EQ(w->txt客戶代號->text(), "C001");
    EXPECT_EQ(w->txt建檔日期->selectedText(), "");
    EXPECT_EQ(count("發票明細"), 0);
}

TEST_F(發票列印作業, TheQuestionsBeforeASaveWriteNothingOnNoAndSaveOnYes) {
    book("1130102", "AB00000001");
    open();
    填妥();
    // A date of the next period: No keeps the invoice, Yes saves the period as it stands.
    w->txt建檔日期->setText("113-03-01");
    rec.answer(dialogs::No);
    key(Qt::Key_F8);
    ASSERT_EQ(rec.texts(), QStringList{"建檔日期與發票月份不符,是否繼續?"});
    EXPECT_EQ(rec.last().icon, Icon::Question);
    EXPECT_EQ(rec.last().buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(rec.last().title, "詢問");
    EXPECT_EQ(focus(), w->txt發票月份);
    // A business number of nine characters.
    w->txt統一編號->setText("123456789");
    rec.messages.clear();
    rec.answer(dialogs::Yes);
    rec.answer(dialogs::No);
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"建檔日期與發票月份不符,是否繼續?", "統一編號不是8碼,是否繼續?"}));
    EXPECT_EQ(focus(), w->txt統一編號);
    // Exempt: one more question, with the exclamation icon.
    w->cbo課稅別->setCurrentIndex(2);
    rec.messages.clear();
    rec.answer(dialogs::Yes);
    rec.answer(dialogs::Yes);
    rec.answer(dialogs::No);
    key(Qt::Key_F8);
    ASSERT_EQ(rec.texts().last(), "課稅別不是「應稅」確定儲存資料?");
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    EXPECT_EQ(rec.last().title, "詢問");
    EXPECT_EQ(count("發票列印作業"), 0);
    rec.messages.clear();
    key(Qt::Key_F8);  // every answer Yes
    EXPECT_EQ(rec.texts(), QStringList({"建檔日期與發票月份不符,是否繼續?", "統一編號不是8碼,是否繼續?",
                                        "課稅別不是「應稅」確定儲存資料?", "資料儲存完畢!", "確定要列印嗎?"}));
    const QVariantList h = header("AB00000001");
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h[1], "113-03-01");
    EXPECT_EQ(h[3], "1130102");
    EXPECT_EQ(h[5], "123456789");
    EXPECT_EQ(h[6], "免稅");
    EXPECT_EQ(h.mid(9, 3), QVariantList({100.0, 0.0, 100.0}));
}

TEST_F(發票列印作業, APrintedInvoiceCanOnlyBeVoided) {
    Invoice v{"AB00000007"};
    v.printed = "Y";
    v.lines = {{"P01", "影印紙", 2, 120, 240}, {"", "手寫", 1, 10, 10}};
    invoice(v);
    open();
    tool(工具列鍵::edit);
    EXPECT_EQ(w->目前代號, "AB00000007");
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000007");
    EXPECT_EQ(w->lbl客戶簡稱->text(), "甲公司");
    EXPECT_EQ(w->明細列數, 2);
    EXPECT_EQ(text(2, 2), "手寫");
    EXPECT_FALSE(w->資料可修改旗標);
    for (QLineEdit* b : {w->txt發票號碼, w->txt建檔日期, w->txt發票月份, w->txt客戶代號, w->txt統一編號,
                         w->txt備註1, w->txt備註2, w->txt備註3})
        EXPECT_TRUE(b->isReadOnly()) << b->objectName().toStdString();
    EXPECT_TRUE(w->cbo課稅別->property("Locked").toBool());
    EXPECT_FALSE(w->cbo作廢->property("Locked").toBool());
    EXPECT_FALSE(w->scmd客戶代號->isEnabled());
    EXPECT_FALSE(w->chk內稅->isEnabled());
    EXPECT_EQ(focus(), w->cbo作廢);
    // The grid takes no key and its buttons stay off.
    w->fml明細->setFocus();
    w->fml明細->setActiveCell(1, 1);
    keys("x9");
    key(Qt::Key_Delete);
    key(Qt::Key_F9);
    EXPECT_EQ(text(1, 1), "P01");
    EXPECT_EQ(text(1, 2), "影印紙");
    EXPECT_FALSE(w->fml明細->editing());
    EXPECT_FALSE(w->scmd輔助->isEnabled());
    EXPECT_FALSE(w->scmd刪除->isEnabled());
    EXPECT_TRUE(rec.messages.isEmpty());
    // Nor does a click on the number ask for a rename.
    QTest::mousePress(w->txt發票號碼, Qt::LeftButton);
    EXPECT_TRUE(rec.messages.isEmpty());
    // A step past either end leaves the fields as locked as they were.
    for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_PageDown}) {
        key(k);
        EXPECT_TRUE(w->txt建檔日期->isReadOnly());
        EXPECT_TRUE(w->txt備註1->isReadOnly());
        EXPECT_TRUE(w->cbo課稅別->property("Locked").toBool());
    }
    EXPECT_EQ(rec.texts(), QStringList({"目前的資料錄位置在第一筆!", "目前的資料錄位置在最後一筆!"}));
    rec.messages.clear();

    // Voiding: 作廢 Y and a save; amounts, rows and the print mark stay.
    w->cbo作廢->setCurrentIndex(1);
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"確定更新此筆資料?", "資料更新完畢!"}));
    EXPECT_EQ(rec.last().title, "資料更新");
    const QVariantList h = header("AB00000007");
    EXPECT_EQ(h[7], "Y");
    EXPECT_EQ(h[15], "Y");
    EXPECT_EQ(h.mid(9, 3), QVariantList({250.0, 13.0, 263.0}));
    EXPECT_EQ(lines("AB00000007").size(), 2);
    EXPECT_EQ(lines("AB00000007")[1], QVariantList({"", "手寫", 1.0, 10.0, 10.0, 2}));
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000007");
}

TEST_F(發票列印作業, InvoicesOfEachPrintMarkAndTaxKindAreShownAsStored) {
    const struct {
        const char* printed;
        const char* kind;
        bool editable, red;
    } cases[] = {
        {"N", "應稅", true, false},  {"", "零稅率", true, true}, {"y", "免稅", true, true},
        {"Y", "其他", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.printed) + c.kind);
        db.open()->exec("DELETE FROM 發票列印作業");
        Invoice v{"AB00000001"};
        v.printed = c.printed;
        v.kind = c.kind;
        invoice(v);
        db.open()->exec("UPDATE 發票列印作業 SET 內稅 = NULL");
        delete w.data();
        open();
        tool(工具列鍵::edit);
        EXPECT_EQ(w->資料可修改旗標, c.editable);
        EXPECT_EQ(w->cbo課稅別->currentText(), c.kind);
        EXPECT_EQ(w->cbo課稅別->palette().color(QPalette::Base) == QColor(255, 192, 192), c.red);
        EXPECT_EQ(focus(), c.editable ? static_cast<QWidget*>(w->txt建檔日期) : w->cbo作廢);
        if (c.editable) {
            EXPECT_EQ(w->txt建檔日期->selectedText(), "113-02-01");
        }
        EXPECT_FALSE(w->chk內稅->isChecked());
        EXPECT_EQ(w->明細列數, 0);
        EXPECT_EQ(w->fml明細->lastDataRow(), 0);
        EXPECT_EQ(totals(), QStringList({"100", "5", "105"}));  // as stored: no row to add up
        EXPECT_TRUE(w->txt發票號碼->isReadOnly());
        EXPECT_FALSE(w->scmd輔助->isEnabled());
        EXPECT_TRUE(rec.messages.isEmpty());
    }
}

TEST_F(發票列印作業, AnInvoiceWhoseCustomerIsGoneCannotBeShown) {
    invoice({"AB00000001"});
    invoice({"AB00000002", "113-02-02"});
    db.open()->exec("UPDATE 發票列印作業 SET 客戶代號 = 'GONE' WHERE 發票號碼 = 'AB00000002'");
    open();
    tool(工具列鍵::edit);
    ASSERT_EQ(rec.texts(), QStringList{"依發票號碼顯示資料發生錯誤!"});
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(w->txt客戶代號->text(), "");
    EXPECT_TRUE(w->txt建檔日期->isReadOnly());
    EXPECT_TRUE(w->txt備註1->isReadOnly());
    // The others can still be reached.
    rec.messages.clear();
    key(Qt::Key_PageUp);
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000001");
}

TEST_F(發票列印作業, BrowsingFollowsDateTimeAndNumber) {
    invoice({"AB00000003", "113-02-01", "09:00"});
    invoice({"AB00000001", "113-02-01", "09:00"});
    invoice({"AB00000002", "113-02-02", "08:00"});
    invoice({"AB00000009", "113-01-31", "23:59"});
    open();
    // In 新增 mode the moves are off.
    key(Qt::Key_PageUp);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_TRUE(rec.messages.isEmpty());
    tool(工具列鍵::edit);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000002");
    key(Qt::Key_PageDown);
    EXPECT_EQ(rec.texts(), QStringList{"目前的資料錄位置在最後一筆!"});
    EXPECT_EQ(rec.last().title, "訊息");
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_PageUp);
        seen << w->txt發票號碼->text();
    }
    EXPECT_EQ(seen, QStringList({"AB00000003", "AB00000001", "AB00000009"}));
    key(Qt::Key_PageUp);
    EXPECT_EQ(rec.texts().last(), "目前的資料錄位置在第一筆!");
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000009");
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000002");
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000009");
    key(Qt::Key_PageDown);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000001");
    // Deleted on another workstation, with nothing after it: that it is gone is said, not the
    // end of the list, and the newest invoice takes its place.
    db.open()->exec("DELETE FROM 發票列印作業 WHERE 發票號碼 = 'AB00000001'");
    rec.messages.clear();
    key(Qt::Key_PageDown);
    EXPECT_EQ(rec.texts(), QStringList{"此筆資料已不存在!"});
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000002");
    // A failed read: its own title; a step back then also says it is at the first invoice, a
    // jump to an end leaves the screen as it was.
    db.open()->script("ALTER TABLE 發票列印作業 RENAME TO 別的表");
    rec.messages.clear();
    key(Qt::Key_PageUp);
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.messages[0].title, "移動資料錯誤");
    EXPECT_EQ(rec.messages[0].icon, Icon::Critical);
    EXPECT_EQ(rec.messages[1].text, "目前的資料錄位置在第一筆!");
    rec.messages.clear();
    key(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "移動資料錯誤");
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000002");
}

TEST_F(發票列印作業, ARenumberedInvoiceTakesItsLinesAlong) {
    Invoice a{"AB00000001", "113-02-01"};
    a.lines = {{"P01", "影印紙", 1, 120, 120}, {"", "手寫", 2, 5, 10}};
    invoice(a);
    invoice({"AB00000002", "113-02-02"});
    open();
    // In 新增 mode the click asks nothing.
    QTest::mousePress(w->txt發票號碼, Qt::LeftButton);
    EXPECT_TRUE(rec.messages.isEmpty());
    tool(工具列鍵::edit);
    key(Qt::Key_PageUp);
    ASSERT_EQ(w->txt發票號碼->text(), "AB00000001");
    // A number that exists: the duplicate message, the invoice unchanged under its old number.
    QTest::mousePress(w->txt發票號碼, Qt::LeftButton);
    ASSERT_EQ(rec.texts(), QStringList{"確定修改發票號碼?"});
    EXPECT_EQ(rec.last().title, "詢問");
    EXPECT_EQ(focus(), w->cbo課稅別);
    EXPECT_FALSE(w->txt發票號碼->isReadOnly());
    type(w->txt發票號碼, "ab00000002");
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts().mid(1), QStringList({"確定更新此筆資料?", "發票號碼重複!"}));
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(lines("AB00000001").size(), 2);
    EXPECT_EQ(lines("AB00000002").size(), 0);
    // A free number: header and rows move to it; the window then shows the first invoice.
    type(w->txt發票號碼, "AB00000100");
    rec.messages.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"確定更新此筆資料?", "資料更新完畢!"}));
    EXPECT_TRUE(header("AB00000001").isEmpty());
    EXPECT_EQ(lines("AB00000001").size(), 0);
    EXPECT_EQ(header("AB00000100")[1], "113-02-01");
    EXPECT_EQ(lines("AB00000100").size(), 2);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000100");
    EXPECT_TRUE(w->txt發票號碼->isReadOnly());
    EXPECT_FALSE(w->代號修改旗標);
}

TEST_F(發票列印作業, AnUpdateRewritesAndRenumbersAllLines) {
    Invoice a{"AB00000001"};
    a.lines = {{"P01", "影印紙", 1, 120, 120}, {"", "二", 1, 2, 2}, {"", "三", 1, 3, 3}};
    invoice(a);
    open();
    tool(工具列鍵::edit);
    w->fml明細->setFocus();
    w->fml明細->setActiveCell(2, 2);
    QTest::mouseClick(w->scmd刪除, Qt::LeftButton);
    EXPECT_EQ(w->明細列數, 2);
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"確定更新此筆資料?", "資料更新完畢!"}));
    const auto rows = lines("AB00000001");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QVariantList({"P01", "影印紙", 1.0, 120.0, 120.0, 1}));
    EXPECT_EQ(rows[1], QVariantList({"", "三", 1.0, 3.0, 3.0, 2}));
    EXPECT_EQ(header("AB00000001").mid(9, 3), QVariantList({123.0, 6.0, 129.0}));
    // No: nothing is written.
    cell(2, 3, "9");
    rec.answer(dialogs::No);
    key(Qt::Key_F8);
    EXPECT_EQ(lines("AB00000001")[1][2], 1.0);
}

TEST_F(發票列印作業, DeletingAnInvoiceDeletesItsLines) {
    Invoice a{"AB00000001", "113-02-01"};
    a.lines = {{"P01", "影印紙", 1, 120, 120}};
    Invoice b{"AB00000002", "113-02-02"};
    b.printed = "Y";
    b.lines = {{"P01", "影印紙", 1, 120, 120}, {"", "二", 1, 2, 2}};
    invoice(a);
    invoice(b);
    open();
    key(Qt::Key_F3);  // nothing to delete in 新增 mode
    EXPECT_TRUE(rec.messages.isEmpty());
    tool(工具列鍵::edit);
    rec.answer(dialogs::No);
    key(Qt::Key_F3);
    EXPECT_EQ(rec.texts(), QStringList{"確定要刪除此筆資料?"});
    EXPECT_EQ(rec.last().title, "刪除詢問");
    EXPECT_EQ(count("發票明細"), 3);
    // A printed invoice is deleted like any other.
    key(Qt::Key_F3);
    EXPECT_EQ(rec.texts().mid(1), QStringList({"確定要刪除此筆資料?", "資料刪除完畢!"}));
    EXPECT_EQ(rec.last().title, "資料刪除");
    EXPECT_TRUE(header("AB00000002").isEmpty());
    EXPECT_EQ(lines("AB00000002").size(), 0);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000001");
    EXPECT_EQ(w->明細列數, 1);
    // The last one: then the empty-table message, all fields locked and the grid empty.
    rec.messages.clear();
    tool(工具列鍵::del);
    EXPECT_EQ(rec.texts(), QStringList({"確定要刪除此筆資料?", "資料刪除完畢!", "資料庫無任何資料, 請先新增資料!"}));
    EXPECT_EQ(count("發票明細"), 0);
    EXPECT_EQ(count("發票列印作業"), 0);
    EXPECT_TRUE(w->txt建檔日期->isReadOnly());
    EXPECT_EQ(w->fml明細->lastDataRow(), 0);
    EXPECT_EQ(totals(), QStringList({"", "", ""}));
    EXPECT_FALSE(w->資料可修改旗標);
    EXPECT_FALSE(w->按鈕(工具列鍵::del)->isEnabled());
    EXPECT_FALSE(w->scmd輔助->isEnabled());
}

TEST_F(發票列印作業, AFailedSaveLeavesNoHalfInvoice) {
    book("1130102", "AB00000001");
    Invoice old{"AA00000001", "112-12-05", "09:00", "1121112"};
    old.lines = {{"P01", "影印紙", 1, 120, 120}, {"", "二", 1, 2, 2}};
    invoice(old);
    db.open()->script(
        "CREATE TRIGGER 第二列失敗 BEFORE INSERT ON 發票明細 WHEN NEW.序 = 2"
        " BEGIN SELECT RAISE(ABORT, '明細寫入失敗'); END;");
    open();
    填妥();
    cell(2, 2, "筆");
    cell(2, 3, "1");
    cell(2, 4, "5");
    key(Qt::Key_F8);
    ASSERT_EQ(rec.texts(), QStringList{"明細寫入失敗"});
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_TRUE(header("AB00000001").isEmpty());
    EXPECT_EQ(lines("AB00000001").size(), 0);
    // The screen keeps what was typed.
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000001");
    EXPECT_EQ(text(2, 2), "筆");

    // An update that fails leaves the stored header and its old rows.
    tool(工具列鍵::edit);
    ASSERT_EQ(w->txt發票號碼->text(), "AA00000001");
    cell(1, 3, "5");
    w->txt備註1->setText("改過");
    rec.messages.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"確定更新此筆資料?", "明細寫入失敗"}));
    EXPECT_EQ(rec.last().title, "更新錯誤");
    EXPECT_EQ(header("AA00000001")[12], "");
    const auto rows = lines("AA00000001");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][2], 1.0);

    // Deleted meanwhile on another workstation: the update writes nothing, its rows stay, and
    // the window moves on (here to the empty table).
    db.open()->script("DROP TRIGGER 第二列失敗");
    db.open()->exec("DELETE FROM 發票列印作業 WHERE 發票號碼 = 'AA00000001'");
    rec.messages.clear();
    key(Qt::Key_F8);
    ASSERT_EQ(rec.texts(), QStringList({"確定更新此筆資料?", "此筆資料已不存在, 無法更新!",
                                        "資料庫無任何資料, 請先新增資料!"}));
    EXPECT_EQ(rec.messages[1].title, "更新錯誤");
    EXPECT_EQ(lines("AA00000001").size(), 2);
    EXPECT_EQ(count("發票列印作業"), 0);
}

// Two workstations start an invoice of one period at once: both are offered the same number,
// the later save is refused as a duplicate and writes nothing.
TEST_F(發票列印作業, OfTwoWorkstationsOfferedOneNumberTheLaterSaveIsRefused) {
    book("1130102", "AB00000001");
    std::unique_ptr<frm發票列印作業> first(new frm發票列印作業), second(new frm發票列印作業);
    for (auto* x : {first.get(), second.get()}) {
        x->show();
        x->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(x));
    }
    EXPECT_EQ(first->txt發票號碼->text(), "AB00000001");
    EXPECT_EQ(second->txt發票號碼->text(), "AB00000001");

    w = first.get();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    填妥();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"資料儲存完畢!", "確定要列印嗎?"}));

    w = second.get();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    type(w->txt客戶代號, "C002");
    key(Qt::Key_Return);
    for (int r = 1; r <= 3; ++r) {
        cell(r, 2, "乙");
        cell(r, 3, "1");
        cell(r, 4, "7");
    }
    rec.messages.clear();
    key(Qt::Key_F8);
    ASSERT_EQ(rec.texts(), QStringList{"發票號碼重複!"});
    EXPECT_EQ(rec.last().title, "儲存錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(header("AB00000001")[4], "C001");
    EXPECT_EQ(lines("AB00000001").size(), 1);
    EXPECT_EQ(count("發票明細"), 1);
    // The clerk changes the number and saves again.
    type(w->txt發票號碼, "AB00000002");
    rec.messages.clear();
    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"資料儲存完畢!", "確定要列印嗎?"}));
    EXPECT_EQ(lines("AB00000002").size(), 3);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000003");
    w = nullptr;
}

TEST_F(發票列印作業, AFailedFirstReadLocksTheFieldsAndStartsNoInvoice) {
    db.open()->script("ALTER TABLE 發票列印作業 RENAME TO 別的表");
    open();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "取得所有發票號碼錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->txt發票號碼->text(), "");
    EXPECT_TRUE(w->txt建檔日期->isReadOnly());
    EXPECT_FALSE(w->按鈕(工具列鍵::save)->isEnabled());
}

// A failed read shows the database's text under the title of the read, and the invoice goes on:
// the remarks or the number stay empty, a look-up falls back on its pick-list.
TEST_F(發票列印作業, EachFailedReadHasItsOwnTitleAndTheInvoiceGoesOn) {
    book("1130102", "AB00000001");
    const struct {
        const char* table;
        const char* title;
        std::function<void()> act;
        QString pickList;
    } cases[] = {
        {"發票備註預設", "取得請款備註預設錯誤", [] {}, {}},
        {"發票月份資料", "取得發票號碼流水號錯誤", [] {}, {}},
        {"客戶資料", "依客戶代號取得客戶資料錯誤", [&] {
             type(w->txt客戶代號, "C001");
             key(Qt::Key_Return);
         }, "客戶輔助視窗"},
        {"品名資料", "依品名代號取得品名資料錯誤", [&] { cell(1, 1, "P01"); }, "品名輔助視窗"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        db.open()->script(QString("ALTER TABLE %1 RENAME TO 改名").arg(c.table));
        delete w.data();
        rec.messages.clear();
        rec.modalTitles.clear();
        rec.onModal(pickNothing());
        open();
        c.act();
        ASSERT_FALSE(rec.messages.isEmpty());
        EXPECT_EQ(rec.messages[0].title, c.title);
        EXPECT_EQ(rec.messages[0].icon, Icon::Critical);
        EXPECT_EQ(w->畫面模式, 畫面模式::新增);
        EXPECT_EQ(w->txt建檔日期->text(), "113-02-09");
        EXPECT_EQ(w->txt發票號碼->text(), QString(c.table) == "發票月份資料" ? "" : "AB00000001");
        EXPECT_EQ(rec.modalTitles, c.pickList.isEmpty() ? QStringList() : QStringList{c.pickList});
        db.open()->script(QString("ALTER TABLE 改名 RENAME TO %1").arg(c.table));
    }
}

TEST_F(發票列印作業, WithoutABookForThePeriodTheNumberIsLeftToTheClerk) {
    open();
    EXPECT_EQ(w->txt發票號碼->text(), "");
    EXPECT_TRUE(rec.messages.isEmpty());
    // The number after AB99999999 has eleven characters: not cut to another number.
    invoice({"AB99999999", "113-02-09", "10:00"});
    tool(工具列鍵::add);
    EXPECT_EQ(w->txt發票號碼->text(), "");
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_FALSE(w->txt發票號碼->isReadOnly());
    keys("ab12345678");
    EXPECT_EQ(w->txt發票號碼->text(), "AB12345678");
    // A period typed takes digits only.
    type(w->txt發票月份, "11a30102");
    EXPECT_EQ(w->txt發票月份->text(), "1130102");
}

TEST_F(發票列印作業, TheToolbarLeadsToEachPaneAndEscCloses) {
    open();
    QStringList order;
    for (QAction* a : w->Toolbar1->actions())
        if (!a->isSeparator()) order << a->objectName();
    EXPECT_EQ(order, QStringList({"add", "edit", "search", "print", "設定", "reload", "del", "first", "previous",
                                 "next", "last", "save", "exit"}));
    EXPECT_EQ(w->findChild<QAction*>("設定")->text(), "設定");
    EXPECT_EQ(w->findChild<QAction*>("設定")->toolTip(), "設定");
    QAction* customer = w->findChild<QAction*>("客戶");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->text(), "  客戶  ");
    EXPECT_EQ(customer->toolTip(), "客戶管理系統");

    // The printer settings, modally.
    w->findChild<QAction*>("設定")->trigger();
    EXPECT_EQ(rec.modalTitles, QStringList{"設定"});
    EXPECT_TRUE(w->Toolbar1->isEnabled());
    // The customer button opens the customer window on the invoice's customer, found by code
    // or short name; the invoice is not changed.
    type(w->txt客戶代號, "乙商行");
    customer->trigger();
    auto* customers = windows::existing<frm客戶管理系統>();
    ASSERT_NE(customers, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(customers));
    EXPECT_EQ(customers->txt客戶代號->text(), "C002");
    EXPECT_EQ(w->txt客戶代號->text(), "乙商行");
    EXPECT_TRUE(w->Toolbar2->isEnabled());
    delete customers;
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Search leads to the search pane; its 回前畫面 back to the new invoice.
    w->按鈕(工具列鍵::search)->trigger();
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    EXPECT_TRUE(w->按鈕(工具列鍵::search)->isChecked());
    EXPECT_TRUE(w->pic查詢明細表->isVisible());
    QTest::mouseClick(w->scmd回前畫面_查詢, Qt::LeftButton);
    EXPECT_EQ(w->畫面模式, 畫面模式::新增);
    EXPECT_TRUE(w->pic基本資料->isVisible());

    // F2 and F4 record nothing: after the toolbar left the new invoice for one pane, the key
    // into the other pane and 回前畫面 lead back to the invoice as it was typed.
    w->txt備註1->setFocus();
    keys("備忘");
    for (const auto& [button, fkey] : {std::pair{工具列鍵::search, Qt::Key_F4}, {工具列鍵::print, Qt::Key_F2}}) {
        w->txt備註1->setFocus();
        tool(button);
        key(fkey);
        EXPECT_EQ(w->畫面模式, fkey == Qt::Key_F4 ? 畫面模式::列印 : 畫面模式::查詢) << button;
        QTest::mouseClick(fkey == Qt::Key_F4 ? w->ssc回前畫面_列印 : w->scmd回前畫面_查詢, Qt::LeftButton);
        EXPECT_EQ(w->畫面模式, 畫面模式::新增) << button;
        EXPECT_TRUE(w->pic基本資料->isVisible()) << button;
        EXPECT_EQ(QApplication::focusWidget(), w->txt備註1) << button;
        EXPECT_EQ(w->txt備註1->text(), "備忘") << button;
        EXPECT_TRUE(w->按鈕(工具列鍵::save)->isEnabled()) << button;
    }

    // Esc closes at once, typed input or not, also from a cell being edited.
    w->fml明細->setFocus();
    w->fml明細->setActiveCell(1, 3);
    keys("12");
    ASSERT_TRUE(w->fml明細->editing());
    key(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(windows::existing<frm發票列印作業>(), nullptr);
    EXPECT_TRUE(rec.messages.isEmpty());
}

// ---- Printing --------------------------------------------------------------------------

namespace {

QStringList pdfs(const TestDb& db, const QString& layout) {
    return QDir(db.folder()).entryList({layout + "-*.pdf"});
}

// The words of a PDF with their boxes in points, as pdftotext reads them back.
QVector<QPair<QString, QRectF>> pdfWords(const QString& path) {
    const QString html = pdftotext({"-bbox", path, "-"});
    QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QVector<QPair<QString, QRectF>> out;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        out.append({w.captured(5), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                          QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    return out;
}

}  // namespace

TEST_F(發票列印作業, PrintingOneInvoiceMarksItPrintedAndLocksTheScreen) {
    Invoice v{"AB00000001"};
    v.lines = {{"P01", "影印紙", 2, 120, 240}};
    invoice(v);
    open();
    tool(工具列鍵::edit);
    ASSERT_EQ(w->目前代號, "AB00000001");
    ASSERT_TRUE(w->資料可修改旗標);

    tool(工具列鍵::print);
    EXPECT_EQ(w->畫面模式, 畫面模式::列印);
    EXPECT_TRUE(w->pic列印->isVisible());
    EXPECT_TRUE(w->sopt條件設定[0]->isChecked());
    EXPECT_EQ(w->lbl列印單筆->text(), "AB00000001");
    EXPECT_EQ(w->txt列印範圍[0]->text(), "AB00000001");
    EXPECT_EQ(w->txt列印範圍[1]->text(), "zzzzzzzzzz");
    for (QLineEdit* r : w->txt列印範圍) EXPECT_TRUE(r->isReadOnly());
    for (工具列鍵 k : 記錄按鈕)
        EXPECT_FALSE(w->按鈕(k)->isEnabled()) << k;

    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    EXPECT_EQ(rec.printerDialogs, 0);  // the PDF folder stands in for the printer
    EXPECT_EQ(header("AB00000001")[15], "Y");
    EXPECT_EQ(pdfs(db, "rpt發票列印作業").size(), 1);

    // Back on the invoice: closed for editing but for its void mark.
    QTest::mouseClick(w->ssc回前畫面_列印, Qt::LeftButton);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_FALSE(w->資料可修改旗標);
    for (QLineEdit* b : {w->txt發票號碼, w->txt建檔日期, w->txt發票月份, w->txt客戶代號, w->txt統一編號,
                         w->txt備註1, w->txt備註2, w->txt備註3})
        EXPECT_TRUE(b->isReadOnly()) << b->objectName().toStdString();
    EXPECT_TRUE(w->cbo課稅別->property("Locked").toBool());
    EXPECT_FALSE(w->cbo作廢->property("Locked").toBool());
}

TEST_F(發票列印作業, PrintingARangeOrAllLeavesOutVoidInvoices) {
    Invoice a{"AB00000001"}, b{"AB00000002"}, c{"AB00000003"}, d{"CD00000001"};
    b.voided = "Y";
    b.time = "12:00";  // the newest: shown first
    d.period = "1130304";
    for (Invoice* v : {&a, &b, &c, &d}) {
        v->lines = {{"P01", "影印紙", 1, 120, 120}};
        invoice(*v);
    }
    open();
    tool(工具列鍵::edit);
    ASSERT_EQ(w->目前代號, "AB00000002");
    tool(工具列鍵::print);

    // The voided invoice on screen prints nothing and stays as it was.
    QTest::mouseClick(w->ssc預覽列印, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList({"查無任何資料!"}));
    EXPECT_EQ(rec.last().icon, Icon::Information);
    EXPECT_EQ(rec.last().title, "訊息");
    EXPECT_TRUE(rec.modalTitles.isEmpty());
    EXPECT_EQ(count("發票明細報表"), 0);
    EXPECT_TRUE(w->資料可修改旗標);

    // A range: the boxes open, letters come out upper case; voided invoices are left out.
    w->sopt條件設定[2]->click();
    EXPECT_EQ(focus(), w->txt列印範圍[0]);
    for (QLineEdit* r : w->txt列印範圍) EXPECT_FALSE(r->isReadOnly());
    keys("ab00000001");
    w->txt列印範圍[1]->setFocus();
    keys("ab00000002");
    EXPECT_EQ(w->txt列印範圍[1]->text(), "AB00000002");
    QTest::mouseClick(w->ssc預覽列印, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList({"統一發票"}));
    EXPECT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(header("AB00000001")[15], "Y");
    EXPECT_EQ(header("AB00000002")[15], "N");
    EXPECT_EQ(header("AB00000003")[15], "N");

    // The range stays chosen, but entering the pane again locks its boxes.
    QTest::mouseClick(w->ssc回前畫面_列印, Qt::LeftButton);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    key(Qt::Key_F4);
    EXPECT_EQ(w->畫面模式, 畫面模式::列印);
    EXPECT_TRUE(w->sopt條件設定[2]->isChecked());
    for (QLineEdit* r : w->txt列印範圍) EXPECT_TRUE(r->isReadOnly());

    // All: every invoice of every period that is not voided, one form each.
    w->sopt條件設定[1]->click();
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_EQ(rec.messages.size(), 1);
    for (const char* no : {"AB00000001", "AB00000003", "CD00000001"}) EXPECT_EQ(header(no)[15], "Y") << no;
    EXPECT_EQ(header("AB00000002")[15], "N");
    const QStringList printed = pdfs(db, "rpt發票列印作業");
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(runTool("pdfinfo", {QDir(db.folder()).filePath(printed[0])})
                    .contains(QRegularExpression("Pages:\\s+3\\n")));
}

TEST_F(發票列印作業, TheMarginsAndLayoutSetServeTheNextPrint) {
    Invoice v{"AB00000001"};
    v.lines = {{"P01", "影印紙", 2, 120, 240}};
    invoice(v);
    db.open()->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('一二三四五六七八九十一二三四五六七八九甲乙')");
    open();

    // The clerk sets the margins, the later layouts and no time.
    rec.onModal([](QDialog& d) {
        auto& s = dynamic_cast<frm發票列印作業_邊界設定&>(d);
        s.txt上->setText("900");
        s.txt左->setText("100");
        QTest::mouseClick(s.opt作業系統[1], Qt::LeftButton);
        QTest::mouseClick(s.chk不印時間, Qt::LeftButton);
        QTest::mouseClick(s.scmd確定, Qt::LeftButton);
        return d.result();
    });
    w->findChild<QAction*>("設定")->trigger();
    const auto stored = db.open()->query("SELECT 發票上邊界, 發票左邊界, 作業系統, 不印時間 FROM 印表機設定");
    ASSERT_EQ(stored.count(), 1);
    EXPECT_EQ(stored.rows[0], QVariantList({"900", "100", "2", "1"}));

    tool(工具列鍵::edit);
    tool(工具列鍵::print);
    QTest::mouseClick(w->ssc列印, Qt::LeftButton);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    const QStringList printed = pdfs(db, "rpt發票列印作業1_xp");
    ASSERT_EQ(printed.size(), 1);
    const auto words = pdfWords(QDir(db.folder()).filePath(printed[0]));
    QStringList texts;
    for (const auto& w : words) texts << w.first;
    // The long name on two lines, split after its 19th character; no time.
    EXPECT_TRUE(texts.contains("一二三四五六七八九十一二三四五六七八九")) << texts.join(" ").toStdString();
    EXPECT_TRUE(texts.contains("甲乙"));
    EXPECT_FALSE(texts.join(" ").contains("09:00"));
    // The date of the long-name arrangement, at the new margins.
    auto date = std::find_if(words.begin(), words.end(), [](const auto& w) { return w.first == "113-02-01"; });
    ASSERT_NE(date, words.end());
    EXPECT_NEAR(date->second.left(), (100 + 630) / 20.0, 1.5);
    const PrintedWord 日期{date->first, QRectF(date->second.topLeft() * 20, date->second.size() * 20)};
    EXPECT_NEAR(emTop(日期) / 20, (900 + 1365) / 20.0, 1.5);

    // The window shows what it stored.
    rec.onModal([](QDialog& d) {
        auto& s = dynamic_cast<frm發票列印作業_邊界設定&>(d);
        EXPECT_EQ(s.txt上->text(), "900");
        EXPECT_EQ(s.txt左->text(), "100");
        EXPECT_TRUE(s.opt作業系統[1]->isChecked());
        EXPECT_TRUE(s.chk不印時間->isChecked());
        return int(QDialog::Rejected);
    });
    w->findChild<QAction*>("設定")->trigger();
    EXPECT_EQ(rec.modalTitles, QStringList({"設定", "設定"}));
}
