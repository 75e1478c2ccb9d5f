// Loading, reading back and clearing a full-size detail grid.
#include "common/modFml.h"

#include <benchmark/benchmark.h>

namespace {

// The outer index is the column and the inner the row: each pass appends one value to all seven
// columns, keeping them equally long, so records(10) gives seven lists of ten.
記錄陣列 records(int count) {
    記錄陣列 a(7);
    for (int r = 0; r < count; ++r) {
        a[0] << QString("A%1").arg(r);
        a[1] << QString::fromUtf8("品名 %1 ").arg(r);
        a[2] << QString("規格");
        a[3] << 2.5;
        a[4] << QString("個");
        a[5] << 12.345;
        a[6] << 31;
    }
    return a;
}

void FillReadClear(benchmark::State& state) {
    // The sheet and the source rows are made once, outside the timed loop, so only the fill, read
    // and clear are measured.
    F1Book sheet(16384, 7);
    const 記錄陣列 a = records(int(state.range(0)));
    表格陣列 back;
    for (auto _ : state) {
        填入表格陣列(sheet, a);
        取得表格陣列(sheet, back);
        清除表格(sheet);
    }
    benchmark::DoNotOptimize(back);
}
BENCHMARK(FillReadClear)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
