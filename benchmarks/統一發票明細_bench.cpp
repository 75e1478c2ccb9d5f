// The period invoice detail list of a period of 10 books (2,500 numbers, every other one with
// an invoice): the expansion (the books' invoices read in slices into a private copy, the lines
// made there), then the report to PDF.
#include "listings/rpt統一發票明細.h"
#include "listings/發票明細資料.h"
#include "platform/clock.h"
#include "support/testdb.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kBooks = 10;

// Filled on the first call and kept for the life of the process, so both benchmarks read the same
// rows; each calls it ahead of its loop, which keeps the filling out of the timings.
const TestDb& period() {
    static TestDb* db = nullptr;
    if (db) return *db;
    // Pins the clock to 7 May 2024, the ROC date 113-05-07 that the invoices carry as 建檔日期.
    clock_::fix(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    db = new TestDb;
    auto c = db->open();
    sqldb::Transaction t(*c);
    c->exec("INSERT INTO 公司基本資料 (公司名稱, 統一編號) VALUES ('大同文具有限公司', '12345678')");
    const char* kinds[] = {"應稅", "零稅率", "免稅"};
    sqldb::Statement invoice(*c,
                             "INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 課稅別, 作廢, 合計, 稅額, 總計)"
                             " VALUES (?1, '113-05-07', '1130506', ?2, ?3, ?4, ?5, ?6)");
    for (int b = 0; b < kBooks; ++b) {
        const int first = b * 1000;
        c->exec("INSERT INTO 發票月份資料 VALUES ('1130506', ?1)", {QString("AB%1").arg(first, 8, 10, QChar('0'))});
        // Each book gets 125 invoices, on its even offsets: b = 1, i = 2 gives AB00001002 with the
        // amounts 102, 5.1 and 107.1. Offsets divisible by 20 are marked void, 13 in a book.
        for (int i = 0; i < 250; i += 2) {
            const double amount = 100 + i;
            invoice.bindAll({QString("AB%1").arg(first + i, 8, 10, QChar('0')), kinds[i % 3], i % 20 == 0 ? "Y" : "N",
                             amount, amount * 0.05, amount * 1.05});
            invoice.step();
            invoice.reset();
        }
    }
    t.commit();
    return *db;
}

void PeriodDetailListExpansion(benchmark::State& state) {
    const TestDb& db = period();
    for (auto _ : state) {
        發票明細資料 data;
        // The connection is opened inside the timed loop, so its cost is part of the figure.
        產生發票明細資料(*db.open(), "1130506", "", data);
        benchmark::DoNotOptimize(data);
    }
    // Counts invoice numbers, not invoices: 2,500 an iteration against 1,250 stored rows.
    state.SetItemsProcessed(state.iterations() * kBooks * 250);
}
BENCHMARK(PeriodDetailListExpansion)->Unit(benchmark::kMillisecond);

void PeriodDetailListToPdf(benchmark::State& state) {
    const TestDb& db = period();
    QTemporaryDir out;
    // Hands the report back so that its page count can still be read after the export.
    auto print = [&] {
        auto c = db.open();
        發票明細資料 data;
        產生發票明細資料(*c, "1130506", "", data);
        auto r = std::make_unique<rpt統一發票明細>();
        r->取得欲列印陣列資料(std::move(data), 取得發票明細表公司列(*c));
        r->exportPdf(out.filePath("list.pdf"));
        return r;
    };
    for (auto _ : state) print();
    // A further run outside the timed loop, made only for the page count.
    state.counters["pages"] = print()->pageCount();
    state.SetItemsProcessed(state.iterations() * kBooks * 250);
}
BENCHMARK(PeriodDetailListToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
