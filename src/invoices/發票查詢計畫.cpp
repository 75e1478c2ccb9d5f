#include "invoices/發票查詢計畫.h"

int 筆數至多(sqldb::Connection& 連線, const QString& 來源, const QVariantList& 參數, int 上限) {
    return 連線.scalar(QString("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2)").arg(來源).arg(上限), 參數).toInt();
}

bool 依排序索引讀取(sqldb::Connection& 連線, const QString& 範圍, const QString& 篩選, const QVariantList& 參數,
                    const 依範圍排序上限& 上限) {
    if (筆數至多(連線, "發票列印作業 WHERE " + 範圍, 參數, 上限.範圍筆數) >= 上限.範圍筆數) return true;
    const QString 條件 = 篩選.isEmpty() ? 範圍 : 範圍 + " AND " + 篩選;
    return 筆數至多(連線, "發票列印作業 WHERE " + 條件, 參數, 上限.符合筆數) >= 上限.符合筆數;
}

QVariantList 期別建檔日期範圍(sqldb::Connection& 連線, const QString& 期別, const QVariantList& 參數) {
    const sqldb::Rows r = 連線.query(
        "SELECT min((SELECT min(建檔日期) FROM 發票列印作業 WHERE 發票月份 = 相符.月份)),"
        " max((SELECT max(建檔日期) FROM 發票列印作業 WHERE 發票月份 = 相符.月份)),"
        " max((SELECT 1 FROM 發票列印作業 WHERE 發票月份 = 相符.月份 AND 建檔日期 IS NULL))"
        " FROM " + 期別 + " AS 相符",
        參數);
    const QVariantList& 列 = r.rows.at(0);
    if (列[0].isNull() || !列[2].isNull()) return {};
    return {列[0], 列[1]};
}
