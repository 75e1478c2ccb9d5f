/*
 * Clicks and types through the criteria window that lists invoices by number, then compares the
 * numbers on the printed listing. The fixture opens the window for each test, and print() presses
 * the print button and reads the result back. Within a test the boxes and the void option keep
 * their state from one print to the next, so the order of the steps matters.
 */
#include "listings/frm依單號排發票明細.h"

#include "common/mod一般.h"
#include "listings/清單資料.h"
#include "support/clerkinput.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ByNumberWindow : public ListingWindow<frm依單號排發票明細> {
protected:
    // This override replaces the inherited set-up, so it has to call it before opening the window.
    void SetUp() override {
        ListingWindow::SetUp();
        open();
    }
    QStringList print() {
        QTest::mouseClick(w->ssc列印, Qt::LeftButton);
        return printed("rpt依單號排發票明細");
    }
};

}  // namespace

TEST_F(ByNumberWindow, OpensWithTheMonthAndEveryNumber) {
    EXPECT_EQ(w->windowTitle(), "依單號排發票明細");
    EXPECT_EQ(w->txt建檔日期_起->text(), "113-05-01");
    EXPECT_EQ(w->txt發票號碼_起->text(), "");
    // Lower-case z sorts after digits and capitals, so the untouched range takes in every number
    // of the usual form.
    EXPECT_EQ(w->txt發票號碼_末->text(), "zzzzzzzzzz");
    EXPECT_EQ(w->txt客戶代號[0]->text(), "A01");
    EXPECT_EQ(w->txt發票號碼_起->maxLength(), 10);
    const QList<QWidget*> order = {w->txt建檔日期_末, w->txt發票號碼_起, w->txt發票號碼_末, w->txt客戶代號[0],
                                   w->txt客戶代號[1], w->chk作廢要列印, w->ssc預覽列印, w->ssc列印};
    for (int i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(nextTab(order[i]), order[i + 1]) << order[i]->objectName().toStdString();
    // The numbers' letters are typed in upper case.
    retype(w->txt發票號碼_起, "ab00000009");
    EXPECT_EQ(w->txt發票號碼_起->text(), "AB00000009");
}

TEST_F(ByNumberWindow, ListsByPeriodDateAndNumberWithinTheThreeRanges) {
    retype(w->txt建檔日期_起, "");
    retype(w->txt建檔日期_末, "");
    // Within a period the date comes first: 0010 of 15 March before 0009 of 20 March.
    EXPECT_EQ(print(), (QStringList{"AB00000001", "AB00000010", "AB00000009", "AB00000011", "AB00000020",
                                    "AB00000022"}));
    EXPECT_EQ(報表條件三迄, "9999999999");

    retype(w->txt發票號碼_起, "AB00000009");
    retype(w->txt發票號碼_末, "AB00000011");
    EXPECT_EQ(print(), (QStringList{"AB00000010", "AB00000009", "AB00000011"}));

    // An empty "to" number lists from the "from" number on.
    clickOption(w->chk作廢要列印);
    retype(w->txt發票號碼_起, "AB00000021");
    retype(w->txt發票號碼_末, "");
    EXPECT_EQ(print(), (QStringList{"AB00000021", "AB00000022", "AB00000030"}));

    // With the month's dates a number range still keeps to the month.
    retype(w->txt建檔日期_起, "113-05-01");
    // The option ticked above still holds, so 0021 is listed though void; 0022 and 0030 lie inside
    // the number range but outside May.
    retype(w->txt建檔日期_末, "113-05-31");
    retype(w->txt發票號碼_起, "AB00000001");
    retype(w->txt發票號碼_末, "AB00000030");
    EXPECT_EQ(print(), (QStringList{"AB00000020", "AB00000021"}));
    EXPECT_TRUE(rec.messages.isEmpty());
}
