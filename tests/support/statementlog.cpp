#include "support/statementlog.h"

StatementLog::StatementLog() {
    sqldb::setStatementObserver([this](const QString& sql) { statements << sql; });
}

StatementLog::~StatementLog() { sqldb::setStatementObserver({}); }

QStringList queryPlan(sqldb::Connection& c, const QString& sql) {
    QStringList steps;
    const sqldb::Rows plan = c.query("EXPLAIN QUERY PLAN " + sql);
    for (const QVariantList& row : plan.rows) steps << row.value(plan.columns.indexOf("detail")).toString();
    return steps;
}
