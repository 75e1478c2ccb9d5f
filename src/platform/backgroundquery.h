#pragma once
// One statement run on a connection of its own in another thread, for a figure that may take
// longer than the clerk should wait (the count of a long result): the window goes on meanwhile.
// Its value is handed to `done` on the thread of `context`, unless the query was stopped first;
// a failure hands over nothing. Stopping (destroying the object) interrupts the statement and
// waits for the thread.
#include "platform/sqldb.h"

#include <QObject>
#include <functional>
#include <memory>
#include <thread>

namespace sqldb {

class BackgroundScalar {
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;
    BackgroundScalar(Opener open, const QString& sql, const QVariantList& params, QObject* context,
                     std::function<void(const QVariant&)> done);
    ~BackgroundScalar();
    BackgroundScalar(const BackgroundScalar&) = delete;
    BackgroundScalar& operator=(const BackgroundScalar&) = delete;

private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace sqldb
