#include "quotations/報價列印.h"

#include "common/database.h"
#include "common/分頁明細.h"
#include "common/報表列印.h"
#include "common/報表公司資訊.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/vb.h"
#include "quotations/rpt報價單.h"

#include <stdexcept>

namespace {

// A line's values, each printed as its text.
const QStringList k明細欄 = {"代號", "內容", "規格", "數量", "單位", "單價", "金額"};

// The quotation's values beside each of its rows, as the view 報價單 gives them: texts as empty
// text and numbers as 0 where missing, the customer's full name (else its short name) while the
// customer is there.
const QStringList k單據欄 = {
    "COALESCE(報價作業.報價日期, '') AS 報價日期",
    "COALESCE((SELECT COALESCE(NULLIF(客戶資料.客戶全銜, ''), 客戶資料.客戶簡稱, '') FROM 客戶資料"
    " WHERE 客戶資料.客戶代號 = 報價作業.客戶代號), '') AS 客戶名稱",
    "COALESCE(報價作業.聯絡電話, '') AS 聯絡電話",
    "COALESCE(報價作業.傳真電話, '') AS 傳真電話",
    "COALESCE(報價作業.聯絡人, '') AS 聯絡人",
    "COALESCE(報價作業.印件名稱, '') AS 印件名稱",
    "COALESCE(報價作業.成品規格, '') AS 成品規格",
    "COALESCE(報價作業.數量, 0) AS 訂購數量",
    "COALESCE(報價作業.成交單價, 0) AS 成交單價",
    "COALESCE(報價作業.客戶代號, '') AS 客戶代號",
    "COALESCE(報價作業.成交, '') AS 成交",
    "COALESCE(報價作業.備註, '') AS 備註",
    "COALESCE(報價作業.合計, 0) AS 合計",
    "COALESCE(報價作業.稅額, 0) AS 稅額",
    "COALESCE(報價作業.總計, 0) AS 總計",
};

// The columns of the view 報價單, in the positions the report reads.
const QStringList k列印欄 = {"報價單號", "報價日期", "序",   "客戶名稱", "聯絡電話", "傳真電話", "聯絡人", "印件名稱",
                             "成品規格", "訂購數量", "成交單價", "客戶代號", "成交",   "代號",   "內容",   "規格",
                             "數量",     "單位",     "單價", "金額",     "備註",     "合計",     "稅額",   "總計"};

}  // namespace

ListingSource 報價單來源(const 報價列印範圍& 範圍) {
    ListingSource s{.table = "報價作業",
                    .join = "報價明細 ON 報價明細.報價單號 = 報價作業.報價單號",
                    .keepUnmatched = true};
    s.columns = QStringList{"報價作業.rowid AS 單據", "報價作業.報價單號 AS 報價單號", "報價明細.rowid AS 明細",
                            "報價明細.序 AS 明細序"};
    for (const QString& 欄 : k明細欄) s.columns << QString("報價明細.%1 AS 明細%1").arg(欄);
    s.columns << k單據欄;
    if (!範圍.全部) {
        s.where = "報價作業.報價單號 BETWEEN ? AND ?";
        s.params = {vb::trim(範圍.起), vb::trim(範圍.迄)};
    }
    // A quotation by its identity: two that another workstation's renumbering gave one number
    // while the run read them still print apart.
    s.order = QStringList{"報價單號", "單據", "明細序", "明細"};
    return s;
}

報價單列印列::報價單列印列(const QString& 密碼) : 檔_(密碼), 密碼_(密碼) {}

const QString 報價單列印列::讀取語法 = "SELECT * FROM 列印列 ORDER BY rowid";
const ListingSource 報價單列印列::來源{.table = "列印列"};

std::unique_ptr<sqldb::Connection> 報價單列印列::開啟() const { return 檔_.open(); }

void 填入報價單列印列(sqldb::Connection& 連線, const 報價列印範圍& 範圍, 報價單列印列& 列) {
    ListingCopy 副本(連線, 報價單來源(範圍));
    const QStringList 欄 = 副本.columns();
    const auto 位置 = [&](const QString& 名) { return int(欄.indexOf(名)); };
    QStringList 單據欄;
    for (const QString& c : k單據欄) 單據欄 << c.mid(c.lastIndexOf(" AS ") + 4);

    auto 檔 = 列.開啟();
    sqldb::Transaction tx(*檔);
    // Each quotation once (單據), and its rows padded to whole pages (頁列), in print order.
    檔->script("CREATE TABLE 單據 (單據 INTEGER PRIMARY KEY, 報價單號, " + 單據欄.join(", ") + ");"
               "CREATE TABLE 頁列 (單據, 序, " + k明細欄.join(", ") + ")");
    sqldb::Statement 新單據(*檔, "INSERT INTO 單據 VALUES (" + QStringList(單據欄.size() + 2, "?").join(", ") + ")");
    sqldb::Statement 讀取 = 副本.sorted();
    QVariant 前單據;
    寫入分頁明細(
        *檔, "頁列", "單據", k明細欄,
        [&](QVariantList& 值) {
            QVariantList r;
            if (!讀取.next(r)) return false;
            const QVariant 單據 = r[位置("單據")];
            if (單據 != 前單據) {
                QVariantList 單據值{單據, r[位置("報價單號")]};
                for (const QString& c : 單據欄) 單據值 << r[位置(c)];
                新單據.bindAll(單據值);
                新單據.step();
                新單據.reset();
                前單據 = 單據;
            }
            值 = {單據, r[位置("明細")]};
            for (const QString& c : k明細欄) 值 << vb::text(r[位置("明細" + c)]);
            return true;
        },
        k報價單每頁列數);
    // The rows as the view 報價單 gives them, in its positions.
    QStringList 列欄;
    for (const QString& c : k列印欄)
        列欄 << (c == "序" ? "頁列.序" : k明細欄.contains(c) ? QString("COALESCE(頁列.%1, '')").arg(c) : "單據." + c) +
                    " AS " + c;
    檔->script("CREATE TABLE 列印列 AS SELECT " + 列欄.join(", ") +
               " FROM 頁列 JOIN 單據 ON 單據.單據 = 頁列.單據 ORDER BY 頁列.rowid");
    列.列數 = 檔->scalar("SELECT count(*) FROM 列印列").toLongLong();
    tx.commit();
}

void 列印報價單(const 報價列印範圍& 範圍, bool 預覽) {
    try {
        BusyCursor busy;
        報價單列印列 列(資料庫密碼);
        auto 連線 = 開啟資料庫();
        填入報價單列印列(*連線, 範圍, 列);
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
        dialogs::info(列印錯誤說明(e), "印表錯誤");
    }
}
