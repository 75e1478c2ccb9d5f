#pragma once
// Records the text of every statement that the program prepares while this object lives, and
// tells the query plan SQLite chooses for a statement: tests check that a look-up or a search
// uses its index and never reads a whole large table.
#include "platform/sqldb.h"
#include "platform/statementsteps.h"

#include <QMutex>
#include <QVector>
#include <QStringList>
#include <sqlcipher/sqlite3.h>
#include <utility>

class StatementLog {
public:
    // With a file, only the statements run on that file count towards longest().
    explicit StatementLog(QString file = {});
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    QStringList statements;
    // The statement that ran the most steps of SQLite's virtual machine (of any thread), and
    // their number.
    std::pair<QString, int> longest() const;

private:
    const QString file_;
    mutable QMutex mutex_;
    std::pair<QString, int> longest_{{}, 0};
};

// The steps of EXPLAIN QUERY PLAN for the statement, one line each ("SEARCH TABLE x USING
// INDEX y (a=?)", "SCAN TABLE z", ...). The first parameters take the values given, as far as
// the statement has them (a LIKE pattern's index range depends on its value); the others are
// left unbound.
QStringList queryPlan(sqldb::Connection& c, const QString& sql, const QVariantList& params = {});

// The steps of SQLite's virtual machine for each statement that the connection runs while this
// object lives: a measure of how many rows a statement walks that no timing noise blurs.
class VmSteps {
public:
    explicit VmSteps(sqldb::Connection& c) : db_(c.handle()) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_PROFILE, &VmSteps::profiled, this);
    }
    ~VmSteps() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    VmSteps(const VmSteps&) = delete;
    VmSteps& operator=(const VmSteps&) = delete;
    QVector<int> perStatement;

private:
    static int profiled(unsigned, void* self, void* statement, void*) {
        static_cast<VmSteps*>(self)->perStatement
            << sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }
    sqlite3* db_;
};
