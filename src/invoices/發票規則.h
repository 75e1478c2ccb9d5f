#pragma once
// The rules of an invoice that need no window: its number, the date check, the detail cells
// and the totals at the fixed tax rate of 5 %.
#include "common/mod一般.h"
#include "common/modFml.h"

#include <QString>

#include <initializer_list>

class QLineEdit;

namespace sqldb {
class Connection;
}

// The number after the latest invoice of a period: its two letters, then the number written
// from its third character on plus one, in at least eight digits (AB00000999 -> AB00001000).
QString 下一個發票號碼(const QString& 最新發票號碼);

// The number a new invoice of the period gets: the one after the period's latest invoice (the
// one created last; of those created in the same minute the highest number), or, while the
// period has none, the first number of the period's book stored first; empty without a book.
QString 取得下一發票號碼(sqldb::Connection& 連線, const QString& 發票月份);

// The invoice date YYY-MM-DD: 正確 a valid date, 長度不符 not exactly nine characters, 錯誤 no valid date
// (a separator other than "-", such as "113/02/09", included: the date boxes hold the stored
// form, which dates are compared with as text).
日期檢查 檢查建檔日期(const QString& 建檔日期);

// The date boxes of a range: each holds nothing (an open end) or a date 檢查建檔日期 passes. The
// first that does not is told with "「建檔日期」輸入錯誤!" and gets the focus, its text selected.
bool 檢查建檔日期欄位(std::initializer_list<QLineEdit*> 欄位);

// Whether an invoice is void, by its 作廢: "Y" in either case (spaces aside) is void; anything
// else, "N", empty or missing, is not. Imported data may hold any of these. 未作廢條件 is the
// same rule as an SQL condition on the column 欄 that holds true for an invoice that is not void.
bool 是作廢發票(const QVariant& 作廢);
QString 未作廢條件(const QString& 欄);

// A quantity or price as typed: rounded to the decimals, as plain decimal text ("0" for text
// that does not start with a number).
QString 正規化明細數字(const QString& 輸入, int 小數位數);

struct 發票合計值 {
    double 合計 = 0;
    double 稅額 = 0;
    double 總計 = 0;
};
// The totals of the line amounts' sum: taxable with the tax included in the sum or added to
// it; zero-rated and exempt invoices carry no tax.
發票合計值 計算發票合計(double 金額總和, bool 應稅, bool 內稅);

// Rows 0 to 明細列數 - 1 of the grid array have no blank cell strictly between the first and
// the last column; false also for an array with fewer rows.
bool 檢查明細空白欄位(const 表格陣列& 明細陣列, short 明細列數);
