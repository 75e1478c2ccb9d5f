// The criteria window's shell, customer boxes and print flow, on its first instance.
#include "listings/frm依客戶排發票明細.h"

#include "common/mod一般.h"
#include "listings/清單資料.h"
#include "support/clerkinput.h"
#include "support/picklist.h"
#include "support/statementlog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <functional>

namespace {

using dialogs::Icon;

class ByCustomerWindow : public ListingWindow<frm依客戶排發票明細> {
protected:
    static QWidget* focus() { return QApplication::focusWidget(); }
    void key(Qt::Key k) { pressKey(w, k); }
    QLineEdit* customer(int i) { return w->txt客戶代號[i]; }
    QString name(int i) { return w->lbl客戶簡稱[i]->text(); }
    void print() { QTest::mouseClick(w->ssc列印, Qt::LeftButton); }
    QStringList printed() { return ListingData::printed("rpt依客戶排發票明細"); }
    void addCustomer(const QString& code, const QString& shortName) {
        db.open()->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES (?1, ?2)", {code, shortName});
    }
};

}  // namespace

TEST_F(ByCustomerWindow, OpensWithTheMonthAndTheFirstAndLastCustomer) {
    open();
    EXPECT_EQ(w->windowTitle(), "依客戶排發票明細");
    EXPECT_EQ(w->txt建檔日期_起->text(), "113-05-01");
    EXPECT_EQ(w->txt建檔日期_末->text(), "113-05-31");
    EXPECT_EQ(customer(0)->text(), "A01");
    EXPECT_EQ(name(0), "甲商行");
    EXPECT_EQ(customer(1)->text(), "丁01");
    EXPECT_EQ(name(1), "丁工作室");
    EXPECT_FALSE(w->chk作廢要列印->isChecked());
    EXPECT_EQ(w->chk作廢要列印->text(), "作廢要列印");
    EXPECT_EQ(focus(), w->txt建檔日期_起);
    EXPECT_EQ(w->txt建檔日期_起->selectedText(), "113-05-01");
    EXPECT_TRUE(rec.messages.isEmpty());

    // The controls by name, their limits and the tab order.
    EXPECT_EQ(w->findChild<QLineEdit*>("txt客戶代號(1)"), customer(1));
    EXPECT_EQ(w->findChild<QLabel*>("lbl客戶簡稱(0)"), w->lbl客戶簡稱[0]);
    const QList<QWidget*> order = {w->txt建檔日期_起, w->txt建檔日期_末, customer(0), customer(1),
                                   w->chk作廢要列印, w->ssc預覽列印, w->ssc列印, w->ssc回前畫面_列印};
    for (int i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(nextTab(order[i]), order[i + 1]) << order[i]->objectName().toStdString();
    const std::pair<QLineEdit*, int> limits[] = {
        {w->txt建檔日期_起, 9}, {w->txt建檔日期_末, 9}, {customer(0), 10}, {customer(1), 10}};
    for (const auto& [box, limit] : limits) EXPECT_EQ(box->maxLength(), limit) << box->objectName().toStdString();

    // The shell: the bold panel heading, the three buttons stacked at the right, the toolbar's
    // exit and the date in the status bar.
    EXPECT_EQ(w->Label21->text(), "條件設定");
    EXPECT_TRUE(w->Label21->font().bold());
    EXPECT_TRUE(w->SSPanel1->isAncestorOf(customer(0)));
    EXPECT_EQ(w->ssc列印->text(), "列印");
    EXPECT_EQ(w->ssc預覽列印->text(), "預覽列印");
    EXPECT_EQ(w->ssc回前畫面_列印->text(), "離　　開");
    EXPECT_LT(w->ssc列印->y(), w->ssc預覽列印->y());
    EXPECT_LT(w->ssc預覽列印->y(), w->ssc回前畫面_列印->y());
    EXPECT_GT(w->ssc列印->x(), w->SSPanel1->x() + w->SSPanel1->width() - 1);
    EXPECT_EQ(w->離開按鈕->text(), "   離開   ");
    EXPECT_EQ(w->離開按鈕->toolTip(), "離開");
    EXPECT_EQ(w->離開按鈕->objectName(), "exit");
    QStringList panels;
    for (QLabel* l : w->StatusBar1->findChildren<QLabel*>()) panels << l->text();
    EXPECT_TRUE(panels.contains("系統日期"));
    EXPECT_TRUE(panels.contains("2024/05/07"));
}

TEST_F(ByCustomerWindow, WithoutCustomersTheBoxesStayEmptyAndNothingIsListed) {
    db.open()->exec("DELETE FROM 客戶資料");
    open();
    ASSERT_EQ(rec.texts(), QStringList{"請先新增「客戶資料」!"});
    EXPECT_EQ(rec.last().icon, Icon::Information);
    EXPECT_EQ(rec.last().title, "訊息");
    for (QLineEdit* box : {w->txt建檔日期_起, w->txt建檔日期_末, customer(0), customer(1)})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    print();
    EXPECT_EQ(rec.last().text, "查無任何資料!");
    EXPECT_EQ(printed(), QStringList{"no listing"});
}

TEST_F(ByCustomerWindow, AFailedCustomerReadLeavesTheBoxesEmptyUntilTheNextActivationReadsThem) {
    db.open()->exec("ALTER TABLE 客戶資料 RENAME TO 客戶資料_移開");
    open();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "取得所有客戶資料錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(customer(0)->text(), "");
    EXPECT_EQ(w->txt建檔日期_起->text(), "");

    // Back to the window once the customers can be read: the set-up runs then, and only once.
    db.open()->exec("ALTER TABLE 客戶資料_移開 RENAME TO 客戶資料");
    for (int i = 0; i < 2; ++i) {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        w->txt建檔日期_起->setText("");
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(w->txt建檔日期_起->text() != "", i == 0) << i;
    }
    EXPECT_EQ(rec.messages.size(), 1);
    EXPECT_NE(customer(0)->text(), "");
}

TEST_F(ByCustomerWindow, EnterLooksTheCustomerUpByCodeOrShortNameElseThePickList) {
    open();
    addCustomer("E05", "戊行");  // after the list was read: only the pick-list offers it
    // A short name becomes its code; the focus moves on.
    retype(customer(0), "乙公司");
    key(Qt::Key_Return);
    EXPECT_EQ(customer(0)->text(), "B02");
    EXPECT_EQ(name(0), "乙公司");
    EXPECT_EQ(focus(), customer(1));
    EXPECT_TRUE(rec.modalTitles.isEmpty());
    // Letters are typed in upper case.
    retype(customer(1), "c03");
    EXPECT_EQ(customer(1)->text(), "C03");
    EXPECT_EQ(name(1), "");
    key(Qt::Key_Return);
    EXPECT_EQ(name(1), "丙企業");

    // No match: the pick-list with the text as its filter.
    rec.onModal(pickRow(1));
    retype(customer(1), "E");
    key(Qt::Key_Return);
    EXPECT_EQ(rec.modalTitles, QStringList{"客戶輔助視窗"});
    EXPECT_EQ(輔助視窗篩選, "E");
    EXPECT_EQ(customer(1)->text(), "E05");
    EXPECT_EQ(name(1), "戊行");
    // Enter again: not in the window's list, so the pick-list again; nothing chosen keeps the
    // customer that the name still shows.
    rec.onModal(pickNothing());
    customer(1)->setFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(rec.modalTitles.size(), 2);
    EXPECT_EQ(customer(1)->text(), "E05");
    EXPECT_EQ(name(1), "戊行");
    // An edited text that matches nothing and nothing chosen: the box is emptied.
    rec.onModal(pickNothing());
    retype(customer(0), "XYZ");
    key(Qt::Key_Return);
    EXPECT_EQ(輔助視窗篩選, "XYZ");
    EXPECT_EQ(customer(0)->text(), "");
    EXPECT_EQ(name(0), "");
    EXPECT_TRUE(rec.messages.isEmpty());
}

// Among thousands of customers the window reads two of them to open, and one to look a text up:
// no statement walks the customers whole. The look-up compares codes and short names without
// the blanks around them.
TEST_F(ByCustomerWindow, OpeningAndTheLookUpReadTheCustomersTheyShowNotTheWholeTable) {
    db.open()->script("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                      " INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) SELECT printf('M%04d', i), printf('名%04d', i) FROM n;"
                      "INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES ('N01  ', ' 空白行 ');");
    const StatementLog log;
    open();
    EXPECT_EQ(customer(0)->text(), "A01");
    EXPECT_EQ(customer(1)->text(), "丁01");
    const struct {
        QString typed, code, shortName;
    } cases[] = {{"名2500", "M2500", "名2500"}, {"M4999", "M4999", "名4999"}, {"N01", "N01", "空白行"},
                 {"空白行", "N01", "空白行"}};
    for (const auto& c : cases) {
        retype(customer(0), c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(customer(0)->text(), c.code) << c.typed.toStdString();
        EXPECT_EQ(name(0), c.shortName) << c.typed.toStdString();
    }
    EXPECT_TRUE(rec.modalTitles.isEmpty());
    EXPECT_TRUE(rec.messages.isEmpty());
    // A walk of 5,000 customers takes tens of thousands of steps.
    const auto [sql, steps] = log.longest();
    EXPECT_LT(steps, 2000) << sql.toStdString();
}

// Enter in a customer box moves on to the next box with its text selected, so that typing
// replaces it: after a direct match and after a choice from the pick-list alike.
TEST_F(ByCustomerWindow, AfterTheLookUpTheNextBoxIsSelected) {
    open();
    addCustomer("E05", "戊行");
    const struct {
        const char* what;
        QString typed;
        std::function<int(QDialog&)> pick;  // none: no pick-list
    } cases[] = {
        {"a direct match", "乙公司", {}},
        {"a choice from the pick-list", "E", pickRow(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        customer(1)->setText("丁01");
        if (c.pick) rec.onModal(c.pick);
        retype(customer(0), c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(rec.modalTitles.size(), c.pick ? 1 : 0);
        ASSERT_EQ(w->focusWidget(), customer(1));
        EXPECT_EQ(customer(1)->selectedText(), "丁01");
        typeKeys(customer(1), "q");
        EXPECT_EQ(customer(1)->text(), "Q");
    }
}

TEST_F(ByCustomerWindow, PrintsThePartsChosenAndHandsTheCriteriaOn) {
    open();
    print();
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(printed(), QStringList{"AB00000020"});
    EXPECT_EQ(報表條件三起, "113-05-01");
    EXPECT_EQ(報表條件三迄, "113-05-31");
    EXPECT_EQ(報表條件一起, "A01");
    EXPECT_EQ(報表條件一迄, "丁01");
    EXPECT_EQ(報表公司名稱, "大同文具有限公司");

    // Void ones too; the rows printed are the rows found.
    clickOption(w->chk作廢要列印);
    print();
    EXPECT_EQ(printed(), (QStringList{"AB00000021", "AB00000020"}));

    // Empty "to" boxes: open ends, though 報表條件 holds the sentinels the heading prints.
    retype(w->txt建檔日期_起, "113-04-01");
    retype(w->txt建檔日期_末, "");
    retype(customer(0), "C03");
    retype(customer(1), "");
    print();
    const QString text = printedText("rpt依客戶排發票明細");
    EXPECT_EQ(numbers(text), (QStringList{"AB00000011"}));
    EXPECT_TRUE(text.contains("9999999999"));
    EXPECT_EQ(報表條件三迄, "9999999999");
    EXPECT_EQ(報表條件一迄, "zzzzzzzzzz");
    retype(w->txt建檔日期_起, "");
    retype(customer(0), "");
    print();
    EXPECT_EQ(printed().size(), 9);
    EXPECT_EQ(報表條件一起, "");

    // Preview: the report in a modal window, nothing printed; the criteria stay.
    QTest::mouseClick(w->ssc預覽列印, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList{"依客戶排發票明細表"});
    EXPECT_EQ(printed(), QStringList{"no listing"});
    w->activateWindow();
    EXPECT_EQ(w->txt建檔日期_起->text(), "");
    EXPECT_TRUE(w->chk作廢要列印->isChecked());
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(ByCustomerWindow, NothingFoundOrNoCompanyPrintsNothing) {
    open();
    struct Case {
        const char* what;
        QString from, to;
    } cases[] = {
        {"a reversed range", "113-05-31", "113-05-01"},
        {"a month without invoices", "113-08-01", "113-08-31"},
    };
    for (const Case& c : cases) {
        retype(w->txt建檔日期_起, c.from);
        retype(w->txt建檔日期_末, c.to);
        print();
        ASSERT_EQ(rec.messages.size(), 1) << c.what;
        EXPECT_EQ(rec.last().text, "查無任何資料!");
        EXPECT_EQ(rec.last().icon, Icon::Warning);
        EXPECT_EQ(rec.last().title, "訊息");
        EXPECT_EQ(w->txt建檔日期_起->text(), c.from) << c.what;
        EXPECT_EQ(printed(), QStringList{"no listing"}) << c.what;
        rec.messages.clear();
    }
    retype(w->txt建檔日期_起, "113-05-01");
    retype(w->txt建檔日期_末, "113-05-31");
    db.open()->exec("DELETE FROM 公司基本資料");
    print();
    EXPECT_EQ(rec.last().title, "印表錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(printed(), QStringList{"no listing"});
}

TEST_F(ByCustomerWindow, DatesAreCheckedBeforePrinting) {
    open();
    struct Case {
        const char* what;
        QLineEdit* box;
        QString text;
    } cases[] = {
        {"seven digits, as other windows write dates", w->txt建檔日期_起, "1130501"},
        {"no such day", w->txt建檔日期_末, "113-02-30"},
        {"not a date", w->txt建檔日期_起, "abc"},
        // The boxes are compared with the stored YYY-MM-DD text: another separator would
        // select a different range.
        {"slashes as the last date", w->txt建檔日期_末, "113/05/05"},
        {"slashes as the first date", w->txt建檔日期_起, "113/05/01"},
        {"dots", w->txt建檔日期_末, "113.05.05"},
        {"spaces", w->txt建檔日期_起, "113 05 01"},
        {"one separator wrong", w->txt建檔日期_末, "113-05/05"},
    };
    for (const Case& c : cases) {
        retype(w->txt建檔日期_起, "113-05-01");
        retype(w->txt建檔日期_末, "113-05-31");
        retype(c.box, c.text);
        w->ssc列印->setFocus();
        print();
        ASSERT_EQ(rec.texts(), QStringList{"「建檔日期」輸入錯誤!"}) << c.what;
        EXPECT_EQ(rec.last().icon, Icon::Warning);
        EXPECT_EQ(rec.last().title, "錯誤");
        EXPECT_EQ(focus(), c.box) << c.what;
        EXPECT_EQ(printed(), QStringList{"no listing"}) << c.what;
        rec.messages.clear();
    }
}

TEST_F(ByCustomerWindow, CustomerTextsAreResolvedAgainstTheCurrentDataBeforePrinting) {
    open();
    // Typed without Enter: a short name becomes its code.
    retype(customer(0), "乙公司");
    retype(customer(1), "乙公司");
    print();
    EXPECT_EQ(customer(0)->text(), "B02");
    EXPECT_EQ(name(1), "乙公司");
    EXPECT_EQ(printed(), QStringList{"AB00000020"});
    // A customer added after the window opened is found too.
    addCustomer("B03", "乙二");
    db.open()->exec("UPDATE 發票列印作業 SET 客戶代號 = 'B03' WHERE 發票號碼 = 'AB00000021'");
    clickOption(w->chk作廢要列印);
    retype(customer(1), "B03");
    print();
    EXPECT_EQ(name(1), "乙二");
    EXPECT_EQ(printed(), (QStringList{"AB00000020", "AB00000021"}));
    EXPECT_TRUE(rec.messages.isEmpty());
    // A text that names nobody stops the print instead of widening the range.
    retype(customer(1), "無此客戶");
    w->ssc列印->setFocus();
    print();
    ASSERT_EQ(rec.texts(), QStringList{"「客戶」輸入錯誤!"});
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(focus(), customer(1));
    EXPECT_EQ(printed(), QStringList{"no listing"});
}

TEST_F(ByCustomerWindow, EnterMovesOnAndEscTheExitButtonOrTheToolbarClose) {
    open();
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->txt建檔日期_末);
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), customer(0));
    EXPECT_TRUE(rec.modalTitles.isEmpty());

    const std::function<void()> ways[] = {
        [&] { key(Qt::Key_Escape); },
        [&] { QTest::mouseClick(w->ssc回前畫面_列印, Qt::LeftButton); },
        [&] { w->離開按鈕->trigger(); },
    };
    for (const auto& close : ways) {
        if (!w) open();
        close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(windows::existing<frm依客戶排發票明細>(), nullptr);
    }
    EXPECT_TRUE(rec.messages.isEmpty());
}
