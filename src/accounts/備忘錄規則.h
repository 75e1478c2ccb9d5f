#pragma once
// Rules of the memos that need no window: the code a new memo is numbered with, and the search
// of the memo window's query pane.
#include "templates/listingreport.h"

#include <QPair>
#include <QString>

namespace sqldb { class Connection; }

// The longest code a memo can have.
inline constexpr int 備忘錄代號長度 = 9;

// The code after 最後代號, the greatest code that begins with 前置 (empty when there is none):
// 前置 followed by a serial of at least two digits, 01 for the first; the serial counts on from
// the number that the last two characters of 最後代號 begin with (0 when they begin with none).
QString 備忘錄流水號(const QString& 前置, const QString& 最後代號);

// The code of a new memo dated 日期 (the date box's text; today's ROC date when it is blank),
// read on 連線. Throws std::runtime_error when the code would not fit the code column (the
// serials of that date are used up), sqldb::Error when the read fails.
QString 取得備忘錄代號(sqldb::Connection& 連線, const QString& 日期);

// The query pane's default date range: from the first day of the month that held the day 60
// days before today to the last day of the current month.
QPair<QString, QString> 備忘錄查詢預設日期();

// The query pane's search: the memos whose column of criterion 條件 (0 代號, 1 對象, 2 摘要)
// contains 片段 and whose 日期 lies between 起 and 迄, both included; newest code first. The
// columns are 代號, 日期, 對象, 摘要 and the code again as H代號.
struct 備忘錄搜尋 {
    QString sql;
    QVariantList params;
};
備忘錄搜尋 備忘錄查詢(int 條件, const QString& 片段, const QString& 起, const QString& 迄);
