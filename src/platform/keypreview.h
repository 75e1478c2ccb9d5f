#pragma once
// "The window sees every key first": every key press inside a window goes to the window's
// handler before the control that has the focus gets it.
#include <QKeyEvent>
#include <QWidget>
#include <functional>

namespace keypreview {

// Returns true when it took the key; the control then does not see it.
using Handler = std::function<bool(QKeyEvent*)>;

// Installs the handler on the window and on every widget inside it at the time of the call;
// call it once the window's controls are built. The filter lives as long as the window.
void install(QWidget* window, Handler handler);

// Enter moves on: the widget that has the focus acts as if Tab had been pressed.
void moveFocusOn(QWidget* window);

// Enter or the keypad's Enter, without Ctrl or Alt.
bool isEnter(const QKeyEvent* event);

}  // namespace keypreview
