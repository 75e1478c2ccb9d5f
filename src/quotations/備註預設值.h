#pragma once
// The default remark of a new quotation: the one row of table 備註預設值.
#include "platform/sqldb.h"

#include <QString>

// The first row's 備註 as stored, line breaks and spaces included; empty when the value is
// Null or the table holds no row.
QString 讀取備註預設值(sqldb::Connection& db);

// Replaces every row by one whose 備註 is the text without the spaces at its ends (line breaks
// stay), in one transaction: a failure leaves the table as it was.
void 寫入備註預設值(sqldb::Connection& db, const QString& 備註);

// What a new quotation's remark starts with: the stored remark without the spaces at its ends.
// Throws when the database fails.
QString 取得報價預設備註(sqldb::Connection& db);
