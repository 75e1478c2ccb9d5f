#pragma once
// The pictures a window keeps between runs (platform/picturecache), seen from a test: the files
// kept under a picture's name, and the check that a window looks the same whether its pictures
// were drawn afresh or read back from those files.
#include <QImage>
#include <QStringList>
#include <functional>

namespace keptpictures {

// The kept files of the pictures whose names start with `name`.
QStringList files(const QString& name);
void forget(const QString& name);
// Writes bytes that are no picture over each of those files.
void damage(const QString& name);

// Draws the window's look with no kept files, which keeps `count` of them; then the look read
// back from those files, and again after they were damaged (drawn afresh and kept whole once
// more), must be the same to the pixel.
void expectSameLookKept(const QString& name, int count, const std::function<QImage()>& look);

}  // namespace keptpictures
