#pragma once
// The number of rows of a query, counted on a connection of its own in another thread, for a
// figure that may take longer than the clerk should wait (the count of a long result): the
// window goes on meanwhile.
//
// The rows are counted a slice at a time in the query's order, each slice a statement of its own
// that holds the read lock for a slice of rows at most (PagedQuery::sliceRows), so that a
// save on another workstation never waits long for the count (see PagedQuery::countNext). A row saved between two slices is
// counted or not by where it falls, as in a count taken a moment later.
//
// The number is handed to `done` on the thread of `context`, unless the count was stopped first;
// a failure hands its error to `failed` there. Meanwhile `counting` is told there how many rows
// the slices have counted so far, about twice a second. Stopping (destroying the object) interrupts the
// statement and waits for the thread.
#include "platform/pagedquery.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace sqldb {

class BackgroundCount {
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;
    using Done = std::function<void(int)>;
    using Failed = std::function<void(const std::exception&)>;
    using Counting = std::function<void(int)>;
    BackgroundCount(Opener open, PagedQuery query, QObject* context, Done done, Failed failed, Counting counting = {});
    ~BackgroundCount();
    BackgroundCount(const BackgroundCount&) = delete;
    BackgroundCount& operator=(const BackgroundCount&) = delete;

private:
    std::shared_ptr<std::atomic<bool>> stopped_;
    std::thread thread_;
};

}  // namespace sqldb
