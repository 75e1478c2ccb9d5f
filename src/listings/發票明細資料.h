#pragma once
// The period invoice detail list: every number of every book of a period, as one line each,
// with the counts and sums by tax kind of each book.
//
// The expansion writes the lines into the shared scratch table 發票列印作業報表 (and the period
// into 發票明細表) and reads them back in the same write transaction, so that another
// workstation's run cannot replace them in between. Each book gives exactly its 250 lines, in
// book order and number order, whatever period an invoice on one of its numbers carries.
#include "common/mod一般.h"
#include "platform/sqldb.h"

#include <QString>
#include <QVector>

// What a line of the list is. One rule for the lines, the sheets and the books.
enum class 發票明細分類 { 空白, 作廢, 應稅, 零稅率, 免稅, 不計 };

// The blank marker in 建檔日期 of a number without an invoice.
inline const QString k空白號碼 = "9999999";

// A line by its 建檔日期, 作廢 and 課稅別 (trimmed): the blank marker is 空白; a void invoice
// (是作廢發票) 作廢; any other with one of the three tax kinds that kind; an invoice of another
// tax kind is listed but counted nowhere.
發票明細分類 分類發票明細(const QString& 建檔日期, const QString& 作廢, const QString& 課稅別);

// Counts and sums of a sheet or a book. Each amount is rounded to a whole number (halves away
// from zero) before it is added, so that the printed lines add up to their sheet and the
// sheets to their book.
struct 發票張數金額 {
    int 應稅張數 = 0, 零稅率張數 = 0, 免稅張數 = 0, 作廢張數 = 0, 空白張數 = 0;
    double 應稅總計額 = 0;  // 總計 of the valid 應稅 invoices
    double 應稅銷售額 = 0;  // their 合計
    double 應稅稅額 = 0;    // their 稅額
    double 零稅率銷售額 = 0, 免稅銷售額 = 0;  // 合計 of the valid 零稅率 and 免稅 invoices

    // Adds a line of 發票明細表資料列 (row r of the rows); returns its kind.
    發票明細分類 計入(const sqldb::Rows& 列, int r);
    bool operator==(const 發票張數金額&) const = default;
};

// The numbers of a book: its first number, then each next one (發票規則's next number).
inline constexpr int k每本張數 = 250;
inline constexpr int k每張列數 = 25;
QStringList 發票本號碼(const QString& 首號);

struct 發票明細資料 {
    QString 發票月份;  // the period asked for
    // 發票明細表資料列, one per number, in the order the books were expanded: columns 發票號碼,
    // 發票月份, 統一編號 (the buyer's), 作廢, 課稅別, 稅額, 合計, 總計, 建檔日期.
    sqldb::Rows 資料列;
    QVector<發票張數金額> 發票本統計;  // per book, in the order of the books
};

// Expands the books of the period (all of them, or the one whose first number is 發票號碼 when
// that is not empty) in one write transaction: 完成, or 查無資料 no such book (the scratch tables are
// emptied all the same, and 發票明細表 holds the period). A book without a first number, or
// whose numbers would not fit the 10-character number column, is refused: std::runtime_error
// naming it, nothing changed. Throws sqldb::Error, nothing changed.
處理結果 產生發票明細資料(sqldb::Connection& 連線, const QString& 發票月份, const QString& 發票號碼,
                       發票明細資料& 結果);

// The company's row as the list's header prints it; empty texts without a row.
struct 發票明細表公司列 {
    QString 公司名稱, 統一編號, 稅藉編號;
};
發票明細表公司列 取得發票明細表公司列(sqldb::Connection& 連線);
