#pragma once
// The print tables of documents with lines (invoices, quotations) as the tests read them.
#include "platform/sqldb.h"

#include <QStringList>

// "number:序" of every row of the table in number and 序 order, with "*" after a copied line
// (one whose column 明細欄 is not Null).
QStringList printTable(sqldb::Connection& c, const QString& 表, const QString& 號碼欄, const QString& 明細欄);
// The distinct values of the rows' first column (the document numbers), in order.
QStringList documentNumbers(const sqldb::Rows& rows);
