// The catalogue window on 100,000 quotation items: opening it (load and the first activation,
// which reads the list of every code and shows the highest item), and stepping through the
// list one item at a time and to its ends.
#include "quotations/frm報價基本資料.h"
#include "recordwindow_bench.h"
#include "support/testdb.h"

namespace {

constexpr int kItems = 100000;

// Four-character codes in base 36, 0000 to 255R.
QString code(int i) {
    QString c = QString::number(i, 36).toUpper();
    return c.rightJustified(4, '0');
}

const TestDb& items() {
    static TestDb* db = [] {
        auto* d = new TestDb;
        auto c = d->open();
        sqldb::Transaction t(*c);
        sqldb::Statement insert(*c, "INSERT INTO 報價資料 (代號, 報價內容, 單價, 單位, 備註) VALUES (?1, ?2, ?3, '張', '')");
        for (int i = 0; i < kItems; ++i) {
            insert.bindAll({code(i), QString("報價項目%1").arg(i), i * 1.5});
            insert.step();
            insert.reset();
        }
        t.commit();
        return d;
    }();
    return *db;
}

void OpenCatalogue(benchmark::State& state) {
    items();
    量測開啟視窗<frm報價基本資料>(state);
}
BENCHMARK(OpenCatalogue)->Unit(benchmark::kMillisecond);

void NextItem(benchmark::State& state) {
    items();
    量測下一筆<frm報價基本資料>(state);
}
BENCHMARK(NextItem)->Unit(benchmark::kMillisecond);

void FirstAndLastItem(benchmark::State& state) {
    items();
    DialogRecorder rec;
    量測視窗<frm報價基本資料> w;
    w.開啟();
    for (auto _ : state) {
        w.移至第一筆();
        w.移至最末筆();
    }
}
BENCHMARK(FirstAndLastItem)->Unit(benchmark::kMillisecond);

}  // namespace
