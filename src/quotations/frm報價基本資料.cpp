#include "quotations/frm報價基本資料.h"

#include "common/mod一般.h"
#include "templates/fieldcolumn.h"
#include "platform/dialogs.h"
#include "quotations/rpt報價名冊資料表.h"

#include <QLineEdit>

frm報價基本資料::frm報價基本資料() : 資料維護視窗("報價基本資料") {
    FieldColumn column(pic基本資料, 375);
    txt代號 = column.add("txt代號", "代　　號:", 4, 615);
    txt報價內容 = column.add("txt報價內容", "報價內容:", 30, 3735);
    txt單價 = column.add("txt單價", "單　　價:", 8, 1155);
    txt單位 = column.add("txt單位", "單　　位:", 4, 795);
    txt備註 = column.add("txt備註", "備　　註:", 40, 3735);
    txt單價->setAlignment(Qt::AlignRight);

    // Letters of a code are upper-cased as typed; a price takes digits and the decimal point
    // only, so that "1,200" cannot be typed and stored as 1.
    設定按鍵過濾(txt代號, 按鍵模式::大寫);
    設定按鍵過濾(txt單價, 按鍵模式::小數);

    設定.資料表 = "報價資料";
    設定.代號欄名 = "代號";
    設定.代號欄 = txt代號;
    設定.欄位表 = {{txt代號, "代號"},
                   {txt報價內容, "報價內容"},
                   {txt單價, "單價", true},
                   {txt單位, "單位"},
                   {txt備註, "備註"}};
    設定.首要欄位 = txt報價內容;
    設定.空表代號 = "0001";
    設定.必填欄位 = {txt代號};
    設定.必填訊息 = "「代號」欄位不可為空白!";
    設定.儲存 = 儲存方式::刪除後新增;
    設定.瀏覽 = 瀏覽方式::清單式瀏覽;
    設定.顯示錯誤訊息 = "依報價代號顯示資料發生錯誤!";
    設定.改代號詢問 = "確定修改代號?";
    設定.代號重複訊息 = "代號重複!";
    設定.取得所有代號錯誤標題 = "取得所有報價代號錯誤";
    設定.流水號錯誤標題 = "取得代號流水號錯誤";
    設定.查詢條件表 = {{"代　　號", "代　　號:", 4, "代號", 比對方式::開頭},
                       {"報價內容", "報價內容:", 20, "報價內容", 比對方式::包含}};
    設定.查詢欄位 = "代號, 報價內容, 單價, 單位, 備註, 代號 AS H代號";
    設定.查詢欄寬 = {1200, 4000, 1400, 900, 2400, 0};
    設定.靠右欄 = {2};
}

// A code that has outgrown the key box (9999 would give 10000) could be neither typed nor
// stored: nothing is proposed.
QString frm報價基本資料::取得代號流水號() {
    const QString 代號 = 資料維護視窗::取得代號流水號();
    if (代號.size() <= txt代號->maxLength()) return 代號;
    dialogs::critical(QString("代號已編到 %1 碼以上, 無法再自動編號, 請自行輸入代號!").arg(txt代號->maxLength() + 1),
                      設定.流水號錯誤標題);
    return {};
}

std::unique_ptr<Report> frm報價基本資料::建立報表() { return std::make_unique<rpt報價名冊資料表>(); }
