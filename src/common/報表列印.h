#pragma once
// Printing a listing after checking that it lists something: the one way every listing window
// prints or previews its report.
#include <functional>
#include <memory>

namespace sqldb { class Connection; }
class Report;

// With the hourglass, on one connection: 讀取資料 reads (or looks for) the listing's rows and
// says whether there are any; none: "查無任何資料!" and nothing is printed. Otherwise the first
// company row's name goes into 報表公司名稱 (a missing row is an error), and the report of
// 建立報表 is previewed in a modal window or printed with the printer dialog offered first.
// Any failure shows its description under "印表錯誤" and prints nothing.
void 檢查後列印報表(bool 預覽, const std::function<bool(sqldb::Connection&)>& 讀取資料,
                    const std::function<std::unique_ptr<Report>()>& 建立報表);
