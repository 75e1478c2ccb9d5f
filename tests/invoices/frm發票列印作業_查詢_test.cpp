#include "invoices/frm發票列印作業.h"
#include "invoicewindowtest.h"

#include "common/mod一般.h"
#include "platform/clock.h"
#include "platform/flexgrid.h"
#include "platform/windowregistry.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/recordwindow.h"
#include "support/testdb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>

namespace {

struct Invoice {
    const char* no;
    const char* date;
    const char* time;
    const char* period;
    const char* customer;
    const char* vat;
    const char* kind;
    const char* voided;
    double total;
};

// Today is 7 May 2024: the default range is 113-03-01 to 113-05-31. Numbers are shortened to
// their last digit in the expectations below.
const Invoice kInvoices[] = {
    {"AB00000001", "113-02-28", "09:00", "1130102", "C001", "12345678", "應稅", "N", 105},  // before the range
    {"AB00000002", "113-03-01", "10:00", "1130304", "C001", "12345678", "應稅", "N", 210},  // its first day
    {"AB00000003", "113-04-15", "09:00", "1130304", "C002", "87654321", "零稅率", "Y", 100},
    {"AB00000004", "113-04-15", "11:30", "1130304", "C010", "11122233", "免稅", "N", 100},
    {"AB00000005", "113-05-31", "08:00", "1130506", "C001", "12345678", "應稅", "N", 525},  // its last day
    {"AB00000006", "113-06-01", "08:00", "1130506", "C002", "87654321", "應稅", "N", 315},  // after it
    {"AB00000007", "113-05-02", "08:00", "1130506", "X999", "99999999", "應稅", "N", 42},   // no such customer
    {"AB00000008", "113-04-15", "09:00", "1130304", "C001", "12345678", "應稅", "N", 105},  // as 3's date and time
};

class 發票查詢 : public 發票視窗測試 {
protected:
    發票查詢() : 發票視窗測試(QDateTime(QDate(2024, 5, 7), QTime(10, 0))) {}

    void SetUp() override {
        auto c = db.open();
        for (const auto& [code, name] : {std::pair{"C001", "甲公司"}, {"C002", "乙商行"}, {"C010", "丙企業"}})
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜) VALUES (?1, ?2, ?2)", {code, name});
        c->exec("INSERT INTO 發票月份資料 (發票月份, 發票號碼) VALUES ('1130506', 'AB00000001')");
        for (const Invoice& v : kInvoices)
            c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 課稅別, 作廢,"
                    " 內稅, 合計, 稅額, 總計, 列印) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, ?9, 0, ?9, 'N')",
                    {v.no, v.date, v.time, v.period, v.customer, v.vat, v.kind, v.voided, v.total});
    }
    FlexGrid* grid() { return w->MSHFlexGrid1; }
    // Whether the status bar shows the count given within ten seconds (the count comes from
    // another thread).
    bool countShown(const QString& count) {
        return QTest::qWaitFor([&] { return w->狀態欄(2)->text() == count; }, 10000);
    }
    // n invoices more: the statement run for each i from 0 (?1), in one transaction.
    void addInvoices(int n, const QString& insert) {
        auto c = db.open();
        sqldb::Transaction t(*c);
        for (int i = 0; i < n; ++i) c->exec(insert, {i});
        t.commit();
    }
    QLineEdit* box(int i) { return w->txt查詢內容[i]; }

    // The criteria panel, an option, the criterion (typed, or the tax kind chosen), 確定.
    void search(int option, const QString& text) {
        clickOption(w->scmd查詢條件);
        clickOption(w->sopt查詢條件[option]);
        if (option == 4) w->cbo查詢_課稅別->setCurrentIndex(w->cbo查詢_課稅別->findText(text));
        else retype(box(0), text);
        clickOption(w->scmd確定);
    }
    // The last digits of the listed invoices, from the hidden key column.
    std::string listed() {
        QString out;
        for (int r = 1; r < grid()->rows(); ++r)
            if (grid()->rowHeight(r) > 0) out += grid()->textMatrix(r, grid()->cols() - 1).right(1);
        return out.toStdString();
    }
    static QColor textColour(QWidget* o) { return o->palette().color(QPalette::WindowText); }
};

}  // namespace

