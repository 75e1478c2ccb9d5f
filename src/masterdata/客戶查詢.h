#pragma once
// Finding the customer of a document window (invoices, quotations): a typed code or short name
// looked up directly, the customer pick-list as its fallback or at the press of a button, and
// the customer window opened on the customer. The look-up and the pick-list leave the chosen
// customer in 輔助選取資料 in the layout 客戶選取列: 0 客戶代號, 1 客戶簡稱, 2 聯絡電話,
// 3 傳真號碼, 4 聯絡人, 5 發票稅率, 6 結帳日, 7 內稅, 8 統一編號; element 0 stays empty when
// there is none. The windows get it as a 客戶選取列.
#include <QString>
#include <optional>

class QWidget;
namespace sqldb {
class Connection;
}

// The first row of the query (one bound parameter, the text; its columns in the layout's
// order) into 輔助選取資料; nothing found leaves it empty. A failure is shown under the title.
void 依代號或名稱取得輔助資料(const QString& 語法, const QString& 文字, const QString& 錯誤標題);

// The customer whose code or short name equals the text.
void 依客戶代號取得客戶資料(const QString& 文字);

// A chosen customer, each text trimmed.
struct 客戶選取列 {
    QString 客戶代號, 客戶簡稱, 聯絡電話, 傳真號碼, 聯絡人;
    double 發票稅率 = 0;
    QString 結帳日;
    bool 內稅 = false;
    QString 統一編號;
};

// Enter in a customer code box: the customer of the text, or when there is none the customer
// pick-list filtered by the text; none when it closed without a choice.
std::optional<客戶選取列> 確認客戶代號(QWidget* 父視窗, const QString& 文字);

// The button beside a customer code box: the pick-list filtered by the text, at once; the
// customer chosen, if any.
std::optional<客戶選取列> 選取客戶(QWidget* 父視窗, const QString& 文字);

// The customer of a stored document: the row of the table whose key column holds the key,
// joined with its customer; none when the row or its customer is missing.
struct 單據客戶 {
    QString 客戶代號, 客戶簡稱;  // trimmed
    double 發票稅率 = 0;
};
std::optional<單據客戶> 取得單據客戶(sqldb::Connection& 連線, const QString& 資料表, const QString& 代號欄,
                                     const QString& 代號);

// The customer window on the customer whose code or short name is the text; without one it
// opens as from the main window.
void 開啟客戶視窗(const QString& 文字);
