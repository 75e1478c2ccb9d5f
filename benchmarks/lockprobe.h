#pragma once
// How long a reader holds the database's shared lock at most: a thread that, every few
// milliseconds, takes the file's exclusive lock on a connection of its own (BEGIN EXCLUSIVE,
// then ROLLBACK: nothing is written) and keeps the longest it had to wait for it, which is about
// the longest that a save on another workstation waits.
#include "platform/sqldb.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>

class LockProbe {
public:
    LockProbe(const QString& path, const QString& key, int everyMs = 10)
        : thread_([this, path, key, everyMs] {
              sqldb::Connection c(path, key);
              c.query("PRAGMA busy_timeout = 600000");
              while (!stop_) {
                  QElapsedTimer waited;
                  waited.start();
                  c.script("BEGIN EXCLUSIVE; ROLLBACK;");
                  longestMs_ = std::max<qint64>(longestMs_, waited.elapsed());
                  QThread::msleep(everyMs);
              }
          }) {}
    ~LockProbe() { stop(); }
    // Stops the probing; the longest wait in milliseconds.
    qint64 stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return longestMs_;
    }

private:
    std::atomic<bool> stop_ = false;
    std::atomic<qint64> longestMs_ = 0;
    std::thread thread_;
};
