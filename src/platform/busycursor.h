#pragma once
// The hourglass for the length of a database action; every way out restores the pointer once.
#include <QApplication>
#include <QCursor>

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    // Back to the normal pointer before the action ends (before a message box, say).
    void release() {
        if (active_) QApplication::restoreOverrideCursor();
        active_ = false;
    }
    // The hourglass again after a release (once the clerk has answered a question, say).
    void acquire() {
        if (!active_) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        active_ = true;
    }

private:
    bool active_ = true;
};
