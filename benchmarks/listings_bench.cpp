// The invoice listings in customer and in number order printed to PDF: 10,000, 100,000 and
// 200,000 invoices of 500 customers, all in one range, copied by the report in slices of rowids
// into its private file and printed from there; beside them the listing's query stepped through alone in one statement, every value
// read, nothing printed. lock_ms is the longest that the run kept another connection from the
// file's exclusive lock (LockProbe): about the longest a save on another workstation waits.
//
// The deal listing (未成交明細表) of 100,000 open quotations and the other income listing of
// 100,000 entries, each read by its report as it prints. For every listing peak_MB, the
// process's peak after the run, should stay near base_MB, the peak before it, whatever the
// rows. Run one per process to read its peak alone, e.g.
// quillane_bench --benchmark_filter='InvoiceListingToPdf/byNumber/100000'
#include "common/mod一般.h"
#include "listings/rpt依單號排發票明細.h"
#include "listings/rpt依客戶排發票明細.h"
#include "listings/rpt營業額總表.h"
#include "masterdata/rpt客戶名冊資料表.h"
#include "masterdata/rpt客戶名冊資料表_簡表.h"
#include "listings/發票清單查詢.h"
#include "platform/clock.h"
#include "accounts/rpt其他收支明細表.h"
#include "largedb.h"
#include "lockprobe.h"
#include "peakmemory.h"
#include "quotations/rpt未成交明細表.h"
#include "quotations/成交明細查詢.h"
#include "support/testdb.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace {

constexpr int kCustomers = 500;

QString digits(int n, int width) { return QString("%1").arg(n, width, 10, QChar('0')); }

// The company row and customers C0000 to C0499 (客戶0 to 客戶499).
void addCompanyAndCustomers(sqldb::Connection& c) {
    c.exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('大同文具有限公司')");
    sqldb::Statement customer(c, "INSERT INTO 客戶資料 (客戶代號, 客戶簡稱) VALUES (?1, ?2)");
    for (int i = 0; i < kCustomers; ++i) {
        customer.bindAll({"C" + digits(i, 4), QString("客戶%1").arg(i)});
        customer.step();
        customer.reset();
    }
}

