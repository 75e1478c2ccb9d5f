#include "quotations/報價列印.h"

#include "common/database.h"
#include "common/分頁明細.h"
#include "common/報表公司資訊.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/vb.h"
#include "quotations/rpt報價單.h"

#include <stdexcept>

namespace {

// The condition on the quotation numbers of the scope, in the column named, and its values.
QString 範圍條件(const 報價列印範圍& 範圍, const QString& 欄, QVariantList& 參數) {
    if (範圍.全部) return "1";
    參數 = {vb::trim(範圍.起), vb::trim(範圍.迄)};
    return 欄 + " BETWEEN ?1 AND ?2";
}

}  // namespace

sqldb::Rows 填入報價明細報表(sqldb::Connection& 連線, const 報價列印範圍& 範圍) {
    QVariantList 參數;
    sqldb::Transaction tx(連線);
    連線.exec("DELETE FROM 報價明細報表");
    sqldb::Rows 明細 = 連線.query(
        "SELECT h.報價單號, d.rowid, d.代號, d.內容, d.規格, d.數量, d.單位, d.單價, d.金額"
        " FROM 報價作業 AS h LEFT JOIN 報價明細 AS d ON d.報價單號 = h.報價單號"
        " WHERE " + 範圍條件(範圍, "h.報價單號", 參數) + " ORDER BY h.報價單號, d.序, d.rowid",
        參數);
    // The print table holds each value as the text the line shows.
    for (QVariantList& 列 : 明細.rows)
        for (int c = 2; c < 列.size(); ++c) 列[c] = vb::text(列[c]);
    寫入分頁明細(連線, "報價明細報表", "報價單號", {"代號", "內容", "規格", "數量", "單位", "單價", "金額"}, 明細,
                 k報價單每頁列數);
    sqldb::Rows 列印列 = 連線.query(
        "SELECT * FROM 報價單 WHERE " + 範圍條件(範圍, "報價單號", 參數) + " ORDER BY 報價單號, 序", 參數);
    tx.commit();
    return 列印列;
}

void 列印報價單(const 報價列印範圍& 範圍, bool 預覽) {
    try {
        BusyCursor busy;
        auto 連線 = 開啟資料庫();
        const sqldb::Rows 列 = 填入報價明細報表(*連線, 範圍);
        if (!連線->scalar("SELECT 1 FROM 公司基本資料 LIMIT 1").isValid())
            throw std::runtime_error("公司基本資料沒有任何資料!");
        清除報表公司資訊();
        取得報表公司資訊(*連線);
        連線.reset();
        if (列.empty()) {
            busy.release();
            dialogs::info("資料庫中沒有符合條件的資料!", "訊息");
            return;
        }
        rpt報價單 報表;
        報表.取得欲列印陣列資料(取得記錄陣列(列));
        busy.release();
        if (預覽) 報表.preview();
        else 報表.print(false);
    } catch (const std::exception& e) {
        dialogs::info(錯誤說明(e), "印表錯誤");
    }
}
