#pragma once
// The period invoice detail list: every number of every book of a period, as one line each,
// with the counts and sums by tax kind of each book.
//
// The expansion reads the invoices on the books' numbers as every listing reads the shared
// file (ListingCopy: by rowid, a slice at a time, into a private copy), so that no run holds the
// file between slices and each invoice is read once, with its values at one moment; the lines
// go into a private file of the run, which the report reads as it prints. Nothing is written in
// the shared file (its scratch tables 發票列印作業報表 and 發票明細表 are left as they are). Each
// book gives exactly its 250 lines, in book order and number order, whatever period an invoice
// on one of its numbers carries.
#include "common/mod一般.h"
#include "platform/listingcopy.h"
#include "platform/sqldb.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>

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

    // Adds a line of 發票明細表資料列, whose values 值 gives by column name; returns its kind.
    發票明細分類 計入(const std::function<QVariant(const char* 欄)>& 值);
    bool operator==(const 發票張數金額&) const = default;
};

// The numbers of a book: its first number, then each next one (發票規則's next number).
inline constexpr int k每本張數 = 250;
inline constexpr int k每張列數 = 25;
QStringList 發票本號碼(const QString& 首號);

struct 發票明細資料 {
    QString 發票月份;  // the period asked for
    // 發票明細表資料列, one per number, in the order the books were expanded: the table 明細列 of
    // the run's private file (來源 lists it in that order), columns 發票號碼, 發票月份, 統一編號
    // (the buyer's), 作廢, 課稅別, 稅額, 合計, 總計, 建檔日期.
    std::shared_ptr<ScratchFile> 檔;
    static const ListingSource 來源;
    // Every line at once (a run of few books).
    sqldb::Rows 資料列() const;
    QVector<發票張數金額> 發票本統計;  // per book, in the order of the books
};

// What the run reads from the shared file for the books given (each one's numbers): the invoices
// whose numbers lie within the books' ranges of numbers (a range may hold others as well: the
// lines take those on the books' numbers alone), with their rowid as 列號.
ListingSource 發票明細來源(const QVector<QStringList>& 各本);

// Expands the books of the period (all of them, or the one whose first number is 發票號碼 when
// that is not empty): 完成, or 查無資料 no such book. A book without a first number, or whose
// numbers would not fit the 10-character number column, is refused: std::runtime_error naming
// it. Throws sqldb::Error. Writes nothing in the shared file.
處理結果 產生發票明細資料(sqldb::Connection& 連線, const QString& 發票月份, const QString& 發票號碼,
                       發票明細資料& 結果);

// The company's row as the list's header prints it; empty texts without a row.
struct 發票明細表公司列 {
    QString 公司名稱, 統一編號, 稅藉編號;
};
發票明細表公司列 取得發票明細表公司列(sqldb::Connection& 連線);
