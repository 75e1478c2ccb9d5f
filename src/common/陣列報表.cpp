/*
 * Turns an array held position by position into report rows, their number taken from the first
 * position.
 */
#include "common/陣列報表.h"

void 陣列報表::取得欲列印陣列資料(const 記錄陣列& 陣列) {
    列印陣列 = 陣列;
    最末欄 = int(陣列.size()) - 1;
    最末列 = 陣列.isEmpty() ? -1 : int(陣列[0].size()) - 1;
    sqldb::Rows 列;
    for (int r = 0; r <= 最末列; ++r) {
        QVariantList 值;
        for (const auto& 欄 : 陣列) 值 << 欄.value(r);
        列.rows << 值;
    }
    setRows(std::move(列));
}
