/*
 * Hands out the local date and time, or the fixed moment while one is set.
 */
#include "platform/clock.h"

namespace clock_ {
namespace {
std::optional<QDateTime> g_fixed;
}

QDateTime now() { return g_fixed ? *g_fixed : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void fix(std::optional<QDateTime> at) { g_fixed = std::move(at); }

}  // namespace clock_
