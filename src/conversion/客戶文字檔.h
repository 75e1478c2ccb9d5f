#pragma once
// The customer text file: what the export writes and the text import reads back. Big5 text,
// no header, one customer a line, the 21 columns of 客戶資料 in table order joined by ",",
// each value trimmed of spaces, ";" for a missing value, no quoting, CR LF after every line.
// So that every line keeps its fields, a "," inside a value is written as the full-width "，"
// and a line break as a space.
#include "platform/sqldb.h"

#include <QString>
#include <QStringList>
#include <functional>

// The columns of a line, position 0 to 20.
extern const QStringList 客戶文字檔欄位;
// The field of a missing (Null) value.
inline const QString 空值欄位 = ";";

// The columns that the reader adds to every line: its number in the file (from 1) and how many
// fields it has (-1: the line is too long to be a customer's, and its fields are not read).
inline const QString 客戶文字檔行號欄 = "行號";
inline const QString 客戶文字檔欄位數欄 = "欄位數";

// One line without its line end; 改寫, when given, tells whether a value had a "," or a line
// break that the line holds changed.
QString 客戶文字檔行(const QVariantList& 值, bool* 改寫 = nullptr);

// Customers whose line the file cannot hold as it is: texts with a character that Big5 has no
// code for (written as "?"), texts with a "," or a line break (written as "，" and a space), and
// texts that are exactly ";" (read back as a missing value).
struct 匯出問題 {
    QStringList 無法表示代號;
    QStringList 改寫代號;
    QStringList 空值記號代號;
};

// Writes every customer of 連線 into the file 路徑, in the order the rows were stored. The file
// is written beside its place and put there only when complete (wholefile), so that a failure
// leaves an older file of that name whole. 進度 hears (rows written, all rows) now and then.
// Throws sqldb::Error when the customers cannot be read, wholefile::Failure when the file cannot
// be written.
匯出問題 匯出客戶文字檔(sqldb::Connection& 連線, const QString& 路徑,
                        const std::function<void(int, int)>& 進度 = {});

// The lines of a customer text file as rows whose columns are named by 客戶文字檔欄位, every
// field as its text, then 客戶文字檔行號欄 and 客戶文字檔欄位數欄. A line gives its first 21
// fields and the rest are not read; a missing field is a missing value (a line of 20 fields has no
// 內稅; the import refuses a line of fewer). Lines end in CR LF or LF; empty lines are skipped.
// Only a regular file of at most 128 MB is read. Throws SourceError.
sqldb::Rows 讀取客戶文字檔(const QString& 路徑);
