#include "common/mod顏色.h"
#include "platform/flexgrid.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

sqldb::Rows threeProducts() {
    sqldb::Rows r;
    r.columns = {"品名代號", "單價", "H品名代號"};
    r.rows = {{"P01", 12.5, "P01"}, {"P02", 0.0, "P02"}, {"P03", QVariant(), "P03"}};
    return r;
}

struct Shown {
    FlexGrid grid;
    Shown() {
        grid.resize(400, 300);
        grid.setDataSource(threeProducts());
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    QPoint cellCentre(int r, int c) {
        return grid.visualRect(grid.model()->index(r - 1, c)).center();
    }
};

}  // namespace

TEST(FlexGrid, BindsAResultUnderItsColumnNames) {
    FlexGrid g;
    g.setDataSource(threeProducts());
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cols(), 3);
    EXPECT_EQ(g.textMatrix(0, 0), "品名代號");
    EXPECT_EQ(g.textMatrix(1, 1), "12.5");
    EXPECT_EQ(g.textMatrix(2, 1), "0");
    EXPECT_EQ(g.textMatrix(3, 1), "");  // Null
    EXPECT_EQ(g.textMatrix(3, 2), "P03");
    EXPECT_EQ(g.row(), 1);
    // numbers align right, text left, unless a column says otherwise
    EXPECT_TRUE(g.colAlignment(1) & Qt::AlignRight);
    EXPECT_TRUE(g.colAlignment(0) & Qt::AlignLeft);
    g.setColAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_TRUE(g.colAlignment(0) & Qt::AlignRight);

    g.setDataSource(sqldb::Rows{{"a"}, {}});
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(g.row(), 0);
    g.setRows(2);  // a blank data row
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 0), "");
    EXPECT_EQ(g.row(), 1);
}

TEST(FlexGrid, WidthsInTwipsAndZeroHides) {
    FlexGrid g;
    g.setDataSource(threeProducts());
    g.setColWidth(0, 1500);
    g.setColWidth(2, 0);
    EXPECT_EQ(g.columnWidth(0), 100);
    EXPECT_EQ(g.colWidth(0), 1500);
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_EQ(g.textMatrix(1, 2), "P01");  // still part of the row
    g.setRowHeight(1, 0);
    EXPECT_EQ(g.rowHeight(1), 0);
    g.setRowHeight(1, 300);
    EXPECT_EQ(g.rowHeight(1), 300);
}

TEST(FlexGrid, CurrentRowMovesTheSelectionEndAndReportsChanges) {
    FlexGrid g;
    g.setDataSource(threeProducts());
    g.setHighlight(FlexGrid::Highlight::Always);
    QSignalSpy changes(&g, &FlexGrid::selChange);
    g.setRow(3);
    EXPECT_EQ(g.rowSel(), 3);
    g.setColSel(2);
    g.setRowSel(2);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_TRUE(g.isHighlighted(2, 0));
    EXPECT_TRUE(g.isHighlighted(3, 2));
    EXPECT_FALSE(g.isHighlighted(1, 0));
    g.setRow(3);  // also resets the selection end
    EXPECT_FALSE(g.isHighlighted(2, 0));
    g.setRow(3);
    EXPECT_EQ(changes.count(), 4);  // no change, no report
    g.setRow(99);
    EXPECT_EQ(g.row(), 3);
    g.setHighlight(FlexGrid::Highlight::Never);
    EXPECT_FALSE(g.isHighlighted(3, 0));
    // the model paints the selection with the selection colours
    g.setColours({Qt::gray, Qt::white, Qt::blue, Qt::white, Qt::red, Qt::yellow, Qt::black});
    g.setHighlight(FlexGrid::Highlight::Always);
    EXPECT_EQ(g.model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(g.model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
}

TEST(FlexGrid, HighlightWithFocusOnlyWhileFocused) {
    Shown s;
    s.grid.setHighlight(FlexGrid::Highlight::WithFocus);
    s.grid.clearFocus();
    EXPECT_FALSE(s.grid.isHighlighted(1, 0));
    s.grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.grid));
    s.grid.setFocus();
    ASSERT_TRUE(s.grid.hasFocus());
    EXPECT_TRUE(s.grid.isHighlighted(1, 0));
}

