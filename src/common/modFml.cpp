/*
 * Moves detail rows between arrays counted from 0 and a sheet counted from 1. The cursor's row
 * decides whether typing and deleting are allowed. The caller owns the row count: deleting or
 * clearing here leaves it as it was.
 */
#include "common/modFml.h"

#include "platform/vb.h"

#include <QWidget>
#include <limits>

void 設定表格列高(short 列高, F1Book& 表格) { 表格.setRowHeightTwips(列高); }

void 取得表格陣列(F1Book& 表格, 表格陣列& 陣列) {
    const int 末列 = 表格.lastDataRow();
    if (末列 == 0) {
        陣列 = 表格陣列{QStringList{QString()}};
        return;
    }
    陣列 = 表格.copyToArray(1, 1, 末列, 表格.maxCol());
}

void 填入表格陣列(F1Book& 表格, const 記錄陣列& 陣列) {
    const int 欄數 = int(陣列.size());
    // The first field sets the number of records; a shorter field leaves blanks, a longer one is
    // cut.
    const int 筆數 = 欄數 > 0 ? int(陣列[0].size()) : 0;
    表格陣列 內容(筆數, QStringList(欄數, QString()));
    for (int f = 0; f < 欄數; ++f)
        for (int r = 0; r < 筆數 && r < 陣列[f].size(); ++r) 內容[r][f] = vb::trim(vb::text(陣列[f][r]));
    表格.copyFromArray(1, 1, 內容);
}

void 刪除表格列(F1Book& 表格, short 列) {
    const int r = 列 > 0 ? 列 : 表格.curRow();
    表格.deleteRange(r, 1, r, 表格.maxCol());
}

void 清除表格(F1Book& 表格) {
    表格.setRepaint(false);
    表格.clearRange(1, 1, 表格.maxRow(), 表格.maxCol());
    表格.setActiveCell(1, 1);
    表格.setTopLeft(1, 1);
    表格.setRepaint(true);
}

bool 檢查前列資料(F1Book& 表格) {
    const int 目前列 = 表格.curRow();
    if (目前列 == 1) return true;
    for (int c = 1; c <= 表格.maxCol(); ++c)
        if (!vb::trim(表格.text(目前列 - 1, c)).isEmpty()) return true;
    return false;
}

void 更新表格列數(short& 列數, F1Book& 表格) {
    // One step per call: count 3 with the cursor on row 7 becomes 4.
    if (列數 < 表格.curRow() && 列數 < std::numeric_limits<short>::max()) ++列數;
}

void 設定刪除列按鈕(short& 列數, F1Book& 表格, QWidget& 按鈕) { 按鈕.setEnabled(列數 >= 表格.curRow()); }
