#pragma once
// Work that would keep the windows from repainting (reading a large file) runs on a thread of its
// own while this thread goes on handling events, input to the windows excepted: the windows
// repaint and timers run, and no click reaches a half-finished action.
#include <exception>
#include <functional>
#include <optional>

// Runs work on a thread of its own and waits for it with the event loop running; passes on
// work's exception. work must not touch widgets.
void runAside(const std::function<void()>& work);

// The same for work with a result.
template <class T>
T runAside(const std::function<T()>& work) {
    std::optional<T> result;
    runAside(std::function<void()>([&] { result.emplace(work()); }));
    return std::move(*result);
}
