#pragma once
// How the invoice search pane finds its rows. A search is a criterion with its text, a range of
// invoice dates, optionally voided invoices only, and an order; 發票查詢語法 turns it into one
// statement, and one of its count. Each criterion is described once (條件項 in the .cpp): its
// term, whether that term tests the invoice's own columns, the range that an index answers, and
// the customers or periods through which few invoices can be found. The way the rows are found,
// and the way of their count, are chosen in one function (選擇讀取方式), by counting what the
// range and the criterion hold: SQLite keeps no statistics to choose between reading the range
// and sorting, and reading in the order's own index.
//
// The statements name their values (":樣式"); 具名繫結 numbers them, so that no value ever
// changes meaning between the ways.
#include "common/database.h"
#include "platform/sqldb.h"

#include <QHash>
#include <functional>

// The criteria of the pane, in the order of its options.
enum class 發票查詢條件 { 發票號碼, 客戶名稱, 統一編號, 發票月份, 課稅別 };
// The orders of the pane, in the order of its options.
enum class 發票查詢排序 { 發票號碼, 最新在前, 客戶, 總計 };

// A criterion as the pane offers it: the option's caption, the label of the criterion box, the
// box's limit (the column's width; 0: the tax kinds replace the box), the invoice column tested.
struct 發票查詢條件規格 {
    發票查詢條件 條件;
    QString 選項;
    QString 標籤;
    int 長度;
    QString 欄名;
};
// Every criterion, in the order of the pane's options.
const QVector<發票查詢條件規格>& 發票查詢條件表();

// What the clerk asked for.
struct 發票查詢要求 {
    發票查詢條件 條件 = 發票查詢條件::發票號碼;
    QString 內容;  // the text typed (or the tax kind chosen), trimmed
    QString 起始日期, 結束日期;  // YYY-MM-DD; not used by period
    bool 只列作廢 = false;
    發票查詢排序 排序 = 發票查詢排序::最新在前;
};

struct 查詢語句 {
    QString sql;
    QVariantList 參數;
};

// The values of 值 named in sql (":名", a name of letters, digits and "_"), each bound under the
// number of its first use. Throws std::invalid_argument for a name without a value.
查詢語句 具名繫結(const QString& sql, const QHash<QString, QVariant>& 值);

struct 依範圍排序上限 {
    // At least this many invoices in the range: read in the order's index. Sorting them would
    // cost more than the longest walk of an order's index.
    int 範圍筆數 = 100000;
    // The share of the range that meets the other criteria of the invoice is taken from this
    // many of its invoices (each read from the table).
    int 樣本筆數 = 2000;
    // Fewer than this many invoices of the customers that match a typed text, or of the periods
    // that contain a typed part of a period: those found through the customers (or periods) and
    // sorted, at a cost in proportion to their number. More: read in the order with each one
    // tested, at a cost in inverse proportion to how many match. Negative: as the range gives it,
    // the square root of 頁筆數 times its invoices (where both ways cost alike): about 1,000 for
    // three months of a busy business, 10,000 for a million invoices.
    int 少數筆數 = -1;
    // The rows of the first screen, which the pane reads at once.
    int 頁筆數 = 100;
    // A criterion that none of the sample meets is looked for again among this many of the newest
    // invoices, where a walk from the newest starts.
    int 近期筆數 = 20000;
    // The customers (or periods) that match a typed text are listed once, up to this many, and
    // every later step finds them by their keys. More: their invoices are taken to be many.
    int 所列筆數 = 500;
    // The share that a criterion on the customer takes from the sample, each invoice's customer
    // looked up: from this many of the range's invoices.
    int 客戶樣本筆數 = 200;
};

// The statements of a search: its rows, selecting 欄位 (columns of 發票列印作業 and 客戶資料) in
// its order, and the same rows as the count reads them the cheapest way the plan knows: in the
// order of the walk that finds them, so that they are counted a slice at a time, or without order
// (counted at once) where they are found through few customers or periods or by their key.
struct 發票查詢語句 {
    查詢語句 列;
    查詢語句 筆數;
    // Each invoice of the count's walk by its identity.
    QString 識別 = "發票列印作業.rowid";
};
// 連線 gives the connection of the counts that choose the way, opened at the first count that is
// needed; a count that fails only changes the way, never what is found.
發票查詢語句 發票查詢語法(const 發票查詢要求& 查詢, const QString& 欄位, const std::function<sqldb::Connection&()>& 連線,
                            const 依範圍排序上限& 上限 = {});

