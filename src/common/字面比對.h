#pragma once
// LIKE patterns in which a "%" or "_" typed by the clerk stands for itself.
#include "common/代號規則.h"

// The clause that follows every "LIKE ?" whose value 字面比對樣式 made.
inline constexpr const char* k字面比對跳脫 = " ESCAPE '\\'";

// 比對樣式 of the text, its "%", "_" and "\" each preceded by the escape character "\".
QString 字面比對樣式(const QString& 內容, 比對方式 方式);
