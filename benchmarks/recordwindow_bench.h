#pragma once
// Opening a record window and stepping through its records, for any record window: the
// window's data come from the database that `data` fills once and keeps.
#include "masterdata/資料維護視窗.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QTest>
#include <benchmark/benchmark.h>

template <class W>
struct BenchWindow : W {
    void 開啟() {
        this->activateWindow();
        (void)QTest::qWaitForWindowActive(this);  // the window reads its data when first activated
    }
    using 資料維護視窗::移至第一筆;
    using 資料維護視窗::移至下一筆;
    using 資料維護視窗::移至最末筆;
    using 資料維護視窗::進入查詢模式;
};

// Load and the first activation, which shows the newest record.
template <class W>
void OpenRecordWindow(benchmark::State& state, const TestDb& (*data)()) {
    data();
    DialogRecorder rec;
    for (auto _ : state) {
        BenchWindow<W> w;
        w.show();
        w.開啟();
        benchmark::DoNotOptimize(w.目前代號);
    }
}

// One step to the next record; past the last, back to the first.
template <class W>
void NextRecord(benchmark::State& state, const TestDb& (*data)()) {
    data();
    DialogRecorder rec;
    BenchWindow<W> w;
    w.show();
    w.開啟();
    w.移至第一筆();
    for (auto _ : state) {
        w.移至下一筆();
        if (!rec.messages.isEmpty()) {
            rec.messages.clear();
            w.移至第一筆();
        }
    }
}
