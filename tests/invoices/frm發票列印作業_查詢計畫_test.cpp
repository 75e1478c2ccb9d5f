// The plans SQLite chooses for what the invoice window asks: each look-up and each search goes
// through an index, so that none of them reads every invoice, customer or product as the
// tables grow. The plans do not depend on the number of rows (no statistics are kept), so a
// small database shows the plan of a large one.
#include "invoices/frm發票列印作業.h"
#include "invoicewindowtest.h"

#include "common/mod一般.h"
#include "masterdata/客戶查詢.h"
#include "platform/flexgrid.h"
#include "platform/pagedquery.h"
#include "platform/vb.h"
#include "platform/windowregistry.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/statementlog.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace {

class 發票查詢計畫 : public 發票視窗測試 {
protected:
    發票查詢計畫() : 發票視窗測試(QDateTime(QDate(2024, 5, 7), QTime(10, 0))) {}

    void SetUp() override {
        auto c = db.open();
        c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES ('C001', '甲公司')");
        c->exec("INSERT INTO 品名資料 (品名代號, 發票品名, 單價) VALUES ('P01', '影印紙', 120)");
        c->exec("INSERT INTO 發票月份資料 (發票月份, 發票號碼) VALUES ('1130506', 'AB00000001')");
        for (const char* no : {"AB00000001", "AB00000002", "AB00000003"})
            c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 課稅別, 作廢, 列印)"
                    " VALUES (?1, '113-05-02', '09:00', '1130506', 'C001', '應稅', 'N', 'N')",
                    {no});
        open();
    }

    // The search pane: the criterion, its text (or tax kind), 確定.
    void search(int option, const QString& text) {
        if (!w->pic查詢明細表->isVisible()) pressKey(w, Qt::Key_F2);
        clickOption(w->scmd查詢條件);
        clickOption(w->sopt查詢條件[option]);
        if (option == 4) {
            w->cbo查詢_課稅別->setCurrentText(text);
        } else {
            w->txt查詢內容[0]->setFocus();
            w->txt查詢內容[0]->setText(text);
        }
        clickOption(w->scmd確定);
    }

    // The statements that the action prepared.
    static QStringList asked(const std::function<void()>& act) {
        StatementLog log;
        act();
        EXPECT_FALSE(log.statements.isEmpty());
        return log.statements;
    }
    // Every step of the plans of the statements given, with the search's values bound.
    QStringList plans(const QStringList& statements) {
        auto c = db.open();
        QStringList steps;
        for (const QString& sql : statements) steps << queryPlan(*c, sql, w->查詢語法.參數);
        return steps;
    }
};

// A search of the pane (criterion, text) and the plan steps it must and may take.
struct 查詢案例 {
    int option;
    QString text;
    QStringList required;
    QStringList allowedScans;
};

const QString byDates = "SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_建檔順序 (建檔日期>? AND 建檔日期<?)";

// A plan reads no large table whole and takes each step it must.
void expectPlan(const QStringList& steps, const QStringList& required, const QStringList& allowedScans = {}) {
    const QString all = steps.join("\n");
    for (const QString& r : required) EXPECT_TRUE(all.contains(r)) << r.toStdString() << "\nin\n" << all.toStdString();
    for (const QString& table : QStringList{"發票列印作業", "發票明細", "客戶資料", "品名資料"}) {
        if (allowedScans.contains(table)) continue;
        EXPECT_FALSE(all.contains("SCAN TABLE " + table)) << all.toStdString();
    }
}

}  // namespace

