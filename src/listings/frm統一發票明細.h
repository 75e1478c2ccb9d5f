#pragma once
// The period invoice detail list for the business-tax return: the clerk gives the invoice
// period and, optionally, the first number of one of its books (typed, or chosen from the
// period pick-list); every number of the books is listed, 25 to a sheet and 250 to a book.
#include "templates/報表條件視窗.h"

class frm統一發票明細 : public 報表條件視窗外框 {
public:
    frm統一發票明細();

    QLineEdit* txt發票月份;
    QLineEdit* txt發票號碼;
    QPushButton* scmd發票號碼;

    // Expands the books and prints (or previews) the list; "查無任何符合資料!" without a book.
    void 列印報表(bool 預覽) override;

protected:
    void 設定預設值() override;

private:
    void 選取發票本();
};
