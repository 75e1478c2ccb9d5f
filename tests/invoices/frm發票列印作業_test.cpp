#include "invoices/frm發票列印作業.h"

#include "common/mod一般.h"
#include "masterdata/frm品名輔助視窗.h"
#include "masterdata/frm客戶輔助視窗.h"
#include "platform/clock.h"
#include "platform/f1book.h"
#include "platform/flexgrid.h"
#include "platform/windowregistry.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

class 發票列印作業 : public ::testing::Test {
protected:
    TestDb db;
    DialogRecorder rec;
    QPointer<frm發票列印作業> w;

    void SetUp() override {
        clock_::fix(QDateTime(QDate(2024, 2, 9), QTime(10, 15, 30)));
        輔助視窗篩選.clear();
        清除輔助選取資料();
        customer("C001", "甲公司", "12345678", 0);
        customer("C002", "乙商行", "87654321", 1);
        product("P01", "影印紙", 120);
        product("P02", "碳粉匣", 1500.5);
    }
    void TearDown() override {
        delete w.data();
        clock_::fix(std::nullopt);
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

    void open() {
        w = windows::show<frm發票列印作業>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    QWidget* focus() { return QApplication::focusWidget(); }
    // Keys go where the clerk's keys go: to the control with the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* f = focus();
        QTest::keyClick(f && f->window() == w ? f : w.data(), k, m);
    }
    // Typed into whatever has the focus: Latin keys, other characters through the input method.
    void keys(const QString& text) {
        for (QChar c : text) {
            QWidget* f = focus();
            if (c.unicode() < 0x80) {
                QTest::keyClick(f, c.toLatin1());
            } else {
                QInputMethodEvent im;
                im.setCommitString(QString(c));
                QApplication::sendEvent(f, &im);
            }
        }
    }
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        keys(text);
    }
    // Types into a grid cell and ends the edit with Enter.
    void cell(int row, int col, const QString& text) {
        w->fml明細->setFocus();
        w->fml明細->setActiveCell(row, col);
        keys(text);
        key(Qt::Key_Return);
    }
    void tool(const char* k) { w->按鈕(k)->trigger(); }
    QString text(int row, int col) { return w->fml明細->text(row, col); }
    QStringList totals() { return {w->lbl合計->text(), w->lbl稅額->text(), w->lbl總計->text()}; }

    // The pick-list's grid moves down to the row and Enter chooses it.
    static std::function<int(QDialog&)> pickRow(int row) {
        return [row](QDialog& d) {
            auto* g = d.findChild<FlexGrid*>("MSHFlexGrid1");
            g->setRow(row);
            QTest::keyClick(g, Qt::Key_Return);
            return int(QDialog::Accepted);
        };
    }
    static std::function<int(QDialog&)> pickNothing() {
        return [](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_Escape);
            return int(QDialog::Rejected);
        };
    }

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

TEST_F(發票列印作業, 開啟即是一張新發票) {
    book("1130102", "AB00000001");
    db.open()->exec("INSERT INTO 發票備註預設 VALUES ('備註一', '', '備註三')");
    open();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    EXPECT_EQ(w->windowTitle(), "發票列印作業");
    EXPECT_EQ(w->畫面模式, "新增");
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
    EXPECT_TRUE(w->按鈕("save")->isEnabled());
    for (const char* k : {"reload", "del", "first", "previous", "next", "last"}) EXPECT_FALSE(w->按鈕(k)->isEnabled()) << k;
}

// The road of one invoice: Enter walks the header, the customer and the products are typed
// and looked up, the totals follow, F8 saves header and rows, the next invoice follows.
TEST_F(發票列印作業, 一張發票從輸入到儲存) {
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

    key(Qt::Key_F8);
    EXPECT_EQ(rec.texts(), QStringList({"資料儲存完畢!", "確定要列印嗎?"}));
    EXPECT_EQ(rec.messages[0].title, "資料儲存");
    EXPECT_EQ(rec.messages[1].title, "詢問");
    EXPECT_EQ(header("AB00000001"),
              QVariantList({"AB00000001", "113-02-09", "10:15", "1130102", "C001", "12345678", "應稅", "N", 0,
                            360.0, 18.0, 378.0, "", "", "", "N"}));
    ASSERT_EQ(lines("AB00000001").size(), 1);
    EXPECT_EQ(lines("AB00000001")[0], QVariantList({"P01", "影印紙", 3.0, 120.0, 360.0, 1}));
    EXPECT_EQ(w->畫面模式, "新增");
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000002");
    EXPECT_EQ(w->fml明細->text(1, 1), "");
    EXPECT_EQ(w->明細列數, 0);
}

// The customer and the products picked from the pick-lists when the typed text finds nothing.
TEST_F(發票列印作業, 客戶與品名由輔助視窗選取) {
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
    EXPECT_EQ(客戶發票稅率, 5);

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
