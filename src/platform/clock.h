#pragma once
// Today and now in local time; tests may fix them.
#include <QDateTime>
#include <optional>

namespace clock_ {

QDate today();
QDateTime now();
// Fixes the clock (tests); std::nullopt returns to the real local clock.
void fix(std::optional<QDateTime> at);

}  // namespace clock_
