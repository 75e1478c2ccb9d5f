#pragma once
// The customer import: a dBase III customer file, the customers of an older Access database or
// a customer text file into 客戶資料 of a target database, by default the program's own.
#include "conversion/匯入視窗.h"

class frm客戶基本資料_轉檔 : public 匯入視窗 {
public:
    explicit frm客戶基本資料_轉檔(QWidget* parent = nullptr);

    QListWidget* lst重複客戶名稱;

protected:
    QString 來源篩選(int 選項) const override;
    sqldb::Rows 讀取(int 選項, const QString& 路徑) override;
    void 存入(int 選項, const sqldb::Rows& 來源, sqldb::Connection& 目標, 匯入計數& 計數,
              const std::function<void()>& 每筆之後) override;
    dialogs::Icon 路徑訊息圖示(int 選項) const override;
};
