#include "quotations/frm報價作業系統.h"
#include "quotationwindowtest.h"

#include "platform/flexgrid.h"
#include "support/clerkinput.h"
#include "support/statementlog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Today is 20 May 2025 (114/05/20): the default range is 1140301 to 1140531. Each quotation
// is named by its number's last four digits below.
class 報價查詢 : public 報價作業系統 {
protected:
    void SetUp() override {
        報價作業系統::SetUp();
        const Quotation qs[] = {
            {"114020001", "1140228"},                                             // before the range
            {"114030001", "1140301"},                                             // its first day
            {"114040001", "1140415", "N", "C002", 100, 5, 105, {}, "100%棉T恤"},  //
            {"114040002", "1140415", "N", "C002", 200, 10, 210, {}, "100元折價券"},
            {"114040003", ""},                                                     // no date
            {"114050001", "1140531", "N", "C001", 100, 5, 105, {}, "名片_A款"},   // its last day
            {"114050002", "1140510", "N", "X999"},                                // no such customer
            {"114050003", "1140512", "N", "C001", 100, 5, 105, {}, "名片BA款"},
            {"114060001", "1140601"},  // after the range
        };
        for (const Quotation& q : qs) quotation(q);
    }
    FlexGrid* grid() { return w->MSHFlexGrid1; }
    QLineEdit* box(int i) { return w->txt查詢內容[i]; }
    // The criteria panel, an option, the criterion typed key by key, 確定.
    void search(int option, const QString& text) {
        clickOption(w->scmd查詢條件);
        clickOption(w->sopt查詢條件[option]);
        retype(box(0), text);
        clickOption(w->scmd確定);
    }
    // The last four digits of the listed quotations, from the hidden key column.
    QStringList listed() {
        QStringList out;
        for (int r = 1; r < grid()->rows(); ++r)
            if (grid()->rowHeight(r) > 0) out << grid()->textMatrix(r, grid()->cols() - 1).right(4);
        return out;
    }
};

}  // namespace

