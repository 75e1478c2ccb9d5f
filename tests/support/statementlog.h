#pragma once
// Records the text of every statement that the program prepares while this object lives, and
// tells the query plan SQLite chooses for a statement: tests check that a look-up or a search
// uses its index and never reads a whole large table.
#include "platform/sqldb.h"
#include "platform/statementsteps.h"

#include <QMutex>
#include <QStringList>
#include <utility>

class StatementLog {
public:
    StatementLog();
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    QStringList statements;
    // The statement that ran the most steps of SQLite's virtual machine (of any thread), and
    // their number.
    std::pair<QString, int> longest() const;

private:
    mutable QMutex mutex_;
    std::pair<QString, int> longest_{{}, 0};
};

// The steps of EXPLAIN QUERY PLAN for the statement, one line each ("SEARCH TABLE x USING
// INDEX y (a=?)", "SCAN TABLE z", ...). The first parameters take the values given, as far as
// the statement has them (a LIKE pattern's index range depends on its value); the others are
// left unbound.
QStringList queryPlan(sqldb::Connection& c, const QString& sql, const QVariantList& params = {});
