#include "accounts/frm其他收支作業.h"

#include "accounts/rpt其他收支明細表.h"
#include "accounts/其他收支規則.h"
#include "common/database.h"
#include "common/mod一般.h"
#include "templates/fieldcolumn.h"
#include "templates/查詢日期範圍.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

frm其他收支作業::frm其他收支作業() : 資料維護視窗("其他收支作業") {
    FieldColumn column(pic基本資料, 375);
    txt單號 = column.add("txt單號", "單　　號:", 10, 1335);
    txt日期 = column.add("txt日期", "日　　期:", 7, 975);
    txt內容 = column.add("txt內容", "內　　容:", 20, 2535);
    txt現金金額 = column.add("txt現金金額", "現金金額:", 8, 1335);
    txt支票金額 = column.add("txt支票金額", "支票金額:", 8, 1335);
    txt支票號碼 = column.add("txt支票號碼", "支票號碼:", 10, 1335);
    txt到期日 = column.add("txt到期日", "到  期  日:", 7, 975);
    txt付款人 = column.add("txt付款人", "付  款  人:", 10, 1335);
    txt付款銀行 = column.add("txt付款銀行", "付款銀行:", 10, 1335);
    txt備註 = column.add("txt備註", "備　　註:", 30, 4000);
    for (QLineEdit* b : {txt現金金額, txt支票金額}) b->setAlignment(Qt::AlignRight);

    設定按鍵過濾(txt單號, 按鍵模式::大寫);
    for (QLineEdit* b : {txt日期, txt到期日}) {
        設定按鍵過濾(b, 按鍵模式::數字);
        connect(b, &QLineEdit::editingFinished, b, [b] { 補足日期位數(b, 0); });
    }

    // The query pane: the criterion box, then the date range.
    設定按鍵過濾(txt查詢內容[0], 按鍵模式::大寫);
    加入查詢日期範圍(span查詢條件, 查詢條件區(), lbl查詢名稱, txt查詢內容);

    設定.資料表 = "其他收支資料";
    設定.代號欄名 = "單號";
    設定.代號欄 = txt單號;
    設定.欄位表 = {{txt單號, "單號"},       {txt日期, "日期"},         {txt內容, "內容"},
                   {txt現金金額, "現金金額", true}, {txt支票金額, "支票金額", true}, {txt支票號碼, "支票號碼"},
                   {txt到期日, "到期日"},   {txt付款人, "付款人"},     {txt付款銀行, "付款銀行"},
                   {txt備註, "備註"}};
    設定.首要欄位 = txt內容;
    設定.必填欄位 = {txt單號};
    設定.必填訊息 = "「單號」欄位不可為空白!";
    // An edit rewrites the row found under the number shown: a changed number renames it, and
    // a row deleted meanwhile on another workstation is not brought back.
    設定.儲存 = 儲存方式::更新原記錄;
    設定.瀏覽 = 瀏覽方式::清單式瀏覽;
    設定.設定代號訊息("單號");
    設定.查詢條件表 = {{"單　　號", "單　　號:", 10, "單號", 比對方式::開頭},
                       {"內　　容", "內　　容:", 20, "內容", 比對方式::開頭}};
    設定.查詢欄位 = "單號, 內容, 現金金額, 支票金額, 支票號碼, 到期日, 付款人, 付款銀行, 單號 AS H單號";
    設定.查詢欄寬 = {1400, 3300, 1200, 1200, 1600, 1200, 0, 0, 0};
}

// The print pane starts on the entry on screen.
void frm其他收支作業::載入時() { sopt條件設定[0]->click(); }

void frm其他收支作業::新增預設值() { txt日期->setText(取得民國日期()); }

// The amounts show as plain numbers, 0 for an empty column.
void frm其他收支作業::填入畫面(const sqldb::Rows& 記錄) {
    資料維護視窗::填入畫面(記錄);
    txt現金金額->setText(vb::text(vb::number(記錄.value(0, "現金金額"))));
    txt支票金額->setText(vb::text(vb::number(記錄.value(0, "支票金額"))));
}

// Today's ROC date and the day's next serial; the date typed into txt日期 plays no part. A day
// whose serial 999 is taken has no number to propose: the clerk is told so at once.
QString frm其他收支作業::取得代號流水號() {
    QString 單號;
    bool 已滿 = false;
    資料庫動作(設定.流水號錯誤標題, [&](sqldb::Connection& db) {
        const QString 日期 = 取得民國日期();
        const QVariant 最大 = db.scalar("SELECT 單號 FROM 其他收支資料 WHERE 單號 LIKE ?1 ORDER BY 單號 DESC LIMIT 1",
                                        {日期 + "%"});
        單號 = 下一個單號(日期, vb::text(最大));
        已滿 = 單號.isEmpty();
    });
    if (已滿)
        dialogs::critical("今天的單號已編到 999 號, 無法再自動編號, 請自行輸入單號!", 設定.流水號錯誤標題);
    return 單號;
}

void frm其他收支作業::儲存前準備() {
    補足日期位數(txt到期日, 0);
    補足日期位數(txt日期, 0);
}

bool frm其他收支作業::檢查欄位() {
    const QString 欄名 = 第一個錯誤欄位({txt日期->text(), txt到期日->text(), txt現金金額->text(), txt支票金額->text()});
    if (欄名.isEmpty()) return true;
    QLineEdit* box = findChild<QLineEdit*>("txt" + 欄名);
    dialogs::warning("「" + 欄名 + "」輸入錯誤!", "錯誤");
    box->setFocus();
    全選欄位文字(box);
    return false;
}

// Both criteria search within a date range that starts on the first of the month 60 days ago
// and ends on the last day of this month.
void frm其他收支作業::設定查詢名稱(int 條件) {
    if (條件 < 0 || 條件 >= 設定.查詢條件表.size()) return;
    資料維護視窗::設定查詢名稱(條件);
    設定查詢日期(lbl查詢名稱, txt查詢內容, "起始日期:", "結束日期:");
}

void frm其他收支作業::組合查詢語法() {
    const 查詢條件& c = 設定.查詢條件表[查詢條件索引()];
    查詢語法.sql = QString("SELECT %1 FROM 其他收支資料 WHERE %2 LIKE ?1 AND 日期 >= ?2 AND 日期 <= ?3 "
                           "ORDER BY 單號 DESC")
                       .arg(設定.查詢欄位, c.欄名);
    查詢語法.參數 = {比對樣式(vb::trim(txt查詢內容[0]->text()), c.方式), vb::trim(txt查詢內容[1]->text()),
                     vb::trim(txt查詢內容[2]->text())};
    查詢欄寬 = 設定.查詢欄寬;
}

std::unique_ptr<Report> frm其他收支作業::建立報表() { return std::make_unique<rpt其他收支明細表>(); }
