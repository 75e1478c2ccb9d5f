// The search pane of the invoice window on a file that another workstation saves into: however
// long its count and its pages read, each of their statements walks one slice of rows at most,
// and a save there, waiting as the program waits for a lock, never fails.
#include "invoices/frm發票列印作業.h"

#include "common/mod一般.h"
#include "platform/flexgrid.h"
#include "platform/pagedquery.h"
#include "platform/windowregistry.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/guards.h"
#include "support/saveloop.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kInvoices = 200000;

// A keyed file of many invoices. The business number "100" is common among the oldest (the
// sample from which the search takes its share) and rare after them: by customer over all dates,
// the search walks the customers' index for it, reading the table for each invoice, and its
// count reads every invoice.
class 共用檔案查詢 : public ::testing::Test {
protected:
    共用檔案查詢() : clock(QDateTime(QDate(2024, 5, 7), QTime(10, 0))), db("共用密碼") {}

    void SetUp() override {
        auto c = db.open();
        c->script(QString("INSERT INTO 客戶資料 (客戶代號, 客戶簡稱, 客戶全銜) VALUES ('C001', '甲公司', '甲公司'),"
                          " ('C002', '乙商行', '乙商行');"
                          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                          " INSERT INTO 發票列印作業 (發票號碼, 建檔日期, 建檔時間, 發票月份, 客戶代號, 統一編號, 課稅別, 作廢,"
                          " 總計, 列印) SELECT printf('AC%08d', i), printf('%03d-%02d-%02d', 100 + i / 4000, 1 + i / 400 % 10,"
                          " 1 + i % 28), '09:00', '1130102', CASE WHEN i % 2 THEN 'C001' ELSE 'C002' END,"
                          " CASE WHEN i < 2000 AND i % 10 = 0 OR i % 997 = 0 THEN '10012345' ELSE '87654321' END, '應稅',"
                          " 'N', i % 1000, 'N' FROM n;")
                      .arg(kInvoices - 1));
        w = windows::show<frm發票列印作業>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        pressKey(w, Qt::Key_F2);
        // The range of all dates is at its limit, as in a file of a million invoices.
        w->查詢排序上限 = 依範圍排序上限{.範圍筆數 = 10000};
    }
    void TearDown() override { delete w.data(); }

    // The business number over all dates by customer; whether every row was read and counted.
    int searchAndScrollToTheEnd() {
        clickOption(w->opt排序[2]);
        clickOption(w->scmd查詢條件);
        clickOption(w->sopt查詢條件[2]);
        retype(w->txt查詢內容[2], "100-01-01");
        retype(w->txt查詢內容[3], "199-12-31");
        retype(w->txt查詢內容[0], "100");
        clickOption(w->scmd確定);
        // Until the number comes the status bar says that it counts, and how far it has come.
        QLabel* count = w->狀態欄(2);
        EXPECT_TRUE(count->text().startsWith("計數中…")) << count->text().toStdString();
        const auto counting = [&] {
            const QString t = count->text();
            if (t != "計數中…" && t.startsWith("計數中… ")) counted << t.mid(5).toInt();
            return t.startsWith("計數中");
        };
        FlexGrid* g = w->MSHFlexGrid1;
        for (int guard = 0; g->hasMoreRows() && guard < 100; ++guard) {
            g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            counting();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !counting(); }, 120000));
        return g->rows() - 1;
    }
    // The figures shown while counting.
    QVector<int> counted;

    FixedClock clock;
    TestDb db;
    DialogRecorder rec;
    QPointer<frm發票列印作業> w;
};

}  // namespace

// Slices of a few hundred rows, a save that waits as the program does: the walks for the rare
// business number (its count, its pages to the last row) would each be one statement of every
// invoice, never more than a slice. The saves are counted, not timed: the search goes on until
// the other workstation has saved during it.
TEST_F(共用檔案查詢, ASaveOnAnotherWorkstationNeverFailsWhileTheSearchCountsAndScrolls) {
    constexpr int kSlice = 500;
    const ShortSlices slices(kSlice);
    auto c = db.open();
    const int expected = c->scalar("SELECT count(*) FROM 發票列印作業 WHERE 統一編號 LIKE '%100%'").toInt();
    const int before = c->scalar("SELECT count(*) FROM 發票列印作業").toInt();
    const WalkLog walks;
    SaveLoop saves(db.path(), db.password());
    const auto saved = [&] { return c->scalar("SELECT count(*) FROM 發票列印作業").toInt() - before; };
    // Three times over at least, until saves have come meanwhile.
    for (int round = 0; round < 3 || (saved() < 3 && round < 100); ++round)
        EXPECT_EQ(searchAndScrollToTheEnd(), expected);
    const SaveLoop::Saves s = saves.stop();
    EXPECT_EQ(w->狀態欄(2)->text(), QString::number(expected));
    for (int n : counted) EXPECT_LE(n, expected);
    EXPECT_GE(s.saved, 3);
    EXPECT_EQ(s.failed, 0) << s.firstError.toStdString();
    EXPECT_GT(walks.statements, 3 * kInvoices / kSlice);
    EXPECT_LE(walks.longest, kSlice);
    EXPECT_EQ(walks.whole, 0);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
}
