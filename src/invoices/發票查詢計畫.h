#pragma once
// How the invoice search finds the first rows of an order that is not the order of its range
// (by number, by customer, by total). Few invoices are found through their range (of dates, or
// the period) and sorted: each of them reads its customer, so that costs in proportion to their
// number. Many are read in the order's own index, each tested against the criteria, until a
// page is full: that costs in inverse proportion to how many match. SQLite keeps no statistics
// to choose between the two, so the search counts, up to a limit, what its range holds.
#include "common/查詢計數.h"

struct 依範圍排序上限 {
    // At least this many invoices in the range: read in the order's index, without counting
    // those that meet the other criteria (which reads the invoices themselves).
    int 範圍筆數 = 10000;
    // At least this many invoices that meet every criterion of the invoice: read in the
    // order's index.
    int 符合筆數 = 2000;
    // Fewer than this many invoices of the customers that match a typed text, or of the periods
    // that contain a typed part of a period: those found through the customers (or periods) and
    // sorted, at a cost in proportion to their number. More: read in the order with each one
    // tested, at a cost in inverse proportion to how many match.
    int 少數筆數 = 2000;
};

// Whether the invoices of 範圍 (a condition on 發票列印作業 that an index answers) that also
// meet 篩選 (other conditions on 發票列印作業; may be empty) are many enough to be read in the
// order's index rather than found through the range and sorted. 參數 are the values of both.
// Throws sqldb::Error.
bool 依排序索引讀取(sqldb::Connection& 連線, const QString& 範圍, const QString& 篩選, const QVariantList& 參數,
                    const 依範圍排序上限& 上限 = {});

// The earliest and latest dates of the invoices whose 欄 (發票月份 or 客戶代號: an index leads
// with it, then 建檔日期) is one of the values that 所列 lists (a subquery of a column 值 over
// 參數), one step of that index each: every such invoice lies between them. Within 起 to 迄
// where those are given. Empty where one of those invoices has no date (no range of dates
// holds it) or there is none. Throws sqldb::Error.
QVariantList 所列建檔日期範圍(sqldb::Connection& 連線, const QString& 欄, const QString& 所列, const QVariantList& 參數,
                             const QVariant& 起 = {}, const QVariant& 迄 = {});
