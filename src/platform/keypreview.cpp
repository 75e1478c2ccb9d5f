#include "platform/keypreview.h"

#include <QApplication>
#include <QLineEdit>

namespace keypreview {
namespace {

class Filter : public QObject {
public:
    Filter(QWidget* window, Handler handler) : QObject(window), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && handler_(static_cast<QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    Handler handler_;
};

}  // namespace

void install(QWidget* window, Handler handler) {
    auto* filter = new Filter(window, std::move(handler));
    window->installEventFilter(filter);
    for (QWidget* w : window->findChildren<QWidget*>()) w->installEventFilter(filter);
}

void moveFocusOn(QWidget* window) {
    QWidget* from = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(from, &tab);
    // A text box reached by Tab has its text selected, so that typing replaces it. A window
    // that is not active yet (a pick-list just closed over it) only notes its new focus, and
    // no focus event reaches the box to select it: select it here.
    if (auto* box = qobject_cast<QLineEdit*>(window->focusWidget()); box && box != from) box->selectAll();
}

bool isEnter(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace keypreview
