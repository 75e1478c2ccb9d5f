#pragma once
// Benchmarks shared by the record windows: opening one (load and the first activation, which
// shows the newest record) and stepping to the next record.
#include "support/dialogrecorder.h"

#include <QTest>
#include <benchmark/benchmark.h>

// A record window W with its moves within reach.
template <class W>
struct 量測視窗 : W {
    void 開啟() {
        this->show();
        this->activateWindow();
        (void)QTest::qWaitForWindowActive(this);  // the window reads its data when first activated
    }
    using W::移至第一筆;
    using W::移至下一筆;
    using W::移至最末筆;
    using W::進入新增模式;
    using W::進入查詢模式;
};

template <class W>
void 量測開啟視窗(benchmark::State& state) {
    DialogRecorder rec;
    for (auto _ : state) {
        量測視窗<W> w;
        w.開啟();
        benchmark::DoNotOptimize(w.目前代號);
    }
}

template <class W>
void 量測下一筆(benchmark::State& state) {
    DialogRecorder rec;
    量測視窗<W> w;
    w.開啟();
    w.移至第一筆();
    for (auto _ : state) {
        w.移至下一筆();
        if (!rec.messages.isEmpty()) {  // past the last: start over
            rec.messages.clear();
            w.移至第一筆();
        }
    }
}
