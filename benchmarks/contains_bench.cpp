// The large keyed database of largedb.h beside an older copy of it that still has the endings
// tables which older versions kept for the invoice pane's contains-searches: the size of each
// file, the first login that drops the tables (and the compaction that gives their space back),
// and the save of one invoice through the window on each. The contains-searches' first screens
// are SearchWindowFirstScreen of scale_bench.cpp, the quotation window's step with a small and a
// large catalogue QuotationNext of frm報價作業系統_bench.cpp; side by side:
//   quillane_bench --benchmark_filter='Endings|SearchWindowFirstScreen|QuotationNext'
// Beside them, the first login of a file made before the records had identities, which builds
// the record tables anew (IdentitiesFirstLogin), against the same copy in one statement a table.
// The copies are made once (minutes) beside the large database and kept with it.
#include "common/createdb.h"
#include "common/database.h"
#include "common/代號規則.h"
#include "common/mod一般.h"
#include "invoices/frm發票列印作業.h"
#include "largedb.h"
#include "recordwindow_bench.h"
#include "platform/settings.h"
#include "platform/sqldb.h"
#include "support/dialogrecorder.h"
#include "support/olderschema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QTest>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double mebibytes(const QString& path) { return double(QFileInfo(path).size()) / (1024.0 * 1024.0); }

// A folder of its own beside the large database.
QString besideLarge(const QString& name) { return QFileInfo(largedb::use()).absolutePath() + "-" + name; }

// A copy of the large database beside it, made once by 準備 on a connection to the copy;
// returns the copy's file.
QString copyOfLarge(const QString& name, const std::function<void(sqldb::Connection&)>& 準備) {
    const QString large = largedb::use();
    const QString folder = besideLarge(name);
    const QString path = QDir(folder).filePath("Quillane.db");
    if (QFile::exists(path)) return path;
    std::fprintf(stderr, "Making %s (minutes, once)...\n", qPrintable(folder));
    const QString building = folder + ".building";
    QDir(building).removeRecursively();
    QDir().mkpath(building);
    const QString target = QDir(building).filePath("Quillane.db");
    if (!QFile::copy(large, target)) return {};
    {
        sqldb::Connection c(target, largedb::kPassword);
        c.script("PRAGMA cache_size = -400000;");
        準備(c);
    }
    QDir(folder).removeRecursively();
    QDir().rename(building, folder);
    return path;
}

// The large database as an older version left it: the endings of every invoice's number and
// business number and of every customer's code and short name written, their triggers in place.
QString olderFile() {
    static const QString path = copyOfLarge("older", [](sqldb::Connection& c) { asVersion(c, 0); });
    return path;
}

// Points the program at a file of the large database's key (today as largedb.h fixes it).
void useFile(const QString& path) {
    largedb::use();
    settings::override(largedb::kPassword, QFileInfo(path).absolutePath(), "pdf:" + QDir::tempPath());
    資料庫連線字串 = path;
}

// The older file through its first login, once: the time the login's change of the schema
// takes, the file's size before and after it, and after a compaction; the fresh file beside.
void EndingsFirstLogin(benchmark::State& state) {
    const QString older = olderFile();
    const QString fresh = largedb::use();
    double login = 0, compaction = 0, afterLogin = 0, afterCompaction = 0, longestStep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = besideLarge("login");
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath("Quillane.db");
        QFile::remove(path);
        QFile::copy(older, path);
        {
            sqldb::Connection c(path, largedb::kPassword);
            state.ResumeTiming();
            QElapsedTimer t;
            t.start();
            // The longest time between two reports of progress: about the longest that one step
            // (a batch, a migration) holds the database.
            qint64 last = 0, longest = 0;
            升級資料庫結構(c, [&](qint64, qint64) {
                longest = std::max(longest, t.elapsed() - last);
                last = t.elapsed();
            });
            login = t.elapsed() / 1000.0;
            longestStep = longest / 1000.0;
            state.PauseTiming();
            afterLogin = mebibytes(path);
            t.restart();
            c.script("VACUUM");
            compaction = t.elapsed() / 1000.0;
            afterCompaction = mebibytes(path);
        }
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.counters["older MiB"] = mebibytes(older);
    state.counters["after login MiB"] = afterLogin;
    state.counters["after compaction MiB"] = afterCompaction;
    state.counters["fresh MiB"] = mebibytes(fresh);
    state.counters["login s"] = login;
    state.counters["longest step s"] = longestStep;
    state.counters["compaction s"] = compaction;
}
BENCHMARK(EndingsFirstLogin)->Iterations(1)->Unit(benchmark::kSecond);

