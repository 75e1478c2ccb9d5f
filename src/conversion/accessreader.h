#pragma once
// What the Access reader program writes on its standard output and this program reads back:
// a QDataStream of the table names ("tables"), or of one table's column names followed by its
// rows, each row announced by a true and the end by a false ("read"). Its exit code tells
// the failures apart.
#include <QDataStream>

namespace accessreader {

inline constexpr const char* kProgram = "quillane-accessread";
inline constexpr QDataStream::Version kVersion = QDataStream::Qt_6_0;

enum Exit { Done = 0, Usage = 1, CannotOpen = 2, NoTable = 3 };

}  // namespace accessreader
