/*
 * Replaces a document's lines: the old rows are deleted, then each grid row goes through one
 * prepared INSERT. Column names and bound values follow the same order, the number and 序 last, so
 * both must change together.
 */
#include "common/明細寫入.h"

#include "platform/sqldb.h"
#include "platform/vb.h"

void 重寫明細(sqldb::Connection& 連線, const QString& 資料表, const QString& 號碼欄, const QVector<明細欄>& 欄位,
              const 表格陣列& 陣列, int 列數, const QString& 原號碼, const QString& 號碼) {
    if (!原號碼.isEmpty()) 連線.exec(QString("DELETE FROM %1 WHERE %2 = ?1").arg(資料表, 號碼欄), {原號碼});
    QStringList 欄名, 參數;
    for (const 明細欄& c : 欄位) 欄名 << c.欄名;
    欄名 << 號碼欄 << "序";
    // Two columns in 欄位 give ?1 to ?4.
    for (int i = 1; i <= 欄名.size(); ++i) 參數 << QString("?%1").arg(i);
    sqldb::Statement 新增列(連線, QString("INSERT INTO %1 (%2) VALUES (%3)").arg(資料表, 欄名.join(", "), 參數.join(", ")));
    for (int r = 0; r < 列數; ++r) {
        const QStringList 列 = 陣列.value(r);
        QVariantList 值;
        for (int c = 0; c < 欄位.size(); ++c)
            值 << (欄位[c].數值 ? QVariant(vb::val(列.value(c))) : QVariant(vb::trim(列.value(c))));
        值 << 號碼 << r + 1;
        新增列.bindAll(值);
        新增列.step();
        新增列.reset();
    }
}
