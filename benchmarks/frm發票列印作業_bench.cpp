// The invoice window on a database of 100,000 invoices with two rows each: opening it (load and
// the first activation, which starts a new invoice with the period's next number), saving a new
// invoice of four rows (through to the next new invoice, without the offered preview), and
// stepping back and forth.
#include "common/database.h"
#include "common/mod一般.h"
#include "invoices/frm發票列印作業.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "support/dialogrecorder.h"
#include "support/statementlog.h"
#include "support/testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr int kInvoices = 100000;
// The statement with which every connection proves its key and file as it opens.
const QString kOpenCheck = "SELECT count(*) FROM sqlite_master";
const QDate kFirstDay(2010, 8, 1);

QString rocDate(const QDate& d) {
    return QString("%1-%2-%3").arg(d.year() - 1911, 3, 10, QChar('0')).arg(d.month(), 2, 10, QChar('0'))
        .arg(d.day(), 2, 10, QChar('0'));
}

struct Window : frm發票列印作業 {
    void 開啟() {
        activateWindow();
        (void)QTest::qWaitForWindowActive(this);  // the window reads its data when first activated
    }
    using 資料維護視窗::儲存此筆資料;
    using 資料維護視窗::移至上一筆;
    using 資料維護視窗::移至下一筆;
    using 資料維護視窗::移至第一筆;
    using 資料維護視窗::移至最末筆;
    using 資料維護視窗::進入修改模式;
};

// Twenty invoices a day; "today" is the day of the last ones. A plain and a keyed database; the
// settings point at the one asked for.
const TestDb& invoices(bool keyed = false) {
    static TestDb* dbs[2] = {};
    TestDb*& db = dbs[keyed];
    if (!db) db = [keyed] {
        auto* d = new TestDb(keyed ? "bench-password" : "");
        auto c = d->open();
        sqldb::Transaction t(*c);
        c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 統一編號) VALUES ('C001', '甲公司', '12345678')");
        sqldb::Statement head(*c,
                              "INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號,"
                              " 課稅別, 作廢, 內稅, 合計, 稅額, 總計, 列印) VALUES (?1, ?2, ?3, ?4, 'C001',"
                              " '12345678', '應稅', 'N', 0, 300, 15, 315, 'Y')");
        sqldb::Statement line(*c,
                              "INSERT INTO 發票明細 (品名代號, 發票品名, 數量, 單價, 金額, 發票號碼, 序)"
                              " VALUES ('P01', '影印紙', 1, 150, 150, ?1, ?2)");
        for (int i = 0; i < kInvoices; ++i) {
            const QDate day = kFirstDay.addDays(i / 20);
            const QString no = QString("AB%1").arg(i + 1, 8, 10, QChar('0'));
            const int first = day.month() % 2 == 1 ? day.month() : day.month() - 1;
            const QString period = QString("%1%2%3").arg(day.year() - 1911, 3, 10, QChar('0'))
                                       .arg(first, 2, 10, QChar('0')).arg(first + 1, 2, 10, QChar('0'));
            head.bindAll({no, rocDate(day), QString("%1:%2").arg(8 + i % 20 / 6, 2, 10, QChar('0'))
                                                .arg(i % 6 * 10, 2, 10, QChar('0')),
                          period});
            head.step();
            head.reset();
            for (int r = 1; r <= 2; ++r) {
                line.bindAll({no, r});
                line.step();
                line.reset();
            }
        }
        t.commit();
        clock_::fix(QDateTime(kFirstDay.addDays((kInvoices - 1) / 20), QTime(12, 0)));
        return d;
    }();
    settings::override(db->password(), db->folder(), "pdf:" + db->folder());
    資料庫密碼 = db->password();
    資料庫連線字串 = db->path();
    return *db;
}

void InvoiceOpenWindow(benchmark::State& state) {
    invoices();
    DialogRecorder rec;
    for (auto _ : state) {
        Window w;
        w.show();
        w.開啟();
        benchmark::DoNotOptimize(w.txt發票號碼->text());
    }
    if (!rec.messages.isEmpty()) state.SkipWithError("a message was shown");
}
BENCHMARK(InvoiceOpenWindow)->Unit(benchmark::kMillisecond);

