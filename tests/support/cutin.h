#pragma once
// Another workstation that tries to act in the middle of this one's work: the moment the
// connection first runs a statement whose text holds a marker, the other workstation's action
// runs (on its own connection, which should not wait for the lock).
#include "platform/sqldb.h"

#include <functional>

struct CutIn {
    bool tried = false;    // the marked statement ran, and the action with it
    bool refused = false;  // the action failed because the database was locked
};

// Runs `work` on `c`, cutting in with `action` at the first statement that holds `marker`.
CutIn cutInAt(sqldb::Connection& c, const QString& marker, const std::function<void()>& action,
              const std::function<void()>& work);
