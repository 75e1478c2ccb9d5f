/*
 * Offers a range of periods, both ends preset to the current one. The range is used twice: as the
 * report's criteria, and as the bounds of the query whose rows the report receives.
 */
#include "listings/frm營業額總表.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "platform/vb.h"
#include "listings/rpt營業額總表.h"
#include "listings/發票清單查詢.h"

#include <QLineEdit>

frm營業額總表::frm營業額總表() : 報表條件視窗("營業額總表") {
    setObjectName("frm營業額總表");
    txt發票月份_起 = 建立七碼欄位("txt發票月份_起");
    txt發票月份_末 = 建立七碼欄位("txt發票月份_末");
    加入範圍列("發票月份:", txt發票月份_起, txt發票月份_末);
}

void frm營業額總表::設定預設值() {
    txt發票月份_起->setText(取得本期發票月份());
    txt發票月份_末->setText(取得本期發票月份());
}

void frm營業額總表::設定報表條件() {
    報表條件三起 = vb::trim(txt發票月份_起->text());
    報表條件三迄 = 迄值(txt發票月份_末, "9999999");
}

報表查詢 frm營業額總表::報表資料查詢() {
    // The upper end is passed as typed, without the "9999999" used above.
    return 營業額查詢({vb::trim(txt發票月份_起->text()), vb::trim(txt發票月份_末->text())});
}

std::unique_ptr<Report> frm營業額總表::建立報表(const 報表查詢& 查詢) {
    return std::make_unique<rpt營業額總表>(查詢);
}
