/*
 * Adds a range of invoice numbers to the criteria of the base window. Defaults and criteria are
 * taken from the base class first, then completed with the two number boxes.
 */
#include "listings/frm依單號排發票明細.h"

#include "common/mod一般.h"
#include "platform/vb.h"
#include "listings/rpt依單號排發票明細.h"

#include <QLineEdit>

namespace {
// In byte order "z" follows digits and upper-case letters, so this default upper end excludes no
// such number.
const QString k號碼上限 = "zzzzzzzzzz";
}

frm依單號排發票明細::frm依單號排發票明細() : 發票清單視窗("依單號排發票明細", 發票清單排序::依單號) {
    setObjectName("frm依單號排發票明細");
    加入建檔日期列();
    txt發票號碼_起 = 建立欄位("txt發票號碼_起", 10, 1275);
    txt發票號碼_末 = 建立欄位("txt發票號碼_末", 10, 1275);
    // The numbers' two letters are stored in upper case.
    設定按鍵過濾(txt發票號碼_起, 按鍵模式::大寫);
    設定按鍵過濾(txt發票號碼_末, 按鍵模式::大寫);
    加入範圍列("發票號碼:", txt發票號碼_起, txt發票號碼_末);
    加入客戶及作廢列();
}

void frm依單號排發票明細::設定預設值() {
    發票清單視窗::設定預設值();
    txt發票號碼_末->setText(k號碼上限);
}

發票清單條件 frm依單號排發票明細::查詢條件() const {
    發票清單條件 c = 發票清單視窗::查詢條件();
    c.發票號碼 = 範圍{vb::trim(txt發票號碼_起->text()), vb::trim(txt發票號碼_末->text())};
    return c;
}

std::unique_ptr<Report> frm依單號排發票明細::建立報表(const 報表查詢& 查詢) {
    return std::make_unique<rpt依單號排發票明細>(查詢);
}
