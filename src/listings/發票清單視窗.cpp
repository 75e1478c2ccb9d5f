/*
 * Turns the boxes shared by the invoice listing windows into a query. A derived window adds the
 * rows, the defaults fill in the current month, and 報表資料查詢 passes the result of the virtual 查詢條件
 * to 發票清單查詢 in the order fixed at construction.
 */
#include "listings/發票清單視窗.h"

#include "common/mod一般.h"
#include "platform/vb.h"
#include "invoices/發票規則.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// "1130507" as "113-05-07".
QString 建檔日期文字(const QString& 民國日期) {
    return 民國日期.left(3) + "-" + 民國日期.mid(3, 2) + "-" + 民國日期.mid(5, 2);
}

}  // namespace

發票清單視窗::發票清單視窗(const QString& 標題, 發票清單排序 排序) : 報表條件視窗(標題), 排序_(排序) {}

void 發票清單視窗::加入建檔日期列() {
    txt建檔日期_起 = 建立欄位("txt建檔日期_起", 9, 1275);
    txt建檔日期_末 = 建立欄位("txt建檔日期_末", 9, 1275);
    加入範圍列("建檔日期:", txt建檔日期_起, txt建檔日期_末);
}

void 發票清單視窗::加入客戶及作廢列() {
    加入客戶範圍列();
    chk作廢要列印 = new QCheckBox("作廢要列印");
    chk作廢要列印->setObjectName("chk作廢要列印");
    加入條件列(chk作廢要列印);
}

void 發票清單視窗::設定預設值() {
    // On 1130507 the first five digits 11305 plus "01" give 1130501, shown as 113-05-01.
    txt建檔日期_起->setText(建檔日期文字(取得民國日期().left(5) + "01"));
    txt建檔日期_末->setText(建檔日期文字(取得本月底日期()));
}

// A date box holds nothing (an open end) or a real date YYY-MM-DD.
bool 發票清單視窗::檢查條件() { return 檢查建檔日期欄位({txt建檔日期_起, txt建檔日期_末}); }

void 發票清單視窗::設定報表條件() {
    報表條件三起 = vb::trim(txt建檔日期_起->text());
    報表條件三迄 = 迄值(txt建檔日期_末, "9999999999");
    報表條件一起 = 客戶代號範圍().起;
    報表條件一迄 = 迄值(txt客戶代號[1], "zzzzzzzzzz");
}

// An empty end stays empty here, which the query reads as an open end, and 發票號碼 stays unset.
發票清單條件 發票清單視窗::查詢條件() const {
    const 客戶範圍 客戶 = 客戶代號範圍();
    發票清單條件 c;
    c.建檔日期 = {vb::trim(txt建檔日期_起->text()), vb::trim(txt建檔日期_末->text())};
    c.客戶代號 = {客戶.起, 客戶.迄};
    c.作廢要列印 = chk作廢要列印->isChecked();
    return c;
}

報表查詢 發票清單視窗::報表資料查詢() { return 發票清單查詢(查詢條件(), 排序_); }
