#include "platform/backgroundquery.h"

#include <QMetaObject>
#include <atomic>
#include <mutex>
#include <sqlcipher/sqlite3.h>

namespace sqldb {

struct BackgroundScalar::State {
    std::mutex mutex;
    sqlite3* running = nullptr;  // the connection while the statement runs
    std::atomic<bool> stopped = false;
};

BackgroundScalar::BackgroundScalar(Opener open, const QString& sql, const QVariantList& params, QObject* context,
                                   std::function<void(const QVariant&)> done)
    : state_(std::make_shared<State>()) {
    thread_ = std::thread([state = state_, open = std::move(open), sql, params, context, done = std::move(done)] {
        QVariant value;
        try {
            const std::unique_ptr<Connection> c = open();
            {
                std::lock_guard lock(state->mutex);
                if (state->stopped) return;
                state->running = c->handle();
            }
            struct Clear {
                State& s;
                ~Clear() {
                    std::lock_guard lock(s.mutex);
                    s.running = nullptr;
                }
            } clear{*state};
            value = c->scalar(sql, params);
        } catch (const std::exception&) {
            return;
        }
        QMetaObject::invokeMethod(
            context, [state, done, value] {
                if (!state->stopped) done(value);
            },
            Qt::QueuedConnection);
    });
}

BackgroundScalar::~BackgroundScalar() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopped = true;
        if (state_->running) sqlite3_interrupt(state_->running);
    }
    thread_.join();
}

}  // namespace sqldb
