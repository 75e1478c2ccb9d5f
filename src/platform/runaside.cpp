#include "platform/runaside.h"

#include <QEventLoop>
#include <QMetaObject>
#include <thread>

void runAside(const std::function<void()>& work) {
    std::exception_ptr error;
    QEventLoop waiting;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        // Queued: the loop quits on its own thread, also when the work ends before it starts.
        QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (error) std::rethrow_exception(error);
}
