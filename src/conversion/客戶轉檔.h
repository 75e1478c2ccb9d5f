#pragma once
// The customer import without its window: a dBase III customer file, the 客戶資料 of an older
// Access database or a customer text file into 客戶資料 of a target database.
#include "conversion/rowsource.h"
#include "conversion/匯入程序.h"

#include <QDate>

enum class 客戶來源 { dBase, 舊資料庫, 文字檔 };

// The rows of the source file 路徑 (the dBase file, the older database, the text file). May run
// on a thread of its own. Throws SourceError.
sqldb::Rows 讀取客戶來源(客戶來源 種類, const QString& 路徑);

// Imports the rows into 客戶資料 of 目標: dBase rows in ascending CUST, rows of an older
// database in ascending 客戶代號, text lines in file order. Values are trimmed of spaces and cut
// to the widths of 客戶資料; a field of the text file that is exactly ";" (a missing value in the
// export) becomes empty. A dBase row without a code is numbered by 取得客戶代號流水號; a row of
// the other sources without a code is refused, and so is a row whose date is none or before 1912
// (listed by its 客戶全銜) and a line of the text file that lacks fields (listed by its line
// number). A date of an older database's date column becomes its ROC date. Throws SourceError
// when the source lacks the column of the code, std::runtime_error when it lacks another column
// that the import reads.
void 匯入客戶資料(const sqldb::Rows& 來源, 客戶來源 種類, sqldb::Connection& 目標, 匯入計數& 計數,
                  const std::function<void()>& 每筆之後 = {});

// The ROC date (7 digits) of a dBase DATE: "20040305" or a text such as 2004/3/5 or 2004-03-05;
// today when empty. Throws std::runtime_error for a text that is no date or a date before 1912.
QString dBase建檔日期(const QString& 值, const QDate& 今天);

// The code of a new customer read from a dBase row without one: the empty text when its 電話1
// or 傳真號碼 (not empty) is that of a customer of 目標 (the row is taken for that customer);
// otherwise the code after the greatest of 目標, "00001" for an empty table. Throws sqldb::Error.
QString 取得客戶代號流水號(sqldb::Connection& 目標, const QString& 電話1, const QString& 傳真號碼);
