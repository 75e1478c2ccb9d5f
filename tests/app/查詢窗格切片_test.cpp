// Every search pane of the program, as a clerk reaches it from the main menu, reads the shared
// file in slices: its first screen, its count and its scroll to the last row each run
// statements that walk one slice of rows at most, whatever the criterion, its text and the
// order.
#include "app/登入人數.h"
#include "invoices/frm發票列印作業.h"
#include "platform/flexgrid.h"
#include "platform/pagedquery.h"
#include "support/clerkinput.h"
#include "support/dialogrecorder.h"
#include "support/everytable.h"
#include "support/guards.h"
#include "support/mainmenu.h"
#include "support/statementlog.h"
#include "support/testdb.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each criterion of each search pane, with its boxes empty and with "1" typed (found in many
// rows, or in a few, as the criterion compares), in each order the pane offers, down to the last
// row and until the count is in: no walk of the paged reads goes past a slice of kSlice rows, and
// no statement on the shared file runs more than kStepsPerRow steps of SQLite's machine a row of
// a slice, far fewer than a walk of a table's kRows rows would.
TEST(查詢窗格切片, EverySearchReadsItsFirstScreenCountAndScrollInSlices) {
    constexpr int kRows = 3000, kSlice = 20, kStepsPerRow = 250;
    FixedClock clock(QDateTime(QDate(2024, 5, 7), QTime(10, 0)));
    TestDb db;
    fillEveryTable(*db.open(), kRows);
    // Each customer with an invoice, and the invoices of a year's six periods, as in a business's
    // file.
    db.open()->exec("UPDATE 發票列印作業 SET 客戶代號 = (SELECT 客戶代號 FROM 客戶資料 WHERE 客戶資料.rowid = 發票列印作業.rowid),"
                    " 發票月份 = printf('113%02d%02d', 1 + 2 * (rowid % 6), 2 + 2 * (rowid % 6))");
    DialogRecorder rec;
    ASSERT_EQ(處理登入人數(true), 處理結果::完成);
    const ShortSlices slices(kSlice);
    QSet<QString> searched;
    forEachWorkWindow([&](QWidget* w) {
        auto* search = w->findChild<QAction*>("search");
        if (!search || !search->isEnabled()) return;
        // The invoice search's estimates read samples of set sizes: a slice here.
        if (auto* invoices = dynamic_cast<frm發票列印作業*>(w))
            invoices->查詢排序上限 = 依範圍排序上限{.範圍筆數 = kSlice, .樣本筆數 = kSlice, .近期筆數 = kSlice, .客戶樣本筆數 = kSlice};
        search->trigger();
        auto* grid = w->findChild<FlexGrid*>("MSHFlexGrid1");
        ASSERT_NE(grid, nullptr);
        QList<QRadioButton*> orders = w->findChildren<QRadioButton*>(QRegularExpression("^opt排序"));
        if (orders.isEmpty()) orders << nullptr;
        for (QRadioButton* criterion : w->findChildren<QRadioButton*>(QRegularExpression("^sopt查詢條件")))
            for (QRadioButton* order : orders)
                for (const QString text : {"", "1"}) {
                const QString what =
                    w->windowTitle() + " " + criterion->text() + (order ? " " + order->text() : "") + " '" + text + "'";
                SCOPED_TRACE(what.toStdString());
                const WalkLog walks;
                StatementLog log(db.path());
                clickOption(w->findChild<QPushButton*>("scmd查詢條件"));
                clickOption(criterion);
                if (order) clickOption(order);
                for (QLineEdit* box : w->findChildren<QLineEdit*>(QRegularExpression("^txt查詢內容"))) box->clear();
                w->findChild<QLineEdit*>("txt查詢內容(0)")->setText(text);
                clickOption(w->findChild<QPushButton*>("scmd確定"));
                for (int guard = 0; grid->hasMoreRows() && guard < 1000; ++guard) {
                    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
                    QCoreApplication::processEvents();
                }
                EXPECT_FALSE(grid->hasMoreRows());
                QLabel* count = w->findChild<QLabel*>("StatusBar1.Panel2");
                EXPECT_TRUE(QTest::qWaitFor([&] { return !count || !count->text().startsWith("計數中"); }, 120000));
                const auto [sql, steps] = log.longest();
                EXPECT_LE(walks.longest, kSlice);
                EXPECT_LE(walks.longestWhole, kSlice);
                EXPECT_LE(steps, kStepsPerRow * kSlice) << sql.toStdString();
                searched << w->windowTitle();
            }
    });
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    // The walk reached at least these windows' search panes.
    EXPECT_TRUE(searched.contains(QSet<QString>{"發票列印作業", "報價作業系統", "客戶管理系統", "品名基本資料", "報價基本資料",
                                                "其他收支作業", "備忘錄及公告"}))
        << QStringList(searched.begin(), searched.end()).join(" ").toStdString();
}

}  // namespace
