#include "listings/frm營業額總表.h"

#include "common/mod一般.h"
#include "platform/vb.h"
#include "listings/rpt營業額總表.h"
#include "listings/發票清單查詢.h"

#include <QEvent>
#include <QLineEdit>

frm營業額總表::frm營業額總表() : 報表條件視窗("營業額總表") {
    setObjectName("frm營業額總表");
    txt發票月份_起 = 建立欄位("txt發票月份_起", 7, 1035);
    txt發票月份_末 = 建立欄位("txt發票月份_末", 7, 1035);
    設定按鍵過濾(txt發票月份_起, 1);  // digits only
    設定按鍵過濾(txt發票月份_末, 1);
    加入範圍列("發票月份:", txt發票月份_起, txt發票月份_末);
}

void frm營業額總表::設定預設值() {
    txt發票月份_起->setText(取得本期發票月份());
    txt發票月份_末->setText(取得本期發票月份());
}

// A period of a two-digit year gets its leading 0 when its box is left.
bool frm營業額總表::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && (o == txt發票月份_起 || o == txt發票月份_末))
        補足日期位數(static_cast<QLineEdit*>(o), 7);
    return 報表條件視窗::eventFilter(o, e);
}

bool frm營業額總表::檢查條件() {
    補足日期位數(txt發票月份_起, 7);
    補足日期位數(txt發票月份_末, 7);
    return true;
}

void frm營業額總表::設定報表條件() {
    報表條件三起 = vb::trim(txt發票月份_起->text());
    報表條件三迄 = 迄值(txt發票月份_末, "9999999");
}

sqldb::Rows frm營業額總表::讀取報表資料(sqldb::Connection& 連線) {
    const 報表查詢 q = 營業額查詢({vb::trim(txt發票月份_起->text()), vb::trim(txt發票月份_末->text())});
    return 連線.query(q.sql, q.params);
}

std::unique_ptr<Report> frm營業額總表::建立報表(sqldb::Rows 資料) {
    return std::make_unique<rpt營業額總表>(std::move(資料));
}
