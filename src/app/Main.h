#pragma once
class QApplication;

// The program's start: shared state, the second-copy check, the login, the main window.
// Returns the process's exit code.
int Main(QApplication& app);
