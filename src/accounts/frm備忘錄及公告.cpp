/*
 * Builds the memo window's three panes and describes its table to the base class 資料維護視窗 through
 * 設定; the overrides add what is particular to memos. On the way to a save the date box matters
 * most, as its text is padded and then yields a new memo's code. On the way to a query, the chosen
 * criterion, the fragment and two dates go to 備忘錄查詢, whose SQL and parameters are left in 查詢語法.
 */
#include "accounts/frm備忘錄及公告.h"

#include "accounts/rpt備忘錄資料表.h"
#include "accounts/rpt公告.h"
#include "accounts/備忘錄規則.h"
#include "common/mod一般.h"
#include "platform/twips.h"
#include "platform/vb.h"
#include "platform/lineedit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// The boxes have to exist before 設定 is filled, since 欄位表, 代號欄, 首要欄位 and 必填欄位 hold pointers to
// them.
frm備忘錄及公告::frm備忘錄及公告() : 資料維護視窗("備忘錄及公告") {
    // The record pane: labels on the left, the boxes beside them, the summary lines stacked
    // under one label.
    auto* grid = new QGridLayout(pic基本資料);
    // The empty column 2 takes the spare width, as the empty row 4 below takes the spare height,
    // so the fixed-size boxes stay together at the top left.
    grid->setColumnStretch(2, 1);
    auto box = [&](const QString& name, int limit, int widthTwips) {
        auto* b = new QLineEdit(pic基本資料);
        b->setObjectName(name);
        lineedit::setMaxLength(b, limit);
        b->setFixedSize(twips::sizePx(widthTwips, 375));
        return b;
    };
    auto label = [&](const char* text, int row) {
        grid->addWidget(new QLabel(text, pic基本資料), row, 0, Qt::AlignTop | Qt::AlignRight);
    };
    txt代號 = box("txt代號", 備忘錄代號長度, 1335);
    txt日期 = box("txt日期", 7, 1035);
    txt對象 = box("txt對象", 100, 6615);
    for (int i = 0; i < 11; ++i) txt摘要 << box(QString("txt摘要(%1)").arg(i), 255, 6615);
    label("代　　號:", 0), grid->addWidget(txt代號, 0, 1);
    label("日　　期:", 1), grid->addWidget(txt日期, 1, 1);
    label("對　　象:", 2), grid->addWidget(txt對象, 2, 1);
    label("摘　　要:", 3);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    for (QLineEdit* s : txt摘要) lines->addWidget(s);
    grid->addLayout(lines, 3, 1);
    grid->setRowStretch(4, 1);
    QList<QWidget*> order = {txt代號, txt日期, txt對象};
    for (QLineEdit* s : txt摘要) order << s;
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    設定按鍵過濾(txt代號, 按鍵模式::大寫);
    設定按鍵過濾(txt日期, 按鍵模式::數字);
    // The init capture copies the box's pointer, so the handler doesn't go through the window;
    // with the box as context, the connection ends when the box does.
    connect(txt日期, &QLineEdit::editingFinished, txt日期, [box = txt日期] { 補足日期位數(box, 0); });

    // The query pane: the date range under the fragment.
    for (const char* caption : {"起始日期:", "結束日期:"}) {
        // The next free index, read before the appends below. The fragment box holds 0, so the
        // start date becomes 1 and the end date 2, the indexes the query methods use.
        const int i = int(txt查詢內容.size());
        auto* row = new QHBoxLayout;
        auto* name = new QLabel(caption, pic查詢明細表);
        name->setObjectName(QString("lbl查詢名稱(%1)").arg(i));
        auto* date = new QLineEdit(pic查詢明細表);
        date->setObjectName(QString("txt查詢內容(%1)").arg(i));
        lineedit::setMaxLength(date, 7);
        設定按鍵過濾(date, 按鍵模式::數字);
        connect(date, &QLineEdit::editingFinished, date, [date] { 補足日期位數(date, 0); });
        row->addWidget(name);
        row->addWidget(date, 1);
        查詢條件區()->addLayout(row);
        lbl查詢名稱 << name;
        txt查詢內容 << date;
    }

    // The print pane: the choice of report.
    sopt選擇報表 = 加入報表選擇({"備忘錄資料表", "公告"});
    for (QLineEdit* r : txt列印範圍) 設定按鍵過濾(r, 按鍵模式::大寫);

    設定.資料表 = "備忘錄";
    設定.代號欄名 = "代號";
    設定.代號欄 = txt代號;
    設定.欄位表 = {{txt代號, "代號"}, {txt日期, "日期"}, {txt對象, "對象"}};
    // The first column has no number and the rest count from 2: box 0 maps to 摘要, box 1 to 摘要2,
    // box 10 to 摘要11.
    for (int i = 0; i < txt摘要.size(); ++i)
        設定.欄位表.append({txt摘要[i], i == 0 ? QString("摘要") : QString("摘要%1").arg(i + 1), false, true});
    設定.首要欄位 = txt日期;
    設定.必填欄位 = {txt代號};
    設定.必填訊息 = "「代號」欄位不可為空白!";
    設定.儲存 = 儲存方式::刪除後新增;
    設定.儲存時編號 = true;
    設定.離開詢問 = "確定離開備忘錄及公告嗎？";
    設定.設定代號訊息("代號");
    // The order matters: 組合查詢語法 passes on the criterion's index, not its column name.
    設定.查詢條件表 = {{"代　　號", "代　　號:", 備忘錄代號長度, "代號"},
                       {"對　　象", "對　　象:", 50, "對象"},
                       {"摘　　要", "摘　　要:", 50, "摘要"}};
    設定.查詢欄寬 = {1400, 1200, 3100, 4200, 0};
}

