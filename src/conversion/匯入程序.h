#pragma once
// The imports copy row by row into a table of the target database, all rows in one transaction
// through one prepared statement: a row that a rule of the table refuses (a code that is there
// already, an empty code, a value too long) is counted and listed by name, and the import goes
// on. SQLite undoes a refused statement by itself, so a row needs no savepoint of its own.
#include "platform/sqldb.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <functional>

struct 匯入計數 {
    int 總筆數 = 0;
    // The rows stored: once the import has ended, the rows committed.
    int 已匯入 = 0;
    int 重複 = 0;
    // The names of the refused rows, in the order refused.
    QStringList 重複名稱;
};

// One new row: its values in the order of the columns, and the name listed when it is refused.
// A row that its source already refuses (a date that is no date, a line without its fields) is
// not stored.
struct 匯入列 {
    QVariantList 值;
    QString 名稱;
    bool 拒絕 = false;
};

// Stores one row with the prepared INSERT 新增: false when a rule of the table refuses it (the
// row then leaves no trace); any other failure throws.
bool 存入一列(sqldb::Statement& 新增, const QVariantList& 值);

// Stores rows 0 to 總筆數 - 1, as 第幾筆 makes them, into the columns 欄位 of 資料表, in one
// transaction. A refused row undoes nothing else. A failure that ends the import (thrown by
// 第幾筆, or any database failure other than a refused row) keeps the rows stored before it when
// they can still be committed, and passes on; 已匯入 then counts what was committed. 每筆之後
// runs after every row.
void 逐筆匯入(sqldb::Connection& 目標, const QString& 資料表, const QStringList& 欄位, int 總筆數,
              const std::function<匯入列(int)>& 第幾筆, 匯入計數& 計數, const std::function<void()>& 每筆之後);

// The ROC date text of a date, 7 digits (YYYMMDD). Throws std::runtime_error for a date before
// the first ROC year (1912), which the text cannot hold.
QString 民國日期文字(const QDate& 日期);

// The date of a value that an Access date column gives ("2004-03-05 00:00:00"); an invalid date
// for any other text.
QDate 資料庫日期(const QString& 文字);

// The ROC date text (7 digits) of an older 建檔日期: a date column's value becomes its ROC date,
// any other text stays as it is. Throws std::runtime_error for a date before 1912.
QString 舊建檔日期(const QString& 文字);

// A text trimmed of spaces and cut after 寬度 characters (a character outside the basic plane
// counts once, as the database counts it), trimmed again.
QString 欄內文字(const QString& 文字, int 寬度);

// Where the named columns lie in the source rows (-1 for an empty name). The first names the
// key: a source without it has the wrong format (SourceError NoColumn); one without another
// column cannot be imported (std::runtime_error naming the column).
QVector<int> 來源欄位置(const sqldb::Rows& 來源, const QStringList& 欄名);

// The order of the source rows by the text of column 欄, letter case ignored, a missing value
// first, rows of equal text in the order read (欄 -1: all in the order read).
QVector<int> 依欄排序(const sqldb::Rows& 來源, int 欄);
