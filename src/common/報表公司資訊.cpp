/*
 * Loads and clears the company fields that report headers share.
 */
#include "common/報表公司資訊.h"

#include "common/mod一般.h"
#include "platform/vb.h"
#include "platform/sqldb.h"

void 取得報表公司資訊(sqldb::Connection& c) {
    // The order by rowid fixes which row counts as the first when the table holds several.
    const sqldb::Rows r =
        c.query("SELECT 公司名稱, 公司地址, 電話, 傳真, 統一編號 FROM 公司基本資料 ORDER BY rowid LIMIT 1");
    if (r.empty()) return;
    auto 欄 = [&](int i) { return vb::trim(vb::text(r.rows[0][i])); };
    報表公司名稱 = 欄(0);
    報表公司地址 = 欄(1);
    報表公司電話 = 欄(2);
    報表公司傳真 = 欄(3);
    報表公司統編 = 欄(4);
}

void 清除報表公司資訊() {
    for (QString* v : {&報表公司名稱, &報表公司地址, &報表公司電話, &報表公司傳真, &報表公司統編}) v->clear();
}
