// Printing every quotation to PDF: the quotations read in slices into a private copy and padded
// there, the company read and the printed quotation written page by page, for 100, 1,000 and
// 6,667 quotations of five lines each (one page of 15 printed rows each; 6,667 make 100,005
// rows), so that the growth with the number of quotations shows. base_MB is the process's peak
// before the first run, peak_MB after the runs; lock_ms the longest that a run kept another
// connection from the file's exclusive lock (LockProbe). Run one size per process to read its
// peak alone, e.g.
//   quillane_bench --benchmark_filter='QuotationPrintAllToPdf/6667'
#include "common/mod一般.h"
#include "platform/settings.h"
#include "quotations/報價列印.h"
#include "support/dialogrecorder.h"
#include "lockprobe.h"
#include "peakmemory.h"
#include "support/testdb.h"

#include <QDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

constexpr int kLines = 5;

const TestDb& quotations(int count) {
    static std::map<int, std::unique_ptr<TestDb>> dbs;
    std::unique_ptr<TestDb>& db = dbs[count];
    if (!db) {
        db = std::make_unique<TestDb>();
        auto c = db->open();
        sqldb::Transaction t(*c);
        c->exec("INSERT INTO 公司基本資料 (公司名稱, 公司地址, 電話, 傳真)"
                " VALUES ('測試印刷有限公司', '台北市中山路1號', '02-1111', '02-2222')");
        c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜) VALUES ('C001', '甲公司', '甲印刷股份有限公司')");
        sqldb::Statement head(*c,
                              "INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 聯絡電話, 傳真電話, 聯絡人,"
                              " 印件名稱, 成品規格, 數量, 成交單價, 合計, 稅額, 總計, 備註) VALUES (?1, '1140507', 'N',"
                              " 'C001', '02-1', '02-2', '李', '型錄', 'A4', 1000, 1.5, 500, 25, 525, '一、有效期三十天')");
        sqldb::Statement line(*c, "INSERT INTO 報價明細 VALUES ('A1', '銅版紙', '厚', 10, '令', 10, 100, ?1, ?2)");
        for (int i = 1; i <= count; ++i) {
            const QString no = QString("11405%1").arg(i, 4, 10, QChar('0'));
            head.bindAll({no});
            head.step();
            head.reset();
            for (int r = 1; r <= kLines; ++r) {
                line.bindAll({no, r});
                line.step();
                line.reset();
            }
        }
        t.commit();
    }
    settings::override(db->password(), db->folder(), "pdf:" + db->folder());
    資料庫密碼 = db->password();
    資料庫連線字串 = db->path();
    return *db;
}

void QuotationPrintAllToPdf(benchmark::State& state) {
    const int count = int(state.range(0));
    const TestDb& db = quotations(count);
    const double base = peakMegabytes();
    DialogRecorder rec;
    LockProbe probe(db.path(), db.password());
    for (auto _ : state) {
        列印報價單({true, {}, {}}, false);
        state.PauseTiming();
        QDir folder(db.folder());
        for (const QString& f : folder.entryList({"rpt報價單-*.pdf"})) folder.remove(f);
        state.ResumeTiming();
    }
    if (!rec.messages.isEmpty()) state.SkipWithError(rec.texts().join(" | ").toStdString().c_str());
    state.counters["quotations"] = count;
    state.counters["rows"] = count * 15;
    state.counters["base_MB"] = base;
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["lock_ms"] = double(probe.stop());
}
BENCHMARK(QuotationPrintAllToPdf)->Arg(100)->Arg(1000)->Arg(6667)->Unit(benchmark::kMillisecond);

}  // namespace
