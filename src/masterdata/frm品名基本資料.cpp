/*
 * Describes the product table to the generic maintenance window, which does the loading, saving,
 * querying and printing. The constructor builds the boxes first, because the settings refer to
 * them by pointer, and then fills 設定; the one override supplies the listing.
 */
#include "masterdata/frm品名基本資料.h"

#include "common/mod一般.h"
#include "templates/fieldcolumn.h"
#include "masterdata/rpt品名名冊資料表.h"

#include <QLineEdit>

frm品名基本資料::frm品名基本資料() : 資料維護視窗("品名基本資料") {
    FieldColumn column(pic基本資料);
    txt品名代號 = column.add("txt品名代號", "品名代號:", 20, 3000);
    txt發票品名 = column.add("txt發票品名", "發票品名:", 50, 6600);
    txt單價 = column.add("txt單價", "單　　價:", 10, 1800);
    txt備註 = column.add("txt備註", "備　　註:", 50, 6600);
    txt建檔日期 = column.add("txt建檔日期", "建檔日期:", 7, 1200);
    txt單價->setAlignment(Qt::AlignRight);

    設定按鍵過濾(txt品名代號, 按鍵模式::大寫);
    設定按鍵過濾(txt單價, 按鍵模式::小數);
    設定按鍵過濾(txt建檔日期, 按鍵模式::數字);
    // Query and print boxes for the code turn input into capitals like the code box itself, so
    // that they match the stored codes.
    設定按鍵過濾(txt查詢內容[0], 按鍵模式::大寫);
    for (QLineEdit* r : txt列印範圍) 設定按鍵過濾(r, 按鍵模式::大寫);

    設定.資料表 = "品名資料";
    設定.代號欄名 = "品名代號";
    設定.代號欄 = txt品名代號;
    設定.欄位表 = {{txt品名代號, "品名代號"},
                   {txt建檔日期, "建檔日期"},
                   {txt發票品名, "發票品名"},
                   {txt單價, "單價", true},
                   {txt備註, "備註"}};
    設定.首要欄位 = txt發票品名;
    設定.必填欄位 = {txt品名代號, txt發票品名};
    設定.必填訊息 = "「品名代號」、「發票品名」欄位不可為空白!";
    設定.建檔日期欄 = txt建檔日期;
    設定.離開詢問 = "確定離開品名基本資料嗎？";
    設定.設定代號訊息("品名代號");
    設定.查詢條件表 = {{"品名代號", "品名代號:", 20, "品名代號"}, {"發票品名", "發票品名:", 50, "發票品名"}};
    設定.查詢欄位 = "品名代號, 發票品名, 單價, 建檔日期, 品名代號 AS H品名代號";
    // One width for each column of 查詢欄位; the last, 0, hides the second copy of the code. Counted
    // from zero, column 2 below is 單價.
    設定.查詢欄寬 = {2500, 5000, 1200, 1200, 0};
    設定.靠右欄 = {2};
}

std::unique_ptr<Report> frm品名基本資料::建立報表() { return std::make_unique<rpt品名名冊資料表>(); }
