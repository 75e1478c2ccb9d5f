// Every listing the program prints, on the large keyed database of largedb.h (LargeListing):
// each printed as the clerk's button prints it (the check that it lists anything, the company's
// name, the print to PDF through QUILLANE_PRINTER=pdf:FOLDER), once, in one process each:
//   quillane_bench --benchmark_filter='LargeListing/customersDetailed$'
// The time is the whole print (real time); lock_ms the longest that the print kept another
// connection from the file's exclusive lock (LockProbe, which asks for it every 10 ms): about
// the longest a save on another workstation waits; base_MB the process's peak before the print,
// peak_MB after it; pages the pages of the PDF written. Among them the opening of an invoice
// listing window (its first and last customers read), and a listing of an empty range (only the
// check, "查無任何資料!"). The search panes' reads on the same database (the counts, the scroll to
// the last row, the sorted first screens) are SearchCountLocksWorst and SearchScrollLocks of
// scale_bench.cpp. Quotations: one and a month's range here; all of them (a page each) in
// 報價列印_bench.cpp, whose 6,667 quotations make 100,005 printed rows.
//
// Beside them, on a database of their own, the invoice listings in customer and in number order
// printed to PDF: 10,000, 100,000 and 200,000 invoices of 500 customers, all in one range, so that
// the peak memory shows against the rows (it should stay near base_MB, whatever the rows); and
// the listing's query stepped through alone in one statement, every value read, nothing printed.
// Run one per process to read its peak alone, e.g.
//   quillane_bench --benchmark_filter='InvoiceListingToPdf/byNumber/100000'
#include "accounts/rpt備忘錄資料表.h"
#include "accounts/rpt公告.h"
#include "accounts/rpt其他收支明細表.h"
#include "common/mod一般.h"
#include "common/報表列印.h"
#include "largedb.h"
#include "listings/frm依客戶排發票明細.h"
#include "listings/frm統一發票明細.h"
#include "listings/rpt依單號排發票明細.h"
#include "listings/rpt依客戶排發票明細.h"
#include "listings/rpt營業額總表.h"
#include "listings/發票清單查詢.h"
#include "lockprobe.h"
#include "masterdata/rpt品名名冊資料表.h"
#include "masterdata/rpt客戶名冊資料表.h"
#include "masterdata/rpt客戶名冊資料表_簡表.h"
#include "peakmemory.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "quotations/rpt報價名冊資料表.h"
#include "quotations/rpt已成交明細表.h"
#include "quotations/rpt未成交明細表.h"
#include "quotations/報價列印.h"
#include "quotations/成交明細查詢.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <stdexcept>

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

}  // namespace

