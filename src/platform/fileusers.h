#pragma once
// Which programs of this computer have a file open.
#include <QString>

// Whether a process other than this one holds a descriptor on the file (symbolic links
// resolved). Only the processes this one may look at are seen: other accounts' programs and
// other computers' are not, so the file's own locks must guard against them.
bool openedByAnotherProcess(const QString& path);
