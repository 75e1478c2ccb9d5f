/*
 * Tests the helpers that move data between a sheet and arrays, and those that keep a filled-row
 * count, a delete button and the cursor in step with it. Sheet rows and columns count from 1 while
 * arrays count from 0. Loading takes records field by field, but reading gives them back row by
 * row, so the two directions use transposed shapes. Several helpers take their row from the active
 * cell, which a test must set before the call.
 */
#include "common/modFml.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A sheet of the invoice grid's shape: 5 columns with headings.
struct Sheet : F1Book {
    Sheet(int rows = 20, int cols = 5) : F1Book(rows, cols) {
        for (int c = 1; c <= cols; ++c) setHeading(c, QString("H%1").arg(c));
    }
};

TEST(ModFml, ReadingAnEmptySheetGivesOneEmptyElement) {
    Sheet s;
    // The stale element shows that reading replaces the array's old content. Even an empty sheet
    // yields a[0][0], so a caller may index it without checking.
    表格陣列 a{{"stale"}};
    取得表格陣列(s, a);
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(a[0].size(), 1);
    EXPECT_TRUE(a[0][0].isEmpty());
}

TEST(ModFml, ReadingCoversEveryRowUpToTheLastFilledOneAndEveryColumn) {
    Sheet s;
    // The last filled row decides the size: a text in row 3 gives three rows, the two blank ones
    // above included, and cell (3, 5) lands in a[2][4].
    s.setText(3, 5, "  x ");
    表格陣列 a;
    取得表格陣列(s, a);
    ASSERT_EQ(a.size(), 3);
    for (const auto& row : a) EXPECT_EQ(row.size(), 5);
    EXPECT_EQ(a[0], QStringList(5, QString()));
    EXPECT_EQ(a[1], QStringList(5, QString()));
    EXPECT_EQ(a[2][4], "  x ");  // not trimmed
}

TEST(ModFml, FillingPutsRecordsInRowsAndFieldsInColumnsTrimmed) {
    Sheet s;
    s.setText(3, 1, "kept");
    // 2 records of 5 fields, field by record.
    const 記錄陣列 records{
        {QString(" A1 "), QString("B1")},
        {QString("品名"), QVariant()},
        {2.5, 3},
        {QString("\tx "), QString("")},
        {QVariant(), 1200},
    };
    填入表格陣列(s, records);
    const 表格陣列 expected{{"A1", "品名", "2.5", "\tx", ""}, {"B1", "", "3", "", "1200"}};
    EXPECT_EQ(s.copyToArray(1, 1, 2, 5), expected);
    EXPECT_EQ(s.text(3, 1), "kept");  // outside the range
    EXPECT_EQ(s.lastDataRow(), 3);
}

