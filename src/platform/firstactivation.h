#pragma once
// A window's set-up at its first activation (reading the data it opens on), tried again at the
// next activation for as long as it reports failure, so that a database that was busy at the
// first one does not leave the window without its data for good.
#include <QWidget>
#include <functional>

namespace firstactivation {

// `setUp` returns whether it succeeded. It runs when the window is activated, before the
// window itself handles the activation.
void install(QWidget* window, std::function<bool()> setUp);

}  // namespace firstactivation