TEST_F(發票查詢, TheFirstSearchListsTheLastSixtyDaysToMonthEndNewestFirst) {
    open();
    ASSERT_EQ(w->畫面模式, 畫面模式::新增);
    ASSERT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    key(Qt::Key_F2);
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    EXPECT_TRUE(w->pic查詢明細表->isVisible());
    EXPECT_EQ(listed(), "54832");
    EXPECT_EQ(w->狀態欄(1)->text(), "查詢筆數");
    EXPECT_EQ(w->狀態欄(2)->text(), "5");
    EXPECT_EQ(focus(), grid());
    EXPECT_EQ(grid()->row(), 1);
    EXPECT_TRUE(w->scmd看此資料->isEnabled());
    for (工具列鍵 k : 記錄按鈕)
        EXPECT_FALSE(w->按鈕(k)->isEnabled()) << k;

    // The criteria as the window starts them.
    EXPECT_TRUE(w->sopt查詢條件[0]->isChecked());
    QStringList captions;
    for (QRadioButton* o : w->sopt查詢條件) captions << o->text();
    EXPECT_EQ(captions, (QStringList{"發票號碼", "客戶名稱", "統一編號", "發票月份", "課  稅  別"}));
    EXPECT_EQ(textColour(w->sopt查詢條件[0]), QColor(255, 0, 0));
    EXPECT_EQ(textColour(w->sopt查詢條件[1]), QColor(128, 128, 128));
    EXPECT_EQ(w->lbl查詢名稱[0]->text(), "發  票  號  碼:");
    EXPECT_EQ(w->lbl查詢名稱[2]->text(), "起始建檔日期:");
    EXPECT_EQ(w->lbl查詢名稱[3]->text(), "結束建檔日期:");
    EXPECT_EQ(box(2)->text(), "113-03-01");
    EXPECT_EQ(box(3)->text(), "113-05-31");
    EXPECT_EQ(box(2)->maxLength(), 9);
    EXPECT_EQ(box(3)->maxLength(), 9);
    EXPECT_TRUE(w->lbl查詢名稱[1]->isHidden());
    EXPECT_TRUE(box(1)->isHidden());
    EXPECT_TRUE(w->chk作廢->text() == "作廢" && !w->chk作廢->isChecked());
    captions.clear();
    for (QRadioButton* o : w->opt排序) captions << o->text();
    EXPECT_EQ(captions, (QStringList{"發票號碼", "建檔日期", "客        戶", "總        計"}));
    EXPECT_TRUE(w->opt排序[1]->isChecked());
    QStringList kinds;
    for (int i = 0; i < w->cbo查詢_課稅別->count(); ++i) kinds << w->cbo查詢_課稅別->itemText(i);
    EXPECT_EQ(kinds, (QStringList{"應稅", "零稅率", "免稅"}));
    EXPECT_EQ(w->cbo查詢_課稅別->currentText(), "應稅");

    // The result grid.
    QStringList headings;
    QVector<int> widths;
    for (int c = 0; c < grid()->cols(); ++c) headings << grid()->textMatrix(0, c), widths << grid()->colWidth(c);
    EXPECT_EQ(headings, (QStringList{"發票號碼", "建檔日期", "發票月份", "客戶", "課稅別", "作廢", "合計", "稅額",
                                     "總計", "H發票號碼"}));
    EXPECT_EQ(widths, (QVector<int>{1500, 1200, 1100, 1500, 1000, 600, 1000, 1000, 1000, 0}));
    QStringList row4;
    for (int c = 0; c < grid()->cols(); ++c) row4 << grid()->textMatrix(4, c);
    EXPECT_EQ(row4, (QStringList{"AB00000003", "113-04-15", "1130304", "乙商行", "零稅率", "Y", "100", "0", "100",
                                 "AB00000003"}));
    EXPECT_EQ(grid()->textMatrix(1, 5), "");
    EXPECT_TRUE((grid()->colAlignment(5) & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter);
}

TEST_F(發票查詢, EachCriterionMatchesTheTextWithinItsColumn) {
    open();
    key(Qt::Key_F2);
    const struct {
        int option;
        QString text;
        std::string expected;
    } cases[] = {
        {0, "0005", "5"},       // anywhere in the number
        {0, "ab", "54832"},     // without regard to case
        {0, "B%8", "8"},        // the clerk's "%" and "_" are wildcards
        {0, "0_3", "3"},
        {0, "%05", "5"},        // leading wildcards
        {0, "_0000000", "54832"},
        {0, "__________", "54832"},
        {0, "%", "54832"},
        {0, "ab00000005", "5"},  // a whole number, also without regard to case
        {0, "AB0000000_", "54832"},
        {0, "' OR ''='", ""},   // a quote is only text
        {1, "甲", "582"},       // the short name
        {1, "c01", "4"},        // or the code, which 丙企業 does not contain
        {1, "商", "3"},
        {1, "_商", "3"},
        {1, "_甲", ""},         // a character before 甲: none
        {1, "%", "54832"},
        {1, "", "54832"},       // nothing typed: every invoice of the range with a customer
        {2, "8765", "3"},
        {2, "111", "4"},
        {3, "1130102", "1"},    // a period takes no dates: before the range
        {3, "1130506", "65"},   // and after it
        {3, "11301", "1"},      // a part of a period: the periods that contain it
        {3, "0506", "65"},
        {4, "零稅率", "3"},
        {4, "免稅", "4"},
        {4, "應稅", "582"},
    };
    // Few invoices found through the customers or periods that match the text, or every invoice
    // of the range (or of those periods' dates) tested, or a large range read in the number's
    // index and sorted; the customers or periods listed before, or too many to list: the same
    // invoices.
    for (const 依範圍排序上限& limits :
         {依範圍排序上限{}, 依範圍排序上限{.少數筆數 = 0}, 依範圍排序上限{0, 0, 0}, 依範圍排序上限{.所列筆數 = 0},
          依範圍排序上限{.少數筆數 = 0, .所列筆數 = 1}}) {
        w->查詢排序上限 = limits;
        for (const auto& c : cases) {
            search(c.option, c.text);
            EXPECT_EQ(listed(), c.expected) << c.option << " " << c.text.toStdString() << " " << limits.範圍筆數 << " "
                                            << limits.少數筆數 << " " << limits.所列筆數;
            EXPECT_EQ(w->狀態欄(2)->text(), QString::number(c.expected.size()));
            EXPECT_EQ(w->scmd看此資料->isEnabled(), !c.expected.empty());
            EXPECT_EQ(focus(), grid());
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    // The typed text reaches the query only as a bound value.
    EXPECT_FALSE(w->查詢語法.sql.contains("應稅"));

    // A range of dates typed by the clerk, both ends included, compared as text.
    clickOption(w->scmd查詢條件);
    clickOption(w->sopt查詢條件[0]);
    retype(box(2), "113-04-15");
    retype(box(3), "113-04-15");
    clickOption(w->scmd確定);
    EXPECT_EQ(listed(), "483");
    EXPECT_TRUE(rec.messages.isEmpty());
    // A date not written as the stored dates are would select another range: it is refused
    // before anything runs, the criteria panel stays in front with the focus in the box.
    const struct {
        int box;
        const char* text;
    } wrong[] = {{2, "abc"}, {2, "113/04/15"}, {3, "113.04.15"}, {3, "113-02-30"}, {2, "1130415"}};
    clickOption(w->scmd查詢條件);
    for (const auto& c : wrong) {
        SCOPED_TRACE(c.text);
        retype(box(2), "113-04-15");
        retype(box(3), "113-04-15");
        retype(box(c.box), c.text);
        rec.messages.clear();
        clickOption(w->scmd確定);
        ASSERT_EQ(rec.texts(), QStringList{"「建檔日期」輸入錯誤!"});
        EXPECT_EQ(rec.last().icon, dialogs::Icon::Warning);
        EXPECT_EQ(rec.last().title, "錯誤");
        EXPECT_EQ(QApplication::focusWidget(), box(c.box));
        EXPECT_EQ(box(c.box)->selectedText(), c.text);
        EXPECT_FALSE(w->scmd看此資料->isEnabled());
        EXPECT_EQ(listed(), "483");
    }
    // By period the hidden range plays no part and is not checked.
    clickOption(w->sopt查詢條件[3]);
    box(2)->setText("abc");
    rec.messages.clear();
    clickOption(w->scmd確定);
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(發票查詢, AnOrderOrTheVoidBoxRerunsTheSearchAtOnce) {
    open();
    key(Qt::Key_F2);
    const struct {
        int option;
        std::string expected;
    } orders[] = {
        {0, "85432"},  // number, descending
        {2, "43852"},  // customer descending, then number descending
        {3, "43825"},  // total ascending, then number descending
        {1, "54832"},  // date, time, number, all descending
    };
    for (const auto& o : orders) {
        clickOption(w->opt排序[o.option]);
        EXPECT_EQ(listed(), o.expected) << o.option;
    }
    // The boxes as they stand, without 確定.
    clickOption(w->scmd查詢條件);
    retype(box(0), "0000000");
    clickOption(w->chk作廢);
    EXPECT_TRUE(w->chk作廢->isChecked());
    EXPECT_EQ(listed(), "3");
    clickOption(w->chk作廢);
    EXPECT_EQ(listed(), "54832");
}

// In every order, the invoices of a range with few of them are found through it and sorted,
// those of a range with many read in the order's index; a range at its limit whose criterion few
// invoices meet is read whole (the number's index, or the table) and sorted; a customer text is
// read through its customers, by customer in their order, by total through too many to list or
// in the order's index: whichever way, the same invoices in
// the same order, whatever the criterion.
TEST_F(發票查詢, EveryOrderListsTheSameInvoicesWhicheverWayIsTaken) {
    open();
    key(Qt::Key_F2);
    const struct {
        int option;
        QString text;
        bool voided;
        std::string byNumber, newest, byCustomer, byTotal;
    } cases[] = {
        {1, "", false, "85432", "54832", "43852", "43825"},  // with a customer: not 7
        {4, "應稅", false, "852", "582", "852", "825"},
        {4, "免稅", false, "4", "4", "4", "4"},
        {0, "", true, "3", "3", "3", "3"},
        {0, "ab00000004", false, "4", "4", "4", "4"},
        {0, "0000000", false, "85432", "54832", "43852", "43825"},
        {2, "1234", false, "852", "582", "852", "825"},
        {2, "8765", false, "3", "3", "3", "3"},  // one invoice in the range
        {2, "9999", false, "", "", "", ""},      // only the invoice without a customer
        {3, "1130304", false, "8432", "4832", "4382", "4382"},  // a period takes no dates
        {3, "11305", false, "65", "65", "65", "65"},
        {1, "甲", false, "852", "582", "852", "825"},
        {1, "c0", false, "85432", "54832", "43852", "43825"},
    };
    for (const 依範圍排序上限& limits : {依範圍排序上限{}, 依範圍排序上限{0, 0}, 依範圍排序上限{0, 0, 0},
                                         依範圍排序上限{.所列筆數 = 0}, 依範圍排序上限{0, 0, 0, 100, 1},
                                         依範圍排序上限{.範圍筆數 = 1, .少數筆數 = 0, .頁筆數 = 1, .所列筆數 = 0}}) {
        w->查詢排序上限 = limits;
        for (const auto& c : cases) {
            for (const auto& [order, expected] :
                 {std::pair{0, c.byNumber}, {1, c.newest}, {2, c.byCustomer}, {3, c.byTotal}}) {
                w->opt排序[order]->setChecked(true);
                w->chk作廢->setChecked(c.voided);
                search(c.option, c.text);
                EXPECT_EQ(listed(), expected) << limits.範圍筆數 << " " << limits.所列筆數 << " " << c.option << " "
                                              << c.text.toStdString() << " " << order << "\n"
                                              << w->查詢語法.sql.toStdString();
            }
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// The count of a long result comes in the status bar and equals its rows, whichever way the
// rows are found, for every criterion and in every order: 300 zero-rated invoices, the newest
// of 400, over all dates.
TEST_F(發票查詢, TheCountOfALongResultComesAndEqualsItsRowsInEveryWay) {
    addInvoices(400, "INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 課稅別, 作廢,"
                    " 總計) VALUES (printf('AC%08d', ?1), printf('112-%02d-%02d', 1 + ?1 / 40, 1 + ?1 % 28), '09:00',"
                    " '1120102', CASE WHEN ?1 % 2 THEN 'C001' ELSE 'C002' END, '12345678',"
                    " CASE WHEN ?1 < 100 THEN '應稅' ELSE '零稅率' END, CASE WHEN ?1 % 3 THEN 'N' ELSE 'Y' END, ?1 % 13)");
    open();
    key(Qt::Key_F2);
    // The criterion (the option, its text) and the void box.
    using Criterion = std::tuple<int, QString, bool>;
    const Criterion cases[] = {{0, "AC", false},     {0, "", true},     {1, "", false},
                               {1, "公司", false},   {1, "C00", false}, {2, "1234", false},
                               {3, "1120102", false}, {3, "11201", false}, {4, "零稅率", false}};
    for (const 依範圍排序上限& limits :
         {依範圍排序上限{}, 依範圍排序上限{.範圍筆數 = 100}, 依範圍排序上限{0, 0, 0}, 依範圍排序上限{.少數筆數 = 0, .所列筆數 = 0}}) {
        w->查詢排序上限 = limits;
        for (const auto& [option, text, voided] : cases) {
            for (int order = 0; order < 4; ++order) {
                SCOPED_TRACE(QString("limit %1, few %2, %3 %4, order %5")
                                 .arg(limits.範圍筆數)
                                 .arg(limits.少數筆數)
                                 .arg(option)
                                 .arg(text)
                                 .arg(order)
                                 .toStdString());
                w->opt排序[order]->setChecked(true);
                w->chk作廢->setChecked(voided);
                clickOption(w->scmd查詢條件);
                clickOption(w->sopt查詢條件[option]);
                retype(box(2), "100-01-01");
                retype(box(3), "199-12-31");
                if (option == 4) w->cbo查詢_課稅別->setCurrentIndex(w->cbo查詢_課稅別->findText(text));
                else retype(box(0), text);
                clickOption(w->scmd確定);
                SCOPED_TRACE(w->查詢語法.sql.toStdString());
                ASSERT_TRUE(grid()->hasMoreRows());
                const int rows = db.open()->scalar("SELECT count(*) FROM (" + w->查詢語法.sql + ")", w->查詢語法.參數).toInt();
                EXPECT_TRUE(countShown(QString::number(rows))) << w->狀態欄(2)->text().toStdString();
            }
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// A count that fails is told in the status bar, its error beside it; the rows found stay.
TEST_F(發票查詢, ACountThatFailsIsToldInTheStatusBar) {
    addInvoices(150, "INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 客戶代號, 課稅別) VALUES (printf('AC%08d', ?1),"
                    " '113-04-01', 'C001', '應稅')");
    open();
    key(Qt::Key_F2);
    // The count's statements (none of those that choose the way or read the page) find the file
    // damaged.
    struct Damaged {
        Damaged() {
            sqldb::setStatementObserver([](const QString& sql) {
                // A slice of the count, or the whole count at once.
                if (sql.startsWith("SELECT page_key") || sql.startsWith("SELECT count(*) FROM 發票列印作業 INNER JOIN"))
                    throw sqldb::Error("database disk image is malformed", 11, 11);
            });
        }
        ~Damaged() { sqldb::setStatementObserver({}); }
    };
    {
        Damaged damaged;
        clickOption(w->opt排序[0]);
        EXPECT_TRUE(countShown("計數錯誤")) << w->狀態欄(2)->text().toStdString();
    }
    EXPECT_TRUE(w->狀態欄(2)->toolTip().contains("database disk image is malformed")) << w->狀態欄(2)->toolTip().toStdString();
    EXPECT_EQ(grid()->rows(), 101);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    // The next search counts again.
    clickOption(w->opt排序[1]);
    EXPECT_TRUE(countShown("155")) << w->狀態欄(2)->text().toStdString();
    EXPECT_TRUE(w->狀態欄(2)->toolTip().isEmpty());
}

TEST_F(發票查詢, ChoosingACriterionSetsLabelsAndBoxesAndRestoresTheDates) {
    open();
    key(Qt::Key_F2);
    const std::string before = listed();
    const struct {
        int option;
        QString label;
        int limit;  // 0: the tax kinds take the box's place
        QString text;
        bool customerButton, dates, takesFocus;
    } cases[] = {
        {1, "客  戶  名  稱:", 20, "", true, true, false},
        {2, "統  一  編  號:", 15, "", false, true, false},
        {3, "發  票  月  份:", 7, "1130506", false, false, true},
        {4, "課    稅    別:", 0, "", false, true, false},
        {0, "發  票  號  碼:", 10, "", false, true, false},
    };
    clickOption(w->scmd查詢條件);
    for (const auto& c : cases) {
        retype(box(0), "XX");
        retype(box(2), "100-01-01");
        retype(box(3), "100-12-31");
        w->scmd確定->setFocus();
        clickOption(w->sopt查詢條件[c.option]);
        EXPECT_EQ(w->lbl查詢名稱[0]->text(), c.label);
        EXPECT_EQ(w->lbl查詢名稱[0]->isVisible(), true);
        EXPECT_EQ(box(0)->isVisible(), c.limit != 0) << c.option;
        EXPECT_EQ(w->cbo查詢_課稅別->isVisible(), c.limit == 0) << c.option;
        if (c.limit) {
            EXPECT_EQ(box(0)->maxLength(), c.limit);
            EXPECT_EQ(box(0)->text(), c.text);
        }
        EXPECT_EQ(w->scmd客戶查詢->isVisible(), c.customerButton) << c.option;
        EXPECT_TRUE(w->scmd客戶查詢->text().isEmpty());
        for (int i : {2, 3}) {
            EXPECT_EQ(w->lbl查詢名稱[i]->isVisible(), c.dates) << c.option;
            EXPECT_EQ(box(i)->isVisible(), c.dates) << c.option;
        }
        EXPECT_EQ(box(2)->text(), "113-03-01");
        EXPECT_EQ(box(3)->text(), "113-05-31");
        EXPECT_EQ(focus() == box(0), c.takesFocus) << c.option;
        for (int i = 0; i < w->sopt查詢條件.size(); ++i)
            EXPECT_EQ(textColour(w->sopt查詢條件[i]), i == c.option ? QColor(255, 0, 0) : QColor(128, 128, 128));
    }
    // Nothing runs until 確定; 取消 runs nothing either.
    clickOption(w->sopt查詢條件[1]);
    retype(box(0), "商");
    EXPECT_EQ(listed(), before);
    EXPECT_FALSE(w->scmd看此資料->isEnabled());
    clickOption(w->scmd取消);
    EXPECT_EQ(listed(), before);
    for (QPushButton* b : {w->scmd查詢條件, w->scmd看此資料, w->scmd回前畫面_查詢}) EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(box(0)->text(), "商");
    // A box the focus enters has its whole text selected.
    for (int i : {0, 2, 3}) {
        box(i)->deselect();
        box(i)->setFocus();
        EXPECT_EQ(box(i)->selectedText(), box(i)->text()) << i;
    }
}

TEST_F(發票查詢, TheDefaultDatesFollowToday) {
    const struct {
        QDate today;
        QString from, to;
    } cases[] = {
        {{2024, 5, 7}, "113-03-01", "113-05-31"},
        {{2024, 1, 15}, "112-11-01", "113-01-31"},  // across the turn of the year
        {{2024, 2, 10}, "112-12-01", "113-02-29"},  // a leap year's February
        {{2023, 3, 1}, "111-12-01", "112-03-31"},
    };
    for (const auto& c : cases) {
        delete w.data();
        clock.set(QDateTime(c.today, QTime(9, 0)));
        open();
        key(Qt::Key_F2);
        EXPECT_EQ(box(2)->text(), c.from) << c.today.toString().toStdString();
        EXPECT_EQ(box(3)->text(), c.to) << c.today.toString().toStdString();
    }
}

TEST_F(發票查詢, AResultRowOpensItsInvoiceInEveryWay) {
    const struct {
        const char* way;
        std::function<void(FlexGrid&, frm發票列印作業&)> act;
    } ways[] = {
        {"Enter", [](FlexGrid& g, frm發票列印作業&) { QTest::keyClick(&g, Qt::Key_Return); }},
        {"right button",
         [](FlexGrid& g, frm發票列印作業&) { QTest::mousePress(g.viewport(), Qt::RightButton, {}, QPoint(5, 5)); }},
        {"看此資料", [](FlexGrid&, frm發票列印作業& w) { QTest::mouseClick(w.scmd看此資料, Qt::LeftButton); }},
    };
    for (const auto& way : ways) {
        delete w.data();
        open();
        key(Qt::Key_F2);
        grid()->setFocus();
        grid()->setRow(3);
        way.act(*grid(), *w);
        EXPECT_TRUE(rec.messages.isEmpty()) << way.way << rec.texts().join("|").toStdString();
        EXPECT_EQ(w->畫面模式, 畫面模式::修改) << way.way;
        EXPECT_TRUE(w->pic基本資料->isVisible());
        EXPECT_EQ(w->txt發票號碼->text(), "AB00000008") << way.way;
        EXPECT_EQ(w->目前代號, "AB00000008");
        EXPECT_EQ(w->lbl客戶簡稱->text(), "甲公司");
        for (工具列鍵 k : 記錄按鈕)
            EXPECT_TRUE(w->按鈕(k)->isEnabled()) << k;
    }

    // A double click on a row does nothing of its own.
    delete w.data();
    open();
    key(Qt::Key_F2);
    grid()->setRow(3);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(grid()->model()->index(2, 0)).center());
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    EXPECT_TRUE(w->pic查詢明細表->isVisible());

    // Back in the pane: the same criterion, result and row; the tax kinds are 應稅 again.
    search(4, "免稅");
    clickOption(w->opt排序[0]);
    search(1, "甲");
    ASSERT_EQ(listed(), "852");
    w->cbo查詢_課稅別->setCurrentIndex(2);
    grid()->setRow(2);
    grid()->setFocus();
    key(Qt::Key_Return);
    ASSERT_EQ(w->txt發票號碼->text(), "AB00000005");
    EXPECT_EQ(box(0)->text(), "");  // showing an invoice empties every box
    key(Qt::Key_F2);
    EXPECT_TRUE(w->sopt查詢條件[1]->isChecked());
    EXPECT_EQ(box(0)->text(), "甲");
    EXPECT_EQ(box(2)->text(), "113-03-01");
    EXPECT_EQ(listed(), "852");
    EXPECT_EQ(grid()->row(), 2);
    EXPECT_EQ(w->cbo查詢_課稅別->currentText(), "應稅");
    EXPECT_EQ(w->cbo查詢_課稅別->count(), 3);
}

TEST_F(發票查詢, AnEmptyResultOpensNoInvoice) {
    open();
    key(Qt::Key_F2);
    search(0, "ZZ");
    ASSERT_EQ(listed(), "");
    EXPECT_EQ(grid()->rows(), 2);
    EXPECT_EQ(w->狀態欄(2)->text(), "0");
    EXPECT_FALSE(w->scmd看此資料->isEnabled());
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Return);
    QTest::mousePress(grid()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    EXPECT_EQ(w->畫面模式, 畫面模式::查詢);
    EXPECT_TRUE(w->pic查詢明細表->isVisible());
}

// 新增 and 修改 mode start the next search over from the first criterion and its defaults.
TEST_F(發票查詢, AddingOrEditingResetsTheCriteria) {
    open();
    key(Qt::Key_F2);
    clickOption(w->opt排序[3]);
    search(2, "8765");
    ASSERT_EQ(listed(), "3");
    for (工具列鍵 mode : {工具列鍵::add, 工具列鍵::edit}) {
        w->按鈕(mode)->trigger();
        key(Qt::Key_F2);
        EXPECT_TRUE(w->sopt查詢條件[0]->isChecked()) << mode;
        EXPECT_EQ(w->lbl查詢名稱[0]->text(), "發  票  號  碼:");
        EXPECT_EQ(box(0)->text(), "");
        EXPECT_EQ(box(2)->text(), "113-03-01");
        EXPECT_EQ(box(3)->text(), "113-05-31");
        // The order stays as the clerk left it.
        EXPECT_TRUE(w->opt排序[3]->isChecked());
        EXPECT_EQ(listed(), "43825") << mode;
        search(2, "8765");
    }
    // 回前畫面 goes back to the invoice the toolbar left.
    w->按鈕(工具列鍵::edit)->trigger();
    ASSERT_EQ(w->txt發票號碼->text(), "AB00000006");
    w->按鈕(工具列鍵::search)->trigger();
    clickOption(w->scmd回前畫面_查詢);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->txt發票號碼->text(), "AB00000006");
    for (工具列鍵 k : 記錄按鈕)
        EXPECT_TRUE(w->按鈕(k)->isEnabled()) << k;
}

TEST_F(發票查詢, TheCustomerButtonPicksAShortNameFromThePickList) {
    open();
    key(Qt::Key_F2);
    const std::string before = listed();
    clickOption(w->scmd查詢條件);
    clickOption(w->sopt查詢條件[1]);
    retype(box(0), " 乙");
    rec.onModal([](QDialog& d) {
        auto* g = d.findChild<FlexGrid*>("MSHFlexGrid1");
        g->setRow(2);
        EXPECT_EQ(g->textMatrix(2, 1), "乙商行");
        QTest::keyClick(g, Qt::Key_Return);
        return int(QDialog::Accepted);
    });
    clickOption(w->scmd客戶查詢);
    EXPECT_EQ(rec.modalTitles, QStringList{"客戶輔助視窗"});
    EXPECT_EQ(輔助視窗篩選, " 乙");  // as typed
    EXPECT_EQ(box(0)->text(), "乙商行");
    EXPECT_EQ(focus(), box(0));
    EXPECT_EQ(listed(), before);  // the search waits for 確定
    clickOption(w->scmd確定);
    EXPECT_EQ(listed(), "3");

    // Nothing chosen: the box keeps its text.
    clickOption(w->scmd查詢條件);
    retype(box(0), "丙");
    clickOption(w->scmd客戶查詢);  // closed without a choice
    EXPECT_EQ(rec.modalTitles.size(), 2);
    EXPECT_EQ(box(0)->text(), "丙");
}

TEST_F(發票查詢, AFailedSearchShowsAnError) {
    open();
    key(Qt::Key_F2);
    db.open()->exec("DROP TABLE 客戶資料");
    clickOption(w->opt排序[0]);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.last().title, "開始查詢錯誤");
    EXPECT_EQ(rec.last().icon, dialogs::Icon::Critical);
    EXPECT_TRUE(rec.last().text.contains("客戶資料")) << rec.last().text.toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A result longer than a page shows its first rows at once and reads the rest as the clerk
// scrolls, the rows and their order as the whole query gives them in every sort order; the
// count of all of them comes meanwhile; a row read later opens as any other.
TEST_F(發票查詢, ALongResultShowsItsFirstPageAndReadsTheRestOnScrolling) {
    addInvoices(260, "INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 課稅別, 作廢, 總計)"
                    " VALUES (printf('AC%08d', ?1), printf('113-04-%02d', 1 + ?1 % 20), printf('%02d:00', ?1 % 3),"
                    " '1130304', CASE ?1 % 3 WHEN 0 THEN 'C001' WHEN 1 THEN 'c002' ELSE 'C010' END,"
                    " '應稅', 'N', CASE WHEN ?1 % 7 = 0 THEN NULL ELSE ?1 % 11 END)");
    open();
    key(Qt::Key_F2);
    // By number, customer and total, the invoices found through the range and sorted, then
    // read in the order's index: the same rows in the same order.
    for (int order = 0; order < 4; ++order) {
        QStringList listed[2];
        for (int many : {0, 1}) {
            SCOPED_TRACE(QString("order %1, many %2").arg(order).arg(many).toStdString());
            w->查詢排序上限 = many ? 依範圍排序上限{0, 0} : 依範圍排序上限{};
            clickOption(w->opt排序[order]);
            ASSERT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
            EXPECT_EQ(grid()->rows(), 101);
            EXPECT_TRUE(grid()->hasMoreRows());
            EXPECT_TRUE(countShown("265")) << w->狀態欄(2)->text().toStdString();

            for (int guard = 0; grid()->hasMoreRows() && guard < 10; ++guard) {
                grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
                QCoreApplication::processEvents();
            }
            const sqldb::Rows whole = db.open()->query(w->查詢語法.sql, w->查詢語法.參數);
            ASSERT_EQ(grid()->rows() - 1, whole.count());
            for (int r = 1; r < grid()->rows(); ++r) {
                ASSERT_EQ(grid()->textMatrix(r, 9), whole.rows[r - 1][9].toString()) << r;
                listed[many] << grid()->textMatrix(r, 9);
            }
            EXPECT_EQ(w->狀態欄(2)->text(), "265");
            grid()->setRow(1);
        }
        EXPECT_EQ(listed[0], listed[1]) << order;
    }
    w->查詢排序上限 = {};

    grid()->setFocus();
    grid()->setRow(180);
    const QString no = grid()->textMatrix(180, 9);
    key(Qt::Key_Return);
    EXPECT_EQ(w->畫面模式, 畫面模式::修改);
    EXPECT_EQ(w->txt發票號碼->text(), no);

    // Back in the pane the same search runs again and reads as far as the row left.
    key(Qt::Key_F2);
    EXPECT_EQ(grid()->row(), 180);
    EXPECT_EQ(grid()->textMatrix(180, 9), no);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}
