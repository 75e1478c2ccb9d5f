#pragma once
// The lines of a document (an invoice, a quotation) in their own table, keyed by the
// document's number and a line number 序 from 1, written again as a whole on every save.
#include "common/modFml.h"

#include <QString>
#include <QVector>

namespace sqldb {
class Connection;
}

// A column of the line table, in the order of the grid's columns; a numeric column stores the
// number its cell starts with (0 for a blank cell), any other the trimmed cell.
struct 明細欄 {
    QString 欄名;
    bool 數值 = false;
};

// Inside the caller's transaction: deletes the lines stored under 原號碼 (none when it is
// empty), then writes rows 0 to 列數 - 1 of the grid array under 號碼, 序 from 1. A counted
// row that the array does not hold is written blank.
void 重寫明細(sqldb::Connection& 連線, const QString& 資料表, const QString& 號碼欄, const QVector<明細欄>& 欄位,
              const 表格陣列& 陣列, int 列數, const QString& 原號碼, const QString& 號碼);
