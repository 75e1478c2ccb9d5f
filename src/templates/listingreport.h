#pragma once
// The listing-report pattern: a report that reads the records of one table by pair one of
// 報表條件 (one record, all of them, or a range of keys), with the company's name, the print
// date and the page number at the top of every page and the number of records at the end.
//
// A listing places its own items in 標題區 (the heading) and 結尾區 (the closing band); the
// pattern fills those it finds by these names: txt公司名稱 (報表公司名稱), txt印表日期
// (取得民國日期文字) and txt頁次 (the page number) in the heading, txt筆數 (the number of
// records) in the closing band.
//
// The heading is either the page header, with the report footer as closing band, or the
// header of one group of all rows, repeated at the top of every page, with that group's
// footer as closing band.
#include "platform/report.h"

#include <variant>

// What a listing lists from the shared file: its table, columns, condition and order, read
// into a private copy a slice at a time (ListingCopy).
using 報表查詢 = ListingSource;

// What a listing lists: rows of the shared file, or rows handed over.
using 報表資料 = std::variant<報表查詢, sqldb::Rows>;

// All columns of 資料表: 起 = 單筆列印碼 "-8": the record whose 代號欄 equals 迄; 起 = 全部列印碼
// "-9": every record; otherwise the records whose key lies between 起 and 迄, both included;
// ordered by the key, 代號欄, which is the table's primary key. 起 and 迄 are bound, never spliced.
報表查詢 依報表條件查詢(const QString& 資料表, const QString& 代號欄, const QString& 起,
                        const QString& 迄);

enum class 標題位置 { 頁首, 群組首 };

class ListingReport : public Report {
protected:
    // Reads 資料表 by 代號欄 with 報表條件一起 and 報表條件一迄 as they stand now; the company
    // data are read again when the report runs.
    ListingReport(const QString& name, const QString& 資料表, const QString& 代號欄,
                  標題位置 位置 = 標題位置::頁首);
    // Lists the records of a query of the listing's own, or rows read already.
    ListingReport(const QString& name, 報表資料 資料, 標題位置 位置 = 標題位置::頁首);

    ReportSection& 標題區();
    ReportSection& 結尾區();
    // A field of the closing band with the sum of a column over every record listed.
    ReportItem& 合計欄(const QString& name, const QString& 欄名, double left, double top, double width,
                       double height, const QString& 格式 = {});

    // The heading's fill; a listing that shows more in its heading extends it.
    virtual void 填入頁首();

private:
    標題位置 位置_;
};
