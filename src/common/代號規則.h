#pragma once
// Rules for record codes and searches that no window is needed for.
#include <QString>

// The code after the highest one: the letters before its first digit stay, the number that
// starts there grows by one and keeps at least as many digits as the code had from that digit
// on (A0009 → A0010, AB12CD → AB0013, 9999 → 10000). A code without a digit comes back as it
// is; an empty one (an empty table) gives 空表代號.
QString 下一個代號(const QString& 最大代號, const QString& 空表代號 = {});

enum class 比對方式 { 開頭, 包含 };
// The LIKE pattern bound for a search: the text followed by "%" (starts with) or between two
// "%" (contains). A "%" or "_" typed by the clerk keeps its wildcard meaning.
QString 比對樣式(const QString& 內容, 比對方式 方式);
