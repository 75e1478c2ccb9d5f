#include "masterdata/frm品名基本資料.h"

#include "common/mod一般.h"
#include "masterdata/rpt品名名冊資料表.h"
#include "platform/twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

frm品名基本資料::frm品名基本資料() : 資料維護視窗("品名基本資料") {
    auto* grid = new QGridLayout(pic基本資料);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    int row = 0;
    auto box = [&](const char* name, const char* label, int limit, int widthTwips) {
        auto* b = new QLineEdit(pic基本資料);
        b->setObjectName(name);
        b->setMaxLength(limit);
        b->setFixedWidth(twips::toPx(widthTwips));
        grid->addWidget(new QLabel(label, pic基本資料), row, 0);
        grid->addWidget(b, row++, 1);
        return b;
    };
    txt品名代號 = box("txt品名代號", "品名代號:", 20, 3000);
    txt發票品名 = box("txt發票品名", "發票品名:", 50, 6600);
    txt單價 = box("txt單價", "單　　價:", 10, 1800);
    txt備註 = box("txt備註", "備　　註:", 50, 6600);
    txt建檔日期 = box("txt建檔日期", "建檔日期:", 7, 1200);
    txt單價->setAlignment(Qt::AlignRight);

    設定按鍵過濾(txt品名代號, 0);
    設定按鍵過濾(txt單價, 3);
    設定按鍵過濾(txt建檔日期, 1);
    設定按鍵過濾(txt查詢內容[0], 0);
    for (QLineEdit* r : txt列印範圍) 設定按鍵過濾(r, 0);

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
    設定.查詢欄寬 = {2500, 5000, 1200, 1200, 0};
    設定.靠右欄 = {2};
}

std::unique_ptr<Report> frm品名基本資料::建立報表() { return std::make_unique<rpt品名名冊資料表>(); }
