#pragma once
// The invoice window: issues, shows, voids, renumbers and deletes invoices, each a header row of
// 發票列印作業 and one to four detail rows of 發票明細. It opens on a new invoice with today's
// date, the current period and the period's next number; the detail grid computes each line's
// amount and the totals follow every change at 5 % tax, added or included. A printed invoice is
// shown read-only except for its void mark.
#include "templates/detailgrid.h"
#include "invoices/發票查詢計畫.h"
#include "masterdata/客戶查詢.h"
#include "templates/資料維護視窗.h"

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;

class frm發票列印作業 : public 資料維護視窗 {
public:
    frm發票列印作業();

    QToolBar* Toolbar2;
    QLineEdit* txt發票號碼;
    QLineEdit* txt建檔日期;
    QLabel* lbl建檔時間;
    QLineEdit* txt發票月份;
    QLineEdit* txt客戶代號;
    QPushButton* scmd客戶代號;
    QLabel* lbl客戶簡稱;
    QLineEdit* txt統一編號;
    QComboBox* cbo課稅別;
    QCheckBox* chk內稅;
    QComboBox* cbo作廢;
    QLineEdit* txt備註1;
    QLineEdit* txt備註2;
    QLineEdit* txt備註3;
    F1Book* fml明細;
    QPushButton* scmd輔助;
    QPushButton* scmd刪除;
    QLabel* lbl合計;
    QLabel* lbl稅額;
    QLabel* lbl總計;

    // The search pane's own controls: the tax kinds in place of the criterion box, the
    // customer pick-list button, voided invoices only, the sort order.
    QComboBox* cbo查詢_課稅別;
    QPushButton* scmd客戶查詢;
    QCheckBox* chk作廢;
    QVector<QRadioButton*> opt排序;
    // Where the search stops finding its invoices through the range and sorting them, and reads
    // them in the order's index instead.
    依範圍排序上限 查詢排序上限;

    // The filled rows of the grid (rows 1 to 明細列數 are the invoice's lines), the grid as
    // the save read it, and whether the invoice on screen may be changed.
    short 明細列數 = 0;
    表格陣列 明細陣列;
    bool 資料可修改旗標 = false;

    // The default remarks into txt備註1 to txt備註3 (unchanged when there are none).
    void 取得請款備註預設();
    // The product whose code or invoice name is the text into 輔助選取資料 (品名選取列).
    void 依品名代號取得品名資料(const QString& 文字);
    // 合計, 稅額 and 總計 from the amounts of the filled rows, the tax kind and 內稅.
    void 重算發票合計();
    // Prints or previews the invoices of the print pane's scope, or with a number that one
    // invoice; they are marked printed first. Afterwards the invoice on screen is read-only.
    void 列印報表(bool 預覽, const QString& 發票號碼);

protected:
    void 載入時() override;
    void 清除畫面() override;
    void 新增預設值() override;
    QString 取得代號流水號() override;
    讀取結果 顯示資料(const QString& 代號) override;
    void 儲存前準備() override;
    bool 檢查必填欄位() override;
    bool 檢查欄位() override;
    bool 確認儲存() override;
    QVector<QPair<QString, QVariant>> 欄位值() const override;
    void 寫入記錄(sqldb::Connection& 連線) override;
    void 新增儲存後() override;
    void 刪除記錄(sqldb::Connection& 連線, const QString& 代號) override;
    讀取結果 移動資料(移動方向 方向) override;
    QString 最新在前排序() const override;
    bool 可修改代號() const override;
    bool 預覽按鍵(QKeyEvent* 事件) override;
    void 進入查詢模式() override;
    void 設定查詢名稱(int 條件) override;
    void 組合查詢語法() override;
    bool 檢查查詢條件() override;
    void 進入列印模式() override;
    void 列印報表(bool 預覽) override;

private:
    void 建立查詢欄位();
    void 客戶查詢();

    QList<QWidget*> 表頭欄位() const;
    void 設定表頭欄位(bool 可輸入);
    void 填入選項();
    void 選取項目(QComboBox* 清單, const QString& 值);
    void 課稅別變更();
    void 標示課稅別(const QColor& 顏色);
    bool 建檔日期有誤(const QString& 長度訊息);
    bool 建檔日期確認();
    void 客戶代號確認();
    void 客戶按鈕();
    void 填入客戶欄位(const std::optional<客戶選取列>& 客戶);

    QList<DetailColumn> 明細欄位();
    // The product look-up of a typed code, the product pick-list as its fallback.
    void 品名代號輸入(DetailEntry& 輸入);
    // F9 in the code column: the product pick-list filtered by the cell's text.
    bool 選取品名(int 列);
    // The grid buttons' resting face while the invoice may be changed.
    void 標示明細按鈕();

    // Destroyed before the grid it edits.
    std::unique_ptr<DetailGridEditor> 明細編輯;
};
