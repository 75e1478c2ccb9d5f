#pragma once
// The quotation window: a print shop's quotations, each a header row of 報價作業 (customer,
// contact, the print job, quantity, the agreed price, the deal flag, totals with tax at the
// customer's own rate, a remark) and its lines in 報價明細, typed in a grid that completes
// item codes from the catalogue 報價資料. It opens on a new quotation whose number is drawn
// when it is saved (ROC year and month and a serial that restarts every month); a stored
// quotation can be renumbered, copied under a new number and date, marked as a deal and
// deleted with its lines and print rows.
#include "templates/detailgrid.h"
#include "common/mod一般.h"
#include "masterdata/客戶查詢.h"
#include "templates/資料維護視窗.h"

#include <memory>
#include <optional>

class QPlainTextEdit;
class QTabWidget;

class frm報價作業系統 : public 資料維護視窗 {
public:
    frm報價作業系統();

    QToolBar* Toolbar2;
    QLineEdit* txt報價單號;
    QLineEdit* txt客戶代號;
    QPushButton* scmd客戶代號;
    QLabel* lbl客戶簡稱;
    QLineEdit* txt報價日期;
    QLineEdit* txt成交;
    QLineEdit* txt印件名稱;
    QLineEdit* txt成品規格;
    QLineEdit* txt數量;
    QLineEdit* txt成交單價;
    QLineEdit* txt成交總價;
    QLineEdit* txt聯絡電話;
    QLineEdit* txt傳真電話;
    QLineEdit* txt聯絡人;
    QTabWidget* tab明細;
    F1Book* fml明細;
    QPushButton* cmd輔助;
    QPushButton* cmd刪除;
    QPlainTextEdit* txt備註;
    QLabel* lbl合計;
    QLabel* lbl稅額;
    QLabel* lbl總計;

    // The filled rows of the grid (rows 1 to 明細列數 are the lines) and the grid as the save
    // read it; the catalogue (fields by records: 代號, 報價內容, 單價, 單位, 備註).
    short 明細列數 = 0;
    表格陣列 明細陣列;
    記錄陣列 報價項目清單{{QVariant()}};
    // The catalogue's mark (報價資料異動) when 報價項目清單 was read; none before the first
    // read and where the file has no mark.
    std::optional<QVariant> 報價項目標記;
    // The tax rate (percent) of the customer on screen: set by a look-up, a pick and a shown
    // quotation, read by the totals. The window keeps its own, so that no other window's
    // customer decides a quotation's tax.
    double 客戶發票稅率 = 0;

    // The next free number: of the month of the date box (empty kind, a new quotation), or of
    // today's month (any other kind, the copy). Empty after a failure, which has been shown.
    QString 取得代號流水號(const QString& 類別);
    // The catalogue into 報價項目清單.
    讀取結果 取得所有報價資料();
    // A short-name search whose customers have fewer quotations than this finds them through the
    // customers and sorts them, as does a customer code that starts fewer; more are read in the
    // pane's order.
    int 查詢少數筆數 = 2000;
    // 合計, 稅額 and 總計 from the amounts of the filled rows, at the customer's rate.
    void 重算報價合計();
    // 成交單價 (and so 成交總價) worked back from 合計 and 數量.
    void 計算成交單價();
    // The deal flag of the quotation on screen, written at once; the box follows the stored flag.
    void 設定成交狀態(bool 成交);
    // Copies the quotation on screen under a number and date that the copy dialog confirms.
    void 複製此筆資料();
    // Prints or previews the quotations of the print pane's scope, or with a number that one
    // quotation.
    void 列印報表(bool 預覽, const QString& 報價單號);
    // Fewer quotations than this in the search's range of dates: found through the dates' index
    // and sorted; more: read in the number's order (see 組合查詢語法).
    int 查詢日期範圍上限 = 2000;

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
    void 儲存後(bool 新增) override;
    QString 刪除詢問() const override;
    void 刪除記錄(sqldb::Connection& 連線, const QString& 代號) override;
    bool 儲存改寫所示記錄() const override;
    bool 預覽按鍵(QKeyEvent* 事件) override;
    void 設定查詢名稱(int 條件) override;
    void 組合查詢語法() override;
    void 進入列印模式() override;
    void 列印報表(bool 預覽) override;

private:
    bool 少數報價(const QString& 來源, const QVariantList& 參數);
    void 填入客戶欄位(const std::optional<客戶選取列>& 客戶);
    void 客戶代號確認();
    void 客戶按鈕();
    void 成交按鈕();

    QList<DetailColumn> 明細欄位();
    // A typed code completed from the catalogue; F9 and the pick button: the item pick-list.
    void 項目代號輸入(DetailEntry& 輸入);
    bool 選取項目(int 列);
    // The catalogue item of 輔助選取資料 into the line: text, unit and price. The amount stays as
    // it is (the clerk may have typed it) until quantity or price is edited.
    void 填入項目(int 列);

    // The number the quotation is saved under.
    QString 儲存單號() const;

    // A copy being saved: its number and date from the copy dialog.
    bool 複製中 = false;
    QString 複製新單號, 複製新日期;

    // Destroyed before the grid it edits.
    std::unique_ptr<DetailGridEditor> 明細編輯;
};