const TestDb& invoices(int count) {
    static std::map<int, TestDb*> dbs;
    TestDb*& db = dbs[count];
    if (db) return *db;
    clock_::fix(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    db = new TestDb;
    auto c = db->open();
    sqldb::Transaction t(*c);
    addCompanyAndCustomers(*c);
    sqldb::Statement invoice(*c,
                             "INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 客戶代號, 課稅別, 作廢, 合計, 稅額,"
                             " 總計) VALUES (?1, ?2, '1130506', ?3, '應稅', ?4, ?5, ?6, ?7)");
    for (int i = 0; i < count; ++i) {
        const double amount = 100 + i % 997;
        invoice.bindAll({"AB" + digits(i, 8), "113-05-" + digits(1 + i % 30, 2), "C" + digits(i % kCustomers, 4),
                         i % 50 == 0 ? "Y" : "N", amount, amount * 0.05, amount * 1.05});
        invoice.step();
        invoice.reset();
    }
    t.commit();
    return *db;
}

void reportMemory(benchmark::State& state, double base, int pages, qint64 lockMs = 0) {
    state.counters["pages"] = pages;
    state.counters["lock_ms"] = double(lockMs);
    state.counters["base_MB"] = base;
    state.counters["peak_MB"] = peakMegabytes();
}

// The query of the invoice listing in that order over the whole range, void invoices too.
報表查詢 invoiceQuery(發票清單排序 order) {
    return 發票清單查詢({{"113-05-01", "113-05-31"}, {}, {"", ""}, true}, order);
}

void InvoiceListingToPdf(benchmark::State& state, 發票清單排序 order) {
    const TestDb& db = invoices(int(state.range(0)));
    資料庫連線字串 = db.path();
    const double base = peakMegabytes();
    QTemporaryDir out;
    報表條件三起 = "113-05-01";
    報表條件三迄 = "113-05-31";
    int pages = 0;
    LockProbe probe(db.path(), db.password());
    for (auto _ : state) {
        std::unique_ptr<Report> r;
        if (order == 發票清單排序::依客戶) r = std::make_unique<rpt依客戶排發票明細>(invoiceQuery(order));
        else r = std::make_unique<rpt依單號排發票明細>(invoiceQuery(order));
        r->exportPdf(out.filePath("listing.pdf"));
        state.PauseTiming();
        pages = r->pageCount();
        state.ResumeTiming();
    }
    reportMemory(state, base, pages, probe.stop());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(InvoiceListingToPdf, byCustomer, 發票清單排序::依客戶)->Arg(10000)->Arg(100000)->Arg(200000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(InvoiceListingToPdf, byNumber, 發票清單排序::依單號)->Arg(10000)->Arg(100000)->Arg(200000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

void InvoiceQueryLoop(benchmark::State& state, 發票清單排序 order) {
    const TestDb& db = invoices(int(state.range(0)));
    const double base = peakMegabytes();
    for (auto _ : state) {
        const 報表查詢 q = invoiceQuery(order);
        auto c = db.open();
        sqldb::Statement s(*c, q.plainSql());
        s.bindAll(q.params);
        QVariantList row;
        while (s.next(row)) benchmark::DoNotOptimize(row);
    }
    reportMemory(state, base, 0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(InvoiceQueryLoop, byCustomer, 發票清單排序::依客戶)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(InvoiceQueryLoop, byNumber, 發票清單排序::依單號)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

constexpr int kListed = 100000;

// 100,000 open quotations of March of year 113 and 100,000 other income entries, with the
// customers and the company row.
const TestDb& dealsAndEntries() {
    static TestDb* db = [] {
        auto* d = new TestDb;
        auto c = d->open();
        sqldb::Transaction t(*c);
        addCompanyAndCustomers(*c);
        sqldb::Statement deal(*c, "INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 印件名稱, 數量, 成交單價,"
                                  " 成交總價, 聯絡電話) VALUES (?1, ?2, 'N', ?3, '型錄 A4 彩色', 1000, 1.5, 1500, '02-2222-3333')");
        sqldb::Statement entry(*c, "INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額, 支票金額, 支票號碼, 到期日, 付款人,"
                                   " 付款銀行) VALUES (?1, '1130315', '雜支 文具', ?2, 0, 'AB123456', '1130415', '王大明', '台灣銀行')");
        for (int i = 0; i < kListed; ++i) {
            deal.bindAll({"Q" + digits(i, 8), "11303" + digits(1 + i % 28, 2), "C" + digits(i % kCustomers, 4)});
            deal.step();
            deal.reset();
            entry.bindAll({"113" + digits(i, 7), 100 + i % 997});
            entry.step();
            entry.reset();
        }
        t.commit();
        return d;
    }();
    return *db;
}

void DealListingToPdf(benchmark::State& state) {
    資料庫連線字串 = dealsAndEntries().path();
    const double base = peakMegabytes();
    QTemporaryDir out;
    int pages = 0;
    LockProbe probe(dealsAndEntries().path(), dealsAndEntries().password());
    for (auto _ : state) {
        報表條件三起 = "1130301";
        報表條件三迄 = "1130331";
        rpt未成交明細表 r(成交明細查詢({{"1130301", "1130331"}, {"", ""}}, 成交別::未成交));
        r.exportPdf(out.filePath("deals.pdf"));
        state.PauseTiming();
        pages = r.pageCount();
        state.ResumeTiming();
    }
    reportMemory(state, base, pages, probe.stop());
}
BENCHMARK(DealListingToPdf)->Unit(benchmark::kSecond)->Iterations(1);

void OtherIncomeListingToPdf(benchmark::State& state) {
    資料庫連線字串 = dealsAndEntries().path();
    const double base = peakMegabytes();
    QTemporaryDir out;
    int pages = 0;
    LockProbe probe(dealsAndEntries().path(), dealsAndEntries().password());
    for (auto _ : state) {
        報表條件一起 = 全部列印碼;
        rpt其他收支明細表 r;
        r.exportPdf(out.filePath("entries.pdf"));
        state.PauseTiming();
        pages = r.pageCount();
        state.ResumeTiming();
    }
    reportMemory(state, base, pages, probe.stop());
}
BENCHMARK(OtherIncomeListingToPdf)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

namespace {

// On the 1,000,000-invoice database: the listing by number of its first 150,000 numbers, date
// boxes empty, and the listing by customer of the 150,000 invoices of three years, all
// customers; each recorded as the report draws it, while LockProbe takes the file's exclusive
// lock every 10 ms. lock_ms is the longest it waited.
void LargeInvoiceListing(benchmark::State& state, 發票清單排序 order) {
    const QString path = largedb::use();
    const double base = peakMegabytes();
    int texts = 0;
    LockProbe probe(path, largedb::kPassword);
    for (auto _ : state) {
        std::unique_ptr<Report> r;
        if (order == 發票清單排序::依客戶)
            r = std::make_unique<rpt依客戶排發票明細>(
                發票清單查詢({{"093-01-01", "095-12-31"}, {}, {"", ""}, true}, order));
        else
            r = std::make_unique<rpt依單號排發票明細>(
                發票清單查詢({{"", ""}, 範圍{"AB00000000", "AB00149999"}, {"", ""}, true}, order));
        texts = int(r->record().size());
    }
    reportMemory(state, base, 0, probe.stop());
    state.counters["texts"] = texts;
}
BENCHMARK_CAPTURE(LargeInvoiceListing, byCustomer, 發票清單排序::依客戶)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(LargeInvoiceListing, byNumber, 發票清單排序::依單號)->Unit(benchmark::kSecond)->Iterations(1);

// On the same database, the other listings that read a large table: the customer listing in
// both forms (code boxes empty), the turnover summary of all periods, and one customer's
// invoices over all dates by number. lock_ms as above.
std::unique_ptr<Report> largeListing(int which) {
    switch (which) {
    case 0:
    case 1:
        報表條件一起 = "";
        報表條件一迄 = "zzzzzzzzzz";
        報表條件三起 = 報表條件三迄 = "";
        if (which == 0) return std::make_unique<rpt客戶名冊資料表>();
        return std::make_unique<rpt客戶名冊資料表_簡表>();
    case 2: return std::make_unique<rpt營業額總表>(營業額查詢({"", ""}));
    default:
        return std::make_unique<rpt依單號排發票明細>(
            發票清單查詢({{"", ""}, 範圍{"", ""}, {"C000123", "C000123"}, true}, 發票清單排序::依單號));
    }
}

void LargeListing(benchmark::State& state, int which) {
    const QString path = largedb::use();
    const double base = peakMegabytes();
    int texts = 0;
    LockProbe probe(path, largedb::kPassword);
    for (auto _ : state) texts = int(largeListing(which)->record().size());
    reportMemory(state, base, 0, probe.stop());
    state.counters["texts"] = texts;
}
BENCHMARK_CAPTURE(LargeListing, customersDetailed, 0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(LargeListing, customersBrief, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(LargeListing, turnover, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(LargeListing, oneCustomerByNumber, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
