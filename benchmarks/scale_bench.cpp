// The clerk's actions on the large keyed database of largedb.h (1,000,000 invoices, 100,000
// customers, 1,000,000 products), each beside the raw SQL it stands for: "Window" is the
// action as the window runs it (its own open of the database, the grid or the fields filled),
// "Sql" the same statement with the same values on a connection kept open.
#include "common/database.h"
#include "common/mod一般.h"
#include "common/代號規則.h"
#include "invoices/frm發票列印作業.h"
#include "masterdata/客戶查詢.h"
#include "platform/backgroundquery.h"
#include "platform/vb.h"
#include "largedb.h"
#include "lockprobe.h"
#include "recordwindow_bench.h"
#include "platform/clock.h"
#include "platform/flexgrid.h"
#include "support/dialogrecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <iterator>
#include <limits>
#include <sqlcipher/sqlite3.h>
#include <thread>

namespace {

struct Window : 量測視窗<frm發票列印作業> {
    Window() { 開啟(); }
    using 資料維護視窗::開始查詢;
    using frm發票列印作業::移動資料;
    using frm發票列印作業::組合查詢語法;
    using frm發票列印作業::設定;
};

sqldb::Connection& kept() {
    static std::unique_ptr<sqldb::Connection> c = 開啟資料庫();
    return *c;
}

// ---- The search pane -------------------------------------------------------------------
// Each search three ways: to its first screen (the grid painted with the first page, as the
// clerk first sees it), to its count in the status bar (made in the background once the first
// page is there), and to every row in the grid (read a page at a time, as scrolling to the end
// reads them). "rows" is the whole result, "shown" the rows of the first screen.

struct Search {
    const char* name;
    int criterion;  // 5: voided invoices only, by number with an empty text
    QString text;
    int order = 1;  // newest first, as the pane starts
    bool counted = true;  // false: its count is that of the same search newest first
};
const Search kSearches[] = {
    {"number part", 0, "0123"},   {"whole number", 0, "AB00500000"}, {"customer", 1, "客戶12345"},
    {"customer empty", 1, ""},    {"vat", 2, "1234"},                {"period", 3, "1120506"},
    {"tax kind", 4, "零稅率"},   {"voided", 5, ""},                  {"number part, by number", 0, "0123", 0},
    {"customer empty, by number", 1, "", 0}, {"customer empty, by customer", 1, "", 2},
    {"customer empty, by total", 1, "", 3},
    {"number part, by customer", 0, "0123", 2, false}, {"number part, by total", 0, "0123", 3, false},
    {"customer, by number", 1, "客戶12345", 0, false}, {"customer, by customer", 1, "客戶12345", 2, false},
    {"customer, by total", 1, "客戶12345", 3, false},   {"period, by number", 3, "1120506", 0, false},
    {"period, by customer", 3, "1120506", 2, false},    {"period, by total", 3, "1120506", 3, false},
    {"tax kind, by number", 4, "零稅率", 0, false},    {"tax kind, by customer", 4, "零稅率", 2, false},
    {"tax kind, by total", 4, "零稅率", 3, false},     {"taxed, by number", 4, "應稅", 0, false},
    {"taxed, by customer", 4, "應稅", 2, false},       {"taxed, by total", 4, "應稅", 3, false},
    {"voided, by number", 5, "", 0, false},             {"voided, by customer", 5, "", 2, false},
    {"voided, by total", 5, "", 3, false},
    // Texts that many customers contain, that no invoice contains, and a block of numbers made
    // long ago (ten thousand invoices, the oldest tenth of the table).
    {"customer many", 1, "客戶1"},   {"number absent", 0, "AC"},       {"number block", 0, "AB0012"},
    {"vat, by number", 2, "1234", 0, false},
    // A part of a period: one period of long ago, one that no period contains.
    {"period part", 3, "093030"},     {"period absent", 3, "9999"},
    {"number block, by number", 0, "AB0012", 0, false}, {"period part, by total", 3, "093030", 3, false},
    // A customer of a thousand invoices made long ago (its rows are added by the benchmark).
    {"customer of old", 1, "老客戶"},
    // Texts after wildcards: "_" asks for a character before the rest; wildcards alone.
    {"vat after a wildcard", 2, "_1234"}, {"customer wildcard", 1, "%"},
    // A tax kind that no invoice has; a business number part that one invoice in seven holds.
    {"tax free", 4, "免稅"},                             {"tax free, by number", 4, "免稅", 0, false},
    {"tax free, by customer", 4, "免稅", 2, false},    {"tax free, by total", 4, "免稅", 3, false},
    {"vat common", 2, "100"},                          {"vat common, by number", 2, "100", 0, false},
    {"vat common, by customer", 2, "100", 2, false},   {"vat common, by total", 2, "100", 3, false},
    {"customer of old, by customer", 1, "老客戶", 2, false}, {"customer of old, by total", 1, "老客戶", 3, false},
    // A business number of twenty invoices, and a text that ten thousand customers' codes hold
    // (a tenth of the invoices), in every order.
    {"vat rare", 2, "1069993"},                        {"vat rare, by number", 2, "1069993", 0, false},
    {"vat rare, by customer", 2, "1069993", 2, false}, {"vat rare, by total", 2, "1069993", 3, false},
    {"customers shared", 1, "C01"},                    {"customers shared, by number", 1, "C01", 0, false},
    {"customers shared, by customer", 1, "C01", 2, false}, {"customers shared, by total", 1, "C01", 3, false},
};

// Today: the last day of the invoices (a month end, the range of the default dates two months
// and this one), or the middle of that month (a range of three whole months before its end).
const QDateTime kToday[] = {QDateTime(largedb::kLastDay, QTime(17, 0)),
                            QDateTime(largedb::kLastDay.addDays(-16), QTime(17, 0))};

// The criteria set on the pane; range 0: the default dates (the three months to today's month
// end), 1: every date.
void setSearch(Window& w, const Search& s, bool allDates) {
    w.進入查詢模式();
    w.sopt查詢條件[s.criterion == 5 ? 0 : s.criterion]->click();
    if (s.criterion == 4) w.cbo查詢_課稅別->setCurrentText(s.text);
    else w.txt查詢內容[0]->setText(s.text);
    w.chk作廢->setChecked(s.criterion == 5);
    w.opt排序[s.order]->setChecked(true);
    if (allDates) {
        w.txt查詢內容[2]->setText("000-00-00");
        w.txt查詢內容[3]->setText("999-99-99");
    }
}

void searchLabel(benchmark::State& state, const std::string& end = {}) {
    const Search& s = kSearches[state.range(0)];
    state.SetLabel(std::string(s.name) + (s.criterion != 3 && state.range(1) ? ", all dates" : "") +
                   (state.range(2) ? ", mid-month" : "") + end);
}

int wholeCount(Window& w) {
    w.組合查詢語法();
    return kept().scalar("SELECT count(*) FROM (" + w.查詢語法.sql + ")", w.查詢語法.參數).toInt();
}

// The window with the benchmark's search set in its pane.
struct Searching {
    explicit Searching(benchmark::State& s) : state(s) {
        clock_::fix(kToday[s.range(2)]);
        setSearch(w, kSearches[s.range(0)], s.range(1));
    }
    ~Searching() { searchLabel(state, labelEnd); }
    bool database = (largedb::use(), true);
    DialogRecorder rec;
    Window w;
    benchmark::State& state;
    std::string labelEnd;
};

void SearchWindowFirstScreen(benchmark::State& state) {
    Searching s(state);
    for (auto _ : state) {
        s.w.開始查詢();
        s.w.MSHFlexGrid1->repaint();
    }
    state.counters["shown"] = s.w.MSHFlexGrid1->rows() - 1;
    state.counters["rows"] = wholeCount(s.w);
}

void SearchWindowCount(benchmark::State& state) {
    Searching s(state);
    QLabel* count = s.w.狀態欄(2);
    for (auto _ : state) {
        s.w.開始查詢();
        if (!QTest::qWaitFor([&] { return !count->text().startsWith("計數中"); }, 600000)) state.SkipWithError("no count");
    }
    state.counters["rows"] = count->text().toInt();
}

void SearchWindowAll(benchmark::State& state) {
    Searching s(state);
    for (auto _ : state) {
        s.w.開始查詢();
        s.w.MSHFlexGrid1->readThrough(std::numeric_limits<int>::max());
    }
    state.counters["rows"] = s.w.MSHFlexGrid1->rows() - 1;
}

// The raw statement on a kept connection: its first page, its count, all of its rows. "listed":
// the first page after the customers that the typed text matches are found, as any way of
// finding their invoices must (no index holds a text contained in the short name). "fresh": the
// first page on a connection of its own, opened for it as the window opens one for each action
// (every page read anew).
void SearchSql(benchmark::State& state, const char* what) {
    Searching s(state);
    Window& w = s.w;
    w.組合查詢語法();
    const QString sql = QString(what) == "count" ? "SELECT count(*) FROM (" + w.查詢語法.sql + ")"
                        : QString(what) == "all" ? w.查詢語法.sql
                                                 : w.查詢語法.sql + " LIMIT 100";
    int rows = 0;
    const bool count = QString(what) == "count";
    const bool listed = QString(what) == "listed";
    const QString pattern = 比對樣式(kSearches[state.range(0)].text, 比對方式::包含);
    const bool fresh = QString(what) == "fresh";
    for (auto _ : state) {
        if (listed)
            benchmark::DoNotOptimize(
                kept().query("SELECT 客戶代號 FROM 客戶資料 WHERE 客戶代號 LIKE ?1 OR 客戶簡稱 LIKE ?1", {pattern}));
        const sqldb::Rows r = (fresh ? *開啟資料庫() : kept()).query(sql, w.查詢語法.參數);
        rows = count ? r.rows[0][0].toInt() : r.count();
    }
    state.counters["rows"] = rows;
}

// ---- The same rows by every other plan ----------------------------------------------------
// Each plan is written out as plain SQL: the criterion's term, the range of dates and the order,
// with the way forced by the join's order, the index named and "+" on what must lead no plan.

struct Plan {
    QString name, sql;
};

// The plans that can find the rows of a search (?1 the text as a contains-pattern, ?2 and ?3 the
// dates, ?4 the text itself), selecting `columns`.
QVector<Plan> otherPlans(const Search& s, const QString& columns) {
    const QString invoicesFirst = "發票列印作業 INDEXED BY %1 CROSS JOIN 客戶資料 ON 客戶資料.客戶代號 = 發票列印作業.客戶代號";
    const QString customersFirst = "客戶資料 CROSS JOIN 發票列印作業 INDEXED BY %1 ON 發票列印作業.客戶代號 = 客戶資料.客戶代號";
    const QString customerTerm = "(客戶資料.客戶代號 LIKE ?1 OR 客戶資料.客戶簡稱 LIKE ?1)";
    const bool whole = (s.criterion == 0 && s.text.size() == 10) || (s.criterion == 3 && s.text.size() == 7);
    QString term;
    switch (s.criterion) {
    case 0: term = whole ? "發票列印作業.發票號碼 = ?4" : "發票列印作業.發票號碼 LIKE ?1"; break;
    case 1: term = "(發票列印作業.客戶代號 LIKE ?1 OR 客戶資料.客戶簡稱 LIKE ?1)"; break;
    case 2: term = "發票列印作業.統一編號 LIKE ?1"; break;
    case 3: term = whole ? "發票列印作業.發票月份 = ?4" : "發票列印作業.發票月份 LIKE ?1"; break;
    case 4: term = "發票列印作業.課稅別 LIKE ?1"; break;
    case 5: term = "發票列印作業.發票號碼 LIKE ?1 AND 發票列印作業.作廢 = 'Y'"; break;
    }
    const QString range = s.criterion == 3 ? "1" : "發票列印作業.建檔日期 BETWEEN ?2 AND ?3";
    const QString orders[] = {"發票列印作業.發票號碼 DESC",
                              "發票列印作業.建檔日期 DESC, 發票列印作業.建檔時間 DESC, 發票列印作業.發票號碼 DESC",
                              "發票列印作業.客戶代號 DESC, 發票列印作業.發票號碼 DESC",
                              "發票列印作業.總計, 發票列印作業.發票號碼 DESC"};
    const QString order = orders[s.order];
    const QString orderIndex[] = {"發票列印作業_號碼順序", "發票列印作業_建檔順序", "發票列印作業_客戶順序", "發票列印作業_總計順序"};
    const auto plan = [&](const QString& name, const QString& from, const QString& where, bool rangeLeads,
                          const QString& orderBy) {
        return Plan{name, "SELECT " + columns + " FROM " + from + " WHERE " + where + " AND " + (rangeLeads ? "" : "+") +
                              range + " ORDER BY " + orderBy};
    };
    QVector<Plan> plans = {
        plan("walk the order's index", invoicesFirst.arg(orderIndex[s.order]), term, s.order == 1, order),
        plan("read the table and sort", "發票列印作業 NOT INDEXED CROSS JOIN 客戶資料 ON 客戶資料.客戶代號 = 發票列印作業.客戶代號",
             term, false, "+" + order),
    };
    // By number, the number's index read whole is the walk.
    if (s.order != 0)
        plans << plan("read the number's index and sort", invoicesFirst.arg("發票列印作業_號碼順序"), term, false, "+" + order);
    if (s.criterion != 3)
        plans << plan("read the range and sort", invoicesFirst.arg("發票列印作業_建檔順序"), term, true, "+" + order);
    if (s.criterion == 1 && !s.text.isEmpty()) {
        plans << plan("the customers, their invoices by key, sorted", customersFirst.arg("發票列印作業_客戶代號"), customerTerm,
                      true, "+" + order);
        if (s.order == 2)
            plans << plan("the customers in order, each with its invoices in order", customersFirst.arg("發票列印作業_客戶順序"),
                          customerTerm, false, "客戶資料.客戶代號 DESC, 發票列印作業.發票號碼 DESC");
    }
    if (whole && s.criterion == 0)
        plans << plan("the key", invoicesFirst.arg("sqlite_autoindex_發票列印作業_1"), term, false, "+" + order);
    if (whole && s.criterion == 3) {
        plans << plan("the period's index and sort", invoicesFirst.arg("發票列印作業_發票月份"), term, false, "+" + order);
        if (s.order == 1) plans << plan("walk the period's index", invoicesFirst.arg("發票列印作業_期別建檔順序"), term, false, order);
    }
    return plans;
}

// The first screen of the window beside the first page of each other plan on a connection of its
// own (as the window opens one), in turns, so that the machine's load weighs on all alike. The
// time is the window's (median); "best_ms" that of the quickest other plan (median), "ratio" the
// window's over it. A plan that takes more than three times the window, and a second, is stopped
// and left out; one three times slower than the quickest is run once. Every plan must give the
// window's first page, row for row.
void SearchFirstScreenBeside(benchmark::State& state) {
    Searching s(state);
    Window& w = s.w;
    const Search& search = kSearches[state.range(0)];
    w.組合查詢語法();
    const QVariantList params = {比對樣式(search.text, 比對方式::包含), w.txt查詢內容[2]->text().trimmed(),
                                 w.txt查詢內容[3]->text().trimmed(), search.text};
    const QVector<Plan> plans = otherPlans(search, w.設定.查詢欄位);
    std::vector<std::vector<double>> took(plans.size());
    std::vector<double> window;
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? std::numeric_limits<double>::infinity() : v[v.size() / 2];
    };
    std::vector<bool> stopped(plans.size(), false);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w.開始查詢();
        w.MSHFlexGrid1->repaint();
        const double ms = t.nsecsElapsed() / 1e6;
        window.push_back(ms);
        state.SetIterationTime(ms / 1000);
        QStringList shown;
        for (int r = 1; r < w.MSHFlexGrid1->rows(); ++r)
            if (!w.MSHFlexGrid1->textMatrix(r, 9).isEmpty()) shown << w.MSHFlexGrid1->textMatrix(r, 9);
        // After the first turn, a plan three times slower than the quickest is not the best.
        double quickest = std::numeric_limits<double>::infinity();
        for (int i = 0; i < plans.size(); ++i)
            if (!stopped[i]) quickest = std::min(quickest, median(took[i]));
        for (int i = 0; i < plans.size(); ++i) {
            if (stopped[i] || median(took[i]) > 3 * quickest) continue;
            QElapsedTimer p;
            p.start();
            const auto c = 開啟資料庫();
            const double limitMs = std::max(1000.0, 3 * ms);
            struct Deadline {
                QElapsedTimer* timer;
                double ms;
            } deadline{&p, limitMs};
            sqlite3_progress_handler(
                c->handle(), 10000,
                [](void* d) {
                    auto* x = static_cast<Deadline*>(d);
                    return int(x->timer->nsecsElapsed() / 1e6 > x->ms);
                },
                &deadline);
            try {
                const QString& sql = plans[i].sql;
                const int bound = sql.contains("?4") ? 4 : sql.contains("?3") ? 3 : 1;
                const sqldb::Rows rows = c->query(sql + " LIMIT 100", params.mid(0, bound));
                took[i].push_back(p.nsecsElapsed() / 1e6);
                QStringList listed;
                for (const QVariantList& r : rows.rows) listed << r[9].toString();
                if (listed != shown) state.SkipWithError(("other rows: " + plans[i].name).toStdString().c_str());
            } catch (const sqldb::Error& e) {
                if (e.code() != SQLITE_INTERRUPT) state.SkipWithError((plans[i].name + ": " + e.text()).toStdString().c_str());
                stopped[i] = true;
                took[i].clear();
            }
        }
    }
    int best = -1;
    for (int i = 0; i < plans.size(); ++i)
        if (!stopped[i] && (best < 0 || median(took[i]) < median(took[best]))) best = i;
    state.counters["window_ms"] = median(window);
    state.counters["best_ms"] = best < 0 ? 0 : median(took[best]);
    state.counters["ratio"] = best < 0 ? 0 : median(window) / median(took[best]);
    s.labelEnd = " | best: " + (best < 0 ? std::string("none") : plans[best].name.toStdString());
}

