#pragma once
// The print tables of documents with lines (invoices, quotations): every document's lines
// numbered anew and padded with blank rows to whole forms or pages, so that each form or page
// of the printout belongs to one document.
#include "platform/sqldb.h"

#include <QStringList>
#include <functional>

// Appends to the table 表 the rows that 下一列 gives, one at a time until it returns false, one
// row per line, ordered by document: [0] the document's number, [1] null for a document without
// lines (the row a LEFT JOIN gives it), else any value, [2 …] the line's values for the columns
// 欄名. Each document's lines get 序 1, 2, 3 … in their order; blank rows (only 號碼欄 and 序)
// follow up to a multiple of 每頁, one page of them for a document without lines. Throws
// sqldb::Error.
void 寫入分頁明細(sqldb::Connection& 連線, const QString& 表, const QString& 號碼欄, const QStringList& 欄名,
                  const std::function<bool(QVariantList& 列)>& 下一列, int 每頁);
