#pragma once
// Printing a listing after checking that it lists something: the one way every listing window
// prints or previews its report.
#include <QString>
#include <exception>
#include <functional>
#include <memory>

namespace sqldb { class Connection; }
class Report;

// With the hourglass: the report of 建立報表 reads its rows (its private copy); none: "查無任何資料!"
// and nothing is printed. Otherwise the first company row's name goes into 報表公司名稱 (a
// missing row is an error), and the report is previewed in a modal window or printed with
// the printer dialog offered first, from the rows read. Any failure shows its description under
// "印表錯誤" and prints nothing.
void 檢查後列印報表(bool 預覽, const std::function<std::unique_ptr<Report>()>& 建立報表);

// What a failed print tells the clerk (錯誤說明): a print writes nothing in the database, only
// its scratch files in the temporary folder, so a full disk is that folder's.
QString 列印錯誤說明(const std::exception& e);
// Shows 列印錯誤說明 of a failed print under the title, as 顯示錯誤 shows the database's.
void 顯示列印錯誤(const QString& title, const std::exception& e);
