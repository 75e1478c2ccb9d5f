// How long a backup of a 100 MB keyed database holds the live file, during which other
// workstations' saves wait: the earlier backup, a row-by-row copy under the exclusive lock
// (export), against the page copy under a read lock (pages). BM_Backup is the whole backup as
// the maintenance window runs it, the compaction of the copy included.
#include "common/資料庫壓縮.h"
#include "platform/sqldb.h"
#include "support/testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString kKey = "bench-password";

const TestDb& hundredMegabytes() {
    static const auto db = [] {
        auto d = std::make_unique<TestDb>(kKey);
        d->open()->script("CREATE TABLE 填充 (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 1600) INSERT INTO 填充 SELECT randomblob(65536) FROM n;");
        return d;
    }();
    return *db;
}

void BM_BackupHold(benchmark::State& state) {
    const TestDb& db = hundredMegabytes();
    const QString target = db.folder() + "/backup.db";
    for (auto _ : state) {
        QFile::remove(target);
        sqldb::Connection live(db.path(), kKey);
        QElapsedTimer held;
        if (state.range(0) == 0) {
            live.script("PRAGMA main.locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
            held.start();
            sqldb::exportCopy(live, target, kKey);
        } else {
            sqldb::Connection copy(target, kKey, sqldb::Connection::Mode::Create);
            held.start();
            sqldb::copyPages(live, copy);
        }
        state.SetIterationTime(double(held.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_BackupHold)->Arg(0)->Arg(1)->ArgName("pages")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Backup(benchmark::State& state) {
    const TestDb& db = hundredMegabytes();
    const QString target = db.folder() + "/backup.db";
    for (auto _ : state) 備份資料庫(db.path(), target, kKey);
}
BENCHMARK(BM_Backup)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