TEST(FlexGrid, LeftClickMovesTheCurrentRowOtherButtonsDoNot) {
    Shown s;
    QSignalSpy downs(&s.grid, &FlexGrid::mouseDown);
    QSignalSpy changes(&s.grid, &FlexGrid::selChange);
    QTest::mouseClick(s.grid.viewport(), Qt::LeftButton, {}, s.cellCentre(3, 1));
    EXPECT_EQ(s.grid.row(), 3);
    EXPECT_EQ(s.grid.col(), 1);
    EXPECT_GE(changes.count(), 1);
    QTest::mousePress(s.grid.viewport(), Qt::RightButton, {}, s.cellCentre(1, 0));
    EXPECT_EQ(s.grid.row(), 3);
    ASSERT_EQ(downs.count(), 2);
    EXPECT_EQ(downs.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QSignalSpy doubles(&s.grid, &FlexGrid::dblClick);
    QTest::mouseDClick(s.grid.viewport(), Qt::LeftButton, {}, s.cellCentre(2, 0));
    EXPECT_EQ(doubles.count(), 1);
}

TEST(FlexGrid, KeysAreReportedAndArrowsMoveTheRow) {
    Shown s;
    s.grid.setFocus();
    QSignalSpy downs(&s.grid, &FlexGrid::keyDown);
    QSignalSpy presses(&s.grid, &FlexGrid::keyPress);
    QTest::keyClick(&s.grid, Qt::Key_Down);
    EXPECT_EQ(s.grid.row(), 2);
    EXPECT_EQ(s.grid.rowSel(), 2);
    QTest::keyClick(&s.grid, Qt::Key_Return);
    ASSERT_EQ(presses.count(), 1);
    EXPECT_EQ(presses.at(0).at(0).toInt(), 13);
    EXPECT_EQ(downs.count(), 2);
    EXPECT_EQ(downs.at(0).at(0).toInt(), int(Qt::Key_Down));
}

TEST(FlexGrid, TakesTheColourSettings) {
    表格選取底色 = "255";  // red in the low byte
    表格底色 = "16711680";  // blue
    FlexGrid g;
    g.setDataSource(threeProducts());
    套用表格顏色(g);
    EXPECT_EQ(g.colours().selectionBack, QColor(255, 0, 0));
    EXPECT_EQ(g.colours().cells, QColor(0, 0, 255));
    設定表格顏色();
}

namespace {

// Rows "R1" to "R<total>" handed out ten at a time; counts the pages asked for.
struct Pages {
    int total, next = 1, asked = 0;
    sqldb::Rows first() {
        sqldb::Rows r;
        r.columns = {"代號"};
        r.rows = page();
        return r;
    }
    QVector<QVariantList> page() {
        ++asked;
        QVector<QVariantList> rows;
        for (; next <= total && rows.size() < 10; ++next) rows.push_back({QString("R%1").arg(next)});
        return rows;
    }
};

}  // namespace

// Further rows are read as the view reaches the end of those it has, a page at a time, and a
// refill reads as far as the row it keeps.
TEST(FlexGrid, ReadsMoreRowsAsTheViewNearsTheEnd) {
    FlexGrid g;
    g.resize(200, 150);  // a few rows on screen
    Pages p{35};
    g.refill(p.first(), [&] { return p.page(); });
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    EXPECT_EQ(g.rows(), 11);
    EXPECT_TRUE(g.hasMoreRows());

    for (int guard = 0; g.hasMoreRows() && guard < 10; ++guard) {
        g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(g.hasMoreRows());
    EXPECT_EQ(g.rows(), 36);
    EXPECT_EQ(g.textMatrix(35, 0), "R35");
    EXPECT_EQ(p.asked, 5);  // four full pages, then the empty one that ends them

    // Row 25 stays current through a refill: the rows are read as far as it.
    g.setRow(25);
    Pages again{100};
    g.refill(again.first(), [&] { return again.page(); });
    EXPECT_EQ(g.row(), 25);
    EXPECT_EQ(g.textMatrix(25, 0), "R25");
    EXPECT_LE(g.rows(), 31);
    EXPECT_TRUE(g.hasMoreRows());
    // A shorter result ends on its last row.
    g.setRow(25);
    Pages shorter{12};
    g.refill(shorter.first(), [&] { return shorter.page(); });
    EXPECT_EQ(g.rows(), 13);
    EXPECT_EQ(g.row(), 12);
    EXPECT_FALSE(g.hasMoreRows());
}
