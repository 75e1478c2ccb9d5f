// The long listings read their rows in slices of rowids, each slice a short statement of its
// own: what prints is what one statement in the listing's order printed, page for page, and a
// save on another workstation between the slices and while the pages print never fails.
#include "accounts/rpt其他收支明細表.h"
#include "common/mod一般.h"
#include "listings/rpt依單號排發票明細.h"
#include "listings/rpt依客戶排發票明細.h"
#include "listings/發票清單查詢.h"
#include "quotations/rpt已成交明細表.h"
#include "quotations/rpt未成交明細表.h"
#include "quotations/成交明細查詢.h"
#include "support/guards.h"
#include "support/listingtest.h"
#include "support/statementlog.h"
#include "support/workstation.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Every text drawn, one line each: page, item, text and rectangle.
QStringList pagesOf(Report& r) {
    QStringList out;
    for (const DrawnText& t : r.record())
        out << QString("%1|%2|%3|%4,%5,%6,%7")
                   .arg(t.page)
                   .arg(t.name, t.text)
                   .arg(t.rect.x())
                   .arg(t.rect.y())
                   .arg(t.rect.width())
                   .arg(t.rect.height());
    return out;
}

struct Listing {
    const char* what;
    std::function<std::unique_ptr<Report>()> make;
};

// The long listings over all their rows; void invoices included.
const Listing kListings[] = {
    {"依客戶排發票明細",
     [] {
         報表條件三起 = "";
         報表條件三迄 = "9999999999";
         return std::make_unique<rpt依客戶排發票明細>(發票清單查詢({{"", ""}, {}, {"", ""}, true}, 發票清單排序::依客戶));
     }},
    {"依單號排發票明細",
     [] {
         return std::make_unique<rpt依單號排發票明細>(
             發票清單查詢({{"", ""}, 範圍{"", ""}, {"", ""}, true}, 發票清單排序::依單號));
     }},
    {"未成交明細表",
     [] { return std::make_unique<rpt未成交明細表>(成交明細查詢({{"", ""}, {"", ""}}, 成交別::未成交)); }},
    {"已成交明細表",
     [] { return std::make_unique<rpt已成交明細表>(成交明細查詢({{"", ""}, {"", ""}}, 成交別::已成交)); }},
    {"其他收支明細表 全部",
     [] {
         報表條件一起 = 全部列印碼;
         return std::make_unique<rpt其他收支明細表>();
     }},
    {"其他收支明細表 範圍",
     [] {
         報表條件一起 = "E0010";
         報表條件一迄 = "e0300";
         return std::make_unique<rpt其他收支明細表>();
     }},
};

// Invoices, quotations and other income whose listing orders tie on every key but the last,
// with Null in a key, codes in either letter case (the keys compare without regard to it), and
// void invoices; n of each kind. No customer is "C1", the other workstation's.
class LongListings : public ListingTest {
protected:
    void fill(int n) {
        sqldb::Transaction t(*c);
        const QStringList customers = {"a01", "B02", "c03", "D04", "丁01"};
        for (const QString& code : customers)
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES (?1, ?2)", {code, "客戶" + code});
        const QVariant 期別[] = {QVariant(), "1130102", "1130102", "1130304"};
        const char* 日期[] = {"113-01-05", "113-01-05", "113-02-01"};
        sqldb::Statement invoice(*c, "INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 客戶代號, 課稅別, 作廢,"
                                     " 合計, 稅額, 總計) VALUES (?1, ?2, ?3, ?4, '應稅', ?5, ?6, ?7, ?8)");
        sqldb::Statement quotation(*c, "INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 印件名稱, 數量, 成交單價,"
                                       " 成交總價) VALUES (?1, ?2, ?3, ?4, '型錄', 10, 1.5, 15)");
        sqldb::Statement entry(*c, "INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額) VALUES (?1, '1130315', '雜支', ?2)");
        for (int i = 0; i < n; ++i) {
            const QString number = QString("%1%2").arg(i % 7 == 3 ? "ab" : "AB").arg(i, 8, 10, QChar('0'));
            invoice.bindAll({number, 日期[i % 3], 期別[i % 4], customers[i % 5], i % 9 == 0 ? "Y" : "N", 100 + i,
                             5, 105 + i});
            invoice.step();
            invoice.reset();
            quotation.bindAll({QString("%1%2").arg(i % 5 == 1 ? "q" : "Q").arg(i, 7, 10, QChar('0')),
                               QString("11303%1").arg(1 + i % 3, 2, 10, QChar('0')), i % 2 ? "Y" : "N",
                               customers[i % 5]});
            quotation.step();
            quotation.reset();
            entry.bindAll({QString("%1%2").arg(i % 4 == 2 ? "e" : "E").arg(i, 4, 10, QChar('0')), i});
            entry.step();
            entry.reset();
        }
        t.commit();
    }
};

// Read in slices of 7 rows, many slices each, every listing prints exactly the pages that one
// statement of all its rows prints.
TEST_F(LongListings, SlicesPrintWhatOneStatementPrints) {
    fill(400);
    for (const Listing& l : kListings) {
        SCOPED_TRACE(l.what);
        QStringList whole;
        {
            ListingSlices one(1'000'000);
            whole = pagesOf(*l.make());
        }
        ListingSlices seven(7);
        StatementLog log;
        const QStringList sliced = pagesOf(*l.make());
        EXPECT_GT(log.statements.filter(".rowid BETWEEN ? AND ?").size(), 20);
        ASSERT_GT(whole.size(), 100);
        EXPECT_EQ(sliced, whole);
    }
}

// While this workstation prints each long listing of thousands of rows, another saves an
// invoice (waiting for the lock as long as the program waits) between every two slices and
// every 100 rows printed: none of its saves fails, and the pages are those that one statement
// printed before; the invoices saved meanwhile came after the print began and are not listed.
TEST_F(LongListings, AnotherWorkstationSavesWhileTheListingsPrint) {
    fill(5000);
    // Its connection waits for a lock as long as the program's do.
    Workstation other;
    ASSERT_EQ(other.run({"open", db.path(), db.password()}), "ok");
    int saves = 0;
    auto save = [&] {
        EXPECT_EQ(other.run({"save"}), "ok");
        ++saves;
    };
    for (const Listing& l : kListings) {
        SCOPED_TRACE(l.what);
        QStringList whole;
        {
            ListingSlices one(1'000'000);
            whole = pagesOf(*l.make());
        }
        ListingSlices slices(50);
        ListingCopy::setBetweenSlices(save);
        std::unique_ptr<Report> r = l.make();
        r->detail().onFormat = [format = r->detail().onFormat, &save, rows = 0]() mutable {
            if (format) format();
            if (++rows % 100 == 0) save();
        };
        saves = 0;
        const QStringList printed = pagesOf(*r);
        EXPECT_GT(saves, 100);
        EXPECT_EQ(printed, whole);
    }
}

}  // namespace
