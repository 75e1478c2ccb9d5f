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
