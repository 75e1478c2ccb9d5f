#pragma once
// The product pick-list: products whose code or invoice name contains the trimmed filter, in
// code order; all products when none does. The clerk can filter again from the box txt篩選.
// Chosen rows come back as 品名選取列: 0 品名代號, 1 發票品名, 2 單價.
#include "templates/輔助選取視窗.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frm品名輔助視窗 : public 輔助選取視窗 {
public:
    explicit frm品名輔助視窗(QWidget* parent = nullptr);

    QLabel* lbl篩選;
    QLineEdit* txt篩選;
    QPushButton* scmd確定;

protected:
    sqldb::Rows 查詢資料(sqldb::Connection& 連線, const QString& 篩選) override;
    QString 首次篩選條件() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
