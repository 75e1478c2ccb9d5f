/*
 * Records the statements that the sqldb layer reports, keeps the one with the most steps, and
 * reads SQLite's query plans. The observers may run on several threads, so mutex_ guards what they
 * write.
 */
#include "support/statementlog.h"

#include <QFileInfo>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

StatementLog::StatementLog(QString file) : file_(std::move(file)) {
    sqldb::setStatementObserver([this](const QString& sql) {
        const QMutexLocker lock(&mutex_);  // a count in the background prepares its own
        statements << sql;
    });
    sqldb::setStatementStepsObserver([this](const QString& file, const QString& sql, int steps) {
        // An empty file_ takes statements on any file; otherwise comparing QFileInfo matches
        // different spellings of one path.
        if (!file_.isEmpty() && QFileInfo(file) != QFileInfo(file_)) return;
        const QMutexLocker lock(&mutex_);
        // Among equals the first stays.
        if (steps > longest_.second) longest_ = {sql, steps};
    });
}

StatementLog::~StatementLog() {
    // The observers hold this, so they must go before the object does.
    sqldb::setStatementObserver({});
    sqldb::setStatementStepsObserver({});
}

std::pair<QString, int> StatementLog::longest() const {
    const QMutexLocker lock(&mutex_);
    return longest_;
}

QStringList queryPlan(sqldb::Connection& c, const QString& sql, const QVariantList& params) {
    // Bound as far as the statement goes: the program's own layer refuses a value too many.
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(c.handle(), ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &raw, nullptr);
    if (rc != SQLITE_OK) c.fail(rc);
    const int n = std::min(int(params.size()), sqlite3_bind_parameter_count(raw));
    for (int i = 0; i < n; ++i) {
        const QByteArray v = params[i].toString().toUtf8();
        // SQLITE_TRANSIENT has SQLite copy the bytes, as v ends with each pass.
        sqlite3_bind_text(raw, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    QStringList steps;
    // Column 3 of the plan holds the step's description.
    while (sqlite3_step(raw) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 3)));
    sqlite3_finalize(raw);
    return steps;
}
