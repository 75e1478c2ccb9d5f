#pragma once
// The other income and expense window: keeps 其他收支資料 (number, date, content, cash and
// cheque amounts, cheque number, due date, payer, bank, remark), numbers a new entry by the
// day's date and a daily serial, finds entries by number or content within a date range, and
// prints the listing of one, all or a range of entries.
#include "templates/資料維護視窗.h"

class QLineEdit;

class frm其他收支作業 : public 資料維護視窗 {
public:
    frm其他收支作業();

    QLineEdit* txt單號;
    QLineEdit* txt日期;
    QLineEdit* txt內容;
    QLineEdit* txt現金金額;
    QLineEdit* txt支票金額;
    QLineEdit* txt支票號碼;
    QLineEdit* txt到期日;
    QLineEdit* txt付款人;
    QLineEdit* txt付款銀行;
    QLineEdit* txt備註;

protected:
    void 載入時() override;
    void 新增預設值() override;
    void 填入畫面(const sqldb::Rows& 記錄) override;
    QString 取得代號流水號() override;
    void 儲存前準備() override;
    bool 檢查欄位() override;
    void 設定查詢名稱(int 條件) override;
    void 組合查詢語法() override;
    std::unique_ptr<Report> 建立報表() override;
};
