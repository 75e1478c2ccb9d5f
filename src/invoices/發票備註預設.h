#pragma once
// The default remarks of a new invoice: the one row of table 發票備註預設.
#include "platform/sqldb.h"

#include <QString>
#include <array>
#include <optional>

using 發票備註 = std::array<QString, 3>;

// The first row's 備註1 to 備註3, each trimmed (Null as empty); nothing when the table is empty.
std::optional<發票備註> 讀取發票備註預設(sqldb::Connection& db);

// Replaces the table's content by one row of the trimmed remarks. Delete and insert run in one
// transaction: a failure leaves the table as it was.
void 寫入發票備註預設(sqldb::Connection& db, const 發票備註& 備註);
