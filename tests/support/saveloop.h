#pragma once
// Another workstation that saves an invoice (with one detail row, in a transaction, as the invoice
// window saves it) every `everyMs` milliseconds while the test works on the same file, each save on
// a connection of its own that waits at most `patienceMs` for the lock, as a clerk's save waits
// (the program's busy timeout). stop() ends the loop and tells how the saves went.
//
//   SaveLoop saves(database, key);
//   ... a long read ...
//   const SaveLoop::Saves s = saves.stop();
//   EXPECT_EQ(s.failed, 0) << s.firstError;
#include "platform/sqldb.h"
#include "support/workstation.h"

#include <QString>

class SaveLoop {
public:
    SaveLoop(const QString& database, const QString& key, int everyMs = 100, int patienceMs = sqldb::kBusyTimeoutMs);
    ~SaveLoop();
    SaveLoop(const SaveLoop&) = delete;
    SaveLoop& operator=(const SaveLoop&) = delete;

    struct Saves {
        int saved = 0;
        int failed = -1;  // -1: the loop did not answer
        int longestMs = 0;  // the longest save, its wait for the lock included
        QString firstError;
    };
    // Ends the loop after the save under way; call once.
    Saves stop();

private:
    Workstation other_;
    bool stopped_ = false;
};

// The other side: saves until a line arrives on the standard input; answers "ok SAVED FAILED
// LONGEST-MS FIRST-ERROR". Runs inside the workstation's process (command "saving").
QString saveUntilTold(const QString& database, const QString& key, int everyMs, int patienceMs);