// Each search over the default dates of both days (a period takes no dates: only the first),
// and over all dates.
void addSearches(benchmark::internal::Benchmark* b, bool countedOnly) {
    for (int s = 0; s < int(std::size(kSearches)); ++s) {
        if (!kSearches[s].counted && countedOnly) continue;
        b->Args({s, 0, 0});
        if (kSearches[s].criterion != 3) b->Args({s, 0, 1})->Args({s, 1, 0});
    }
    b->Unit(benchmark::kMillisecond);
}
void searchArgs(benchmark::internal::Benchmark* b) { addSearches(b, false); }
void countArgs(benchmark::internal::Benchmark* b) { addSearches(b, true); }
BENCHMARK(SearchWindowFirstScreen)->Apply(searchArgs);
BENCHMARK(SearchFirstScreenBeside)->Apply(searchArgs)->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(SearchSql, first, "first")->Apply(searchArgs);
BENCHMARK_CAPTURE(SearchSql, fresh, "fresh")->Apply(searchArgs);
// The searches of a typed customer text.
void listedArgs(benchmark::internal::Benchmark* b) {
    for (int s = 0; s < int(std::size(kSearches)); ++s)
        if (kSearches[s].criterion == 1 && !kSearches[s].text.isEmpty()) b->Args({s, 0, 0})->Args({s, 0, 1})->Args({s, 1, 0});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(SearchSql, listed, "listed")->Apply(listedArgs);
BENCHMARK(SearchWindowCount)->Apply(countArgs);
BENCHMARK_CAPTURE(SearchSql, count, "count")->Apply(countArgs);
// Every row: seconds for the longest results, so once each. A page of an order that sorts the
// rows after finding them sorts every invoice of the range again: every page of a million
// invoices in such an order would take hours, so those are left out over all dates.
void allArgs(benchmark::internal::Benchmark* b) {
    for (int s = 0; s < int(std::size(kSearches)); ++s)
        for (int all : {0, 1})
            if (kSearches[s].counted && (kSearches[s].criterion != 3 || !all) && (kSearches[s].order == 1 || !all))
                b->Args({s, all, 0});
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(SearchWindowAll)->Apply(allArgs);
BENCHMARK_CAPTURE(SearchSql, all, "all")->Apply(allArgs);

// The count as the window makes it, in slices, with the longest of its statements (the longest
// it holds the read lock) and the longest wait of a save on another workstation meanwhile: a
// connection that takes the write lock and lets it go again (nothing written), every 20 ms
// while the count runs.
struct CountWatch {
    std::atomic<std::int64_t> longestNs = 0;
    std::atomic<int> statements = 0;
    static int traced(unsigned, void* self, void*, void* ns) {
        auto* w = static_cast<CountWatch*>(self);
        const std::int64_t took = *static_cast<sqlite3_int64*>(ns);
        ++w->statements;
        for (std::int64_t l = w->longestNs; took > l && !w->longestNs.compare_exchange_weak(l, took);) {}
        return 0;
    }
};

// The count as the window makes it.
sqldb::PagedQuery countOf(const Window& w) {
    const bool own = !w.查詢語法.計數sql.isEmpty();
    return sqldb::PagedQuery(own ? w.查詢語法.計數sql : w.查詢語法.sql, own ? w.查詢語法.計數參數 : w.查詢語法.參數);
}

void SearchCountLocks(benchmark::State& state) {
    Searching s(state);
    s.w.組合查詢語法();
    CountWatch watch;
    int rows = -1;
    qint64 longestWaitNs = 0;
    for (auto _ : state) {
        std::atomic<bool> counted = false;
        std::thread saver([&] {
            const auto other = 開啟資料庫();
            while (!counted) {
                QElapsedTimer t;
                t.start();
                other->script("BEGIN EXCLUSIVE; ROLLBACK;");
                longestWaitNs = std::max(longestWaitNs, t.nsecsElapsed());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        sqldb::BackgroundCount count(
            [&] {
                auto c = 開啟資料庫();
                sqlite3_trace_v2(c->handle(), SQLITE_TRACE_PROFILE, &CountWatch::traced, &watch);
                return c;
            },
            countOf(s.w), &s.w,
            [&](int n) {
                rows = n;
                counted = true;
            },
            [&](const std::exception&) { counted = true; });
        if (!QTest::qWaitFor([&] { return counted.load(); }, 300000)) state.SkipWithError("no count");
        counted = true;
        saver.join();
    }
    if (rows < 0) state.SkipWithError("the count failed");
    state.counters["rows"] = rows;
    state.counters["statements"] = watch.statements.load();
    state.counters["longest_lock_ms"] = double(watch.longestNs) / 1e6;
    state.counters["longest_save_wait_ms"] = double(longestWaitNs) / 1e6;
}
BENCHMARK(SearchCountLocks)->Apply(searchArgs)->Iterations(1);

// The rows as the grid reads them (range 3 = 1): where SQLite sorts them, through the count's
// walk of them, a slice at a time; or (0) as before, the one sorted statement.
sqldb::PagedQuery rowsOf(const Window& w, bool throughWalk) {
    const auto& q = w.查詢語法;
    return throughWalk ? sqldb::PagedQuery(q.sql, q.參數, q.計數sql, q.計數參數, q.計數識別) : sqldb::PagedQuery(q.sql, q.參數);
}

// Scrolling to the last row as the grid reads the rows, a page at a time, each page on a
// connection of its own (range 4 = 1: the first screen only): the longest of its statements (the
// longest it holds the read lock), the longest wait of another workstation for the file's
// write lock meanwhile (LockProbe), and the time to the last row.
void SearchScrollLocks(benchmark::State& state) {
    Searching s(state);
    s.w.組合查詢語法();
    CountWatch watch;
    int rows = 0;
    qint64 longestWaitMs = 0;
    for (auto _ : state) {
        LockProbe probe(largedb::use(), largedb::kPassword);
        sqldb::PagedQuery q = rowsOf(s.w, state.range(3));
        while (!q.atEnd()) {
            const auto c = 開啟資料庫();
            sqlite3_trace_v2(c->handle(), SQLITE_TRACE_PROFILE, &CountWatch::traced, &watch);
            rows += q.next(*c, 100).count();
            if (state.range(4)) break;
        }
        longestWaitMs = std::max(longestWaitMs, probe.stop());
    }
    s.labelEnd = std::string(state.range(3) ? ", through the walk" : ", one sorted statement") +
                 (state.range(4) ? ", first screen" : ", to the last row");
    state.counters["rows"] = rows;
    state.counters["statements"] = watch.statements.load();
    state.counters["longest_lock_ms"] = double(watch.longestNs) / 1e6;
    state.counters["longest_save_wait_ms"] = double(longestWaitMs);
}
// The longest walks over all dates: a business number that the sample holds often and the rest
// seldom, by customer; a text that ten thousand customers' codes hold, by total; a rare business
// number by customer and by total (found and sorted); every invoice by customer.
const char* const kLongWalks[] = {"vat common, by customer", "customers shared, by total", "vat rare, by customer",
                                  "vat rare, by total", "customer empty, by customer"};
int searchIndex(const char* name) {
    return int(std::find_if(std::begin(kSearches), std::end(kSearches),
                            [&](const Search& x) { return QString(x.name) == name; }) -
               std::begin(kSearches));
}
void lockArgs(benchmark::internal::Benchmark* b) {
    for (const char* name : kLongWalks) b->Args({searchIndex(name), 1, 0});
    b->Unit(benchmark::kMillisecond);
}
// Each of them to the last row and its first screen, read both ways.
void scrollArgs(benchmark::internal::Benchmark* b) {
    for (const char* name : kLongWalks)
        for (int firstScreen : {1, 0})
            for (int walk : {0, 1}) b->Args({searchIndex(name), 1, 0, walk, firstScreen});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(SearchScrollLocks)->Apply(scrollArgs)->Iterations(1)->UseRealTime();
BENCHMARK(SearchCountLocks)->Name("SearchCountLocksWorst")->Apply(lockArgs)->Iterations(1)->UseRealTime();

// ---- Previous and next from the middle of the invoices ----------------------------------

const QString kMiddle = "AB00500000";

void StepWindow(benchmark::State& state) {
    largedb::use();
    DialogRecorder rec;
    Window w;
    const 移動方向 direction = state.range(0) ? 移動方向::下一筆 : 移動方向::上一筆;
    for (auto _ : state) {
        w.目前代號 = kMiddle;
        w.移動資料(direction);
    }
    state.SetLabel(state.range(0) ? "next" : "previous");
    if (w.目前代號 == kMiddle) state.SkipWithError("no step");
}
BENCHMARK(StepWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void StepSql(benchmark::State& state) {
    largedb::use();
    const bool older = state.range(0) == 0;
    for (auto _ : state) {
        const sqldb::Rows key =
            kept().query("SELECT 建檔日期, 建檔時間, 發票號碼 FROM 發票列印作業 WHERE 發票號碼 = ?1", {kMiddle});
        benchmark::DoNotOptimize(kept().scalar(
            older ? "SELECT 發票號碼 FROM 發票列印作業 WHERE (建檔日期, 建檔時間, 發票號碼) < (?1, ?2, ?3)"
                    " ORDER BY 建檔日期 DESC, 建檔時間 DESC, 發票號碼 DESC LIMIT 1"
                  : "SELECT 發票號碼 FROM 發票列印作業 WHERE (建檔日期, 建檔時間, 發票號碼) > (?1, ?2, ?3)"
                    " ORDER BY 建檔日期, 建檔時間, 發票號碼 LIMIT 1",
            key.rows[0]));
    }
    state.SetLabel(older ? "previous" : "next");
}
BENCHMARK(StepSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- Look-ups by code or name --------------------------------------------------------------

struct Lookup {
    const char* name;
    bool product;
    QString text;
};
const Lookup kLookups[] = {
    {"customer by code", false, "C054321"},
    {"customer by name", false, "客戶54321"},
    {"product by code", true, "P0765432"},
    {"product by name", true, "品名765432"},
};

void LookupWindow(benchmark::State& state) {
    largedb::use();
    DialogRecorder rec;
    Window w;
    const Lookup& l = kLookups[state.range(0)];
    for (auto _ : state) {
        if (l.product) w.依品名代號取得品名資料(l.text);
        else 依客戶代號取得客戶資料(l.text);
    }
    state.SetLabel(l.name);
    if (vb::text(輔助選取資料[0]).isEmpty()) state.SkipWithError("nothing found");
}
BENCHMARK(LookupWindow)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void LookupSql(benchmark::State& state) {
    largedb::use();
    const Lookup& l = kLookups[state.range(0)];
    const QString sql = l.product ? "SELECT 品名代號, 發票品名, 單價 FROM 品名資料 WHERE 品名代號 = ?1 OR 發票品名 = ?1 LIMIT 1"
                                  : "SELECT 客戶代號, 客戶簡稱, 電話1 AS 聯絡電話, 傳真號碼, 聯絡人, 發票稅率, 結帳日, 內稅,"
                                    " 統一編號 FROM 客戶資料 WHERE 客戶代號 = ?1 OR 客戶簡稱 = ?1 LIMIT 1";
    for (auto _ : state) benchmark::DoNotOptimize(kept().query(sql, {l.text}));
    state.SetLabel(l.name);
}
BENCHMARK(LookupSql)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// ---- Opening the invoice window: a new invoice with the period's next number --------------

void OpenInvoiceWindow(benchmark::State& state) {
    largedb::use();
    DialogRecorder rec;
    for (auto _ : state) {
        Window w;
        benchmark::DoNotOptimize(w.txt發票號碼->text());
    }
    if (!rec.messages.isEmpty()) state.SkipWithError("a message was shown");
}
BENCHMARK(OpenInvoiceWindow)->Unit(benchmark::kMillisecond);

}  // namespace
