/*
 * Counts matching rows through a subquery whose LIMIT ends the scan early.
 */
#include "common/查詢計數.h"

int 筆數至多(sqldb::Connection& 連線, const QString& 來源, const QVariantList& 參數, int 上限) {
    return 連線.scalar(QString("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2)").arg(來源).arg(上限), 參數).toInt();
}
