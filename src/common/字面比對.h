#pragma once
// LIKE patterns in which a "%" or "_" typed by the clerk stands for itself.
#include "common/代號規則.h"

#include <QVariantList>

// The clause that follows every "LIKE ?" whose value 字面比對樣式 made.
inline constexpr const char* k字面比對跳脫 = " ESCAPE '\\'";

// 比對樣式 of the text, its "%", "_" and "\" each preceded by the escape character "\".
QString 字面比對樣式(const QString& 內容, 比對方式 方式);

// A "starts with" criterion as a range of the column, which the column's index answers (a LIKE
// with an escape clause keeps SQLite from using it): exactly the rows that
// "欄 LIKE 字面比對樣式(內容, 開頭) ESCAPE '\'" finds, for a text column of NOCASE collation.
// Such a LIKE ignores the case of ASCII letters only, as NOCASE does.
struct 開頭範圍 {
    QString 條件;  // "欄 >= ?n AND 欄 < ?n+1", or "欄 >= ?n" when nothing sorts after the text
    QVariantList 參數;  // the values of ?n and ?n+1
};
// 第一參數 is the number n of the first of the condition's parameters.
開頭範圍 字面開頭範圍(const QString& 欄名, const QString& 內容, int 第一參數);
