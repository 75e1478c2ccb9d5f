#pragma once
// The customer text file: what the export writes and the text import reads back. Big5 text,
// no header, one customer a line, the 21 columns of 客戶資料 in table order joined by ",",
// each value trimmed of spaces, ";" for a missing value, no quoting, CR LF after every line.
#include "platform/sqldb.h"

#include <QString>
#include <QStringList>
#include <functional>

// The columns of a line, position 0 to 20.
extern const QStringList 客戶文字檔欄位;
// The field of a missing (Null) value.
inline const QString 空值欄位 = ";";

// One line without its line end.
QString 客戶文字檔行(const QVariantList& 值);

// Customers whose line the file cannot hold as it is: texts with a character that Big5 has no
// code for (written as "?"), and texts with a "," or a line break (which move the later fields
// of the line for a reader).
struct 匯出問題 {
    QStringList 無法表示代號;
    QStringList 破壞格式代號;
};

// Writes every customer of 連線 into the file 路徑, in the order the rows were stored. The file
// is written beside its place and put there only when complete, so that a failure leaves an
// older file of that name whole. 進度 hears (rows written, all rows) now and then.
// Throws sqldb::Error, or std::runtime_error when the file cannot be written.
匯出問題 匯出客戶文字檔(sqldb::Connection& 連線, const QString& 路徑,
                        const std::function<void(int, int)>& 進度 = {});

// The lines of a customer text file as rows whose columns are named by 客戶文字檔欄位, every
// field as its text (a line of 20 fields has no 內稅: a missing value). Lines end in CR LF or
// LF; empty lines are skipped. Every line must have 20 or 21 fields: a file with another line is
// refused as a whole before any row is handed over. Throws SourceError.
sqldb::Rows 讀取客戶文字檔(const QString& 路徑);
