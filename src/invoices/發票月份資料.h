#pragma once
// The books of invoice numbers of each period (table 發票月份資料): a book is a period and the
// first of its 250 consecutive numbers. The rows stand in the order the book window wrote them.
#include "platform/sqldb.h"

#include <QString>

// The first number of the period's book stored first, trimmed; empty text when the period has
// no book. The invoice numbering starts a period that has no invoice yet from it.
QString 取得首本發票號碼(sqldb::Connection& 連線, const QString& 發票月份);
