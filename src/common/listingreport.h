#pragma once
// The listing-report pattern: a report that reads the records of one table by pair one of
// 報表條件 (one record, all of them, or a range of keys), with the company's name, the print
// date and the page number at the top of every page and the number of records at the end.
//
// A listing places its own items; the pattern fills those it finds by these names:
// txt公司名稱 (報表公司名稱), txt印表日期 (取得民國日期文字) and txt頁次 (the page number) in the
// page header, txt筆數 (the number of records) in the report footer.
#include "platform/report.h"

struct 報表查詢 {
    QString sql;
    QVariantList params;
};

// All columns of 資料表: 起 = 單筆列印碼 "-8": the record whose 代號欄 equals 迄 (no order);
// 起 = 全部列印碼 "-9": every record; otherwise the records whose key lies between 起 and 迄,
// both included. The last two are ordered by the key. 起 and 迄 are bound, never spliced.
報表查詢 依報表條件查詢(const QString& 資料表, const QString& 代號欄, const QString& 起,
                        const QString& 迄);

// A date column under the print format "###/##/##": the digits of the number fill the places
// from the right, the slashes always show, digits beyond the places go in front; a text that is
// no number prints as it is. 1130507 prints as 113/05/07, 0990620 as 99/06/20.
QString 報表日期格式(const QString& 日期);

class ListingReport : public Report {
protected:
    // Reads 資料表 by 代號欄 with 報表條件一起 and 報表條件一迄 as they stand now; the company
    // data are read again when the report runs.
    ListingReport(const QString& name, const QString& 資料表, const QString& 代號欄);
    // Reads the records of a query of the listing's own.
    ListingReport(const QString& name, const 報表查詢& 查詢);
    // Lists the rows its window has read already.
    ListingReport(const QString& name, sqldb::Rows 資料);

    // The page header's fill; a listing that shows more in its header extends it.
    virtual void 填入頁首();
};
