#pragma once
// The rules of a quotation that need no window: its number, drawn per month, and its amounts
// with tax at the customer's own rate.
#include <QString>
#include <stdexcept>

namespace sqldb {
class Connection;
}

// The month part of a quotation number: the three-digit ROC year and the two-digit month.
// From a date box: its first five characters; a box blank after trimming gives today's month.
QString 報價單號字首(const QString& 報價日期);

// A month's serials end at 9999: the next number would sort before the last one and be drawn
// again and again.
struct 報價單號已滿 : std::runtime_error {
    explicit 報價單號已滿(const QString& 字首);
};

// The number after the highest number of the month (empty: the month has none yet): the prefix
// and a four-digit serial one above the leading digits of the highest number's last four
// characters (none: 0). Throws 報價單號已滿 past serial 9999.
QString 下一報價單號(const QString& 字首, const QString& 最大單號);

// The next free number of the month, from the numbers stored under the prefix.
QString 取得下一報價單號(sqldb::Connection& 連線, const QString& 字首);

struct 報價合計值 {
    double 合計 = 0;
    double 稅額 = 0;
    double 總計 = 0;
};
// The sum of the line amounts with the tax at the rate (percent), rounded to a whole number
// with halves away from zero.
報價合計值 計算報價合計(double 金額總和, double 稅率);

// 成交總價 from the texts of 數量 and 成交單價: their product rounded to a whole number.
QString 計算成交總價(const QString& 數量, const QString& 成交單價);

// The unit price worked back from the lines' total: 合計 / 數量 with two decimals; empty
// when 數量 or 合計 is 0 (nothing to compute).
QString 計算成交單價(const QString& 數量, double 合計);
