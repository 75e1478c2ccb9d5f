#pragma once
// Windows with one global instance: created on first use, brought to the front when shown
// again, forgotten when they close (they are deleted on close).
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <typeindex>

namespace windows {

QHash<std::type_index, QPointer<QWidget>>& registry();

// The window's single instance, created on first use.
template <class T>
T* instance() {
    QPointer<QWidget>& slot = registry()[std::type_index(typeid(T))];
    if (!slot) {
        T* w = new T();
        w->setAttribute(Qt::WA_DeleteOnClose);
        slot = w;
    }
    return static_cast<T*>(slot.data());
}

// The instance when one exists, else nullptr.
template <class T>
T* existing() {
    auto it = registry().find(std::type_index(typeid(T)));
    return it == registry().end() ? nullptr : static_cast<T*>(it->data());
}

// Shows the window modeless and brings it to the front.
template <class T>
T* show() {
    T* w = instance<T>();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

}  // namespace windows