struct Window : 量測視窗<frm發票列印作業> {
    Window() { 開啟(); }
    using 資料維護視窗::儲存此筆資料;
};

// A new invoice of three rows saved through the window, through to the next new invoice (the
// offered preview declined). 0: the file without the endings tables, 1: the older file with them.
void EndingsSaveInvoice(benchmark::State& state) {
    useFile(state.range(0) ? olderFile() : copyOfLarge("current", [](sqldb::Connection&) {}));
    DialogRecorder rec;
    Window w;
    // The fixture's numbers do not follow its times of creation: each save takes a free one.
    QString 號碼 = 下一個代號(開啟資料庫()->scalar("SELECT max(發票號碼) FROM 發票列印作業").toString());
    for (auto _ : state) {
        state.PauseTiming();
        w.txt發票號碼->setText(號碼);
        號碼 = 下一個代號(號碼);
        w.txt客戶代號->setText("C000001");
        w.lbl客戶簡稱->setText("客戶1");
        w.txt統一編號->setText("10000007");
        for (int r = 1; r <= 3; ++r) {
            w.fml明細->setText(r, 1, "P0000001");
            w.fml明細->setText(r, 2, "品名1");
            w.fml明細->setText(r, 3, "2");
            w.fml明細->setText(r, 4, "150");
            w.fml明細->setText(r, 5, "300");
        }
        w.明細列數 = 3;
        rec.messages.clear();
        rec.answer(dialogs::Ok);
        rec.answer(dialogs::No);
        state.ResumeTiming();
        w.儲存此筆資料();
        if (rec.texts() != QStringList({"資料儲存完畢!", "確定要列印嗎?"})) {
            state.SkipWithError(rec.texts().join(" | ").toStdString().c_str());
            break;
        }
    }
    state.SetLabel(state.range(0) ? "with the endings tables" : "without them");
}
BENCHMARK(EndingsSaveInvoice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The large database as version 3 left it: the record tables without their identities.
QString beforeIdentities() {
    static const QString path = copyOfLarge("version3", [](sqldb::Connection& c) { asVersion(c, 3); });
    return path;
}

// The first login of a file of version 3, which gives every record its identity. 0: the upgrade
// as the login runs it, each table's rows copied a batch at a time with the progress told after
// each batch; 1: the best other way, the migration's statements each run whole (one INSERT …
// SELECT a table) in one transaction, with nothing told until the end. "longest step s" is the
// longest time between two reports of progress (the whole, where there are none).
void IdentitiesFirstLogin(benchmark::State& state) {
    const QString older = beforeIdentities();
    const bool 分批 = state.range(0) == 0;
    double seconds = 0, longestStep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = besideLarge("identities");
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath("Quillane.db");
        QFile::remove(path);
        QFile::copy(older, path);
        {
            sqldb::Connection c(path, largedb::kPassword);
            state.ResumeTiming();
            QElapsedTimer t;
            t.start();
            qint64 last = 0, longest = 0;
            if (分批) {
                升級資料庫結構(c, [&](qint64, qint64) {
                    longest = std::max(longest, t.elapsed() - last);
                    last = t.elapsed();
                });
            } else {
                資料庫結構();  // the program's resources loaded
                QFile f(":/db/migrations/0004-記錄識別碼.sql");
                f.open(QIODevice::ReadOnly);
                sqldb::Transaction tr(c);
                for (const QString& s : sqldb::statements(QString::fromUtf8(f.readAll()))) {
                    QStringList lines = s.split('\n');
                    lines.removeIf([](const QString& l) { return l.trimmed().startsWith("--") || l.trimmed().isEmpty(); });
                    if (!lines.isEmpty()) c.exec(lines.join('\n'));
                }
                c.script(QString("PRAGMA user_version = %1").arg(資料庫結構版本()));
                tr.commit();
                longest = t.elapsed();
            }
            seconds = t.elapsed() / 1000.0;
            longestStep = longest / 1000.0;
            state.PauseTiming();
        }
        QFile::remove(path);
        state.ResumeTiming();
    }
    state.counters["upgrade s"] = seconds;
    state.counters["longest step s"] = longestStep;
}
BENCHMARK(IdentitiesFirstLogin)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
