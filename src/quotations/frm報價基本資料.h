#pragma once
// The catalogue of quotation items (報價資料: code, text, unit price, unit, remark) that the
// quotation window picks its lines from; stepped through as a list of every code, with the
// place and the count in the status bar. Prints the catalogue listing.
#include "templates/資料維護視窗.h"

class QLineEdit;

class frm報價基本資料 : public 資料維護視窗 {
public:
    frm報價基本資料();

    QLineEdit* txt代號;
    QLineEdit* txt報價內容;
    QLineEdit* txt單價;
    QLineEdit* txt單位;
    QLineEdit* txt備註;

protected:
    QString 取得代號流水號() override;
    std::unique_ptr<Report> 建立報表() override;
};
