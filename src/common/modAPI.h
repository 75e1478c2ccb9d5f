#pragma once
// What the program asks of the system about the workstation.
#include <QString>

// The computer name, or "" when the system gives none.
QString 取得電腦名稱();
// The user's login name: USERNAME, else USER, else the account's name as the system knows it
// (its number when it has no name), so that every account of a computer has a name of its own.
QString 取得使用者名稱();
