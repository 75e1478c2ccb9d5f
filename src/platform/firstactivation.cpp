/*
 * Calls a function at each activation of a window until it returns true, using an event filter
 * that the window owns.
 */
#include "platform/firstactivation.h"

#include <QEvent>

namespace firstactivation {
namespace {

class Filter : public QObject {
public:
    Filter(QWidget* window, std::function<bool()> setUp) : QObject(window), setUp_(std::move(setUp)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && setUp_()) {
            watched->removeEventFilter(this);
            // Deferred, because eventFilter is still running on this object.
            deleteLater();
        }
        // The base returns false, so the window still handles the event.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> setUp_;
};

}  // namespace

void install(QWidget* window, std::function<bool()> setUp) {
    window->installEventFilter(new Filter(window, std::move(setUp)));
}

}  // namespace firstactivation
