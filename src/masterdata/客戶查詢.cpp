/*
 * Finds a customer by code or short name, or lets the clerk pick one, and passes the result
 * through the shared 輔助選取資料. Each look-up overwrites that selection, so it must be read before the
 * next one starts. Only 取得單據客戶 bypasses it and answers straight from its query.
 */
#include "masterdata/客戶查詢.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "masterdata/frm客戶管理系統.h"
#include "templates/frm客戶輔助視窗.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/vb.h"
#include "platform/windowregistry.h"

void 依代號或名稱取得輔助資料(const QString& 語法, const QString& 文字, const QString& 錯誤標題) {
    BusyCursor busy;
    // Cleared before the query, so that neither an empty result nor a failure leaves an earlier
    // choice behind.
    清除輔助選取資料();
    try {
        const sqldb::Rows r = 開啟資料庫()->query(語法, {文字});
        if (r.empty()) return;
        for (int i = 0; i < r.columns.size(); ++i) 輔助選取資料[size_t(i)] = vb::trim(vb::text(r.rows[0][i]));
    } catch (const std::exception& e) {
        // The busy cursor ends before the message waits for the clerk.
        busy.release();
        顯示錯誤(錯誤標題, e);
    }
}

void 依客戶代號取得客戶資料(const QString& 文字) {
    依代號或名稱取得輔助資料(
        "SELECT 客戶代號, 客戶簡稱, 電話1 AS 聯絡電話, 傳真號碼, 聯絡人, 發票稅率, 結帳日, 內稅, 統一編號"
        " FROM 客戶資料 WHERE 客戶代號 = ?1 OR 客戶簡稱 = ?1 LIMIT 1",
        文字, "依客戶代號取得客戶資料錯誤");
}

namespace {

// The customer that the look-up or the pick-list left in 輔助選取資料.
std::optional<客戶選取列> 選取的客戶() {
    if (未選取資料()) return std::nullopt;
    auto 元素 = [](int i) { return vb::trim(vb::text(輔助選取資料[size_t(i)])); };
    // 內稅 is true only when its stored value rounds to 1; a blank gives false.
    return 客戶選取列{元素(0),          元素(1), 元素(2), 元素(3), 元素(4), vb::val(元素(5)),
                      元素(6), vb::round(vb::val(元素(7)), 0) == 1, 元素(8)};
}

}  // namespace

std::optional<客戶選取列> 確認客戶代號(QWidget* 父視窗, const QString& 文字) {
    依客戶代號取得客戶資料(文字);
    // A failed look-up also leaves the selection empty, so after the error message the pick-list
    // still opens.
    if (!未選取資料()) return 選取的客戶();
    return 選取客戶(父視窗, 文字);
}

std::optional<客戶選取列> 選取客戶(QWidget* 父視窗, const QString& 文字) {
    輔助視窗篩選 = 文字;
    frm客戶輔助視窗 pick(父視窗);
    dialogs::showModal(pick);
    return 選取的客戶();
}

std::optional<單據客戶> 取得單據客戶(sqldb::Connection& 連線, const QString& 資料表, const QString& 代號欄,
                                     const QString& 代號) {
    // Table and column names cannot be bound, so they are put into the text and must be fixed
    // names from the code; only the key is bound.
    const sqldb::Rows r = 連線.query(QString("SELECT 客戶資料.客戶代號, 客戶資料.客戶簡稱, 客戶資料.發票稅率 FROM %1"
                                             " INNER JOIN 客戶資料 ON 客戶資料.客戶代號 = %1.客戶代號"
                                             " WHERE %1.%2 = ?1")
                                         .arg(資料表, 代號欄),
                                     {代號});
    if (r.empty()) return std::nullopt;
    return 單據客戶{vb::trim(vb::text(r.rows[0][0])), vb::trim(vb::text(r.rows[0][1])), vb::number(r.rows[0][2])};
}

void 開啟客戶視窗(const QString& 文字) {
    依客戶代號取得客戶資料(文字);
    開啟客戶代號 = vb::trim(vb::text(輔助選取資料[0]));
    windows::show<frm客戶管理系統>();
}
