/*
 * Turns the print criteria into a query and prints its rows. Every constructor ends in the one
 * that takes rows, which installs the handlers; the query form then sets its query. At the start
 * of a run the company data go into shared variables, from which the page header is filled.
 */
#include "common/listingreport.h"

#include "common/database.h"
#include "common/報表公司資訊.h"
#include "common/mod一般.h"
#include "platform/vb.h"

報表查詢 依報表條件查詢(const QString& 資料表, const QString& 代號欄, const QString& 起,
                        const QString& 迄) {
    const QString select = QString("SELECT * FROM %1").arg(資料表);
    if (起 == 單筆列印碼) return {QString("%1 WHERE %2 = ?").arg(select, 代號欄), {迄}};
    if (起 == 全部列印碼) return {QString("%1 ORDER BY %2").arg(select, 代號欄), {}};
    // With 起 above 迄, BETWEEN matches no record.
    return {QString("%1 WHERE %2 BETWEEN ? AND ? ORDER BY %2").arg(select, 代號欄), {起, 迄}};
}

QString 報表日期格式(const QString& 日期) {
    if (!vb::isNumeric(日期)) return 日期;
    const QString pattern = "###/##/##";
    QString digits = vb::format(vb::val(日期), "0");
    QString out;
    for (int i = int(pattern.size()) - 1; i >= 0; --i) {
        if (pattern[i] != '#') {
            out.prepend(pattern[i]);
        } else if (!digits.isEmpty()) {
            // The first place takes all the digits left: 12345678 gives 1234/56/78. A short number
            // leaves places empty: 5 gives //5.
            out.prepend(i == 0 ? digits : digits.right(1));
            digits.chop(i == 0 ? digits.size() : 1);
        }
    }
    return out;
}

ListingReport::ListingReport(const QString& name, const QString& 資料表, const QString& 代號欄)
    : ListingReport(name, 依報表條件查詢(資料表, 代號欄, 報表條件一起, 報表條件一迄)) {}

ListingReport::ListingReport(const QString& name, const 報表查詢& 查詢) : ListingReport(name, sqldb::Rows()) {
    setQuery(開啟資料庫, 查詢.sql, 查詢.params);
}

ListingReport::ListingReport(const QString& name, sqldb::Rows 資料) : Report(name) {
    setRows(std::move(資料));
    // The company data are read anew for every run; without a row the fields print empty.
    onReportStart = [] {
        清除報表公司資訊();
        取得報表公司資訊(*開啟資料庫());
    };
    // The virtual call happens at format time, so a listing's override runs although the
    // constructor sets the handler.
    pageHeader().onFormat = [this] { 填入頁首(); };
    reportFooter().onFormat = [this] {
        if (ReportItem* i = findItem("txt筆數")) i->text = QString::number(rowCount());
    };
}

void ListingReport::填入頁首() {
    if (ReportItem* i = findItem("txt公司名稱")) i->text = 報表公司名稱;
    if (ReportItem* i = findItem("txt印表日期")) i->text = 取得民國日期文字();
    if (ReportItem* i = findItem("txt頁次")) i->text = QString::number(pageNumber());
}
