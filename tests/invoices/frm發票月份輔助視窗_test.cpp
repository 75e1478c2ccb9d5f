/*
 * Tests the window that lists invoice books by period and number, against a test database holding
 * five books. The period goes in through 報表條件一起 and the number through 報表條件一迄; the window then
 * opens modally and a recorder callback acts on it. A choice comes back through the shared array
 * 輔助選取資料, read once the window has closed. These globals outlive a window, so SetUp clears the
 * number and the array.
 */
#include "invoices/frm發票月份輔助視窗.h"

#include "common/mod一般.h"
#include "platform/flexgrid.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/testdb.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Rows = QVector<QStringList>;

// Starts at row 1 because row 0 holds the captions.
Rows 表格列(const FlexGrid& g) {
    Rows out;
    for (int r = 1; r < g.rows(); ++r) out << QStringList{g.textMatrix(r, 0), g.textMatrix(r, 1)};
    return out;
}

// The model does not count the caption row, so grid row 2 is model row 1.
QPoint 格中心(FlexGrid& g, int r) { return g.visualRect(g.model()->index(r - 1, 0)).center(); }

class 發票月份輔助視窗 : public testing::Test {
protected:
    void SetUp() override {
        auto c = db.open();
        // Inserted out of order, so the order the checks expect has to come from the window
        // itself.
        c->exec("INSERT INTO 發票月份資料 VALUES ('1130102', 'AB00000250'), ('1120506', 'XY00000000'), "
                "('1130304', 'CD00000000'), ('1130102', 'AB00000000'), ('1130102', 'ZZ00000000')");
        輔助視窗篩選 = "1120506";  // not this pick-list's filter
        報表條件一迄.clear();
        清除輔助選取資料();
    }

    // Shows the pick-list as the period detail list does, and acts inside it.
    int 顯示(const QString& 月份, const QString& 號碼, std::function<void(frm發票月份輔助視窗&)> act) {
        報表條件一起 = 月份;
        報表條件一迄 = 號碼;
        // Registered before showModal, which runs it while the window is open. Returning
        // d.result() passes on what act caused: Accepted after Enter, Rejected after Esc.
        rec.onModal([&](QDialog& d) {
            act(static_cast<frm發票月份輔助視窗&>(d));
            return d.result();
        });
        frm發票月份輔助視窗 w;
        return dialogs::showModal(w);
    }

    KeepReportCriteria criteria;
    KeepPickList pickList;
    TestDb db;
    DialogRecorder rec;
};

// The slices below rely on this order: mid(0, 4) is the 113 periods, mid(1, 3) the three books of
// 1130102, mid(1, 2) its two AB numbers.
const Rows 全部{{"1130304", "CD00000000"},
              {"1130102", "AB00000000"},
              {"1130102", "AB00000250"},
              {"1130102", "ZZ00000000"},
              {"1120506", "XY00000000"}};

}  // namespace

