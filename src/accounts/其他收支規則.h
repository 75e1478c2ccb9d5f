#pragma once
// Rules of the other income and expense entries that no window is needed for.
#include <QString>

// The 單號 proposed after the greatest 單號 of the day (empty: none yet): the day's 7-digit ROC
// date followed by a serial of at least three digits, one more than the number with which the
// last three characters of that 單號 begin (0 when they begin with no digit). A number that
// would not fit the 10-character 單號 (the 1,000th of a day) gives the empty text: the clerk
// then types one.
QString 下一個單號(const QString& 日期, const QString& 當日最大單號);

// The boxes a save checks after the 單號, as typed (the dates already completed to 7 digits).
struct 其他收支輸入 {
    QString 日期, 到期日, 現金金額, 支票金額;
};

// The name of the first box that a save refuses, in the order 日期, 到期日, 現金金額, 支票金額;
// empty when every box is acceptable. A date is empty or a real ROC date; an amount is empty
// (stored as 0) or a plain number ("1,200" is refused rather than stored as 1).
QString 第一個錯誤欄位(const 其他收支輸入& 輸入);
