// The customer export and the imports of 100,000 customers, side by side with a raw bulk insert
// of the same rows (one transaction, one prepared statement, nothing else). Arg "endings": 1 the
// schema as it ships, 0 without the triggers that keep the customers' endings table, which the
// import pays for on every row.
#include "conversion/dbase樣本.h"
#include "conversion/frm客戶基本資料_轉檔.h"
#include "conversion/客戶文字檔.h"
#include "conversion/客戶轉檔.h"
#include "conversion/客戶樣本.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCustomers = 100000;

QVariantList customer(int i) {
    QVariantList c = 完整客戶(QString("C%1").arg(i, 6, 10, QChar('0')));
    c[12] = QString("02-%1").arg(i);
    c[17] = QVariant();
    return c;
}

// Stores the 100,000 customers into db.
void storeCustomers(const TestDb& db) {
    auto c = db.open();
    sqldb::Transaction t(*c);
    for (int i = 0; i < kCustomers; ++i) 存入客戶(*c, customer(i));
    t.commit();
}

const TestDb& customers() {
    static TestDb* db = [] {
        auto* d = new TestDb;
        storeCustomers(*d);
        return d;
    }();
    return *db;
}

QString textFile() {
    static const QString path = [] {
        const QString p = QDir(customers().folder()).filePath("客戶.TXT");
        匯出客戶文字檔(*customers().open(), p);
        return p;
    }();
    return path;
}

QString dbaseFile() {
    static const QString path = [] {
        const QVector<dBase欄> fields = {
            {"CUST", 'C', 10}, {"NAME", 'C', 20}, {"COMPANY", 'C', 50}, {"DATE", 'D', 8},  {"PAY", 'C', 15},
            {"NAM1", 'C', 20}, {"NAM2", 'C', 20}, {"RATE", 'C', 8},     {"TEL1", 'C', 20}, {"TEL2", 'C', 20},
            {"DDAY", 'C', 2},  {"TEL3", 'C', 20}, {"FAX", 'C', 20},     {"TNO", 'C', 15},  {"ADD1", 'C', 80},
            {"ADD2", 'C', 80}, {"ADD3", 'C', 80}, {"REM", 'C', 80}};
        QVector<dBase記錄> records;
        for (int i = 0; i < kCustomers; ++i) {
            const QVariantList c = customer(i);
            QStringList v;
            for (int f : {0, 1, 2, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19})
                v << (f < 0 ? "20040305" : c[f].toString());
            records << dBase記錄{v};
        }
        const QString p = QDir(customers().folder()).filePath("cust.dbf");
        寫dBase檔(p, fields, records);
        return p;
    }();
    return path;
}

// An empty target; without the endings' triggers when the benchmark's argument says so.
std::unique_ptr<TestDb> target(const benchmark::State& state) {
    auto db = std::make_unique<TestDb>();
    if (state.range(0) == 0)
        db->open()->script("DROP TRIGGER IF EXISTS 客戶比對後綴_新增; DROP TRIGGER IF EXISTS 客戶比對後綴_刪除;"
                           "DROP TRIGGER IF EXISTS 客戶比對後綴_修改前; DROP TRIGGER IF EXISTS 客戶比對後綴_修改後;");
    return db;
}

void ExportCustomers(benchmark::State& state) {
    const TestDb& db = customers();
    const QString path = QDir(db.folder()).filePath("匯出.TXT");
    for (auto _ : state) {
        auto c = db.open();
        benchmark::DoNotOptimize(匯出客戶文字檔(*c, path, [](int, int) {}));
    }
}
BENCHMARK(ExportCustomers)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reading the source and storing every customer into an empty database, as the window does.
void ImportCustomers(benchmark::State& state, 客戶來源 kind) {
    const QString source = kind == 客戶來源::文字檔 ? textFile() : dbaseFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = target(state);
        auto c = db->open();
        state.ResumeTiming();
        匯入計數 counts;
        匯入客戶資料(讀取客戶來源(kind, source), kind, *c, counts, [] {});
        if (counts.已匯入 != kCustomers) state.SkipWithError("not every customer was imported");
    }
}
BENCHMARK_CAPTURE(ImportCustomers, text, 客戶來源::文字檔)->ArgName("endings")->Arg(1)->Arg(0)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ImportCustomers, dBase, 客戶來源::dBase)->ArgName("endings")->Arg(1)->Arg(0)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// The same rows written straight: one transaction, one prepared statement.
void RawBulkInsert(benchmark::State& state) {
    QVector<QVariantList> rows;
    for (int i = 0; i < kCustomers; ++i) rows << customer(i);
    QStringList marks;
    for (int i = 1; i <= 客戶文字檔欄位.size(); ++i) marks << QString("?%1").arg(i);
    for (auto _ : state) {
        state.PauseTiming();
        auto db = target(state);
        auto c = db->open();
        state.ResumeTiming();
        sqldb::Transaction t(*c);
        sqldb::Statement insert(*c, "INSERT INTO 客戶資料 (" + 客戶文字檔欄位.join(", ") + ") VALUES (" + marks.join(", ") + ")");
        for (const QVariantList& r : rows) {
            insert.bindAll(r);
            insert.step();
            insert.reset();
        }
        t.commit();
    }
}
BENCHMARK(RawBulkInsert)->ArgName("endings")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The window's import of the text file, start to end, with a timer of the window's thread that
// ticks every 50 ms: its ticks show the window's events going on while the file is read and
// stored. Arg "held" 1: the target holds every customer already, so that every row is refused
// and listed; 0: an empty target that stores them all.
void ImportWindowText(benchmark::State& state) {
    const QString source = textFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = target(state);
        if (state.range(1) == 1) storeCustomers(*db);
        DialogRecorder rec;
        frm客戶基本資料_轉檔 w;
        w.show();
        w.opt資料[2]->setChecked(true);
        w.txt舊資料庫路徑->setText(source);
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);
        state.ResumeTiming();
        w.cmd開始->click();
        state.PauseTiming();
        state.counters["ticks"] = ticks;
        if (rec.texts() != QStringList{"轉檔完畢!"}) state.SkipWithError("the import failed");
        const int refused = state.range(1) == 1 ? kCustomers : 0;
        if (w.lbl重複筆數->text() != QString::number(refused) || w.lst重複客戶名稱->count() != refused)
            state.SkipWithError("the refused rows are not all listed");
        state.ResumeTiming();
    }
}
BENCHMARK(ImportWindowText)->ArgNames({"endings", "held"})->Args({1, 0})->Args({0, 0})->Args({1, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
