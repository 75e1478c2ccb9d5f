/*
 * Derives test rows from the schema itself: for each table it picks one SQL expression per column,
 * by declared type and length check, and inserts all the rows with a single statement. One
 * transaction spans all tables, so an exception on the way leaves the commit unreached. Both
 * functions pass over the tables that 由觸發維護 reports.
 */
#include "support/everytable.h"

#include "common/createdb.h"

#include <QRegularExpression>

void fillEveryTable(sqldb::Connection& c, int rows) {
    sqldb::Transaction t(c);
    const auto tables = c.query("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                "AND name NOT IN ('使用者資料', 'SYSUSER') ORDER BY rowid");
    for (const auto& table : tables.rows) {
        const QString name = table[0].toString(), sql = table[1].toString();
        if (由觸發維護(c, name)) continue;
        QStringList columns, values;
        int position = 0;
        for (const auto& column : c.query(QString("PRAGMA table_info(\"%1\")").arg(name)).rows) {
            const QString col = column[1].toString(), type = column[2].toString().toUpper();
            columns << '"' + col + '"';
            // The limit is read from the table's CREATE text and is found only when spelled
            // exactly as length(column) <= n; otherwise 20 is assumed.
            const QRegularExpressionMatch limit =
                QRegularExpression(QString("length\\(%1\\) <= (\\d+)").arg(QRegularExpression::escape(col))).match(sql);
            const int most = limit.hasMatch() ? limit.captured(1).toInt() : 20;
            if (type.contains("INT")) values << "i";
            else if (type.contains("REAL") || type.contains("NUM") || type.contains("DEC")) values << "i * 0.25";
            else if (most >= 6) values << QString("printf('%1%d', i)").arg(QChar('A' + position % 26));
            else values << QString("substr(printf('%d', i), -%1)").arg(most);
            ++position;
        }
        // Cut-down digits repeat (with a limit of 1, rows 1 and 11 both give "1"); OR IGNORE drops
        // a row that would break a unique key instead of failing the statement.
        c.exec(QString("INSERT OR IGNORE INTO \"%1\" (%2) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < ?1) SELECT %3 FROM n")
                   .arg(name, columns.join(", "), values.join(", ")),
               {rows});
    }
    t.commit();
}

QStringList programTables(sqldb::Connection& c) {
    QStringList out;
    for (const auto& r :
         c.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid").rows)
        if (!由觸發維護(c, r[0].toString())) out << r[0].toString();
    return out;
}
