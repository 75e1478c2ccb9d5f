#pragma once
// The memo window: keeps 備忘錄. A new memo's code is numbered from its date when it is saved;
// the memos are stepped through in code order, found by a fragment of their code, target or
// first summary line within a date range, and printed as the memo listing or as announcements.
#include "templates/資料維護視窗.h"

class QLineEdit;
class QRadioButton;

class frm備忘錄及公告 : public 資料維護視窗 {
public:
    frm備忘錄及公告();

    QLineEdit* txt代號;
    QLineEdit* txt日期;
    QLineEdit* txt對象;
    QVector<QLineEdit*> txt摘要;  // the eleven summary lines, (0) to (10)

    // The print pane's choice of report: 0 備忘錄資料表, 1 公告.
    QVector<QRadioButton*> sopt選擇報表;

protected:
    void 載入時() override;
    void 新增預設值() override;
    void 儲存前準備() override;
    bool 檢查必填欄位() override;
    QString 下一代號(sqldb::Connection& 連線) override;
    void 設定查詢名稱(int 條件) override;
    void 組合查詢語法() override;
    std::unique_ptr<Report> 建立報表() override;
};
