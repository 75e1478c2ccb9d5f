#pragma once
// A text box's limit as the clerk sees it: QLineEdit counts UTF-16 units, so a limit can fall
// between the two halves of a character outside the basic plane (many rarer Chinese characters).
class QLineEdit;

namespace lineedit {

// Sets the box's limit; a character that the limit would cut in two is left out whole, so that
// no half of it is ever shown or stored. Every length-limited box of the program goes through
// here; it may be called again to change the limit.
void setMaxLength(QLineEdit* box, int length);

}  // namespace lineedit
