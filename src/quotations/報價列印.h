#pragma once
// The quotation print run: the lines of the chosen quotations are copied into the print table
// 報價明細報表, each quotation padded with blank lines to whole pages of 15, read back through
// the view 報價單 in quotation and line order and printed or previewed as rpt報價單.
//
// Workstations share the print table. A run empties it, fills it and reads its rows back in
// one write transaction, so that another workstation's run cannot replace the rows in between:
// each run prints exactly its own quotations, and the table keeps the rows of the last run.
#include "platform/sqldb.h"

#include <QString>

// The quotations of a run: all of them, or the numbers from 起 to 迄 (text comparison, both
// included; one quotation is a range from its number to itself). The ends are trimmed.
struct 報價列印範圍 {
    bool 全部 = false;
    QString 起, 迄;
    static 報價列印範圍 單筆(const QString& 號碼) { return {false, 號碼, 號碼}; }
};

// Lines printed on a page of a quotation.
inline constexpr int k報價單每頁列數 = 15;

// Empties the print table and fills it with the lines of the quotations of the scope, in the
// order of their numbers: each line's values as text (a missing value as empty text), 序 1, 2,
// 3 … within the quotation, blank lines up to a multiple of 15, 15 of them for a quotation
// without lines. Returns the rows of 報價單 for the scope ordered by 報價單號 and 序, read before
// the transaction commits. Throws sqldb::Error, having changed nothing.
sqldb::Rows 填入報價明細報表(sqldb::Connection& 連線, const 報價列印範圍& 範圍);

// The whole run with its messages to the clerk ("資料庫中沒有符合條件的資料!", "印表錯誤"):
// previewed in a modal window, or printed on the default printer without a printer dialog
// (with QUILLANE_PRINTER=pdf:FOLDER, a PDF file in FOLDER).
void 列印報價單(const 報價列印範圍& 範圍, bool 預覽);
