// The product window on a table of 100,000 products: opening it (load and the first
// activation, which shows the newest product), stepping to the next product, and listing
// every product in the query pane.
#include "masterdata/frm品名基本資料.h"
#include "recordwindow_bench.h"

namespace {

constexpr int kProducts = 100000;

const TestDb& products() {
    static TestDb* db = [] {
        auto* d = new TestDb;
        auto c = d->open();
        sqldb::Transaction t(*c);
        sqldb::Statement insert(*c, "INSERT INTO 品名資料 (品名代號, 發票品名, 單價, 建檔日期) VALUES (?1, ?2, ?3, ?4)");
        for (int i = 0; i < kProducts; ++i) {
            insert.bindAll({QString("P%1").arg(i, 6, 10, QChar('0')), QString("品名%1").arg(i), i * 1.5,
                            "1130507"});
            insert.step();
            insert.reset();
        }
        t.commit();
        return d;
    }();
    return *db;
}

void OpenWindow(benchmark::State& state) { OpenRecordWindow<frm品名基本資料>(state, products); }
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond);

void NextProduct(benchmark::State& state) { NextRecord<frm品名基本資料>(state, products); }
BENCHMARK(NextProduct)->Unit(benchmark::kMillisecond);

void ListEveryProduct(benchmark::State& state) {
    products();
    DialogRecorder rec;
    BenchWindow<frm品名基本資料> w;
    w.show();
    w.開啟();
    for (auto _ : state) w.進入查詢模式();
}
BENCHMARK(ListEveryProduct)->Unit(benchmark::kMillisecond);

}  // namespace
