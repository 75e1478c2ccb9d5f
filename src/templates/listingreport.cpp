/*
 * Gives listings their common frame: a source of rows, a heading and a closing band. The
 * constructor only attaches callbacks; the derived constructor places its items afterwards, and
 * they are looked up by name when a band is formatted. By then the virtual 填入頁首 also reaches the
 * derived class's version.
 */
#include "templates/listingreport.h"

#include "common/database.h"
#include "common/報表公司資訊.h"
#include "common/mod一般.h"
#include "platform/vb.h"

報表查詢 依報表條件查詢(const QString& 資料表, const QString& 代號欄, const QString& 起,
                        const QString& 迄) {
    報表查詢 q{.table = 資料表, .order = {代號欄}};
    // The two codes in 起 are tested before the range, because they are markers and not keys; for a
    // single record the key is in 迄.
    if (起 == 單筆列印碼) {
        q.where = 代號欄 + " = ?";
        q.params = {迄};
    } else if (起 != 全部列印碼) {
        q.where = 代號欄 + " BETWEEN ? AND ?";
        q.params = {起, 迄};
    }
    return q;
}

ListingReport::ListingReport(const QString& name, const QString& 資料表, const QString& 代號欄, 標題位置 位置)
    : ListingReport(name, 依報表條件查詢(資料表, 代號欄, 報表條件一起, 報表條件一迄), 位置) {}

ListingReport::ListingReport(const QString& name, 報表資料 資料, 標題位置 位置) : Report(name), 位置_(位置) {
    if (auto* 查詢 = std::get_if<報表查詢>(&資料)) setSource(開啟資料庫, std::move(*查詢));
    else setRows(std::move(std::get<sqldb::Rows>(資料)));
    // The company data are read anew for every run; without a row the fields print empty.
    onReportStart = [] {
        清除報表公司資訊();
        取得報表公司資訊(*開啟資料庫());
    };
    if (位置 == 標題位置::群組首) {
        // The group must exist before 標題區() and 結尾區() are used below, since both return its bands
        // in this mode.
        addGroup({});
        groupHeader().repeatOnEveryPage = true;
    }
    標題區().onFormat = [this] { 填入頁首(); };
    結尾區().onFormat = [this] {
        // A listing without this item simply prints no count.
        if (ReportItem* i = findItem("txt筆數")) i->text = QString::number(rowCount());
    };
}

ReportSection& ListingReport::標題區() { return 位置_ == 標題位置::群組首 ? groupHeader() : pageHeader(); }

ReportSection& ListingReport::結尾區() { return 位置_ == 標題位置::群組首 ? groupFooter() : reportFooter(); }

ReportItem& ListingReport::合計欄(const QString& name, const QString& 欄名, double left, double top,
                                 double width, double height, const QString& 格式) {
    // The scope is the whole report, so the sum is the same whether the closing band is the
    // group's footer or the report's.
    return 結尾區().field(name, {}, left, top, width, height).sum(欄名, ReportItem::Scope::Report, 格式);
}

void ListingReport::填入頁首() {
    if (ReportItem* i = findItem("txt公司名稱")) i->text = 報表公司名稱;
    if (ReportItem* i = findItem("txt印表日期")) i->text = 取得民國日期文字();
    if (ReportItem* i = findItem("txt頁次")) i->text = QString::number(pageNumber());
}
