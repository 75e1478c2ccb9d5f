#include "platform/runaside.h"

#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

// The work runs on another thread while this one handles its events: a timer of this thread
// fires during the work, which waits for it.
TEST(RunAside, EventsGoOnWhileTheWorkRuns) {
    std::atomic<bool> fired{false};
    QObject context;
    QTimer::singleShot(10, &context, [&] { fired = true; });
    const Qt::HANDLE caller = QThread::currentThreadId();
    const int result = runAside<int>([&] {
        EXPECT_NE(QThread::currentThreadId(), caller);
        for (int i = 0; i < 500 && !fired; ++i) QThread::msleep(10);
        return 42;
    });
    EXPECT_TRUE(fired);
    EXPECT_EQ(result, 42);
}

TEST(RunAside, TheWorksFailureReachesTheCaller) {
    EXPECT_THROW(runAside<int>([]() -> int { throw std::runtime_error("讀不出"); }), std::runtime_error);
    // Work that ends before the waiting begins.
    EXPECT_EQ(runAside<int>([] { return 1; }), 1);
}