// The period matches anywhere in the text, so 0102 finds 1130102, and _ stands for one character
// as in SQL LIKE, so 1_30304 finds 1130304. The number ignores case: ab finds AB00000000.
TEST_F(發票月份輔助視窗, BooksAreFilteredByPeriodAndNumber) {
    const struct {
        const char* 月份;
        const char* 號碼;
        Rows 列;
    } cases[] = {
        {"", "", 全部},  // newest period first, by number within a period
        {"113", "", Rows(全部.mid(0, 4))},
        {"0102", "", Rows(全部.mid(1, 3))},
        {"1130102", "ab", Rows(全部.mid(1, 2))},
        {"", "Z", {{"1130102", "ZZ00000000"}}},
        {"1130102", "nothing", Rows(全部.mid(1, 3))},  // no number matches: the period alone
        {"1130506", "", {}},
        {"1_30304", "", {{"1130304", "CD00000000"}}},
    };
    for (const auto& t : cases) {
        Rows 列;
        顯示(t.月份, t.號碼, [&](frm發票月份輔助視窗& w) { 列 = 表格列(*w.MSHFlexGrid1); });
        if (t.列.isEmpty()) {
            EXPECT_EQ(列, Rows{QStringList({"", ""})}) << t.月份;  // the hidden blank row
        } else {
            EXPECT_EQ(列, t.列) << t.月份 << "/" << t.號碼;
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(發票月份輔助視窗, TheWindowShowsItsLayout) {
    顯示("", "", [](frm發票月份輔助視窗& w) {
        FlexGrid& g = *w.MSHFlexGrid1;
        EXPECT_EQ(w.windowTitle(), "發票月份輔助視窗");
        EXPECT_EQ(g.textMatrix(0, 0), "發票月份");
        EXPECT_EQ(g.textMatrix(0, 1), "發票號碼");
        EXPECT_EQ(g.colWidth(0), 1200);
        EXPECT_EQ(g.colWidth(1), 2000);
        // The first book is current on opening, so Enter can take it without moving.
        EXPECT_EQ(g.row(), 1);
        EXPECT_TRUE(g.isHighlighted(1, 1));
        EXPECT_EQ(w.狀態欄->text(), "選取時請按[ENTER]或滑鼠右鍵一下!!");
    });
}

// Filtered by 113, rows 1 to 4 hold CD00000000, AB00000000, AB00000250 and ZZ00000000. Down then
// Enter takes row 2. The right button takes the current row 3, although the press lands on row 1.
TEST_F(發票月份輔助視窗, EnterOrTheRightButtonHandsBackTheChosenBook) {
    const struct {
        const char* 方式;
        std::function<void(FlexGrid&)> act;
        int 結果;
        const char* 月份;  // nullptr: nothing chosen
        const char* 號碼;
    } cases[] = {
        {"Enter",
         [](FlexGrid& g) {
             QTest::keyClick(&g, Qt::Key_Down);
             QTest::keyClick(&g, Qt::Key_Return);
         },
         QDialog::Accepted, "1130102", "AB00000000"},
        {"right button",
         [](FlexGrid& g) {
             g.setRow(3);
             QTest::mousePress(g.viewport(), Qt::RightButton, {}, 格中心(g, 1));
         },
         QDialog::Accepted, "1130102", "AB00000250"},
        {"double-click",
         [](FlexGrid& g) {
             QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, 格中心(g, 2));
             EXPECT_TRUE(g.window()->isVisible());
             QTest::keyClick(&g, Qt::Key_Escape);
         },
         QDialog::Rejected, nullptr, nullptr},
        {"Esc", [](FlexGrid& g) { QTest::keyClick(&g, Qt::Key_Escape); }, QDialog::Rejected, nullptr, nullptr},
    };
    for (const auto& t : cases) {
        // A leftover from an earlier pick, which a cancelled window must not leave behind to pass
        // for a choice.
        輔助選取資料[0] = "舊的";
        const int r = 顯示("113", "", [&](frm發票月份輔助視窗& w) { t.act(*w.MSHFlexGrid1); });
        EXPECT_EQ(r, t.結果) << t.方式;
        if (t.月份) {
            EXPECT_EQ(輔助選取資料[0].toString(), t.月份) << t.方式;
            EXPECT_EQ(輔助選取資料[1].toString(), t.號碼) << t.方式;
            EXPECT_FALSE(輔助選取資料[2].isValid()) << t.方式;
        } else {
            EXPECT_TRUE(未選取資料()) << t.方式;
            EXPECT_FALSE(輔助選取資料[0].isValid()) << t.方式;
        }
    }
}

TEST_F(發票月份輔助視窗, WithoutAMatchingBookNothingIsChosen) {
    const int r = 顯示("999", "", [](frm發票月份輔助視窗& w) {
        QTest::mousePress(w.MSHFlexGrid1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    });
    // Accepted does not prove a choice here; 未選取資料 tells that the blank row gave nothing.
    EXPECT_EQ(r, QDialog::Accepted);
    EXPECT_TRUE(未選取資料());
}

TEST_F(發票月份輔助視窗, EachOpeningFiltersOnlyOnce) {
    顯示("112", "", [](frm發票月份輔助視窗& w) {
        // Changing the criterion and showing the window again must not refill the grid; a second
        // fill would list the four 113 books.
        報表條件一起 = "113";
        w.hide();
        w.show();
        EXPECT_EQ(表格列(*w.MSHFlexGrid1), (Rows{{"1120506", "XY00000000"}}));
        QTest::keyClick(w.MSHFlexGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(輔助選取資料[0].toString(), "1120506");
}

TEST_F(發票月份輔助視窗, AFailedReadShowsAnErrorAndEscStillLeaves) {
    db.open()->exec("DROP TABLE 發票月份資料");
    // The status text during the fill, read when the failure's message comes up.
    struct 記錄狀態 : DialogRecorder {
        QDialog* window = nullptr;
        QString 狀態;
        int message(const dialogs::Message& m) override {
            狀態 = window->findChild<QLabel*>("StatusBar1.Panel1")->text();
            return DialogRecorder::message(m);
        }
    } clerk;
    報表條件一起 = "113";
    clerk.onModal([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    frm發票月份輔助視窗 w;
    // Must be set before showModal, since message looks up the status label through it.
    clerk.window = &w;
    EXPECT_EQ(dialogs::showModal(w), QDialog::Rejected);
    ASSERT_EQ(clerk.messages.size(), 1);
    EXPECT_EQ(clerk.last().title, "取得所有資料錯誤");
    EXPECT_EQ(clerk.last().icon, dialogs::Icon::Critical);
    EXPECT_EQ(clerk.狀態, "選取時請按[ENTER]或滑鼠右鍵一下!!");
    EXPECT_TRUE(未選取資料());
}