void frm備忘錄及公告::載入時() {
    for (QLineEdit* r : txt列印範圍) lineedit::setMaxLength(r, 10);
    // click() also emits clicked, which setChecked() would not.
    sopt條件設定[0]->click();
}

void frm備忘錄及公告::新增預設值() { txt日期->setText(取得民國日期()); }

// A date saved from inside its box is padded as on leaving it.
void frm備忘錄及公告::儲存前準備() { 補足日期位數(txt日期, 0); }

// A new memo's code is numbered by the save.
bool frm備忘錄及公告::檢查必填欄位() { return 畫面模式 != 畫面模式::修改 || 資料維護視窗::檢查必填欄位(); }

// Works from the date box's text as it stands, so 儲存前準備 has to have padded it first.
QString frm備忘錄及公告::下一代號(sqldb::Connection& 連線) { return 取得備忘錄代號(連線, txt日期->text()); }

// Every choice of criterion starts the date range afresh; the first leaves the focus where it
// was, the others take it to the fragment box.
void frm備忘錄及公告::設定查詢名稱(int 條件) {
    // Noted before the base class call, which may move the focus; null if nothing in the window
    // had it.
    QWidget* before = focusWidget();
    資料維護視窗::設定查詢名稱(條件);
    if (條件 == 0 && before) before->setFocus();
    const auto [起, 迄] = 備忘錄查詢預設日期();
    txt查詢內容[1]->setText(起);
    txt查詢內容[2]->setText(迄);
}

void frm備忘錄及公告::組合查詢語法() {
    const 備忘錄搜尋 q = 備忘錄查詢(查詢條件索引(), vb::trim(txt查詢內容[0]->text()), vb::trim(txt查詢內容[1]->text()),
                                  vb::trim(txt查詢內容[2]->text()));
    查詢語法 = {q.sql, q.params};
    查詢欄寬 = 設定.查詢欄寬;
}

std::unique_ptr<Report> frm備忘錄及公告::建立報表() {
    // The index follows the captions given to 加入報表選擇; whenever the first is not checked, the
    // announcement is printed.
    if (sopt選擇報表[0]->isChecked()) return std::make_unique<rpt備忘錄資料表>();
    return std::make_unique<rpt公告>();
}
