// The invoice search pane over 100,000 invoices of ten years (about 27 a day, 500 customers):
// the first search (this month and the two before, newest first), each criterion, each order.
#include "invoices/frm發票列印作業.h"
#include "platform/clock.h"
#include "platform/flexgrid.h"
#include "support/dialogrecorder.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr int kInvoices = 100000;
constexpr int kCustomers = 500;
const QDate kToday(2024, 5, 7);

// The constructor does the preparation, so a benchmark's loop starts with the window active and
// already in search mode. The using declarations make the base class's methods public here, so
// that the benchmarks can call them.
struct Window : frm發票列印作業 {
    Window() {
        show();
        activateWindow();
        (void)QTest::qWaitForWindowActive(this);  // the window reads its data when first activated
        進入查詢模式();
    }
    using 資料維護視窗::進入查詢模式;
    using 資料維護視窗::開始查詢;
};

// Pads on the left but does not cut: digits(5, 2) gives "05", digits(123, 2) stays "123".
QString digits(int n, int width) { return QString("%1").arg(n, width, 10, QChar('0')); }

// 2024-05-07 becomes 113-05-07; the fixed widths make the order of the texts the order of the
// dates.
QString rocDate(const QDate& d) {
    return digits(d.year() - 1911, 3) + "-" + digits(d.month(), 2) + "-" + digits(d.day(), 2);
}

const TestDb& invoices() {
    static TestDb* db = [] {
        // Fixed inside the one-time setup, so a benchmark has to call invoices() before it makes
        // its Window.
        clock_::fix(QDateTime(kToday, QTime(10, 0)));
        auto* d = new TestDb;
        auto c = d->open();
        sqldb::Transaction t(*c);
        sqldb::Statement customer(*c, "INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜) VALUES (?1, ?2, ?2)");
        for (int i = 0; i < kCustomers; ++i) {
            customer.bindAll({"C" + digits(i, 4), QString("客戶%1").arg(i)});
            customer.step();
            customer.reset();
        }
        sqldb::Statement invoice(*c,
                                 "INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號,"
                                 " 課稅別, 作廢, 內稅, 合計, 稅額, 總計, 列印) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0,"
                                 " ?9, ?10, ?11, 'Y')");
        const QDate first = kToday.addDays(-3650);
        const QStringList kinds = {"應稅", "零稅率", "免稅"};
        for (int i = 0; i < kInvoices; ++i) {
            // Dates rise with i: invoice 0 falls on the first day, and 99999 * 3650 / 100000 =
            // 3649 puts the last one on the day before kToday.
            const QDate day = first.addDays(qint64(i) * 3650 / kInvoices);
            // Rounds up to the even month that ends the two-month period: May gives (5 + 1) / 2 *
            // 2 = 6 and June also 6, so both belong to 1130506 in 2024.
            const int month = (day.month() + 1) / 2 * 2;
            const QString period = digits(day.year() - 1911, 3) + digits(month - 1, 2) + digits(month, 2);
            const double amount = 100 + i % 997;
            // Multiples of 20 are tested first, so invoice 60 is 零稅率, while 30 and 90 are 免稅.
            const QString kind = kinds[i % 20 == 0 ? 1 : i % 30 == 0 ? 2 : 0];
            // Customer and 統一編號 both follow i % 500, so a customer keeps one number over its 200
            // invoices; the largest, 13951581, still has eight digits.
            invoice.bindAll({"AB" + digits(i, 8), rocDate(day), digits(8 + i % 10, 2) + ":" + digits(i % 60, 2),
                             period, "C" + digits(i % kCustomers, 4), QString::number(10000000 + i % kCustomers * 7919),
                             kind, i % 50 == 0 ? "Y" : "N", amount, amount * 0.05, amount * 1.05});
            invoice.step();
            invoice.reset();
        }
        t.commit();
        return d;
    }();
    return *db;
}

void FirstSearch(benchmark::State& state) {
    invoices();
    DialogRecorder rec;
    Window w;
    // The constructor has entered search mode once already, so a pass measures entering it again.
    for (auto _ : state) w.進入查詢模式();
    state.counters["rows"] = w.MSHFlexGrid1->rows() - 1;
}
BENCHMARK(FirstSearch)->Unit(benchmark::kMillisecond);

// Criterion 0 to 4 with a typical text; 5: voided invoices only.
void ByCriterion(benchmark::State& state) {
    invoices();
    DialogRecorder rec;
    Window w;
    const int criterion = int(state.range(0));
    // Indexed by criterion; 1130304 has the form of the periods built above, March and April 2024.
    const QString texts[] = {"0123", "客戶12", "1001", "1130304", "零稅率", ""};
    if (criterion < 5) {
        w.sopt查詢條件[criterion]->click();
        if (criterion == 4) w.cbo查詢_課稅別->setCurrentText(texts[4]);
        else w.txt查詢內容[0]->setText(texts[criterion]);
    } else {
        w.chk作廢->setChecked(true);
    }
    for (auto _ : state) w.開始查詢();
    state.counters["rows"] = w.MSHFlexGrid1->rows() - 1;
}
BENCHMARK(ByCriterion)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The first search's invoices in each of the four orders.
void ByOrder(benchmark::State& state) {
    invoices();
    DialogRecorder rec;
    Window w;
    // Chosen before the loop, so that only the search itself is timed.
    w.opt排序[state.range(0)]->setChecked(true);
    for (auto _ : state) w.開始查詢();
    state.counters["rows"] = w.MSHFlexGrid1->rows() - 1;
}
BENCHMARK(ByOrder)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
