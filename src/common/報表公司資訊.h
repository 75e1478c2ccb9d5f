#pragma once
// The company's data for report headers: 報表公司資訊 read from the row of 公司基本資料.
namespace sqldb { class Connection; }

// Copies 公司名稱, 公司地址, 電話, 傳真 and 統一編號 of the first row (Null as empty, trimmed)
// into 報表公司名稱 … 報表公司統編; without a row they keep their values. Throws sqldb::Error.
void 取得報表公司資訊(sqldb::Connection& c);

// Empties 報表公司名稱 … 報表公司統編: a printout that must not carry earlier values calls it
// before 取得報表公司資訊.
void 清除報表公司資訊();