// Enter in the customer box and a product code in a detail row look the text up as a code or
// a name: each through the key and the name's index.
TEST_F(發票查詢計畫, ALookUpByCodeOrNameGoesThroughTheIndexes) {
    const struct {
        const char* name;
        std::function<void()> act;
        QStringList required;
    } cases[] = {
        {"customer", [&] { 依客戶代號取得客戶資料("甲公司"); },
         {"SEARCH TABLE 客戶資料 USING INDEX sqlite_autoindex_客戶資料_1 (客戶代號=?)",
          "SEARCH TABLE 客戶資料 USING INDEX 客戶資料_客戶簡稱 (客戶簡稱=?)"}},
        {"product", [&] { w->依品名代號取得品名資料("影印紙"); },
         {"SEARCH TABLE 品名資料 USING INDEX sqlite_autoindex_品名資料_1 (品名代號=?)",
          "SEARCH TABLE 品名資料 USING INDEX 品名資料_發票品名 (發票品名=?)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectPlan(plans(asked(c.act)), c.required);
    }
    // The look-ups found what they looked for.
    EXPECT_EQ(vb::text(輔助選取資料[0]), "P01");
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// Each criterion of the search pane finds its invoices through an index: a text that the
// number or business number contains through the range of dates, each invoice tested; one that
// the customers of few invoices contain through those customers (listed before, each customer
// tested once) and their invoices' index; the whole number or period typed through its own
// index; a part of a period through the dates of the periods that contain it.
TEST_F(發票查詢計畫, EachSearchCriterionGoesThroughAnIndex) {
    const QString byNumber = "SEARCH TABLE 發票列印作業 USING INDEX sqlite_autoindex_發票列印作業_1 (發票號碼=?)";
    const QString customer = "SEARCH TABLE 客戶資料 USING INDEX sqlite_autoindex_客戶資料_1 (客戶代號=?)";
    const QString customersInvoices =
        "SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_客戶代號 (客戶代號=? AND 建檔日期>? AND 建檔日期<?)";
    const struct {
        查詢案例 search;
        bool few;
    } cases[] = {
        {{0, "0002", {byDates, customer}}, true},
        {{0, "ab00000002", {byNumber}}, true},
        {{1, "甲", {customer, customersInvoices}}, true},
        {{1, "%_公司", {customer, customersInvoices}}, true},
        {{1, "甲", {byDates, customer}}, false},
        {{1, "", {byDates, customer}}, true},
        {{2, "1234", {byDates, customer}}, true},
        {{3, "1130506", {"SEARCH TABLE 發票列印作業 USING INDEX", "(發票月份=?)"}}, true},
        // A part of a period: within the dates of the periods that contain it, however few their
        // invoices, since those lie together.
        {{3, "11305", {byDates, customer}}, true},
        {{4, "應稅", {byDates}}, true},
    };
    for (const auto& [c, few] : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.option).arg(c.text).arg(few ? "few" : "many").toStdString());
        w->查詢排序上限.少數筆數 = few ? 1000000 : 0;
        search(c.option, c.text);
        SCOPED_TRACE(w->查詢語法.sql.toStdString());
        const QStringList steps = plans({w->查詢語法.sql});
        expectPlan(steps, c.required, c.allowedScans);
        // Read in the range's own index, newest first, nothing is sorted; the invoices found
        // through a few customers are.
        const bool found = few && c.option == 1 && !c.text.isEmpty();
        EXPECT_EQ(steps.join("\n").contains("TEMP B-TREE"), found) << steps.join("\n").toStdString();
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// The customers that a typed text matches are read once, in the short names' index (which holds
// the codes): whichever way the search then goes, and in every order, no later statement tests
// them again. More of them than are listed: none is read by key; they are read once more, in the
// order of their codes, by customer and by the walk of the rows that are sorted after.
TEST_F(發票查詢計畫, ATypedCustomerTextReadsTheCustomersOnce) {
    const QString listed = "SCAN TABLE 客戶資料 USING COVERING INDEX 客戶資料_客戶簡稱";
    for (const 依範圍排序上限& limits : {依範圍排序上限{}, 依範圍排序上限{.少數筆數 = 0}, 依範圍排序上限{.所列筆數 = 0}}) {
        for (int order : {1, 0, 2, 3}) {
            SCOPED_TRACE(QString("order %1, few %2, listed %3").arg(order).arg(limits.少數筆數).arg(limits.所列筆數).toStdString());
            w->查詢排序上限 = limits;
            w->opt排序[order]->setChecked(true);
            // Unbound, a pattern takes no index range: what each statement reads whatever the text.
            auto c = db.open();
            QStringList steps;
            for (const QString& sql : asked([&] { search(1, "甲"); })) steps << queryPlan(*c, sql);
            SCOPED_TRACE(steps.join("\n").toStdString());
            // Too many to list: by customer, read again in their order; where the page's rows are
            // sorted after they are found (by number, by total), the walk that reads them a slice
            // at a time goes through the customers in their order too, as the count does.
            const bool inTheirOrder = order != 1 && limits.所列筆數 == 0;
            EXPECT_EQ(steps.filter("客戶資料").filter("SCAN").size(), inTheirOrder ? 2 : 1);
            EXPECT_EQ(steps.contains("SCAN TABLE 客戶資料 USING INDEX sqlite_autoindex_客戶資料_1"), inTheirOrder);
            EXPECT_EQ(steps.count(listed), 1);
            EXPECT_EQ(w->MSHFlexGrid1->rows() - 1, 3);
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// The counts that choose the way and the first page share one open of the database, so that
// the pages the counts read are at hand for it: a typed customer (listed, then counted) and a
// tax kind (its range counted and sampled), in the pane's order and by total.
TEST_F(發票查詢計畫, ASearchChoosesItsWayAndReadsItsFirstPageOnOneOpenOfTheDatabase) {
    pressKey(w, Qt::Key_F2);  // the pane opens on a search of its own
    for (const auto& [option, text] : {std::pair{1, "甲"}, std::pair{4, "應稅"}}) {
        for (int order : {1, 3}) {
            SCOPED_TRACE(QString("criterion %1, order %2").arg(option).arg(order).toStdString());
            w->opt排序[order]->setChecked(true);
            const QStringList statements = asked([&] { search(option, text); });
            EXPECT_EQ(statements.count("SELECT count(*) FROM sqlite_master"), 1) << statements.join("\n").toStdString();
            EXPECT_FALSE(statements.filter("count(*)").filter("發票列印作業").isEmpty());
            EXPECT_EQ(w->MSHFlexGrid1->rows() - 1, 3);
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// Newest first over a large range: where each invoice of the range's index would be read to
// test the criterion (the tax kind, voided, the business number) and few meet it, every invoice is
// read instead, in the number's index where it holds those columns, else in the table, and what
// meets them sorted. A part of the number is tested in the range's own index.
TEST_F(發票查詢計畫, NewestFirstOverALargeRangeWithFewMatchesReadsEveryInvoiceAndSorts) {
    const QString numberIndex = "SCAN TABLE 發票列印作業 USING INDEX 發票列印作業_號碼順序";
    const struct {
        int option;
        QString text;
        QString read;  // empty: the range's own index
    } cases[] = {{4, "免稅", numberIndex}, {0, "0002", {}}, {2, "1234", "SCAN TABLE 發票列印作業"}, {1, "", {}}};
    for (bool large : {true, false}) {
        w->查詢排序上限 = large ? 依範圍排序上限{0} : 依範圍排序上限{};
        for (const auto& c : cases) {
            SCOPED_TRACE(QString("%1 %2 %3").arg(c.option).arg(c.text).arg(large).toStdString());
            search(c.option, c.text);
            const QStringList steps = plans({w->查詢語法.sql});
            SCOPED_TRACE(steps.join("\n").toStdString());
            const bool whole = large && !c.read.isEmpty();
            EXPECT_EQ(steps.contains(c.read), whole);
            EXPECT_EQ(steps.contains(byDates), !whole);
            EXPECT_EQ(steps.join("\n").contains("TEMP B-TREE"), whole);
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// In every order but newest first over a range at its limit: where fewer than a page of all
// invoices meet the tax kind (or the business number), the order's index would be walked whole for
// them; the number's index (the table, for a business number, which no index holds) is read
// instead and those few sorted. Where many meet the tax kind, the order's own index is walked;
// by number, whose index is the number's, that one.
TEST_F(發票查詢計畫, OtherOrdersReadEveryInvoiceForFewerThanAPageOfAllInvoices) {
    const QString numberIndex = "SCAN TABLE 發票列印作業 USING INDEX 發票列印作業_號碼順序";
    const QString table = "SCAN TABLE 發票列印作業";
    const QString walked[] = {numberIndex, {}, "SCAN TABLE 發票列印作業 USING INDEX 發票列印作業_客戶順序",
                              "SCAN TABLE 發票列印作業 USING INDEX 發票列印作業_總計順序"};
    // A range at its limit from its first invoice, whose tax kind is the share's sample; pages of
    // one row, which the three invoices of the table exceed.
    w->查詢排序上限 = 依範圍排序上限{.範圍筆數 = 1, .頁筆數 = 1};
    const struct {
        int option;
        QString text;
        bool few;
        QString read;
    } cases[] = {{4, "免稅", true, numberIndex}, {4, "應稅", false, {}}, {2, "1234", true, table}};
    for (int order : {0, 2, 3}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QString("order %1, %2").arg(order).arg(c.text).toStdString());
            w->opt排序[order]->setChecked(true);
            search(c.option, c.text);
            const QStringList steps = plans({w->查詢語法.sql});
            SCOPED_TRACE(steps.join("\n").toStdString());
            const bool walk = !c.few || (order == 0 && c.option == 4);
            if (walk) {
                expectPlan(steps, {walked[order]}, {"發票列印作業"});
                EXPECT_FALSE(steps.join("\n").contains("TEMP B-TREE"));
            } else {
                EXPECT_TRUE(steps.contains(c.read));
                EXPECT_TRUE(steps.join("\n").contains("TEMP B-TREE"));
            }
            EXPECT_EQ(w->scmd看此資料->isEnabled(), !c.few);
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// By number and newest first, a business number that none of the sample holds is looked for among
// the newest invoices, where those walks start: held there often enough, the walk (which reads
// the table in the order of its rows) is taken; else the table is read whole and sorted.
TEST_F(發票查詢計畫, ARareBusinessNumberThatTheNewestInvoicesHoldIsWalkedByNumberAndNewestFirst) {
    db.open()->exec("UPDATE 發票列印作業 SET 統一編號 = '12345678' WHERE 發票號碼 = 'AB00000003'");
    const QString table = "SCAN TABLE 發票列印作業";
    // The range at its limit from its first invoice (which holds no business number); the newest
    // invoice alone looked at again.
    for (int order : {0, 1}) {
        for (bool newestHold : {true, false}) {
            SCOPED_TRACE(QString("order %1, the newest hold it: %2").arg(order).arg(newestHold).toStdString());
            w->查詢排序上限 = 依範圍排序上限{.範圍筆數 = 1, .頁筆數 = 1, .近期筆數 = 1};
            w->opt排序[order]->setChecked(true);
            search(2, newestHold ? "1234" : "9999");
            const QStringList steps = plans({w->查詢語法.sql});
            SCOPED_TRACE(steps.join("\n").toStdString());
            EXPECT_EQ(steps.contains(table), !newestHold);
            EXPECT_EQ(steps.join("\n").contains("TEMP B-TREE"), !newestHold);
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// By customer, a typed customer text whose invoices are not few reads the customers in the order
// of their codes (those listed by key, or every one tested where too many match), each with its
// invoices in the order's index, the range tested there: the first rows come without sorting,
// and each later page starts at the customer where the last one ended.
TEST_F(發票查詢計畫, ByCustomerATypedCustomerTextReadsTheCustomersInTheirOrder) {
    const QString invoices = "SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_客戶順序 (客戶代號=?)";
    w->opt排序[2]->setChecked(true);
    for (int listed : {500, 0}) {
        SCOPED_TRACE(listed);
        w->查詢排序上限 = 依範圍排序上限{.少數筆數 = 0, .所列筆數 = listed};
        search(1, "甲");
        const QString customers = listed ? "SEARCH TABLE 客戶資料 USING INDEX sqlite_autoindex_客戶資料_1 (客戶代號=?)"
                                         : "SCAN TABLE 客戶資料 USING INDEX sqlite_autoindex_客戶資料_1";
        sqldb::PagedQuery pages(w->查詢語法.sql, w->查詢語法.參數);
        auto conn = db.open();
        const QStringList first = plans(asked([&] { EXPECT_EQ(pages.next(*conn, 1).count(), 1); }));
        const QStringList next = plans(asked([&] { EXPECT_EQ(pages.next(*conn, 1).count(), 1); }));
        SCOPED_TRACE((first + next).join("\n").toStdString());
        // Too many to list: every customer is tested, in the order of their codes.
        const QStringList scans = listed ? QStringList{} : QStringList{"客戶資料"};
        expectPlan(first, {invoices, customers}, scans);
        expectPlan(next, {invoices, "SEARCH TABLE 客戶資料 USING INDEX sqlite_autoindex_客戶資料_1 (客戶代號"}, scans);
        EXPECT_FALSE((first + next).join("\n").contains("TEMP B-TREE"));
        EXPECT_EQ(w->MSHFlexGrid1->rows() - 1, 3);
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// By total, a customer text that too many customers contain to be listed: the customers, each
// tested, with their invoices of the range by key, then sorted, where the walk of the total's
// index would read more (here a page of three invoices, every one of them the customer's); the
// walk where it finds its page at once (a page of one row, the range at its limit).
TEST_F(發票查詢計畫, ByTotalACustomerTextOfTooManyCustomersGoesThroughThemWhereTheWalkReadsMore) {
    const QString customers = "SCAN TABLE 客戶資料 USING COVERING INDEX 客戶資料_客戶簡稱";
    const QString byKey = "SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_客戶代號 (客戶代號=? AND 建檔日期>? AND 建檔日期<?)";
    const QString walk = "SCAN TABLE 發票列印作業 USING INDEX 發票列印作業_總計順序";
    w->opt排序[3]->setChecked(true);
    for (bool walked : {false, true}) {
        SCOPED_TRACE(walked);
        w->查詢排序上限 = walked ? 依範圍排序上限{.範圍筆數 = 1, .少數筆數 = 0, .頁筆數 = 1, .所列筆數 = 0}
                                 : 依範圍排序上限{.少數筆數 = 0, .所列筆數 = 0};
        search(1, "甲");
        const QStringList steps = plans({w->查詢語法.sql});
        SCOPED_TRACE(steps.join("\n").toStdString());
        EXPECT_EQ(steps.contains(customers) && steps.contains(byKey) && steps.contains("USE TEMP B-TREE FOR ORDER BY"),
                  !walked);
        EXPECT_EQ(steps.contains(walk), walked);
        EXPECT_EQ(w->MSHFlexGrid1->rows() - 1, 3);
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// A long result is read a page at a time: each page after the first starts where the last one
// ended, through the same index as the whole search, and newest first reads that index in its
// own order (no sorting of every invoice of the range before the first row).
TEST_F(發票查詢計畫, EachLaterPageStartsWhereTheLastEndedThroughTheSameIndex) {
    const 查詢案例 cases[] = {
        {0, "AB", {byDates}},
        {1, "", {byDates}},
        {1, "甲", {byDates, "SEARCH TABLE 客戶資料 USING INDEX sqlite_autoindex_客戶資料_1 (客戶代號=?)"}},
        {3, "1130506", {"SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_期別建檔順序 (發票月份=? AND 建檔日期<?)"}},
        // A part of a period: within the dates of the periods that contain it.
        {3, "11305", {byDates}},
    };
    // Texts whose customers or periods have many invoices, read in the order.
    w->查詢排序上限.少數筆數 = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.option).arg(c.text).toStdString());
        search(c.option, c.text);
        sqldb::PagedQuery pages(w->查詢語法.sql, w->查詢語法.參數);
        auto conn = db.open();
        const QStringList first = asked([&] { EXPECT_EQ(pages.next(*conn, 1).count(), 1); });
        const QStringList next = asked([&] { EXPECT_EQ(pages.next(*conn, 1).count(), 1); });
        SCOPED_TRACE(next.join("\n").toStdString());
        expectPlan(plans(next), c.required, c.allowedScans);
        EXPECT_FALSE(plans(first).join("\n").contains("TEMP B-TREE")) << plans(first).join("\n").toStdString();
        EXPECT_FALSE(plans(next).join("\n").contains("TEMP B-TREE"));
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// By number, by customer, by total: a range of many invoices is read in the order's index, each
// row tested, so that the first page comes without sorting the range (and every page after it
// starts where the last one ended); a range of few is found through its index and sorted. A
// typed customer finds that customer's invoices first in every order.
TEST_F(發票查詢計畫, OtherOrdersReadTheOrderIndexOrTheRangeByTheNumberOfInvoices) {
    db.open()->exec("UPDATE 發票列印作業 SET 作廢 = 'Y', 總計 = 100, 統一編號 = '12345678'");
    // Customers and parts of a period with many invoices, so that the range decides.
    const 依範圍排序上限 many{0, 0, 0}, few{1000000, 1000000, 0};
    // By number, the key's own index serves as well where no criterion is tested in the index.
    // A part of a number: from the highest number that can match.
    const QStringList inOrder[] = {{"SCAN TABLE 發票列印作業 USING INDEX sqlite_autoindex_發票列印作業_1",
                                    "SCAN TABLE 發票列印作業 USING INDEX 發票列印作業_號碼順序",
                                    "SEARCH TABLE 發票列印作業 USING INDEX sqlite_autoindex_發票列印作業_1 (發票號碼>? AND 發票號碼<?)",
                                    "SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_號碼順序 (發票號碼>? AND 發票號碼<?)"},
                                   {},
                                   {"SCAN TABLE 發票列印作業 USING INDEX 發票列印作業_客戶順序"},
                                   {"SCAN TABLE 發票列印作業 USING INDEX 發票列印作業_總計順序"}};
    const QStringList nextInOrder[] = {
        {"SEARCH TABLE 發票列印作業 USING INDEX sqlite_autoindex_發票列印作業_1 (發票號碼<?)",
         "SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_號碼順序 (發票號碼<?)",
         "SEARCH TABLE 發票列印作業 USING INDEX sqlite_autoindex_發票列印作業_1 (發票號碼>? AND 發票號碼<?)",
         "SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_號碼順序 (發票號碼>? AND 發票號碼<?)"},
        {},
        {"SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_客戶順序 (客戶代號<?)"},
        {"SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_總計順序 (總計>?)"}};
    const auto takesOneOf = [](const QStringList& steps, const QStringList& choices) {
        return std::any_of(choices.begin(), choices.end(), [&](const QString& c) { return steps.contains(c); });
    };
    const QString customer = "SEARCH TABLE 客戶資料 USING INDEX sqlite_autoindex_客戶資料_1 (客戶代號=?)";
    const QString byPeriod = "SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_發票月份 (發票月份=?)";
    const QString sorted = "USE TEMP B-TREE FOR ORDER BY";
    const struct {
        int option;
        QString text;
        bool voided;
    } searches[] = {{1, "", false},        {4, "應稅", false},    {0, "0002", true},
                    {3, "1130506", false}, {3, "11305", false},  {2, "1234", false}};  // no index holds the last
    for (int order : {0, 2, 3}) {
        for (const auto& s : searches) {
            for (bool isMany : {true, false}) {
                SCOPED_TRACE(QString("order %1, %2 %3%4, %5")
                                 .arg(order)
                                 .arg(s.option)
                                 .arg(s.text, s.voided ? " voided" : "", isMany ? "many" : "few")
                                 .toStdString());
                w->查詢排序上限 = isMany ? many : few;
                w->opt排序[order]->setChecked(true);
                w->chk作廢->setChecked(s.voided);
                search(s.option, s.text);
                SCOPED_TRACE(w->查詢語法.sql.toStdString());
                // Pages of 100 rows as the grid reads them; the second one after a first row.
                sqldb::PagedQuery pages(w->查詢語法.sql, w->查詢語法.參數), later(w->查詢語法.sql, w->查詢語法.參數);
                auto conn = db.open();
                const QStringList first = plans(asked([&] { pages.next(*conn, 100); }));
                later.next(*conn, 1);
                const QStringList next = plans(asked([&] { later.next(*conn, 100); }));
                const QString all = (first + next).join("\n");
                if (s.option == 3 && s.text.size() == 7 && order == 0) {
                    // By number within a whole period: the period's own index, however many.
                    expectPlan(first + next, {byPeriod});
                    EXPECT_FALSE(all.contains(sorted));
                } else if (isMany) {
                    expectPlan(first, {customer}, {"發票列印作業"});
                    expectPlan(next, {customer}, {"發票列印作業"});
                    EXPECT_TRUE(takesOneOf(first, inOrder[order])) << all.toStdString();
                    EXPECT_TRUE(takesOneOf(next, nextInOrder[order])) << all.toStdString();
                    EXPECT_FALSE(all.contains(sorted)) << all.toStdString();
                } else {
                    // A part of a period: within the dates of the periods that contain it.
                    const QStringList range = s.option == 3 && s.text.size() == 7
                                                  ? QStringList{"SEARCH TABLE 發票列印作業 USING INDEX", "(發票月份=?)"}
                                                  : QStringList{byDates};
                    expectPlan(first + next, range + QStringList{customer, sorted});
                }
            }
        }
        // A text that the customers of few invoices contain: those customers first, whatever the
        // range holds, and their invoices sorted.
        w->chk作廢->setChecked(false);
        for (依範圍排序上限 limits : {many, few}) {
            limits.少數筆數 = 1000000;
            w->查詢排序上限 = limits;
            search(1, "甲");
            expectPlan(plans({w->查詢語法.sql}),
                       {customer,
                        "SEARCH TABLE 發票列印作業 USING INDEX 發票列印作業_客戶代號 (客戶代號=? AND 建檔日期>? AND 建檔日期<?)",
                        sorted});
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// A step back or forth seeks the neighbour on the creation-order key, wherever the invoice on
// screen stands, and jumps to either end read one end of the same index.
TEST_F(發票查詢計畫, StepsAndJumpsSeekOnTheCreationOrderIndex) {
    w->按鈕(工具列鍵::edit)->trigger();
    ASSERT_EQ(w->txt發票號碼->text(), "AB00000003");
    const QStringList steps = plans(asked([&] {
        pressKey(w, Qt::Key_PageUp);
        EXPECT_EQ(w->txt發票號碼->text(), "AB00000002");
        pressKey(w, Qt::Key_PageDown);
        EXPECT_EQ(w->txt發票號碼->text(), "AB00000003");
        pressKey(w, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(w->txt發票號碼->text(), "AB00000001");
    }));
    expectPlan(steps,
               {"SEARCH TABLE 發票列印作業 USING INDEX sqlite_autoindex_發票列印作業_1 (發票號碼=?)",
                "SEARCH TABLE 發票列印作業 USING COVERING INDEX 發票列印作業_建檔順序 ((建檔日期,建檔時間,發票號碼)<(?,?,?))",
                "SEARCH TABLE 發票列印作業 USING COVERING INDEX 發票列印作業_建檔順序 ((建檔日期,建檔時間,發票號碼)>(?,?,?))",
                "SCAN TABLE 發票列印作業 USING COVERING INDEX 發票列印作業_建檔順序"},
               {"發票列印作業"});
    // Reading an index from one end for its first entry is no scan of the table; nothing else
    // may scan it.
    for (const QString& step : steps) {
        if (step.startsWith("SCAN TABLE 發票列印作業")) {
            EXPECT_EQ(step, "SCAN TABLE 發票列印作業 USING COVERING INDEX 發票列印作業_建檔順序");
        }
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}

// The count reads the same rows the cheapest way, in an order that a walk gives (no sorting), so
// that it goes a slice at a time: a business number that many invoices hold, walked by customer
// (each entry read from the table), is counted through the table in the order of its rows; a
// customer text of too many customers to list, by total (walked or found through the customers),
// through the customers in the order of their codes with their invoices in the customers' index.
TEST_F(發票查詢計畫, TheCountReadsTheCheapestWayInTheOrderOfAWalk) {
    db.open()->exec("UPDATE 發票列印作業 SET 統一編號 = '12345678'");
    const struct {
        int option;
        QString text;
        int order;
        依範圍排序上限 limits;
        QStringList required;
    } cases[] = {
        {2, "1234", 2, {.範圍筆數 = 1, .頁筆數 = 1}, {"SCAN TABLE 發票列印作業"}},
        {1, "甲", 3, {.範圍筆數 = 1, .少數筆數 = 0, .頁筆數 = 1, .所列筆數 = 0},
         {"SCAN TABLE 客戶資料", "SEARCH TABLE 發票列印作業 USING COVERING INDEX 發票列印作業_客戶順序 (客戶代號=?)"}},
        {1, "甲", 3, {.少數筆數 = 0, .所列筆數 = 0},
         {"SCAN TABLE 客戶資料", "SEARCH TABLE 發票列印作業 USING COVERING INDEX 發票列印作業_客戶順序 (客戶代號=?)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2 order %3").arg(c.option).arg(c.text).arg(c.order).toStdString());
        w->查詢排序上限 = c.limits;
        w->opt排序[c.order]->setChecked(true);
        search(c.option, c.text);
        ASSERT_FALSE(w->查詢語法.計數sql.isEmpty());
        const QString steps = queryPlan(*db.open(), w->查詢語法.計數sql, w->查詢語法.計數參數).join("\n");
        SCOPED_TRACE(steps.toStdString());
        for (const QString& r : c.required) EXPECT_TRUE(steps.contains(r)) << r.toStdString();
        EXPECT_FALSE(steps.contains("TEMP B-TREE"));
        EXPECT_FALSE(steps.contains("發票列印作業_總計順序"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->狀態欄(2)->text() == "3"; }, 10000)) << w->狀態欄(2)->text().toStdString();
    }
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}
