// The product listing of 100,000 products printed to a PDF file, beside a plain QPainter loop
// that reads the same rows and writes the same pages: the same texts in the same fonts at the
// same places, the same lines. The report engine lays out and draws page by page, so its
// memory should stay near the loop's.
//
// peak_MB is the process's peak resident memory so far (getrusage): run one benchmark per
// process to read it for that benchmark alone, e.g.
//   quillane_bench --benchmark_filter=ListingToPdf
//   quillane_bench --benchmark_filter=PlainPainterLoop
#include "common/mod一般.h"
#include "common/日期格式.h"
#include "platform/vb.h"
#include "masterdata/rpt品名名冊資料表.h"
#include "platform/fonts.h"
#include "peakmemory.h"
#include "support/testdb.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProducts = 100000;

const TestDb& products() {
    static TestDb* db = [] {
        auto* d = new TestDb;
        auto c = d->open();
        sqldb::Transaction t(*c);
        c->exec("INSERT INTO 公司基本資料 (公司名稱) VALUES ('大同文具有限公司')");
        sqldb::Statement insert(*c, "INSERT INTO 品名資料 (品名代號, 發票品名, 單價, 建檔日期) VALUES (?1, ?2, ?3, ?4)");
        for (int i = 0; i < kProducts; ++i) {
            insert.bindAll({QString("P%1").arg(i, 6, 10, QChar('0')), QString("品名%1 影印紙 A4 80磅").arg(i),
                            i * 1.5, "1130507"});
            insert.step();
            insert.reset();
        }
        t.commit();
        return d;
    }();
    return *db;
}

// base_MB is the peak before the run (the application and the fixture database), so that
// peak_MB - base_MB is the run's own share.
void report(benchmark::State& state, double base, const QString& pdf) {
    state.counters["base_MB"] = base;
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["pdf_MB"] = double(QFileInfo(pdf).size()) / (1024 * 1024);
}

void ListingToPdf(benchmark::State& state) {
    products();
    const double base = peakMegabytes();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("listing.pdf");
    int pages = 0;
    for (auto _ : state) {
        報表條件一起 = 全部列印碼;
        rpt品名名冊資料表 r;
        r.exportPdf(pdf);
        state.PauseTiming();
        pages = r.pageCount();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    report(state, base, pdf);
}
BENCHMARK(ListingToPdf)->Unit(benchmark::kSecond)->Iterations(1);

// The listing's pages written by hand: Letter paper, margins 400 (left and top) and 1000
// (bottom), a header of 2280 and 26 rows of 465 a page, the count after the last row.
void PlainPainterLoop(benchmark::State& state) {
    const TestDb& db = products();
    const double base = peakMegabytes();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("plain.pdf");
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins({});
        writer.setResolution(1200);
        QPainter p(&writer);
        const double f = writer.logicalDpiX() / 1440.0;
        const QFont title20 = fonts::printed("標楷體", 20, false), title18 = fonts::printed("標楷體", 18, false),
                    text = fonts::printed("新細明體", 12, false);
        p.setPen(QPen(Qt::black, 15 * f));
        auto textAt = [&](double l, double t, double w, double h, const QString& s,
                          int align = Qt::AlignLeft) {
            p.drawText(QRectF((400 + l) * f, t * f, w * f, h * f),
                       align | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, s);
        };
        auto lineAt = [&](double x1, double x2, double y) {
            p.drawLine(QPointF((400 + x1) * f, y * f), QPointF((400 + x2) * f, y * f));
        };
        auto c = db.open();
        sqldb::Statement rows(*c, "SELECT 品名代號, 發票品名, 單價, 建檔日期 FROM 品名資料 ORDER BY 品名代號");
        const QString company = vb::trim(vb::text(c->scalar("SELECT 公司名稱 FROM 公司基本資料")));
        const QString today = 取得民國日期文字();
        int page = 0, count = 0;
        double y = 0;
        while (rows.step()) {
            if (count % 26 == 0) {
                if (page++) writer.newPage();
                const double top = 400;
                p.setFont(title20);
                textAt(90, top, 10710, 540, company, Qt::AlignHCenter);
                p.setFont(title18);
                textAt(3960, top + 540, 2970, 480, "品名名冊資料表");
                p.setFont(text);
                textAt(90, top + 1425, 1260, 300, "印表日期：");
                textAt(1350, top + 1425, 1170, 300, today);
                textAt(8820, top + 1425, 1260, 300, "頁　　次：");
                textAt(10080, top + 1425, 720, 300, QString::number(page));
                lineAt(90, 10800, top + 1815);
                textAt(90, top + 1905, 2340, 300, "品   名   代   號");
                textAt(2475, top + 1905, 5400, 300, "品　　　名");
                textAt(7920, top + 1905, 1665, 300, "單　　價");
                textAt(9630, top + 1905, 1170, 300, "建檔日期");
                for (const auto& [x1, x2] : {std::pair{90, 2430}, {2475, 7875}, {7920, 9585}, {9630, 10800}})
                    lineAt(x1, x2, top + 2265);
                y = top + 2280;
            }
            textAt(90, y + 75, 2340, 300, vb::text(rows.column(0)));
            textAt(2475, y + 75, 5400, 300, vb::text(rows.column(1)));
            textAt(7920, y + 75, 1665, 300, 格式化數字(vb::text(rows.column(2))), Qt::AlignRight);
            textAt(9630, y + 75, 1170, 300, 日期格式(vb::text(rows.column(3))));
            lineAt(90, 10800, y + 450);
            y += 465;
            ++count;
        }
        textAt(90, y + 90, 1260, 300, "合　　計：");
        textAt(1350, y + 90, 630, 300, QString::number(count));
        textAt(1980, y + 90, 360, 300, "件");
        lineAt(90, 10800, y + 540);
        p.end();
        state.counters["pages"] = page;
    }
    report(state, base, pdf);
}
BENCHMARK(PlainPainterLoop)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
