#pragma once
// The detail grids (invoice lines, quotation lines, invoice-number books): preparing the sheet,
// loading records into it, reading it back, deleting a row, and keeping the window's count of
// filled rows (rows 1 to count) and its delete-row button in step with the cursor.
#include "common/mod一般.h"
#include "platform/f1book.h"

class QWidget;

// The sheet read back: [row][column] from 0, element (i, j) is cell (i + 1, j + 1).
using 表格陣列 = SheetArray;

// Every row of the sheet, also rows that come into view later, gets the height (twips).
void 設定表格列高(short 列高, F1Book& 表格);
// Rows 1 to the last row holding data, every column; blanks kept, blank rows included.
// An empty sheet gives a 1 x 1 array whose element is empty.
void 取得表格陣列(F1Book& 表格, 表格陣列& 陣列);
// Record r becomes row r + 1, field f column f + 1; values as trimmed text, Null as empty.
void 填入表格陣列(F1Book& 表格, const 記錄陣列& 陣列);
// Deletes the row (0 or less: the current row); the rows below move up.
void 刪除表格列(F1Book& 表格, short 列);
// Empties every cell and puts the cursor and the view back at the top left.
void 清除表格(F1Book& 表格);
// May the current row be typed into: row 1, or the row above holds a non-blank cell.
bool 檢查前列資料(F1Book& 表格);
// The count grows by one when the current row lies beyond it.
void 更新表格列數(short& 列數, F1Book& 表格);
// The button is enabled exactly while the current row is a filled row.
void 設定刪除列按鈕(short& 列數, F1Book& 表格, QWidget& 按鈕);
