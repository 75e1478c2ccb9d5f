#pragma once
// Pictures that the program draws (a window's painted background) kept in files between runs,
// so that a start-up shows them without drawing them again. A picture is kept under its name
// and a key made of everything its look depends on besides the drawing code: its size, the
// screen's pixel ratio, the version of Qt, the font files it writes with and whatever else it
// names. A change of any of them (or of `version`, raised whenever the drawing changes) draws
// it afresh and replaces the file, written whole or not at all.
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>

namespace picturecache {

struct Picture {
    QString name;          // the file's name, without key and extension
    int version;           // of the drawing code
    QSize size;            // in device-independent pixels
    QStringList families;  // the font families the picture writes with
    QStringList also;      // anything else it depends on: a style's name, an icon theme
};

// The picture from its file, or drawn by `draw` (and then kept) when there is none for its key.
QPixmap get(const Picture& picture, const std::function<QPixmap()>& draw);

// The folder of the files: the user's cache folder for this program.
QString folder();

}  // namespace picturecache
