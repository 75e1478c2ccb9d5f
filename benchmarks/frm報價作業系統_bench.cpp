// The quotation window on a database of 100,000 quotations with three lines each: opening it
// (load and the first activation, which starts a new quotation), stepping to the next
// quotation, and saving a new quotation of fifteen lines (the number drawn, header and lines
// written, the saved quotation shown again).
#include "common/mod一般.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "quotations/frm報價作業系統.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr int kQuotations = 100000;
constexpr int kLines = 15;

struct Window : frm報價作業系統 {
    void 開啟() {
        activateWindow();
        (void)QTest::qWaitForWindowActive(this);  // the window reads its data when first activated
    }
    using 資料維護視窗::儲存此筆資料;
    using 資料維護視窗::移至下一筆;
    using 資料維護視窗::移至第一筆;
    using 資料維護視窗::進入修改模式;
    using 資料維護視窗::進入新增模式;
};

// Ten quotations a day over about 27 years, numbered by month; today is after the last one.
const TestDb& quotations() {
    static TestDb* db = [] {
        auto* d = new TestDb;
        auto c = d->open();
        sqldb::Transaction t(*c);
        c->exec("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 發票稅率) VALUES ('C001', '甲公司', 5)");
        for (int i = 1; i <= 200; ++i)
            c->exec("INSERT INTO 報價資料 (代號, 報價內容, 單價, 單位, 備註) VALUES (?1, '品項', 10, '張', '')", {QString("%1").arg(i, 4, 10, QChar('0'))});
        sqldb::Statement head(*c,
                              "INSERT INTO 報價作業 (報價單號, 報價日期, 成交, 客戶代號, 印件名稱, 數量, 合計, 稅額,"
                              " 總計) VALUES (?1, ?2, 'N', 'C001', '型錄', 1000, 300, 15, 315)");
        sqldb::Statement line(*c, "INSERT INTO 報價明細 VALUES ('0001', '品項', '', 10, '張', 10, 100, ?1, ?2)");
        const QDate first(1998, 1, 1);
        QMap<QString, int> serials;
        for (int i = 0; i < kQuotations; ++i) {
            const QDate day = first.addDays(i / 10);
            const QString month = QString("%1%2").arg(day.year() - 1911, 3, 10, QChar('0')).arg(day.month(), 2, 10, QChar('0'));
            const QString no = month + QString("%1").arg(++serials[month], 4, 10, QChar('0'));
            head.bindAll({no, month + QString("%1").arg(day.day(), 2, 10, QChar('0'))});
            head.step();
            head.reset();
            for (int r = 1; r <= 3; ++r) {
                line.bindAll({no, r});
                line.step();
                line.reset();
            }
        }
        t.commit();
        clock_::fix(QDateTime(first.addDays(kQuotations / 10), QTime(12, 0)));
        return d;
    }();
    settings::override(db->password(), db->folder(), "pdf:" + db->folder());
    資料庫密碼 = db->password();
    資料庫連線字串 = db->path();
    return *db;
}

void QuotationOpenWindow(benchmark::State& state) {
    quotations();
    DialogRecorder rec;
    for (auto _ : state) {
        Window w;
        w.show();
        w.開啟();
        benchmark::DoNotOptimize(w.txt報價日期->text());
    }
    if (!rec.messages.isEmpty()) state.SkipWithError(rec.texts().join(" | ").toStdString().c_str());
}
BENCHMARK(QuotationOpenWindow)->Unit(benchmark::kMillisecond);

// The catalogue made of n items, their codes four letters or digits.
void setCatalogue(int n) {
    auto c = quotations().open();
    sqldb::Transaction t(*c);
    c->exec("DELETE FROM 報價資料");
    c->exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?1)"
            " INSERT INTO 報價資料 (代號, 報價內容, 單價, 單位, 備註) SELECT substr(d, i / 46656 % 36 + 1, 1) || substr(d, i / 1296 % 36 + 1, 1)"
            " || substr(d, i / 36 % 36 + 1, 1) || substr(d, i % 36 + 1, 1), '品項' || i, 10, '張', ''"
            " FROM k, (SELECT '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ' AS d)",
            {n});
    t.commit();
}

// A step to the next quotation with a catalogue of so many items (the window's catalogue for
// the look-up of a typed code). The catalogue is then put back as the other benchmarks have it.
void QuotationNext(benchmark::State& state) {
    quotations();
    setCatalogue(int(state.range(0)));
    {
        DialogRecorder rec;
        Window w;
        w.show();
        w.開啟();
        w.進入修改模式();
        w.移至第一筆();
        for (auto _ : state) w.移至下一筆();
        if (!rec.messages.isEmpty()) state.SkipWithError(rec.texts().join(" | ").toStdString().c_str());
    }
    setCatalogue(200);
}
BENCHMARK(QuotationNext)->ArgName("items")->Arg(200)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void QuotationSaveFifteenLines(benchmark::State& state) {
    quotations();
    DialogRecorder rec;
    Window w;
    w.show();
    w.開啟();
    for (auto _ : state) {
        state.PauseTiming();
        w.進入新增模式();
        w.txt客戶代號->setText("C001");
        w.lbl客戶簡稱->setText("甲公司");
        w.客戶發票稅率 = 5;
        for (int r = 1; r <= kLines; ++r) {
            w.fml明細->setText(r, 1, "0001");
            w.fml明細->setText(r, 2, "品項");
            w.fml明細->setText(r, 4, "10.00");
            w.fml明細->setText(r, 5, "張");
            w.fml明細->setText(r, 6, "10.00");
            w.fml明細->setText(r, 7, "100");
        }
        w.明細列數 = kLines;
        rec.messages.clear();
        state.ResumeTiming();
        w.儲存此筆資料();
        if (rec.texts() != QStringList{"資料儲存完畢!"}) {
            state.SkipWithError(rec.texts().join(" | ").toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(QuotationSaveFifteenLines)->Unit(benchmark::kMillisecond);

}  // namespace
