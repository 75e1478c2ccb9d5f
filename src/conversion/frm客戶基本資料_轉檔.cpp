/*
 * Fits the shared import window to customers by supplying the file filter, the reader and the
 * import. Reading and storing derive the source kind from the same option, so rows are interpreted
 * as the format they were read from.
 */
#include "conversion/frm客戶基本資料_轉檔.h"

#include "conversion/客戶轉檔.h"

namespace {

// Any option but 0 and 1 means the text file, as in 來源篩選.
客戶來源 來源種類(int 選項) { return 選項 == 0 ? 客戶來源::dBase : 選項 == 1 ? 客戶來源::舊資料庫 : 客戶來源::文字檔; }

}  // namespace

frm客戶基本資料_轉檔::frm客戶基本資料_轉檔(QWidget* parent)
    : 匯入視窗("匯入「客戶基本資料」", "lst重複客戶名稱", "重複客戶名稱", parent) {
    setObjectName("frm客戶基本資料_轉檔");
    lst重複客戶名稱 = lst重複名稱;
    資料檔 = "客戶檔";
    自有區->hide();
}

QString frm客戶基本資料_轉檔::來源篩選(int 選項) const {
    switch (選項) {
    case 0: return "客戶資料(cust.dbf CUST.DBF)";
    case 1: return "Microsoft Access 資料庫(*.mdb *.MDB)";
    default: return "客戶資料(客戶.txt)(*.txt *.TXT)";
    }
}

sqldb::Rows frm客戶基本資料_轉檔::讀取(int 選項, const QString& 路徑) {
    return 讀取客戶來源(來源種類(選項), 路徑);
}

void frm客戶基本資料_轉檔::存入(int 選項, const sqldb::Rows& 來源, sqldb::Connection& 目標, 匯入計數& 計數,
                              const std::function<void()>& 每筆之後) {
    匯入客戶資料(來源, 來源種類(選項), 目標, 計數, 每筆之後);
}

dialogs::Icon frm客戶基本資料_轉檔::路徑訊息圖示(int 選項) const {
    return 選項 == 1 ? dialogs::Icon::Warning : dialogs::Icon::Critical;
}