namespace {

// ---- Every listing on the large database ---------------------------------------------------

struct LargePrint {
    const char* name;
    std::function<void()> print;
    const char* message = nullptr;  // the one message the print shows, if any
};

// The report printed as every listing window prints it.
std::function<void()> printed(std::function<std::unique_ptr<Report>()> make) {
    return [make] { 檢查後列印報表(false, make); };
}

// Pair one of the criteria: every record, one record, or a range of keys.
void 全部() {
    報表條件一起 = 全部列印碼;
    報表條件一迄.clear();
}
void 單筆(const QString& 代號) {
    報表條件一起 = 單筆列印碼;
    報表條件一迄 = 代號;
}
void 代號範圍(const QString& 起, const QString& 迄) {
    報表條件一起 = 起;
    報表條件一迄 = 迄;
}

// The customer listing of every customer (code, short name and address boxes empty).
void 每個客戶() {
    代號範圍("", "zzzzzzzzzz");
    報表條件三起 = 報表條件三迄 = "";
}

std::unique_ptr<Report> 發票清單(發票清單條件 條件, 發票清單排序 排序) {
    報表條件三起 = 條件.建檔日期.起;
    報表條件三迄 = 條件.建檔日期.迄;
    if (排序 == 發票清單排序::依客戶) return std::make_unique<rpt依客戶排發票明細>(發票清單查詢(條件, 排序));
    return std::make_unique<rpt依單號排發票明細>(發票清單查詢(條件, 排序));
}

std::unique_ptr<Report> 成交明細(成交別 別) {
    報表條件三起 = 報表條件三迄 = "";
    const 報表查詢 q = 成交明細查詢({{"", ""}, {"", ""}}, 別);
    if (別 == 成交別::未成交) return std::make_unique<rpt未成交明細表>(q);
    return std::make_unique<rpt已成交明細表>(q);
}

const LargePrint kLargePrints[] = {
    // 100,001 customers.
    {"customersDetailed", printed([] { 每個客戶(); return std::make_unique<rpt客戶名冊資料表>(); })},
    {"customersBrief", printed([] { 每個客戶(); return std::make_unique<rpt客戶名冊資料表_簡表>(); })},
    // 150,000 of the 1,000,000 products by their codes, and one product.
    {"productsRange", printed([] { 代號範圍("P0000000", "P0149999"); return std::make_unique<rpt品名名冊資料表>(); })},
    {"oneProduct", printed([] { 單筆("P0765432"); return std::make_unique<rpt品名名冊資料表>(); })},
    // 1,000 items; 2,000 memos; one announcement (a page each).
    {"itemCatalogue", printed([] { 全部(); return std::make_unique<rpt報價名冊資料表>(); })},
    {"memos", printed([] { 全部(); return std::make_unique<rpt備忘錄資料表>(); })},
    {"oneAnnouncement", printed([] { 單筆("M00001234"); return std::make_unique<rpt公告>(); })},
    // 100,000 entries.
    {"otherIncome", printed([] { 全部(); return std::make_unique<rpt其他收支明細表>(); })},
    // 100,000 open quotations, 20,000 deals, all dates and customers.
    {"openDeals", printed([] { return 成交明細(成交別::未成交); })},
    {"closedDeals", printed([] { return 成交明細(成交別::已成交); })},
    // The 150,000 invoices of three years, all customers, by customer; the first 150,000
    // numbers, date boxes empty, by number.
    {"invoicesByCustomer",
     printed([] { return 發票清單({{"093-01-01", "095-12-31"}, {}, {"", ""}, true}, 發票清單排序::依客戶); })},
    {"invoicesByNumber",
     printed([] { return 發票清單({{"", ""}, 範圍{"AB00000000", "AB00149999"}, {"", ""}, true}, 發票清單排序::依單號); })},
    // One customer's ten invoices over all dates, by number; a range of numbers that holds none.
    {"oneCustomerByNumber",
     printed([] { return 發票清單({{"", ""}, 範圍{"", ""}, {"C000123", "C000123"}, true}, 發票清單排序::依單號); })},
    {"emptyRangeByNumber",
     printed([] { return 發票清單({{"", ""}, 範圍{"AC00000000", "AC99999999"}, {"", ""}, true}, 發票清單排序::依單號); }),
     "查無任何資料!"},
    // The 120 periods of the 1,000,000 invoices.
    {"turnover", printed([] { return std::make_unique<rpt營業額總表>(營業額查詢({"", ""})); })},
    // The last period's 30 books (7,500 lines, 300 sheets).
    {"periodDetailList",
     [] {
         frm統一發票明細 w;
         w.txt發票月份->setText("1121112");
         w.列印報表(false);
     }},
    // One quotation; a month of them (500 quotations of three lines, a page each).
    {"oneQuotation", [] { 列印報價單(報價列印範圍::單筆("Q00060000"), false); }},
    {"quotationsRange", [] { 列印報價單({false, "Q00100000", "Q00100499"}, false); }},
    // The invoice listing window opened: its first activation reads the first and last customer.
    {"openInvoiceListingWindow",
     [] {
         frm依客戶排發票明細 w;
         w.show();
         w.activateWindow();
         (void)QTest::qWaitForWindowActive(&w);
         if (w.txt客戶代號[0]->text().isEmpty()) throw std::runtime_error("the customers were not read");
     }},
};

// The pages of the PDF files in a folder.
int pdfPages(const QString& folder) {
    int pages = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList({"*.pdf"}, QDir::Files)) {
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray pdf = file.readAll();
        pages += int(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
    }
    return pages;
}

void LargeListing(benchmark::State& state, const LargePrint& print) {
    const QString path = largedb::use();
    QTemporaryDir out;
    settings::override(largedb::kPassword, QFileInfo(path).absolutePath(), "pdf:" + out.path());
    DialogRecorder rec;
    const double base = peakMegabytes();
    LockProbe probe(path, largedb::kPassword);
    try {
        for (auto _ : state) print.print();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    reportMemory(state, base, pdfPages(out.path()), probe.stop());
    const QStringList expected = print.message ? QStringList{print.message} : QStringList{};
    if (rec.texts() != expected) state.SkipWithError(rec.texts().join(" | ").toStdString().c_str());
}

const bool kLargeRegistered = [] {
    for (const LargePrint& p : kLargePrints)
        benchmark::RegisterBenchmark((std::string("LargeListing/") + p.name).c_str(), LargeListing, p)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    return true;
}();

}  // namespace
