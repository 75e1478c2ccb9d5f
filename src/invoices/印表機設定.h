#pragma once
// The invoice printer settings: the one row of table 印表機設定.
#include "platform/sqldb.h"

#include <QString>
#include <optional>

struct 印表機設定列 {
    QString 發票上邊界;  // twips, as text
    QString 發票左邊界;
    QString 作業系統;    // "2": the XP layouts
    QString 不印時間;    // "1": the invoice time is left out
};

// The first row, every value as its text (Null as empty), untrimmed; nothing when the table
// is empty.
std::optional<印表機設定列> 讀取印表機設定(sqldb::Connection& db);

// Replaces the table's content by this one row, in one transaction: a failure leaves the
// table as it was.
void 寫入印表機設定(sqldb::Connection& db, const 印表機設定列& 設定);
