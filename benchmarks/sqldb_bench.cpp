// One database action's open-query-close, keyed and plain: the keyed open must stay cheap
// because the key is derived once per process.
#include "common/database.h"
#include "support/testdb.h"

#include <benchmark/benchmark.h>

static void BM_OpenQueryClose(benchmark::State& state) {
    TestDb db(state.range(0) ? "bench-password" : "");
    { auto warm = 開啟資料庫(); }
    for (auto _ : state) {
        auto c = 開啟資料庫();
        benchmark::DoNotOptimize(c->scalar("SELECT count(*) FROM 使用者資料"));
    }
}
BENCHMARK(BM_OpenQueryClose)->Arg(0)->Arg(1)->ArgName("keyed")->Unit(benchmark::kMicrosecond);
