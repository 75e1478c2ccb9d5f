// The other income and expense window on 100,000 entries (100 a day over 1,000 days up to
// today): opening it (load and the first activation, which reads the number list and shows the
// greatest), stepping to the next entry, and starting a new entry, which proposes the day's
// next number.
#include "accounts/frm其他收支作業.h"
#include "platform/clock.h"
#include "recordwindow_bench.h"
#include "support/testdb.h"

#include <QLineEdit>

namespace {

constexpr int kDays = 1000;
constexpr int kPerDay = 100;
const QDate kToday(2024, 5, 15);

QString rocDate(const QDate& d) {
    return QString("%1%2%3")
        .arg(d.year() - 1911, 3, 10, QChar('0'))
        .arg(d.month(), 2, 10, QChar('0'))
        .arg(d.day(), 2, 10, QChar('0'));
}

const TestDb& entries() {
    static TestDb* db = [] {
        auto* d = new TestDb;
        auto c = d->open();
        sqldb::Transaction t(*c);
        sqldb::Statement insert(*c, "INSERT INTO 其他收支資料 (單號, 日期, 內容, 現金金額, 支票金額) VALUES (?1, ?2, ?3, ?4, ?5)");
        for (int day = 0; day < kDays; ++day) {
            const QString date = rocDate(kToday.addDays(-day));
            for (int i = 1; i <= kPerDay; ++i) {
                insert.bindAll({date + QString("%1").arg(i, 3, 10, QChar('0')), date, "雜支", i * 10.0, 0.0});
                insert.step();
                insert.reset();
            }
        }
        t.commit();
        clock_::fix(QDateTime(kToday, QTime(10, 0)));
        return d;
    }();
    return *db;
}

void OpenOtherEntryWindow(benchmark::State& state) {
    entries();
    量測開啟視窗<frm其他收支作業>(state);
}
BENCHMARK(OpenOtherEntryWindow)->Unit(benchmark::kMillisecond);

void NextOtherEntry(benchmark::State& state) {
    entries();
    量測下一筆<frm其他收支作業>(state);
}
BENCHMARK(NextOtherEntry)->Unit(benchmark::kMillisecond);

void NumberANewOtherEntry(benchmark::State& state) {
    entries();
    DialogRecorder rec;
    量測視窗<frm其他收支作業> w;
    w.開啟();
    for (auto _ : state) {
        w.進入新增模式();
        benchmark::DoNotOptimize(w.txt單號->text());
    }
}
BENCHMARK(NumberANewOtherEntry)->Unit(benchmark::kMillisecond);

}  // namespace
