#pragma once
// Counting that only has to tell few rows from many: a search pane chooses its plan by it, since
// SQLite keeps no statistics to choose between finding few rows and sorting them, and reading
// the pane's own order until a page is full.
#include "platform/sqldb.h"

// Counts, up to 上限, the rows of 來源 ("table WHERE condition"); 參數 are the values of its
// parameters. Throws sqldb::Error.
int 筆數至多(sqldb::Connection& 連線, const QString& 來源, const QVariantList& 參數, int 上限);
