#pragma once
// The clerk's close box: a close request from the window system (a spontaneous close event).
// Accepted, the window closes as it would on screen; a window deleted on close is deleted
// at once, as the event loop would do right after.
#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

inline bool clickCloseBox(QWidget* window) {
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    // sendEvent would clear the spontaneous mark: hand the event to the window directly.
    static_cast<QObject*>(window)->event(&event);
    if (!event.isAccepted()) return false;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}
