#pragma once
// What the program asks of the system about the workstation.
#include <QString>

// The computer name, or "" when the system gives none.
QString 取得電腦名稱();
// The user's login name: USERNAME, else USER ("" when neither is set).
QString 取得使用者名稱();
