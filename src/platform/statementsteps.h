#pragma once
// The work of each statement, as SQLite counts it.
#include <QString>
#include <functional>

namespace sqldb {

// Sees every statement of this process as it is finalized, with the file it ran on and the
// steps of SQLite's virtual machine it ran (about as many as the rows it walked); empty: none
// does. It may be called on any thread. Tests bound the rows that a window's statements walk
// with it.
void setStatementStepsObserver(std::function<void(const QString& file, const QString& sql, int steps)> observer);

}  // namespace sqldb
