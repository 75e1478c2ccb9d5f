#pragma once
// The customer window: keeps 客戶資料, carries a changed code into the invoices and quotations
// that use it, refuses to delete a customer they use, queries by six criteria and prints the
// simple or the detailed customer listing. Another window opens it on one customer by leaving
// the code in 開啟客戶代號.
#include "templates/資料維護視窗.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

class frm客戶管理系統 : public 資料維護視窗 {
public:
    frm客戶管理系統();

    QLineEdit* txt客戶代號;
    QLineEdit* txt客戶簡稱;
    QLineEdit* txt建檔日期;
    QLineEdit* txt客戶全銜;
    QLineEdit* txt收款方式;
    QLineEdit* txt負責人;
    QLineEdit* txt聯絡人;
    QLineEdit* txt發票稅率;
    QLineEdit* txt電話1;
    QLineEdit* txt電話2;
    QLineEdit* txt結帳日;
    QLineEdit* txt行動電話;
    QLineEdit* txt傳真號碼;
    QLineEdit* txt統一編號;
    QLineEdit* txt通訊地址;
    QLineEdit* txt送貨地址1;
    QLineEdit* txt送貨地址2;
    QLineEdit* txt送貨地址3;
    QLineEdit* txtEMAIL;
    QLineEdit* txt備註;
    QCheckBox* chk內稅;

    // The print pane's choice of listing: 0 簡易報表, 1 詳細報表.
    QVector<QRadioButton*> sopt選擇報表;

protected:
    void 載入時() override;
    void 首次啟動() override;
    void 新增預設值() override;
    讀取結果 顯示資料(const QString& 代號) override;
    void 填入畫面(const sqldb::Rows& 記錄) override;
    QVector<QPair<QString, QVariant>> 欄位值() const override;
    void 寫入記錄(sqldb::Connection& 連線) override;
    void 刪除記錄(sqldb::Connection& 連線, const QString& 代號) override;
    void 設定查詢名稱(int 條件) override;
    void 設定報表條件() override;
    std::unique_ptr<Report> 建立報表() override;

private:
    void 建立列印欄位();
};
