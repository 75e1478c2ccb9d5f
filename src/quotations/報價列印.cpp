#include "quotations/報價列印.h"

#include "common/database.h"
#include "common/分頁明細.h"
#include "common/報表公司資訊.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/vb.h"
#include "quotations/rpt報價單.h"

#include <QDir>
#include <QScopeGuard>
#include <stdexcept>

namespace {

// The condition on the quotation numbers of the scope, in the column named, and its values.
QString 範圍條件(const 報價列印範圍& 範圍, const QString& 欄, QVariantList& 參數) {
    if (範圍.全部) return "1";
    參數 = {vb::trim(範圍.起), vb::trim(範圍.迄)};
    return 欄 + " BETWEEN ?1 AND ?2";
}

}  // namespace

報價單列印列::報價單列印列(const QString& 密碼)
    : 檔_(QDir(QDir::tempPath()).filePath("Quillane-報價單-XXXXXX.db")), 密碼_(密碼) {
    // Closed again at once: SQLite opens it on its own, and a descriptor of this process closed
    // later would drop SQLite's locks on the file.
    if (!檔_.open()) throw sqldb::Error::openFailure(QString("無法建立暫存檔 %1").arg(檔_.fileTemplate()));
    檔_.close();
}

const QString 報價單列印列::讀取語法 = "SELECT * FROM 列印列 ORDER BY rowid";
const ListingSource 報價單列印列::來源{.table = "列印列"};

std::unique_ptr<sqldb::Connection> 報價單列印列::開啟() const {
    return std::make_unique<sqldb::Connection>(檔案(), 密碼_);
}

void 填入報價明細報表(sqldb::Connection& 連線, const 報價列印範圍& 範圍, 報價單列印列& 列) {
    QVariantList 參數;
    連線.exec("ATTACH DATABASE ?1 AS 列印 KEY ?2", {列.檔案(), sqldb::attachKey(列.檔案(), 列.密碼())});
    const auto 卸離 = qScopeGuard([&] {
        try {
            連線.script("DETACH DATABASE 列印");
        } catch (const sqldb::Error&) {
            // The connection is closed right after the run anyway.
        }
    });
    sqldb::Transaction tx(連線);
    連線.exec("DELETE FROM 報價明細報表");
    sqldb::Statement 明細(
        連線, "SELECT h.報價單號, d.rowid, d.代號, d.內容, d.規格, d.數量, d.單位, d.單價, d.金額"
              " FROM 報價作業 AS h LEFT JOIN 報價明細 AS d ON d.報價單號 = h.報價單號"
              " WHERE " + 範圍條件(範圍, "h.報價單號", 參數) + " ORDER BY h.報價單號, d.序, d.rowid");
    明細.bindAll(參數);
    // The print table holds each value as the text the line shows.
    寫入分頁明細(
        連線, "報價明細報表", "報價單號", {"代號", "內容", "規格", "數量", "單位", "單價", "金額"},
        [&](QVariantList& 值) {
            if (!明細.next(值)) return false;
            for (int c = 2; c < 值.size(); ++c) 值[c] = vb::text(值[c]);
            return true;
        },
        k報價單每頁列數);
    // The copy takes the view's values as they are: its columns have no type to convert them to.
    const QString 條件 = 範圍條件(範圍, "報價單號", 參數);
    QStringList 欄;
    {
        sqldb::Statement 欄名(連線, "SELECT * FROM main.報價單 LIMIT 0");
        for (int c = 0; c < 欄名.columnCount(); ++c) 欄 << '"' + 欄名.columnName(c) + '"';
    }
    連線.script("CREATE TABLE 列印.列印列 (" + 欄.join(", ") + ")");
    列.列數 = 連線.exec("INSERT INTO 列印.列印列 SELECT * FROM main.報價單 WHERE " + 條件 + " ORDER BY 報價單號, 序",
                       參數);
    tx.commit();
}

void 列印報價單(const 報價列印範圍& 範圍, bool 預覽) {
    try {
        BusyCursor busy;
        報價單列印列 列(資料庫密碼);
        auto 連線 = 開啟資料庫();
        填入報價明細報表(*連線, 範圍, 列);
        if (!連線->scalar("SELECT 1 FROM 公司基本資料 LIMIT 1").isValid())
            throw std::runtime_error("公司基本資料沒有任何資料!");
        清除報表公司資訊();
        取得報表公司資訊(*連線);
        連線.reset();
        if (列.列數 == 0) {
            busy.release();
            dialogs::info("資料庫中沒有符合條件的資料!", "訊息");
            return;
        }
        rpt報價單 報表;
        報表.setSource([&列] { return 列.開啟(); }, 報價單列印列::來源);
        busy.release();
        if (預覽) 報表.preview();
        else 報表.print(false);
    } catch (const std::exception& e) {
        dialogs::info(錯誤說明(e), "印表錯誤");
    }
}
