#pragma once
// The program's version, major.minor.revision, each number in decimal without leading zeros.
#include <QString>
#include <QVersionNumber>

inline QString 版本號碼() { return QVersionNumber::fromString(QUILLANE_VERSION).toString(); }
// The version as the login window and the main window's status bar show it.
inline QString 版本文字() { return "  v" + 版本號碼(); }
