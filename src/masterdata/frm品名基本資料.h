#pragma once
// The product window: keeps 品名資料 (code, invoice name, unit price, date, remark) and prints
// the product listing.
#include "templates/資料維護視窗.h"

class QLineEdit;

class frm品名基本資料 : public 資料維護視窗 {
public:
    frm品名基本資料();

    QLineEdit* txt品名代號;
    QLineEdit* txt發票品名;
    QLineEdit* txt單價;
    QLineEdit* txt備註;
    QLineEdit* txt建檔日期;

protected:
    std::unique_ptr<Report> 建立報表() override;
};
