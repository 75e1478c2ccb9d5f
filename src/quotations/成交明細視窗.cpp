/*
 * Turns the window's date and customer boxes into two things: the 報表條件 values, whose dates the
 * listing prints in its heading, and the query that selects its rows. Both read the same boxes, so
 * a change to one range belongs in both methods.
 */
#include "quotations/成交明細視窗.h"

#include "common/mod一般.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QAction>
#include <QLineEdit>

成交明細視窗::成交明細視窗(const QString& 標題, 成交別 別) : 報表條件視窗(標題), 別_(別) {
    離開按鈕->setToolTip("離開(ESC)");
    txt報價日期_起 = 建立七碼欄位("txt報價日期_起");
    txt報價日期_末 = 建立七碼欄位("txt報價日期_末");
    加入範圍列("報價日期:", txt報價日期_起, txt報價日期_末);
    加入客戶範圍列();
}

void 成交明細視窗::設定預設值() {
    // The year and month of today with day 01: 1130520 gives 1130501.
    txt報價日期_起->setText(取得民國日期().left(5) + "01");
    txt報價日期_末->setText(取得本月底日期());
}

// Each date box holds nothing (an open end) or a real ROC date, the first box checked first.
bool 成交明細視窗::檢查條件() {
    for (QLineEdit* box : {txt報價日期_起, txt報價日期_末}) {
        if (檢查民國日期(box->text()) == 日期檢查::正確) continue;
        dialogs::message("「報價日期」日期輸入錯誤!", dialogs::Buttons::Ok, dialogs::Icon::Warning, "錯誤");
        box->setFocus();
        return false;
    }
    return true;
}

void 成交明細視窗::設定報表條件() {
    報表條件三起 = vb::trim(txt報價日期_起->text());
    報表條件三迄 = 迄值(txt報價日期_末, "9999999");
    報表條件一起 = 客戶代號範圍().起;
    報表條件一迄 = 迄值(txt客戶代號[1], "zzzzzzzzzz");
}

報表查詢 成交明細視窗::報表資料查詢() {
    const 客戶範圍 客戶 = 客戶代號範圍();
    // The end date goes in as typed, not as the 9999999 used for 報表條件, because the query treats an
    // empty end as open.
    return 成交明細查詢({{vb::trim(txt報價日期_起->text()), vb::trim(txt報價日期_末->text())}, {客戶.起, 客戶.迄}},
                        別_);
}