TEST(ModFml, FillingReadsBackWhatWasLoaded) {
    Sheet s(20, 2);
    記錄陣列 books{{}, {}};
    // The first field repeats after ten records (i = 0 and i = 10 both give "113010"), so equal
    // values must keep their own rows.
    for (int i = 0; i < 12; ++i) {
        books[0] << QString("11301%1").arg(i % 10);
        books[1] << QString("AB%1").arg(10000000 + i * 250);
    }
    填入表格陣列(s, books);
    表格陣列 a;
    取得表格陣列(s, a);
    ASSERT_EQ(a.size(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(a[i], (QStringList{books[0][i].toString(), books[1][i].toString()}));
}

TEST(ModFml, PreviousRowCheck) {
    // A positive filledCol puts the text in row 3, a negative one in row 2, and 0 leaves the sheet
    // empty. Row 1 has no row before it and passes.
    struct Case { const char* name; int row; int filledCol; const char* text; bool expected; };
    const Case cases[] = {
        {"row 1 of an empty sheet", 1, 0, "", true},
        {"row 4 under an empty row 3", 4, 0, "", false},
        {"row 4 under blanks", 4, 2, "   ", false},
        {"row 4 under a text in the first column", 4, 1, "a", true},
        {"row 4 under a text in the last column", 4, 5, "0", true},
        {"row 4 under a text in row 2 only", 4, -2, "a", false},
    };
    for (const auto& c : cases) {
        Sheet s;
        if (c.filledCol > 0) s.setText(3, c.filledCol, c.text);
        if (c.filledCol < 0) s.setText(2, -c.filledCol, c.text);
        // The cursor stands in column 2 while the text may be in column 1 or 5: the check looks
        // across the whole previous row.
        s.setActiveCell(c.row, 2);
        EXPECT_EQ(檢查前列資料(s), c.expected) << c.name;
    }
}

TEST(ModFml, FilledRowCountGrowsByOneWhenTheCursorIsBeyondIt) {
    struct Case { short count; int row; short expected; };
    // The count grows by one at most, however far down the cursor is: 3 on row 7 gives 4, not 7.
    const Case cases[] = {{3, 7, 4}, {3, 4, 4}, {3, 3, 3}, {3, 1, 3}, {0, 1, 1}, {0, 2, 1}};
    for (const auto& c : cases) {
        Sheet s;
        s.setActiveCell(c.row, 1);
        short count = c.count;
        更新表格列數(count, s);
        EXPECT_EQ(count, c.expected) << c.count << " on row " << c.row;
    }
}

TEST(ModFml, FilledRowCountStopsAtItsSixteenBitLimit) {
    // The sheet has to be longer than 32767 rows for the cursor to stand beyond a full count,
    // where one more would not fit a short.
    F1Book s(40000, 1);
    s.setActiveCell(40000, 1);
    short count = 32767;
    更新表格列數(count, s);
    EXPECT_EQ(count, 32767);
}

TEST(ModFml, DeleteButtonIsEnabledExactlyOnFilledRows) {
    struct Case { short count; int row; bool enabled; };
    const Case cases[] = {{0, 1, false}, {0, 7, false}, {5, 1, true}, {5, 5, true}, {5, 6, false}};
    for (const auto& c : cases) {
        Sheet s;
        QPushButton button;
        // Starting from the opposite state proves that the call both enables and disables.
        button.setEnabled(!c.enabled);
        s.setActiveCell(c.row, 3);
        short count = c.count;
        設定刪除列按鈕(count, s, button);
        EXPECT_EQ(button.isEnabled(), c.enabled) << c.count << " on row " << c.row;
        EXPECT_EQ(count, c.count);
    }
}

TEST(ModFml, DeletingARowMovesTheRowsBelowUp) {
    struct Case { const char* name; short arg; int cursor; };
    // All three cases delete row 2. In the last one the cursor is on row 4, so a given row takes
    // precedence over the cursor.
    const Case cases[] = {{"row 0: the current row", 0, 2}, {"negative: the current row", -1, 2},
                          {"row given", 2, 4}};
    for (const auto& c : cases) {
        Sheet s;
        for (int r = 1; r <= 4; ++r)
            for (int col = 1; col <= 5; ++col) s.setText(r, col, QString("%1.%2").arg(r).arg(col));
        s.setActiveCell(c.cursor, 3);
        刪除表格列(s, c.arg);
        for (int col = 1; col <= 5; ++col) {
            EXPECT_EQ(s.text(1, col), QString("1.%1").arg(col)) << c.name;
            EXPECT_EQ(s.text(2, col), QString("3.%1").arg(col)) << c.name;
            EXPECT_EQ(s.text(3, col), QString("4.%1").arg(col)) << c.name;
            EXPECT_EQ(s.text(4, col), "") << c.name;
        }
        // The headings stay, and the sheet keeps its 20 rows because an empty one takes the place
        // of the deleted row.
        EXPECT_EQ(s.heading(1), "H1");
        EXPECT_EQ(s.maxRow(), 20);
    }
}

TEST(ModFml, DeletingTheLastRowOfTheSheet) {
    Sheet s(3, 2);
    s.setText(2, 1, "b");
    s.setText(3, 1, "c");
    s.setActiveCell(3, 1);
    // No row lies below to move up, so row 3 just becomes empty.
    刪除表格列(s, 0);
    EXPECT_EQ(s.text(2, 1), "b");
    EXPECT_EQ(s.text(3, 1), "");
}

TEST(ModFml, ClearingEmptiesTheWholeSheetAndReturnsToTheTopLeft) {
    Sheet s(200, 5);
    s.resize(300, 200);
    s.setText(1, 1, "a");
    s.setText(200, 5, "z");
    s.setActiveCell(150, 4);
    s.setTopLeft(140, 3);
    int recalcs = 0;
    // Connected after the sheet is filled, so the count holds only the signals of the clearing
    // itself.
    QObject::connect(&s, &F1Book::recalc, [&] { ++recalcs; });
    清除表格(s);
    EXPECT_EQ(s.lastDataRow(), 0);
    EXPECT_EQ(s.curRow(), 1);
    EXPECT_EQ(s.curCol(), 1);
    EXPECT_EQ(s.topRow(), 1);
    EXPECT_EQ(s.leftCol(), 1);
    EXPECT_TRUE(s.repainting());
    EXPECT_EQ(s.heading(5), "H5");
    EXPECT_EQ(recalcs, 1);
}

TEST(ModFml, RowHeightCoversEveryRow) {
    Sheet s(50, 5);
    設定表格列高(400, s);
    // rowHeight counts rows from 0, hence r - 1. The height given is converted, not stored as it
    // is: 400 gives 27 and 500 gives 33.
    for (int r : {1, 25, 50}) EXPECT_EQ(s.rowHeight(r - 1), 27) << r;
    設定表格列高(500, s);
    EXPECT_EQ(s.rowHeight(49), 33);
}

}  // namespace