// Plain and keyed; "connections" counts the database opens of one save.
void InvoiceSaveFourRows(benchmark::State& state) {
    invoices(state.range(0));
    DialogRecorder rec;
    Window w;
    w.show();
    w.開啟();
    for (auto _ : state) {
        state.PauseTiming();
        w.txt客戶代號->setText("C001");
        w.lbl客戶簡稱->setText("甲公司");
        w.txt統一編號->setText("12345678");
        for (int r = 1; r <= 4; ++r) {
            w.fml明細->setText(r, 1, "P01");
            w.fml明細->setText(r, 2, "影印紙");
            w.fml明細->setText(r, 3, "2");
            w.fml明細->setText(r, 4, "150");
            w.fml明細->setText(r, 5, "300");
        }
        w.明細列數 = 4;
        rec.messages.clear();
        rec.answer(dialogs::Ok);
        rec.answer(dialogs::No);  // no preview: the save alone is measured
        StatementLog log;
        state.ResumeTiming();
        w.儲存此筆資料();
        state.counters["connections"] = double(log.statements.count(kOpenCheck));
        if (rec.texts() != QStringList({"資料儲存完畢!", "確定要列印嗎?"})) {
            state.SkipWithError(rec.texts().join(" | ").toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(InvoiceSaveFourRows)->Arg(0)->Arg(1)->ArgName("keyed")->Unit(benchmark::kMillisecond);

// The same invoice written as the raw transaction beside it: a connection of its own (the key
// derived once, as the window's), the header and its four rows, the commit.
void InvoiceSaveFourRowsSql(benchmark::State& state) {
    invoices(state.range(0));
    static int saved = 0;  // numbers not taken by an earlier repetition
    for (auto _ : state) {
        const QString no = QString("ZZ%1").arg(++saved, 8, 10, QChar('0'));
        const auto c = 開啟資料庫();
        sqldb::Transaction t(*c);
        c->exec("INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 發票月份, 建檔時間, 客戶代號, 統一編號, 課稅別, 作廢, 合計,"
                " 稅額, 總計, 備註1, 備註2, 備註3, 內稅, 列印) VALUES (?1, '115-01-05', '1150102', '12:00', 'C001',"
                " '12345678', '應稅', 'N', 1200, 60, 1260, '', '', '', 0, 'N')",
                {no});
        c->exec("DELETE FROM 發票明細 WHERE 發票號碼 = ?1", {no});
        for (int r = 1; r <= 4; ++r)
            c->exec("INSERT INTO 發票明細 (品名代號, 發票品名, 數量, 單價, 金額, 發票號碼, 序)"
                    " VALUES ('P01', '影印紙', 2, 150, 300, ?1, ?2)",
                    {no, r});
        t.commit();
    }
}
BENCHMARK(InvoiceSaveFourRowsSql)->Arg(0)->Arg(1)->ArgName("keyed")->Unit(benchmark::kMillisecond);

// Browsing reads the list from the newest end: a step back from the newest is the usual case,
// a step forward from the oldest the longest.
void browse(benchmark::State& state, void (Window::*from)(), void (Window::*step)()) {
    invoices();
    DialogRecorder rec;
    Window w;
    w.show();
    w.開啟();
    w.進入修改模式();
    for (auto _ : state) {
        state.PauseTiming();
        (w.*from)();
        state.ResumeTiming();
        (w.*step)();
    }
}

void InvoicePreviousFromNewest(benchmark::State& state) { browse(state, &Window::移至最末筆, &Window::移至上一筆); }
BENCHMARK(InvoicePreviousFromNewest)->Unit(benchmark::kMillisecond);

void InvoiceNextFromOldest(benchmark::State& state) { browse(state, &Window::移至第一筆, &Window::移至下一筆); }
BENCHMARK(InvoiceNextFromOldest)->Unit(benchmark::kMillisecond);

}  // namespace