// What the range of a search holds: its invoices (up to the limit), the share of them that
// meets the other criteria, and the invoices of the table.
struct 範圍估計 {
    double 範圍筆數 = 0;
    double 符合比例 = 0;
    double 總筆數 = 0;
    bool 達上限 = false;  // the range holds at least 依範圍排序上限::範圍筆數
};

// Counts the range (a condition on 發票列印作業 that an index answers) up to its limit, and takes
// the share that meets 篩選 (other conditions on 發票列印作業; may be empty) from a sample of its
// first invoices. 值 are the values that both name. A range known to hold every invoice (全部) is
// not counted: the highest rowid stands for its invoices. Throws sqldb::Error.
範圍估計 估計範圍(sqldb::Connection& 連線, const QString& 範圍, const QString& 篩選, const QHash<QString, QVariant>& 值,
                  const 依範圍排序上限& 上限 = {}, bool 全部 = false);

// The costs of the ways, in entries of an index walked; an invoice read from the table (to
// test a column that the index lacks, or to be sorted) costs about as much as eight.
//
// Any order but newest first: whether a page of 頁筆數 rows read in the order's index (each
// entry tested, the invoices that meet the criteria spread over the whole table; 逐筆讀表 where
// a criterion's column is not in that index) costs less than reading the invoices of the range
// and sorting those that meet the criteria. A range at its limit is read in the order.
bool 依排序索引較快(const 範圍估計& 估計, int 頁筆數 = 100, bool 逐筆讀表 = false);
// Any other order over a range at its limit (which may hold every invoice): whether reading
// every invoice (the number's index where it holds the criteria's columns, else the table, 逐筆讀表)
// and sorting those that meet the criteria costs less than walking the order's index until a page
// is full. A criterion that none of the sample meets is rare, however rare: read whole. Invoices
// are numbered as they are made, so the number's index (and the table) grow at their end and lie
// together in the file, where the others (散佈: the walk's) grow everywhere and are read a
// scattered page at a time.
bool 全部讀取較快(const 範圍估計& 估計, int 頁筆數 = 100, bool 逐筆讀表 = false, bool 散佈 = true);
// By total, a customer criterion that too many customers meet to be listed (符合比例 the share
// of the range whose customer meets it): whether reading the 客戶筆數 customers, each tested, then
// the invoices of the range of those that meet it, each found by key, read from the table and
// sorted, costs less than walking the order's index until a page is full (each invoice of the
// range read from the table and its customer looked up) or reading the range and sorting it (each
// invoice read and its customer looked up). A customer looked up costs as much as a table read.
bool 經由客戶較快(const 範圍估計& 估計, double 客戶筆數, int 頁筆數 = 100);
// Newest first: whether reading every invoice (an order's index where it holds the criteria's
// columns, else the table), then sorting what meets them, costs less than walking the range's own
// index newest first until a page is full, each invoice read from the table to test the criteria. Only a range at
// its limit may be read so: a range under it costs no more than its invoices.
bool 掃描後排序較快(const 範圍估計& 估計, int 頁筆數 = 100);

// The earliest and latest dates of the invoices whose 欄 (發票月份 or 客戶代號: an index leads
// with it, then 建檔日期) is one of the values that 所列 lists (a subquery of a column 值 over
// 參數), one step of that index each: every such invoice lies between them. Within 起 to 迄
// where those are given. Empty where one of those invoices has no date (no range of dates
// holds it) or there is none. Throws sqldb::Error.
QVariantList 所列建檔日期範圍(sqldb::Connection& 連線, const QString& 欄, const QString& 所列, const QVariantList& 參數,
                             const QVariant& 起 = {}, const QVariant& 迄 = {});
