#include "invoices/發票查詢計畫.h"

bool 依排序索引讀取(sqldb::Connection& 連線, const QString& 範圍, const QString& 篩選, const QVariantList& 參數,
                    const 依範圍排序上限& 上限) {
    if (筆數至多(連線, "發票列印作業 WHERE " + 範圍, 參數, 上限.範圍筆數) >= 上限.範圍筆數) return true;
    const QString 條件 = 篩選.isEmpty() ? 範圍 : 範圍 + " AND " + 篩選;
    return 筆數至多(連線, "發票列印作業 WHERE " + 條件, 參數, 上限.符合筆數) >= 上限.符合筆數;
}

QVariantList 所列建檔日期範圍(sqldb::Connection& 連線, const QString& 欄, const QString& 所列, const QVariantList& 參數,
                             const QVariant& 起, const QVariant& 迄) {
    const QString 每一 = QString("(SELECT %2 FROM 發票列印作業 WHERE %1 = 所列.值%3)").arg(欄);
    const int n = int(參數.size());
    // Dates compare as SQLite compares them, the typed ones included.
    const QVariantList 列 =
        連線.query(QString("SELECT coalesce(max(?%1, 最早), 最早), coalesce(min(?%2, 最晚), 最晚), 缺 FROM"
                           " (SELECT min(%3) AS 最早, max(%4) AS 最晚, max(%5) AS 缺 FROM %6 AS 所列)")
                       .arg(n + 1)
                       .arg(n + 2)
                       .arg(每一.arg("min(建檔日期)", ""), 每一.arg("max(建檔日期)", ""),
                            每一.arg("count(*)", " AND 建檔日期 IS NULL"), 所列),
                   參數 + QVariantList{起, 迄})
            .rows.at(0);
    if (列[0].isNull() || 列[2].toInt() != 0) return {};
    return {列[0], 列[1]};
}
