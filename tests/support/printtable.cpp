/*
 * Flattens query results into string lists that a test can compare.
 */
#include "support/printtable.h"

QStringList printTable(sqldb::Connection& c, const QString& 表, const QString& 號碼欄, const QString& 明細欄) {
    QStringList out;
    const QString sql = QString("SELECT %2, 序, %3 FROM %1 ORDER BY %2, 序").arg(表, 號碼欄, 明細欄);
    for (const auto& r : c.query(sql).rows)
        out << QString("%1:%2%3").arg(r[0].toString()).arg(r[1].toInt()).arg(r[2].isValid() ? "*" : "");
    return out;
}

QStringList documentNumbers(const sqldb::Rows& rows) {
    QStringList out;
    for (const auto& r : rows.rows) out << r[0].toString();
    out.removeDuplicates();
    return out;
}
