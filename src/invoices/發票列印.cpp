/*
 * Runs an invoice print from scope to paper. 列印發票 marks the invoices, rebuilds the print table and
 * reads it back, loads company and printer settings into shared variables, then picks the layout
 * that reads them. Marking comes first and is committed, so invoices stay marked even if a later
 * step fails.
 */
#include "invoices/發票列印.h"

#include "common/database.h"
#include "common/分頁明細.h"
#include "platform/vb.h"
#include "common/報表公司資訊.h"
#include "invoices/rpt發票列印作業.h"
#include "invoices/印表機設定.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"

namespace {

// The condition on the headers of the scope (columns prefixed with 前綴) and its values.
QString 範圍條件(const 發票列印範圍& 範圍, const QString& 前綴, QVariantList& 參數) {
    // The numbered ?1 and ?2 must match the order of 參數; arg() replaces each %1 by the prefix and
    // leaves them alone. 全部 binds nothing.
    QString 條件;
    switch (範圍.範圍種類) {
    case 發票列印範圍::全部:
        條件 = "%1作廢 = 'N'";
        break;
    case 發票列印範圍::範圍:
        參數 = {vb::trim(範圍.起), vb::trim(範圍.迄)};
        條件 = "%1發票號碼 BETWEEN ?1 AND ?2 AND %1作廢 = 'N'";
        break;
    default:
        參數 = {vb::trim(範圍.起)};
        條件 = "%1發票號碼 = ?1 AND %1作廢 = 'N'";
    }
    return 條件.arg(前綴);
}

}  // namespace

處理結果 標示發票已列印(sqldb::Connection& 連線, const 發票列印範圍& 範圍) {
    QVariantList 參數;
    const QString 條件 = 範圍條件(範圍, {}, 參數);
    sqldb::Transaction tx(連線);
    // Returning without commit is harmless here: no row was changed.
    if (連線.exec("UPDATE 發票列印作業 SET 列印 = 'Y' WHERE " + 條件, 參數) == 0) return 處理結果::查無資料;
    tx.commit();
    return 處理結果::完成;
}

sqldb::Rows 填入發票明細報表(sqldb::Connection& 連線, const 發票列印範圍& 範圍) {
    QVariantList 參數;
    const QString 條件 = 範圍條件(範圍, "h.", 參數);
    sqldb::Transaction tx(連線);
    連線.exec("DELETE FROM 發票明細報表");
    // The LEFT JOIN keeps an invoice without details as one row of Nulls, so it still gets a form.
    // With 4 rows to a form, 5 details become 8 rows on two forms. The columns after d.rowid stand
    // in the order of the list given to 寫入分頁明細.
    sqldb::Statement 明細(連線, "SELECT h.發票號碼, d.rowid, d.品名代號, d.發票品名, d.數量, d.單價, d.金額"
                                " FROM 發票列印作業 AS h LEFT JOIN 發票明細 AS d ON d.發票號碼 = h.發票號碼"
                                " WHERE " + 條件 + " ORDER BY h.發票號碼, d.序, d.rowid");
    明細.bindAll(參數);
    寫入分頁明細(連線, "發票明細報表", "發票號碼", {"品名代號", "發票品名", "數量", "單價", "金額"},
                 [&](QVariantList& 列) { return 明細.next(列); }, 4);
    sqldb::Rows 列印列 = 連線.query("SELECT * FROM 發票列印作業查詢 ORDER BY 發票號碼, 序");
    tx.commit();
    return 列印列;
}

void 取得發票印表設定(sqldb::Connection& 連線) {
    印表上邊界 = "450";
    印表左邊界 = "200";
    印表作業系統 = "1";
    印表不印時間 = false;
    const std::optional<印表機設定列> 設定 = 讀取印表機設定(連線);
    if (!設定) return;
    印表上邊界 = vb::text(vb::val(設定->發票上邊界));
    印表左邊界 = vb::text(vb::val(設定->發票左邊界));
    印表作業系統 = vb::trim(設定->作業系統);
    印表不印時間 = vb::trim(設定->不印時間) == "1";
}

// Call once per loaded company name: the space is stored back, so a 20-character name becomes 21
// and a second call would split it again.
std::unique_ptr<發票列印版面> 選擇發票版面() {
    const bool 長 = 報表公司名稱.size() >= 20;
    if (長) 報表公司名稱 = 報表公司名稱.left(19) + " " + 報表公司名稱.mid(19);
    if (印表作業系統 == "2") {
        if (長) return std::make_unique<rpt發票列印作業1_xp>();
        return std::make_unique<rpt發票列印作業_xp>();
    }
    if (長) return std::make_unique<rpt發票列印作業1>();
    return std::make_unique<rpt發票列印作業>();
}

bool 列印發票(const 發票列印範圍& 範圍, bool 預覽) {
    try {
        BusyCursor busy;
        auto 連線 = 開啟資料庫();
        if (標示發票已列印(*連線, 範圍) == 處理結果::查無資料) {
            busy.release();
            dialogs::info("查無任何資料!", "訊息");
            return false;
        }
        const sqldb::Rows 列 = 填入發票明細報表(*連線, 範圍);
        // Without a company row the form's company lines stay empty.
        清除報表公司資訊();
        取得報表公司資訊(*連線);
        取得發票印表設定(*連線);
        // The connection is closed before any message or preview waits on the clerk.
        連線.reset();
        if (列.empty()) {
            busy.release();
            dialogs::info("資料庫中沒有符合條件的資料!", "訊息");
            return false;
        }
        std::unique_ptr<發票列印版面> 版面 = 選擇發票版面();
        版面->取得欲列印陣列資料(取得記錄陣列(列));
        busy.release();
        if (預覽) 版面->preview();
        else 版面->print(true);
        return true;
    } catch (const std::exception& e) {
        dialogs::info(錯誤說明(e), "印表錯誤");
        return false;
    }
}
