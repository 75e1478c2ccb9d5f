#pragma once
// The shared shape of the invoice listings and of the turnover summary: a heading block at
// the top of every page (the company's name, the title, the page, the print date, column
// headings), one band per row, the totals once after the last row. Every text stays on one
// line.
#include "templates/listingreport.h"

#include <QVector>

class 清單報表 : public ListingReport {
public:
    struct 欄 {
        QString 標題;
        QString 欄名;  // the row's column; the field is "txt" + 欄名
        double 左, 寬;
        Qt::Alignment 對齊;
    };

    struct 版面 {
        QString 標題;
        double 標題左, 標題寬;
        double 名稱左, 名稱寬;  // the company's name
        double 線左, 線右;      // the rules
        QVector<欄> 欄位;
        double 頁尾高, 頁尾線;
    };

protected:
    // Portrait, margins top 400, bottom 1000, left 400, right 200; the heading block 2280
    // high with the company's name at the top, the title at 540, a rule at 1815 and the column
    // headings at 1905, each underlined at 2265; the rows 465 high with their fields at 75 and
    // a rule at 450; the footer with "合　　計：" at 90 and its rule.
    清單報表(const QString& name, 報表資料 資料, const 版面& 設定);

    // The row's 合計, 稅額 and 總計 into their fields ("#,##0", empty for Null) and, when
    // 計入, into the running totals (Null adding 0).
    void 填入金額(bool 計入);
    // The running totals into the footer's three fields, "#,##0".
    void 填入合計(const QString& 合計欄, const QString& 稅額欄, const QString& 總計欄);

    double 合計累計 = 0, 稅額累計 = 0, 總計累計 = 0;
};

// The invoices of a listing window, one per row, with the totals of the non-void ones and
// the number of rows; "作廢" shows "Y" for a void invoice only.
class 發票清單報表 : public 清單報表 {
public:
    struct 合計位置 {
        double 合計左, 合計寬, 上;
    };

protected:
    發票清單報表(const QString& name, 報表資料 資料, const QString& 標題, const QVector<欄>& 欄位,
                 const 合計位置& 合計);
    void 填入頁首() override;
};
