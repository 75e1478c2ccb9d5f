#include "listings/frm統一發票明細.h"

#include "common/mod一般.h"
#include "listings/清單資料.h"
#include "support/clerkinput.h"
#include "support/guards.h"
#include "support/picklist.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using dialogs::Icon;

namespace {

class PeriodListWindow : public ListingWindow<frm統一發票明細> {
protected:
    void SetUp() override {
        ListingWindow::SetUp();
        // Two books of the current period (stored out of order) and one of the period before.
        db.open()->exec("INSERT INTO 發票月份資料 VALUES ('1130506', 'XY00000100'), ('1130506', 'AB00000000'),"
                        " ('1130304', 'CD00000000')");
        open();
    }
    // The numbers listed by a click on the button, in printed order; {} when nothing printed.
    QStringList print(QPushButton* button = nullptr) {
        QTest::mouseClick(button ? button : w->ssc列印, Qt::LeftButton);
        const QString text = printedText("rpt統一發票明細");
        QStringList out;
        static const QRegularExpression number("[A-Z]{2}\\d{8}");
        for (auto m = number.globalMatch(text); m.hasNext();) out << m.next().captured();
        return out;
    }

    KeepReportCriteria criteria;
    KeepPickList pickList;
};

}  // namespace

TEST_F(PeriodListWindow, OpensOnTheCurrentPeriodInTheCriteriaShell) {
    EXPECT_EQ(w->windowTitle(), "統一發票明細");
    EXPECT_EQ(w->txt發票月份->text(), "1130506");
    EXPECT_EQ(w->txt發票號碼->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), w->txt發票月份);
    EXPECT_EQ(w->txt發票月份->selectedText(), "1130506");
    EXPECT_EQ(w->txt發票月份->maxLength(), 7);
    EXPECT_EQ(w->txt發票號碼->maxLength(), 10);
    EXPECT_TRUE(w->SSPanel1->isAncestorOf(w->scmd發票號碼));
    EXPECT_EQ(w->Label21->text(), "條件設定");
    EXPECT_EQ(nextTab(w->txt發票月份), w->txt發票號碼);
    EXPECT_EQ(nextTab(w->txt發票號碼), w->scmd發票號碼);
    EXPECT_EQ(nextTab(w->scmd發票號碼), w->ssc預覽列印);
    EXPECT_TRUE(w->txt客戶代號.isEmpty());
    // Enter moves on as Tab does.
    pressKey(w, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txt發票號碼);
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(PeriodListWindow, BoxesFilterTheirKeysAndAnotherPeriodForgetsTheBook) {
    retype(w->txt發票月份, "a99b0102");
    EXPECT_EQ(w->txt發票月份->text(), "990102");
    // Left with six digits: the leading zero of a two-digit year.
    w->txt發票號碼->setFocus();
    EXPECT_EQ(w->txt發票月份->text(), "0990102");
    retype(w->txt發票號碼, "xy00000100");
    EXPECT_EQ(w->txt發票號碼->text(), "XY00000100");
    retype(w->txt發票月份, "1130506");
    EXPECT_EQ(w->txt發票號碼->text(), "");
}

TEST_F(PeriodListWindow, ListsEveryNumberOfEveryBookOfThePeriod) {
    const QStringList listed = print();
    ASSERT_EQ(listed.size(), 500);
    EXPECT_EQ(listed[0], "AB00000000");
    // The invoices of other periods on the book's numbers keep their place.
    EXPECT_EQ(listed[1], "AB00000001");
    EXPECT_EQ(listed[249], "AB00000249");
    EXPECT_EQ(listed[250], "XY00000100");
    EXPECT_EQ(listed[499], "XY00000349");
    EXPECT_TRUE(rec.messages.isEmpty());

    // The preview shows the same list in its modal window.
    EXPECT_TRUE(print(w->ssc預覽列印).isEmpty());
    EXPECT_EQ(rec.modalTitles, QStringList{"營業人使用收銀機專用統一發票明細表"});
}

TEST_F(PeriodListWindow, ThePickListChoosesOneBook) {
    rec.onModal(pickRow(2));  // the period's books by first number: AB…, XY…
    QTest::mouseClick(w->scmd發票號碼, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList{"發票月份輔助視窗"});
    EXPECT_EQ(報表條件一起, "1130506");
    EXPECT_EQ(報表條件一迄, "");
    EXPECT_EQ(w->txt發票月份->text(), "1130506");
    EXPECT_EQ(w->txt發票號碼->text(), "XY00000100");
    const QStringList listed = print();
    ASSERT_EQ(listed.size(), 250);
    EXPECT_EQ(listed[0], "XY00000100");
    EXPECT_EQ(listed[249], "XY00000349");

    // Nothing chosen keeps both boxes.
    rec.onModal(pickNothing());
    QTest::mouseClick(w->scmd發票號碼, Qt::LeftButton);
    EXPECT_EQ(w->txt發票號碼->text(), "XY00000100");
    // A book of another period sets its period first, then its number.
    retype(w->txt發票月份, "");
    rec.onModal(pickRow(3));
    QTest::mouseClick(w->scmd發票號碼, Qt::LeftButton);
    EXPECT_EQ(w->txt發票月份->text(), "1130304");
    EXPECT_EQ(w->txt發票號碼->text(), "CD00000000");
}

// Without a mouse: Tab from the number box to the button, Space opens the pick-list.
TEST_F(PeriodListWindow, TheKeyboardReachesThePickList) {
    rec.onModal(pickRow(2));
    w->txt發票號碼->setFocus();
    pressKey(w, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->scmd發票號碼);
    pressKey(w, Qt::Key_Space);
    EXPECT_EQ(rec.modalTitles, QStringList{"發票月份輔助視窗"});
    EXPECT_EQ(w->txt發票號碼->text(), "XY00000100");
}

TEST_F(PeriodListWindow, NoBookNothingFound) {
    const std::pair<QString, QString> cases[] = {{"1130708", ""}, {"1130506", "AB00000001"}};
    for (const auto& [period, number] : cases) {
        retype(w->txt發票月份, period);
        retype(w->txt發票號碼, number);
        EXPECT_TRUE(print().isEmpty()) << period.toStdString();
        ASSERT_EQ(rec.texts(), QStringList{"查無任何符合資料!"});
        EXPECT_EQ(rec.last().title, "訊息");
        EXPECT_EQ(rec.last().icon, Icon::Information);
        rec.messages.clear();
    }
}

TEST_F(PeriodListWindow, ABookThatRunsPastTenCharactersIsRefused) {
    db.open()->exec("INSERT INTO 發票月份資料 VALUES ('1130506', 'ZZ99999950')");
    EXPECT_TRUE(print().isEmpty());
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.last().text.contains("ZZ99999950"));
    EXPECT_EQ(rec.last().title, "查詢錯誤");
    EXPECT_EQ(rec.last().icon, Icon::Critical);
    EXPECT_EQ(db.open()->scalar("SELECT count(*) FROM 發票列印作業報表").toInt(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
