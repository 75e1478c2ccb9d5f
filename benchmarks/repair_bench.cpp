// The repair of a damaged file, killed at random moments: how many files end beyond rebuilding
// (the target is none), counted over 200 kills of the login's repair and 200 of 資料重整's; and
// how long the rebuild of the million-invoice file takes, beside the plain export of the same
// file when whole (what a rebuild that trusts every page would cost).
#include "common/database.h"
#include "common/資料庫壓縮.h"
#include "largedb.h"
#include "platform/sqldb.h"
#include "support/damage.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kKey = "bench-password";

void restore(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Truncate) || f.write(bytes) != bytes.size()) std::abort();
}

// A repair started in a process of its own and killed after `ms` milliseconds (or not, where it
// ends before).
void killedAfter(const std::function<void()>& repair, int ms) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            repair();
        } catch (...) {
        }
        ::_exit(0);
    }
    ::usleep(useconds_t(ms) * 1000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// The next login on a file whose repair was killed: the interrupted copy is finished, a file that
// cannot be read is repaired. Returns whether the file ends beyond rebuilding.
bool beyondRebuilding(const QString& path, const QString& tmp) {
    try {
        完成中斷的重建(path);
        bool whole = false;
        try {
            whole = sqldb::Connection(path, kKey).scalar("PRAGMA integrity_check").toString() == "ok";
        } catch (const sqldb::Error&) {
        }
        if (!whole) 修復資料庫檔案(path, tmp, kKey);
        return sqldb::Connection(path, kKey).scalar("PRAGMA integrity_check").toString() != "ok";
    } catch (const sqldb::Error&) {
        return true;
    }
}

// A keyed program database of 3,000 customers, one leaf page of them damaged; each round kills
// the repair (0: the login's, 1: 資料重整's) at a random moment within its whole length.
void BM_RepairKilledAtRandom(benchmark::State& state) {
    TestDb db(kKey);
    {
        auto c = db.open();
        sqldb::Transaction t(*c);
        for (int i = 1; i <= 3000; ++i)
            c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 通訊地址) VALUES (?1, ?2, ?3, ?4)",
                    {QString("C%1").arg(i, 5, 10, QChar('0')), QString("客戶%1").arg(i), QString("全銜公司%1").arg(i),
                     QString("台北市%1號").arg(i)});
        t.commit();
    }
    const QList<Child> leaves = tableLeaves(db.path(), kKey, "客戶資料");
    damagePage(db.path(), kKey, leaves[leaves.size() / 2].page);
    const QByteArray damaged = [&] {
        QFile f(db.path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QString tmp = db.folder() + "/Tmp.db";
    const auto repair = [&] {
        if (state.range(0) == 0) 修復資料庫檔案(db.path(), tmp, kKey);
        else 重整資料庫(db.path(), tmp, kKey);
    };
    const auto clear = [&] {
        for (const QString& kept : QDir(db.folder()).entryList({"Quillane-損壞-*"})) QFile::remove(db.folder() + "/" + kept);
    };
    QElapsedTimer whole;
    whole.start();
    repair();
    const int full = int(whole.elapsed()) + 1;
    int beyond = 0, rounds = 0;
    for (auto _ : state) {
        for (rounds = 0; rounds < 200; ++rounds) {
            restore(db.path(), damaged);
            clear();
            killedAfter(repair, QRandomGenerator::global()->bounded(full));
            if (beyondRebuilding(db.path(), tmp)) ++beyond;
        }
    }
    state.counters["kills"] = rounds;
    state.counters["beyond_rebuilding"] = beyond;
    state.counters["whole_repair_ms"] = full;
}
BENCHMARK(BM_RepairKilledAtRandom)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// The million-invoice file, copied into a folder of its own: 0, the rebuild of the copy with one
// leaf page of invoices damaged; 1, the plain export of the whole copy (sqlcipher_export).
void BM_RebuildOfTheMillionInvoiceFile(benchmark::State& state) {
    const QString source = largedb::use();
    QTemporaryDir dir(QFileInfo(source).absolutePath() + "/../quillane-repair-bench-XXXXXX");
    const QString path = dir.filePath("Quillane.db"), tmp = dir.filePath("Tmp.db");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        QFile::copy(source, path);
        for (const QString& kept : QDir(dir.path()).entryList({"Quillane-損壞-*", "export.db"}))
            QFile::remove(dir.filePath(kept));
        if (state.range(0) == 0) {
            const QList<Child> leaves = tableLeaves(path, largedb::kPassword, "發票列印作業");
            damagePage(path, largedb::kPassword, leaves[leaves.size() / 2].page);
        }
        state.ResumeTiming();
        if (state.range(0) == 0) {
            const 重建結果 r = 修復資料庫檔案(path, tmp, largedb::kPassword);
            for (const auto& t : r.資料表)
                if (t.name == "發票列印作業") state.counters["invoices_lost"] = double(t.unreadable);
        } else {
            sqldb::Connection c(path, largedb::kPassword);
            sqldb::exportCopy(c, dir.filePath("export.db"), largedb::kPassword);
        }
    }
}
BENCHMARK(BM_RebuildOfTheMillionInvoiceFile)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
