#pragma once
#include <QDir>
#include <QLockFile>
#include <QString>
#include <memory>

class QApplication;

// The program's start: shared state, the second-copy check, the login, the main window.
// Returns the process's exit code.
int Main(QApplication& app);

// What Main sets before anything is shown: the login flag, the database's path and password,
// the grid colours, Qt's own texts in Traditional Chinese.
void 設定啟動狀態();

// The lock that this workstation's user holds while the program runs, in 資料夾; null when
// another copy already holds it.
std::unique_ptr<QLockFile> 取得執行鎖(const QString& 資料夾 = QDir::tempPath());
