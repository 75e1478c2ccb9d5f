// The quotation search pane on a keyed database of 200,000 quotations (three lines each, about
// twenty a day over 27 years) and 100,000 customers: each criterion's first screen as the window
// shows it, beside the raw indexed query for the same rows (the same statement with a plain LIKE,
// whose prefix SQLite itself turns into a range of the index, its first page on a connection kept
// open), and beside the window's own statement on that kept connection. Over the default dates
// (the three months to today's month end) and over every date.
#include "common/database.h"
#include "common/mod一般.h"
#include "platform/clock.h"
#include "platform/flexgrid.h"
#include "platform/settings.h"
#include "quotations/frm報價作業系統.h"
#include "recordwindow_bench.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr int kQuotations = 200000;
constexpr int kCustomers = 100000;

// Quotation i is made on day i / 20 after 1998-01-01 (today is 114/05/19, the day after the
// last ones) for customer i * 7919 mod 100,000 (codes
// C000000 to C099999, short names 客戶0 to 客戶99999); numbers are the month and a serial.
const TestDb& quotations() {
    static TestDb* db = [] {
        auto* d = new TestDb("bench-password");
        auto c = d->open();
        c->script(R"SQL(
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜, 發票稅率) SELECT printf('C%06d', i), '客戶' || i, '客戶全銜' || i, 5 FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199999),
d(i, day) AS (SELECT i, date('1998-01-01', '+' || (i / 20) || ' days') FROM n),
r(i, ym, dd, first) AS (SELECT i, printf('%03d%s', CAST(substr(day, 1, 4) AS INTEGER) - 1911, substr(day, 6, 2)),
                 substr(day, 9, 2), 20 * CAST(julianday(day, 'start of month') - julianday('1998-01-01') AS INTEGER)
                 FROM d)
INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 印件名稱, 數量, 合計, 稅額, 總計)
SELECT ym || printf('%04d', i - first + 1), ym || dd, 'N',
       printf('C%06d', i * 7919 % 100000), '型錄' || (i % 1000), 1000, 300, 15, 315 FROM r;
WITH RECURSIVE k(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM k WHERE s < 3)
INSERT INTO 報價明細 SELECT '0001', '品項', '', 10, '張', 10, 100, 報價單號, k.s FROM 報價作業 CROSS JOIN k;
COMMIT;
)SQL");
        return d;
    }();
    settings::override(db->password(), db->folder(), "pdf:" + db->folder());
    資料庫密碼 = db->password();
    資料庫連線字串 = db->path();
    // The day after the last quotation.
    clock_::fix(QDateTime(QDate(1998, 1, 1).addDays(kQuotations / 20), QTime(12, 0)));
    return *db;
}

struct Window : 量測視窗<frm報價作業系統> {
    Window() { 開啟(); }
    using 資料維護視窗::開始查詢;
    using frm報價作業系統::組合查詢語法;
};

struct Search {
    const char* name;
    int criterion;
    QString text;
};
const Search kSearches[] = {
    {"customer code prefix", 1, "C0001"}, {"number prefix", 0, "11405"},    {"short name", 2, "客戶12345"},
    {"short name many", 2, "客戶1"},      {"job", 3, "型錄12"},            {"customer code all", 1, "C"},
};

void setSearch(Window& w, const Search& s, bool allDates) {
    w.進入查詢模式();
    w.sopt查詢條件[s.criterion]->click();
    w.txt查詢內容[0]->setText(s.text);
    if (allDates) {
        w.txt查詢內容[1]->setText("0000000");
        w.txt查詢內容[2]->setText("9999999");
    }
}

void label(benchmark::State& state) {
    state.SetLabel(std::string(kSearches[state.range(0)].name) + (state.range(1) ? ", all dates" : ""));
}

// The first screen: the grid filled with the first page and painted.
void QuotationSearchWindow(benchmark::State& state) {
    quotations();
    DialogRecorder rec;
    Window w;
    setSearch(w, kSearches[state.range(0)], state.range(1));
    for (auto _ : state) {
        w.開始查詢();
        w.MSHFlexGrid1->repaint();
    }
    state.counters["shown"] = w.MSHFlexGrid1->rows() - 1;
    label(state);
    if (!rec.messages.isEmpty()) state.SkipWithError(rec.texts().join(" | ").toStdString().c_str());
}

// The raw query of the same rows: the clerk's text in a plain LIKE, SQLite's own choice of plan,
// its first page on a kept connection.
void QuotationSearchSql(benchmark::State& state) {
    quotations();
    const Search& s = kSearches[state.range(0)];
    const QString columns[] = {"報價作業.報價單號", "客戶資料.客戶代號", "客戶資料.客戶簡稱", "報價作業.印件名稱"};
    const QString sql = "SELECT 報價作業.報價單號, 報價作業.報價日期, 客戶資料.客戶簡稱, 報價作業.印件名稱, 報價作業.合計,"
                        " 報價作業.稅額, 報價作業.總計, 報價作業.報價單號 FROM 客戶資料 INNER JOIN 報價作業"
                        " ON 客戶資料.客戶代號 = 報價作業.客戶代號 WHERE " + columns[s.criterion] +
                        " LIKE ?1 AND 報價作業.報價日期 >= ?2 AND 報價作業.報價日期 <= ?3"
                        " ORDER BY 報價作業.報價單號 DESC LIMIT 100";
    const QString pattern = s.criterion < 2 ? s.text + "%" : "%" + s.text + "%";
    const QVariantList params = {pattern, state.range(1) ? "0000000" : "1140301", state.range(1) ? "9999999" : "1140531"};
    static std::unique_ptr<sqldb::Connection> kept = 開啟資料庫();
    int rows = 0;
    for (auto _ : state) rows = kept->query(sql, params).count();
    state.counters["shown"] = rows;
    label(state);
}

// The window's own statement for the same rows, its first page on a kept connection: the plan
// the window chose beside SQLite's own, without the grid (and without the count by which the
// window chose it).
void QuotationSearchPlan(benchmark::State& state) {
    quotations();
    DialogRecorder rec;
    Window w;
    setSearch(w, kSearches[state.range(0)], state.range(1));
    w.組合查詢語法();
    static std::unique_ptr<sqldb::Connection> kept = 開啟資料庫();
    int rows = 0;
    for (auto _ : state) rows = kept->query(w.查詢語法.sql + " LIMIT 100", w.查詢語法.參數).count();
    state.counters["shown"] = rows;
    label(state);
}

void args(benchmark::internal::Benchmark* b) {
    for (int s = 0; s < int(std::size(kSearches)); ++s)
        for (int all : {0, 1}) b->Args({s, all});
}
BENCHMARK(QuotationSearchWindow)->Apply(args)->Unit(benchmark::kMillisecond);
BENCHMARK(QuotationSearchPlan)->Apply(args)->Unit(benchmark::kMillisecond);
BENCHMARK(QuotationSearchSql)->Apply(args)->Unit(benchmark::kMillisecond);

}  // namespace
