/*
 * Checks the turnover window from its period boxes to the printed summary. Each test types a first
 * and last period, prints or previews through print(), and then looks at the periods found on
 * paper, the criteria handed on in 報表條件三起 and 報表條件三迄, and the messages shown. Periods are
 * seven-digit texts, a three-digit year followed by two months, which is why padding and open ends
 * get tests of their own.
 */
#include "listings/frm營業額總表.h"

#include "common/mod一般.h"
#include "listings/清單資料.h"
#include "support/clerkinput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TurnoverWindow : public ListingWindow<frm營業額總表> {
protected:
    void SetUp() override {
        ListingWindow::SetUp();
        open();
    }
    // The periods printed, in order.
    QStringList print(QPushButton* button = nullptr) {
        // A default argument cannot name the member w, so a null button stands for the print
        // button.
        QTest::mouseClick(button ? button : w->ssc列印, Qt::LeftButton);
        const QString text = printedText("rpt營業額總表");
        if (text.isEmpty()) return {"no listing"};
        QStringList out;
        // Only these four periods are looked for, and the result follows the order of this list; a
        // new period in the test data has to be added here to be noticed.
        for (const char* p : {"1130102", "1130304", "1130506", "1130708"})
            if (text.contains(p)) out << p;
        return out;
    }
};

}  // namespace

TEST_F(TurnoverWindow, OpensOnTheCurrentPeriodAndListsIt) {
    EXPECT_EQ(w->windowTitle(), "營業額總表");
    // The test's date is 7 May of year 113, which falls in the period of months 05 and 06.
    EXPECT_EQ(w->txt發票月份_起->text(), "1130506");
    EXPECT_EQ(w->txt發票月份_末->text(), "1130506");
    EXPECT_EQ(QApplication::focusWidget(), w->txt發票月份_起);
    EXPECT_EQ(w->txt發票月份_起->selectedText(), "1130506");
    EXPECT_EQ(w->txt發票月份_起->maxLength(), 7);
    EXPECT_EQ(nextTab(w->txt發票月份_末), w->ssc預覽列印);
    EXPECT_TRUE(w->txt客戶代號.isEmpty());
    EXPECT_EQ(print(), QStringList{"1130506"});
    EXPECT_EQ(報表條件三起, "1130506");
    EXPECT_EQ(報表條件三迄, "1130506");
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(TurnoverWindow, PeriodBoxesTakeDigitsOnlyAndGetTheirLeadingZero) {
    retype(w->txt發票月份_起, "a1b2c3");
    EXPECT_EQ(w->txt發票月份_起->text(), "123");
    // Without the zero, "990102" would sort as text after "1130506" although year 99 is the
    // earlier one.
    retype(w->txt發票月份_起, "990102");
    w->txt發票月份_末->setFocus();
    EXPECT_EQ(w->txt發票月份_起->text(), "0990102");
    // Typed and printed at once: padded before printing too.
    retype(w->txt發票月份_末, "991112");
    QTest::mouseClick(w->ssc預覽列印, Qt::LeftButton);
    EXPECT_EQ(w->txt發票月份_末->text(), "0991112");
    EXPECT_EQ(報表條件三迄, "0991112");
    EXPECT_EQ(rec.texts(), QStringList{"查無任何資料!"});
}

TEST_F(TurnoverWindow, RangesOpenAtAnEmptyEndAndPreviewsTheSame) {
    retype(w->txt發票月份_起, "");
    retype(w->txt發票月份_末, "");
    // 1130708 is absent even from the open range, since it holds only void invoices.
    EXPECT_EQ(print(), (QStringList{"1130102", "1130304", "1130506"}));
    EXPECT_EQ(報表條件三迄, "9999999");
    retype(w->txt發票月份_起, "1130304");
    EXPECT_EQ(print(), (QStringList{"1130304", "1130506"}));
    QTest::mouseClick(w->ssc預覽列印, Qt::LeftButton);
    EXPECT_EQ(rec.modalTitles, QStringList{"營業額總表"});
    EXPECT_EQ(print(w->ssc預覽列印), QStringList{"no listing"});
    // A period of void invoices alone has nothing to list.
    retype(w->txt發票月份_起, "1130708");
    retype(w->txt發票月份_末, "1130708");
    EXPECT_EQ(print(), QStringList{"no listing"});
    // This is the only message of the whole test, so the earlier prints and previews raised none.
    EXPECT_EQ(rec.texts(), QStringList{"查無任何資料!"});
    EXPECT_EQ(rec.last().title, "訊息");
}
