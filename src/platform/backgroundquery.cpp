#include "platform/backgroundquery.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <exception>
#include <sqlcipher/sqlite3.h>

namespace sqldb {

namespace {

// A slice starts as long as a page and grows or shrinks towards this time: a sparse result, whose
// rows lie far apart in the index, holds the lock for a page's time at most.
constexpr int kFirstSlice = 100;
constexpr std::chrono::microseconds kSliceTime = std::chrono::milliseconds(50);
constexpr std::chrono::milliseconds kCountingEvery(500);

// The next slice's rows, so that it takes about kSliceTime as the last one went; it grows by at
// most eight times, as one quick slice may be luck.
int nextSlice(int rows, std::chrono::microseconds took) {
    const auto next = rows * kSliceTime / std::max(took, std::chrono::microseconds(1));
    return int(std::clamp<std::int64_t>(next, kFirstSlice, std::int64_t(rows) * 8));
}

}  // namespace

BackgroundCount::BackgroundCount(Opener open, PagedQuery query, QObject* context, Done done, Failed failed,
                                 Counting counting)
    : stopped_(std::make_shared<std::atomic<bool>>(false)) {
    thread_ = std::thread([stopped = stopped_, open = std::move(open), query = std::move(query), context,
                           done = std::move(done), failed = std::move(failed), counting = std::move(counting)]() mutable {
        // Handed over before the connection closes, so that the figure is on its way once the
        // connection is seen closed.
        const auto handOver = [&](std::function<void()> f) {
            QMetaObject::invokeMethod(
                context, [stopped, f = std::move(f)] {
                    if (!*stopped) f();
                },
                Qt::QueuedConnection);
        };
        try {
            const std::unique_ptr<Connection> c = open();
            // Stopping interrupts the statement that runs, or the next one.
            sqlite3_progress_handler(
                c->handle(), 1000, [](void* s) { return int(static_cast<std::atomic<bool>*>(s)->load()); },
                stopped.get());
            int counted = 0;
            auto told = std::chrono::steady_clock::now();
            for (int slice = kFirstSlice; !query.atEnd() && !*stopped;) {
                const auto start = std::chrono::steady_clock::now();
                counted += query.countNext(*c, slice);
                const auto end = std::chrono::steady_clock::now();
                slice = nextSlice(slice, std::chrono::duration_cast<std::chrono::microseconds>(end - start));
                if (counting && end - told >= kCountingEvery && !query.atEnd()) {
                    told = end;
                    handOver([counting, counted] { counting(counted); });
                }
            }
            if (*stopped) return;
            handOver([done, counted] { done(counted); });
        } catch (const std::exception&) {
            if (*stopped) return;
            handOver([failed, error = std::current_exception()] {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    failed(e);
                }
            });
        }
    });
}

BackgroundCount::~BackgroundCount() {
    *stopped_ = true;
    thread_.join();
}

}  // namespace sqldb
