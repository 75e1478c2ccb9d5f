#pragma once
// The conversion of an older database of the system into the current one. The current database
// keeps its own tables and columns; every one of its tables takes the rows of the older file's
// table of the same name, column by column by name. The whole copy, the default rows included,
// is one transaction of the caller: a failure anywhere leaves the current data as it was.
#include "conversion/rowsource.h"

#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

// The table of logged-in workstations: a step of the conversion whose rows stay as they are.
inline const QString k工作站資料表 = "SYSUSER";

struct 轉檔進度 {
    // Table k of n begins; 資料表 is empty for the table whose rows stay.
    std::function<void(int k, int n, const QString& 資料表)> 資料表;
    // r of the table's 總數 rows have been copied.
    std::function<void(int r, int 總數)> 列;
};

struct 轉檔結果 {
    // The tables that refused rows, in the order converted, with the number refused.
    QVector<QPair<QString, int>> 未轉入;
    // 公司基本資料.重整 of the converted company row, trimmed: empty until the tidy-up has run.
    QString 重整標記;
};

// The database's own tables, in the order they are converted (SQLite's internal tables, and those
// that triggers keep from the others, left out).
QStringList 轉檔資料表(sqldb::Connection& 目前);

// The tables of 目前 (the workstations' left out) that 舊 lacks, which a conversion leaves empty.
// Throws SourceError when 舊 holds none of the tables, or when it cannot be read.
QStringList 來源缺少的資料表(sqldb::Connection& 目前, RowSource& 舊);

// Replaces the rows of every table of 目前 but the workstations' with the rows of the table of
// the same name in 舊 (letter case ignored; a table that 舊 lacks ends up empty). Each column
// takes the older row's column of the same name as text without leading and trailing spaces; a
// column that the older table lacks, or that cannot hold the value (a text that is no number in
// a numeric column, a text longer than the column's width, an empty text in a numeric column),
// keeps its default. A row that the table refuses (a duplicate or empty key) is counted and left
// out. A 建檔日期 of a date column becomes the ROC date text of the column (7 digits, or
// YYY-MM-DD where the column holds 9 characters); a date before 1912 keeps the default. Login
// passwords, clear text in older files, are stored as their hash. Where 使用者資料 ends up empty
// it gets the user "demo"; where 公司基本資料 does, a row with empty fields and the program's own
// credit line. Runs inside the caller's transaction;
// throws when the older file cannot be read or holds none of the tables, or on any database
// failure, the caller then rolling everything back.
轉檔結果 轉換資料表(sqldb::Connection& 目前, RowSource& 舊, const 轉檔進度& 進度 = {});

// The one-time tidy-up: an invoice without a buyer's business number gets the empty text, an
// invoice with the empty text gets its customer's number (when the customer exists), and every
// company row's 重整 becomes 今天. Runs inside the caller's transaction.
void 重整統一編號(sqldb::Connection& 目前, const QString& 今天);

// k of n as a share: k ÷ n × 100 rounded to a whole number, then " %".
QString 進度百分比(int k, int n);

// The conversion's backup file in 資料夾: 日期 + ".db", or, when that exists, 日期 + "-2.db",
// "-3.db" and so on: an earlier backup is never replaced.
QString 轉檔備份檔名(const QString& 資料夾, const QString& 日期);

// The closing message: "資料轉檔完畢！", followed by the tables that refused rows with the number
// refused.
QString 轉檔完畢訊息(const 轉檔結果& 結果);
