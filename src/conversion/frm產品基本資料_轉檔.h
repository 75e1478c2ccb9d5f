#pragma once
// The product import: the products of an older Access database (its 產品資料) into 品名資料 of a
// target database, by default the program's own. The dBase and text formats are shown but
// cannot be chosen: no product file of those kinds exists.
#include "conversion/匯入視窗.h"

class frm產品基本資料_轉檔 : public 匯入視窗 {
public:
    explicit frm產品基本資料_轉檔(QWidget* parent = nullptr);

    QListWidget* lst重複產品名稱;
    // The row being imported.
    QLineEdit* txt品名代號;
    QLineEdit* txt建檔日期;
    QLineEdit* txt發票品名;
    QLineEdit* txt單價;
    QLineEdit* txt備註;

protected:
    QString 來源篩選(int 選項) const override;
    sqldb::Rows 讀取(int 選項, const QString& 路徑) override;
    void 存入(int 選項, const sqldb::Rows& 來源, sqldb::Connection& 目標, 匯入計數& 計數,
              const std::function<void()>& 每筆之後) override;
    dialogs::Icon 路徑訊息圖示(int 選項) const override;
};

// Imports the rows of an older 產品資料 into 品名資料 of 目標 in ascending 產品編號: texts trimmed
// of spaces and cut to the widths of 品名資料, 單價 the number its text begins with (0 when
// none), a date of a date column as its ROC date (a row whose date lies before 1912 is refused).
// 顯示 sees each new row (品名代號, 建檔日期, 發票品名, 單價, 備註) before it is stored.
// Throws SourceError when the source lacks 產品編號, std::runtime_error when it lacks another
// of the five columns.
void 匯入產品資料(const sqldb::Rows& 來源, sqldb::Connection& 目標, 匯入計數& 計數,
                  const std::function<void(const QVariantList&)>& 顯示, const std::function<void()>& 每筆之後);