TEST_F(報價查詢, TheFirstSearchListsTheLastSixtyDaysToMonthEndByNumberNewestFirst) {
    open();
    key(Qt::Key_F2);
    ASSERT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    // Out of the range, without a date or without a customer: never listed.
    EXPECT_EQ(listed(), QStringList({"0003", "0001", "0002", "0001", "0001"}));
    EXPECT_EQ(grid()->textMatrix(1, 0), "114050003");
    EXPECT_EQ(w->狀態欄(1)->text(), "查詢筆數");
    EXPECT_EQ(w->狀態欄(2)->text(), "5");
    EXPECT_EQ(focus(), grid());
    EXPECT_TRUE(w->scmd看此資料->isEnabled());
    for (工具列鍵 k : 記錄按鈕) EXPECT_FALSE(w->按鈕(k)->isEnabled()) << k;
    EXPECT_FALSE(w->Toolbar1->findChild<QAction*>("preview")->isEnabled());

    // The columns: the date and the key hidden, the amounts as stored.
    QStringList headings;
    QList<int> widths;
    for (int c = 0; c < grid()->cols(); ++c) {
        headings << grid()->textMatrix(0, c);
        widths << grid()->colWidth(c);
    }
    EXPECT_EQ(headings, QStringList({"報價單號", "報價日期", "客戶", "印件名稱", "合計", "稅額", "總計", "H報價單號"}));
    EXPECT_EQ(widths, QList<int>({1300, 0, 1300, 3600, 1200, 1200, 1300, 0}));
    const int row = listed().indexOf("0002") + 1;  // 114040002
    EXPECT_EQ(grid()->textMatrix(row, 2), "乙商行");
    EXPECT_EQ(grid()->textMatrix(row, 3), "100元折價券");
    EXPECT_EQ(grid()->textMatrix(row, 6), "210");

    // The criteria as the window starts them.
    QStringList captions;
    for (QRadioButton* o : w->sopt查詢條件) captions << o->text();
    EXPECT_EQ(captions, QStringList({"報價單號", "客戶代號", "客戶簡稱", "印件名稱"}));
    EXPECT_TRUE(w->sopt查詢條件[0]->isChecked());
    EXPECT_EQ(w->sopt查詢條件[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w->sopt查詢條件[3]->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(w->lbl查詢名稱[0]->text(), "報  價  單  號:");
    EXPECT_EQ(w->lbl查詢名稱[1]->text(), "起始報價日期:");
    EXPECT_EQ(w->lbl查詢名稱[2]->text(), "結束報價日期:");
    EXPECT_EQ(box(0)->text(), "");
    EXPECT_EQ(box(0)->maxLength(), 9);
    EXPECT_EQ(box(1)->text(), "1140301");
    EXPECT_EQ(box(2)->text(), "1140531");
    EXPECT_EQ(box(1)->maxLength(), 7);
    EXPECT_EQ(box(2)->maxLength(), 7);
}

// Each criterion with its label, length and match; a "%" or "_" typed by the clerk matches
// only itself; letters typed into box 0 become capitals.
TEST_F(報價查詢, EachCriterionMatchesItsTextLiterally) {
    struct Case {
        int option;
        QString typed;
        QStringList expected;
    };
    const Case cases[] = {
        {0, "11404", {"0002", "0001"}},
        {0, "1140_", {}},
        {1, "c002", {"0002", "0001"}},
        {1, "C00", {"0003", "0001", "0002", "0001", "0001"}},
        {2, "商", {"0002", "0001"}},
        {2, "公司", {"0003", "0001", "0001"}},
        {3, "100%", {"0001"}},
        {3, "%", {"0001"}},
        {3, "名片_", {"0001"}},
        {3, "BA", {"0003"}},
        {3, "", {"0003", "0001", "0002", "0001", "0001"}},
    };
    const struct {
        QString label;
        int length;
    } criteria[] = {{"報  價  單  號:", 9}, {"客  戶  代  號:", 10}, {"客  戶  簡  稱:", 20}, {"印  件  名  稱:", 50}};
    open();
    key(Qt::Key_F2);
    // Found through the range of dates and sorted, or read in the number's order; the short
    // name's customers found first (their quotations are few) or not: the same rows in the same
    // order.
    for (int limit : {1000000, 0}) {
        for (int few : {2000, 0}) {
            w->查詢日期範圍上限 = limit;
            w->查詢少數筆數 = few;
            for (const Case& c : cases) {
                SCOPED_TRACE((QString::number(c.option) + " " + c.typed + " " + QString::number(limit) + " " +
                              QString::number(few)).toStdString());
                search(c.option, c.typed);
                EXPECT_EQ(w->lbl查詢名稱[0]->text(), criteria[c.option].label);
                EXPECT_EQ(box(0)->maxLength(), criteria[c.option].length);
                EXPECT_EQ(box(0)->text(), c.typed.toUpper());
                EXPECT_EQ(listed(), c.expected);
                EXPECT_EQ(w->狀態欄(2)->text(), QString::number(c.expected.size()));
            }
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// Choosing a criterion empties its box and puts the dates back; all but the number move the
// focus to the box. The date boxes take digits only and pad a two-digit year.
TEST_F(報價查詢, ChoosingACriterionEmptiesItsBoxAndRestoresTheDates) {
    open();
    key(Qt::Key_F2);
    clickOption(w->scmd查詢條件);
    EXPECT_FALSE(w->scmd查詢條件->isEnabled());
    EXPECT_FALSE(w->scmd看此資料->isEnabled());
    EXPECT_FALSE(w->scmd回前畫面_查詢->isEnabled());
    retype(box(1), "a1140401x");
    EXPECT_EQ(box(1)->text(), "1140401");
    retype(box(2), "990501");
    retype(box(0), "x");
    EXPECT_EQ(box(2)->text(), "0990501");
    clickOption(w->sopt查詢條件[2]);
    EXPECT_EQ(focus(), box(0));
    EXPECT_EQ(box(0)->text(), "");
    EXPECT_EQ(box(1)->text(), "1140301");
    EXPECT_EQ(box(2)->text(), "1140531");
    box(2)->setFocus();
    clickOption(w->sopt查詢條件[0]);
    EXPECT_NE(focus(), box(0));
    EXPECT_EQ(w->lbl查詢名稱[0]->text(), "報  價  單  號:");
}

// A from-date after the to-date lists nothing: only the heading shows, and neither Enter, the
// right button nor 看此資料 opens anything.
TEST_F(報價查詢, AnEmptyResultOpensNoQuotation) {
    open();
    key(Qt::Key_F2);
    clickOption(w->scmd查詢條件);
    retype(box(1), "1140601");
    retype(box(2), "1140301");
    clickOption(w->scmd確定);
    EXPECT_EQ(w->狀態欄(2)->text(), "0");
    EXPECT_EQ(grid()->rows(), 2);
    EXPECT_EQ(grid()->rowHeight(1), 0);
    EXPECT_FALSE(w->scmd看此資料->isEnabled());
    grid()->setFocus();
    key(Qt::Key_Return);
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    EXPECT_FALSE(w->txt印件名稱->isReadOnly());
}

// Enter, the right button and 看此資料 open the quotation of the current row in 修改 mode; the
// criteria of the last run query come back on the next search, until 新增 mode starts them
// over. 取消 keeps what was typed without running it.
TEST_F(報價查詢, TheChosenQuotationOpensAndTheCriteriaAreRemembered) {
    open();
    key(Qt::Key_F2);
    search(3, "100");
    ASSERT_EQ(listed(), QStringList({"0002", "0001"}));
    grid()->setFocus();
    grid()->setRow(2);
    key(Qt::Key_Return);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->txt報價單號->text(), "114040001");
    EXPECT_TRUE(w->按鈕(工具列鍵::del)->isEnabled());

    tool(工具列鍵::search);
    EXPECT_TRUE(w->sopt查詢條件[3]->isChecked());
    EXPECT_EQ(box(0)->text(), "100");
    EXPECT_EQ(grid()->row(), 2);  // the row noted before still exists
    grid()->setRow(1);
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(w->txt報價單號->text(), "114040002");

    tool(工具列鍵::search);
    clickOption(w->scmd查詢條件);
    retype(box(0), "棉");
    clickOption(w->scmd取消);
    EXPECT_EQ(box(0)->text(), "棉");
    EXPECT_EQ(listed(), QStringList({"0002", "0001"}));  // not run
    EXPECT_TRUE(w->scmd查詢條件->isEnabled());
    clickOption(w->scmd確定);
    EXPECT_EQ(listed(), QStringList({"0001"}));
    EXPECT_EQ(grid()->row(), 1);  // fewer rows: the last one
    clickOption(w->scmd看此資料);
    EXPECT_EQ(w->txt報價單號->text(), "114040001");

    tool(工具列鍵::search);
    EXPECT_EQ(box(0)->text(), "棉");
    tool(工具列鍵::add);
    tool(工具列鍵::search);
    EXPECT_TRUE(w->sopt查詢條件[0]->isChecked());
    EXPECT_EQ(box(0)->text(), "");
    EXPECT_EQ(listed().size(), 5);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

TEST_F(報價查詢, BackReturnsToTheModeTheSearchWasEnteredFrom) {
    open();
    // F2 right after opening: no toolbar button has been pressed, so there is nowhere to go.
    key(Qt::Key_F2);
    clickOption(w->scmd回前畫面_查詢);
    EXPECT_EQ(w->畫面模式, 畫面模式::無);
    EXPECT_TRUE(w->pic查詢明細表->isVisible());
    // From 修改 through the toolbar: back to 修改 with the record buttons.
    tool(工具列鍵::edit);
    tool(工具列鍵::search);
    clickOption(w->scmd回前畫面_查詢);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_TRUE(w->pic基本資料->isVisible());
    for (工具列鍵 k : 記錄按鈕) EXPECT_TRUE(w->按鈕(k)->isEnabled()) << k;
    EXPECT_TRUE(w->Toolbar1->findChild<QAction*>("preview")->isEnabled());
}

TEST_F(報價查詢, AFailedSearchShowsAnError) {
    open();
    db.open()->script("ALTER TABLE 客戶資料 RENAME TO 別的表");
    key(Qt::Key_F2);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "開始查詢錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Each criterion finds its quotations through an index, with the search's values bound. A
// range of dates that holds few quotations through the dates' index, then sorted, whatever the
// text. One of many: a number that starts with the text through a range of the number's index,
// a text that the job contains by the quotations read newest number first (no sorting of them
// all), each with its customer by its key. A customer code that starts with the text or a text
// that the short name contains: the same, unless the quotations they find are few, which are
// then found through the quotations' index of customers and sorted.
TEST_F(報價查詢, EachCriterionGoesThroughAnIndex) {
    const QString byNumberKey = "sqlite_autoindex_報價作業_1";
    const QString byDates = "SEARCH TABLE 報價作業 USING INDEX 報價作業_報價日期 (報價日期>? AND 報價日期<?)";
    const QString customer = "SEARCH TABLE 客戶資料 USING INDEX sqlite_autoindex_客戶資料_1 (客戶代號=?)";
    const QString inOrder = "SCAN TABLE 報價作業 USING INDEX " + byNumberKey;
    const struct {
        int option;
        QString typed;
        int few;
        QStringList required;
        bool customersRead;
        bool sorted;
    } cases[] = {
        {0, "11404", 0, {"SEARCH TABLE 報價作業 USING INDEX " + byNumberKey + " (報價單號>? AND 報價單號<?)", customer}},
        {0, "", 0, {"SEARCH TABLE 報價作業 USING INDEX " + byNumberKey + " (報價單號>?)", customer}},
        // The range carried over the join to the quotations' own index of customers, where it
        // holds few quotations; else the number's order, each quotation tested.
        {1, "C00", 2000,
         {"SEARCH TABLE 報價作業 USING INDEX 報價作業_客戶代號 (客戶代號>? AND 客戶代號<?)", customer}, false, true},
        {1, "C00", 0, {inOrder, customer}},
        {2, "公司", 0, {inOrder, customer}},
        {2, "公司", 2000, {"SEARCH TABLE 報價作業 USING INDEX 報價作業_客戶代號 (客戶代號=?)", customer}, true, true},
        {3, "名片", 2000, {inOrder, customer}},
    };
    open();
    key(Qt::Key_F2);
    for (bool fewDates : {false, true}) {
        w->查詢日期範圍上限 = fewDates ? 1000000 : 0;
        for (const auto& c : cases) {
            SCOPED_TRACE((QString::number(c.option) + " " + c.typed + " " + QString::number(c.few) +
                          (fewDates ? " few dates" : " many dates")).toStdString());
            w->查詢少數筆數 = c.few;
            search(c.option, c.typed);
            const QString plan = queryPlan(*db.open(), w->查詢語法.sql, w->查詢語法.參數).join("\n");
            SCOPED_TRACE(plan.toStdString());
            // Few dates lead whatever the text, even a number or code that starts every quotation.
            const QStringList required = fewDates ? QStringList{byDates, customer} : c.required;
            for (const QString& step : required) EXPECT_TRUE(plan.contains(step)) << step.toStdString();
            EXPECT_EQ(plan.contains("SCAN TABLE 客戶資料"), !fewDates && c.customersRead);
            if (fewDates) EXPECT_FALSE(plan.contains("SCAN TABLE 報價作業"));
            // Newest first is the order of the number's index, but for the quotations of a range
            // of customers or of dates, or of a list of customers.
            else EXPECT_EQ(plan.contains("TEMP B-TREE"), c.sorted);
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}
