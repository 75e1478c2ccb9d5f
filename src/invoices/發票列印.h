#pragma once
// The invoice print run: the invoices of a scope are marked printed, their rows copied into
// the print table 發票明細報表 (four to a form, blank rows filling the last form), read back
// through the view 發票列印作業查詢 and printed or previewed on the chosen layout.
//
// Workstations share the print table. A run empties it, fills it and reads its rows back in
// one write transaction, so that no other run can empty or refill the table in between: each
// run prints exactly its own invoices, and the table keeps the rows of the last run. The
// marking is a transaction of its own, committed before that one begins (SQLite has one writer
// at a time: holding the print table's transaction while marking on another connection would
// wait on itself).
#include "common/mod一般.h"
#include "platform/sqldb.h"

#include <QString>
#include <memory>

class 發票列印版面;

// The invoices a run prints; voided invoices are never part of it.
struct 發票列印範圍 {
    enum 種類 { 單筆 = 0, 全部 = 1, 範圍 = 2, 發票號碼 = 3 };
    種類 範圍種類 = 單筆;
    QString 起;  // the one invoice's number (單筆, 發票號碼), or the first of the range
    QString 迄;  // the last of the range
};

// Sets 列印 to 'Y' on the invoices of the scope, in a transaction of its own: 完成 marked,
// 查無資料 no invoice in the scope (nothing changed). Throws sqldb::Error, having changed nothing.
處理結果 標示發票已列印(sqldb::Connection& 連線, const 發票列印範圍& 範圍);

// Empties the print table and fills it with the scope's invoices: each invoice's detail rows
// in their order, numbered 序 1, 2, 3 …, then blank rows (only 發票號碼 and 序) up to a
// multiple of four, four when it has none. Returns the rows of 發票列印作業查詢 in print order,
// read before the transaction commits. Throws sqldb::Error, having changed nothing.
sqldb::Rows 填入發票明細報表(sqldb::Connection& 連線, const 發票列印範圍& 範圍);

// 發票印表設定 from the first row of 印表機設定: the margins as the numbers their texts begin
// with, the trimmed 作業系統, 不印時間 "1" (trimmed); without a row 450, 200, "1" and false.
void 取得發票印表設定(sqldb::Connection& 連線);

// The layout for 印表作業系統 and the length of 報表公司名稱; a name of 20 characters or more
// gets a space after its 19th character (stored back into 報表公司名稱).
std::unique_ptr<發票列印版面> 選擇發票版面();

// The whole run, with its messages to the clerk ("查無任何資料!", "資料庫中沒有符合條件的
// 資料!", "印表錯誤"). True when the layout was printed or previewed (or the printer prompt
// was cancelled): the run reached the form.
bool 列印發票(const 發票列印範圍& 範圍, bool 預覽);
