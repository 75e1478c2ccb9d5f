// The two deal listing windows: their criteria rows, their checks and what they print.
#include "quotations/frm已成交明細表.h"
#include "quotations/frm未成交明細表.h"

#include "common/mod一般.h"
#include "platform/twips.h"
#include "quotations/成交明細資料.h"
#include "support/clerkinput.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using dialogs::Icon;

class OpenDealWindow : public ListingWindow<frm未成交明細表, DealData> {
protected:
    static QWidget* focus() { return QApplication::focusWidget(); }
    QLineEdit* from() { return w->txt報價日期_起; }
    QLineEdit* to() { return w->txt報價日期_末; }
    QLineEdit* customer(int i) { return w->txt客戶代號[i]; }
    QStringList print(QPushButton* button = nullptr) {
        QTest::mouseClick(button ? button : w->ssc列印, Qt::LeftButton);
        return printedQuotations("rpt未成交明細表");
    }
};

}  // namespace

TEST_F(OpenDealWindow, OpensWithTheMonthAndTheFirstAndLastCustomer) {
    open();
    EXPECT_EQ(w->windowTitle(), "未成交明細表");
    EXPECT_EQ(from()->text(), "1130301");
    EXPECT_EQ(to()->text(), "1130331");
    EXPECT_EQ(customer(0)->text(), "A001");
    EXPECT_EQ(w->lbl客戶簡稱[0]->text(), "甲商行");
    EXPECT_EQ(customer(1)->text(), "C009");
    EXPECT_EQ(w->lbl客戶簡稱[1]->text(), "丙企業");
    EXPECT_EQ(focus(), from());
    EXPECT_EQ(from()->selectedText(), "1130301");
    EXPECT_EQ(w->離開按鈕->toolTip(), "離開(ESC)");
    EXPECT_TRUE(rec.messages.isEmpty());

    // The date row above the customer row; limits and tab order.
    EXPECT_LT(from()->y(), customer(0)->y());
    const QList<QWidget*> order = {from(), to(), customer(0), customer(1), w->ssc預覽列印, w->ssc列印,
                                   w->ssc回前畫面_列印};
    for (int i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(nextTab(order[i]), order[i + 1]) << order[i]->objectName().toStdString();
    const std::pair<QLineEdit*, int> limits[] = {{from(), 7}, {to(), 7}, {customer(0), 10}, {customer(1), 10}};
    for (const auto& [box, limit] : limits) EXPECT_EQ(box->maxLength(), limit) << box->objectName().toStdString();
    QStringList captions;
    for (QLabel* l : w->SSPanel1->findChildren<QLabel*>()) captions << l->text();
    EXPECT_TRUE(captions.contains("報價日期:"));
}

// The boxes and short names where the form has them, in twips from the criteria panel's left
// edge, to within a pixel; the "～" of each row between its two boxes.
TEST_F(OpenDealWindow, TheCriteriaStandWhereTheFormHasThem) {
    open();
    auto left = [&](QWidget* c) { return twips::fromPx(c->mapTo(w->SSPanel1, QPoint(0, 0)).x()); };
    const struct {
        QWidget* control;
        int left, width;
    } cases[] = {
        {from(), 1560, 1035},          {to(), 2940, 1035},
        {customer(0), 1560, 1275},     {w->lbl客戶簡稱[0], 2820, 1440},
        {customer(1), 4620, 1275},     {w->lbl客戶簡稱[1], 5880, 1440},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(left(c.control), c.left, 15) << c.control->objectName().toStdString();
        EXPECT_NEAR(twips::fromPx(c.control->width()), c.width, 15) << c.control->objectName().toStdString();
    }
    for (QLabel* l : w->SSPanel1->findChildren<QLabel*>()) {
        if (l->text() != "～") continue;
        const bool dateRow = qAbs(l->y() - from()->y()) < from()->height();
        QLineEdit* before = dateRow ? from() : customer(0);
        QLineEdit* after = dateRow ? to() : customer(1);
        EXPECT_GE(left(l), left(before) + twips::fromPx(before->width()) - 15) << dateRow;
        EXPECT_LE(left(l) + twips::fromPx(l->width()), left(after) + 15) << dateRow;
    }
}

TEST_F(OpenDealWindow, WithoutCustomersEveryBoxStaysEmptyAndNothingIsListed) {
    db.open()->exec("DELETE FROM 客戶資料");
    open();
    ASSERT_EQ(rec.texts(), QStringList{"請先新增「客戶資料」!"});
    EXPECT_EQ(rec.last().icon, Icon::Information);
    EXPECT_EQ(rec.last().title, "訊息");
    for (QLineEdit* box : {from(), to(), customer(0), customer(1)})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    EXPECT_EQ(print(), QStringList{"no listing"});
    EXPECT_EQ(rec.last().text, "查無任何資料!");
}

TEST_F(OpenDealWindow, DateBoxesTakeDigitsGetTheirLeadingZeroAndAreCheckedBeforePrinting) {
    open();
    retype(from(), "a9b9c0301");
    EXPECT_EQ(from()->text(), "990301");
    to()->setFocus();
    EXPECT_EQ(from()->text(), "0990301");
    retype(to(), "99031");
    from()->setFocus();
    EXPECT_EQ(to()->text(), "99031");  // only six digits gain the zero

    struct Case {
        const char* what;
        QString from, to;
        QLineEdit* wrong;
    } cases[] = {
        {"five digits at the end", "1130301", "11303", to()},
        {"no such day at the start", "1130230", "1130331", from()},
        {"both wrong: the start is named", "1131301", "12", from()},
        {"no such month at the end", "1130301", "1131301", to()},
    };
    for (const Case& c : cases) {
        retype(from(), c.from);
        retype(to(), c.to);
        w->ssc列印->setFocus();
        EXPECT_EQ(print(), QStringList{"no listing"}) << c.what;
        ASSERT_EQ(rec.texts(), QStringList{"「報價日期」日期輸入錯誤!"}) << c.what;
        EXPECT_EQ(rec.last().icon, Icon::Warning);
        EXPECT_EQ(rec.last().title, "錯誤");
        EXPECT_EQ(focus(), c.wrong) << c.what;
        rec.messages.clear();
    }

    // Six digits typed and printed at once are padded before the check, and handed on so.
    retype(to(), "");
    w->ssc列印->setFocus();
    from()->setText("990301");
    EXPECT_EQ(print(), (QStringList{"Q09903001", "Q11302001", "Q11303002", "Q11303007", "Q11303001"}));
    EXPECT_EQ(from()->text(), "0990301");
    EXPECT_EQ(報表條件三起, "0990301");
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(OpenDealWindow, PrintsTheRangeAndHandsTheCriteriaOn) {
    open();
    EXPECT_EQ(print(), (QStringList{"Q11303002", "Q11303007", "Q11303001"}));
    EXPECT_EQ(報表條件三起, "1130301");
    EXPECT_EQ(報表條件三迄, "1130331");
    EXPECT_EQ(報表條件一起, "A001");
    EXPECT_EQ(報表條件一迄, "C009");
    EXPECT_EQ(報表公司名稱, "大同文具有限公司");
    EXPECT_EQ(rec.printerDialogs, 0);  // a PDF printer asks nothing

    // Empty ends: the earliest and the latest quotation, every customer; 報表條件 holds the
    // sentinels the heading shows.
    for (QLineEdit* box : {from(), to(), customer(0), customer(1)}) retype(box, "");
    EXPECT_EQ(print(), (QStringList{"Q09903001", "Q11302001", "Q11303002", "Q11303007", "Q11303001"}));
    EXPECT_EQ(報表條件三起, "");
    EXPECT_EQ(報表條件三迄, "9999999");
    EXPECT_EQ(報表條件一起, "");
    EXPECT_EQ(報表條件一迄, "zzzzzzzzzz");

    // A short name typed without Enter stands for its customer.
    retype(customer(0), "乙公司");
    retype(customer(1), "乙公司");
    EXPECT_EQ(print(), QStringList{"Q11303002"});
    EXPECT_EQ(customer(0)->text(), "B002");
    EXPECT_EQ(w->lbl客戶簡稱[1]->text(), "乙公司");

    // A text that names no customer stops the print instead of opening that end.
    retype(customer(1), "無此客戶");
    w->ssc列印->setFocus();
    EXPECT_EQ(print(), QStringList{"no listing"});
    ASSERT_EQ(rec.texts(), QStringList{"「客戶」輸入錯誤!"});
    EXPECT_EQ(rec.last().title, "錯誤");
    EXPECT_EQ(focus(), customer(1));
    rec.messages.clear();

    // Nothing in the range: said, and no report.
    retype(customer(1), "B002");
    retype(from(), "1130401");
    EXPECT_EQ(print(), QStringList{"no listing"});
    ASSERT_EQ(rec.texts(), QStringList{"查無任何資料!"});
    EXPECT_EQ(rec.last().icon, Icon::Warning);
    EXPECT_EQ(rec.last().title, "訊息");
    rec.messages.clear();

    // Preview: a modal window under the listing's title, nothing printed.
    retype(from(), "");
    EXPECT_EQ(print(w->ssc預覽列印), QStringList{"no listing"});
    EXPECT_EQ(rec.modalTitles, QStringList{"未成交明細表"});
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(OpenDealWindow, EachWindowListsOnlyItsDealStateInItsOrder) {
    // The closed-deal twin: another caption, the deals by number, its own report.
    QPointer<frm已成交明細表> deals = windows::show<frm已成交明細表>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(deals));
    EXPECT_EQ(deals->windowTitle(), "已成交明細表");
    for (QLineEdit* box : {deals->txt報價日期_起, deals->txt報價日期_末}) retype(box, "");
    QTest::mouseClick(deals->ssc列印, Qt::LeftButton);
    EXPECT_EQ(printedQuotations("rpt已成交明細表"), (QStringList{"Q11303003", "Q11303004", "Q11304001"}));
    QTest::mouseClick(deals->ssc預覽列印, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList{"已成交明細表"});
    delete deals.data();

    open();
    for (QLineEdit* box : {from(), to()}) retype(box, "");
    EXPECT_EQ(print(), (QStringList{"Q09903001", "Q11302001", "Q11303002", "Q11303007", "Q11303001"}));
    EXPECT_TRUE(rec.messages.isEmpty());
}
