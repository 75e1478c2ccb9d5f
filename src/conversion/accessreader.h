#pragma once
// What the Access reader program writes on its standard output and this program reads back:
// a QDataStream of the table names ("tables"), or of one table's column names followed by its
// rows, each row announced by a true and the end by a false ("read"). Its exit code tells
// the failures apart.
//
// The reader's address space is capped (a damaged file may make libmdb ask for anything): at
// kMemoryMB megabytes, or at the number of megabytes that the variable kMemoryVariable of its
// environment holds. A reading that reaches the cap ends with OutOfMemory.
#include <QDataStream>

namespace accessreader {

inline constexpr const char* kProgram = "quillane-accessread";
inline constexpr QDataStream::Version kVersion = QDataStream::Qt_6_0;

enum Exit { Done = 0, Usage = 1, CannotOpen = 2, NoTable = 3, OutOfMemory = 4 };

inline constexpr int kMemoryMB = 512;
inline constexpr const char* kMemoryVariable = "QUILLANE_READER_MEMORY_MB";

}  // namespace accessreader
