#pragma once
// Twips: 1440 to the inch; on screen 15 twips to a pixel (96 dpi).
#include <QRect>
#include <QSize>
#include <cmath>

namespace twips {

constexpr int kPerInch = 1440;
constexpr int kPerPixel = 15;

inline int toPx(double t) { return int(std::lround(t / kPerPixel)); }
inline double fromPx(int px) { return double(px) * kPerPixel; }
inline QRect rectPx(double left, double top, double width, double height) {
    return QRect(toPx(left), toPx(top), toPx(width), toPx(height));
}
inline QSize sizePx(double width, double height) { return QSize(toPx(width), toPx(height)); }

}  // namespace twips
