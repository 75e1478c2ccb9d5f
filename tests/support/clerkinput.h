#pragma once
// The clerk's hands on a window under test.
#include <QString>
#include <Qt>

class QAbstractButton;
class QLineEdit;
class QWidget;

// A key goes where the clerk's keys go: to the control of `window` with the focus, else to
// the window itself.
void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Typed as the clerk types: Latin keys, other characters through the input method.
void typeKeys(QWidget* box, const QString& text);
// The clerk enters a box, selects its text, deletes it and types the new text.
void retype(QLineEdit* box, const QString& text);
// A click near a button's left edge, where an option's or a check box's mark is.
void clickOption(QAbstractButton* option);
