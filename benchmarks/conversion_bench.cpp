// The customer export and the text import of 10,000 customers.
#include "conversion/客戶文字檔.h"
#include "conversion/客戶轉檔.h"
#include "conversion/客戶樣本.h"
#include "support/testdb.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCustomers = 10000;

const TestDb& customers() {
    static TestDb* db = [] {
        auto* d = new TestDb;
        auto c = d->open();
        sqldb::Transaction t(*c);
        for (int i = 0; i < kCustomers; ++i) {
            QVariantList customer = 完整客戶(QString("C%1").arg(i, 6, 10, QChar('0')));
            customer[12] = QString("02-%1").arg(i);
            customer[17] = QVariant();
            存入客戶(*c, customer);
        }
        t.commit();
        return d;
    }();
    return *db;
}

void ExportCustomers(benchmark::State& state) {
    const TestDb& db = customers();
    const QString path = QDir(db.folder()).filePath("客戶.TXT");
    for (auto _ : state) {
        auto c = db.open();
        benchmark::DoNotOptimize(匯出客戶文字檔(*c, path, [](int, int) {}));
    }
}
BENCHMARK(ExportCustomers)->Unit(benchmark::kMillisecond);

// Reading the file and storing every customer into an empty database.
void ImportCustomers(benchmark::State& state) {
    const TestDb& db = customers();
    const QString path = QDir(db.folder()).filePath("客戶.TXT");
    匯出客戶文字檔(*db.open(), path);
    for (auto _ : state) {
        state.PauseTiming();
        TestDb target;
        state.ResumeTiming();
        匯入計數 counts;
        匯入客戶資料(讀取客戶文字檔(path), 客戶來源::文字檔, *target.open(), counts, [] {});
        if (counts.已匯入 != kCustomers) state.SkipWithError("not every customer was imported");
    }
}
BENCHMARK(ImportCustomers)->Unit(benchmark::kMillisecond);

}  // namespace
