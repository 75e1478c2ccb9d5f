// The invoice window's search pane: invoices by number, customer, business number, period or
// tax kind, within a range of invoice dates (except by period), optionally only the voided
// ones, in one of four orders.
#include "invoices/frm發票列印作業.h"
#include "invoices/發票規則.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "platform/vb.h"
#include "templates/frm客戶輔助視窗.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/lineedit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

const QStringList k查詢課稅別 = {"應稅", "零稅率", "免稅"};

// A seven-digit ROC date as an invoice date YYY-MM-DD.
QString 發票日期(const QString& 日期) { return 日期.left(3) + "-" + 日期.mid(3, 2) + "-" + 日期.mid(5, 2); }

}  // namespace

void frm發票列印作業::建立查詢欄位() {
    // Beside the criterion box: the tax kinds that replace it and the customer button. Under
    // it: the range of dates; box 1 is never shown.
    QBoxLayout* criterion = 查詢條件列();
    cbo查詢_課稅別 = new QComboBox(span查詢條件);
    cbo查詢_課稅別->setObjectName("cbo查詢_課稅別");
    cbo查詢_課稅別->hide();
    scmd客戶查詢 = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), span查詢條件);
    scmd客戶查詢->setObjectName("scmd客戶查詢");
    scmd客戶查詢->hide();
    criterion->addWidget(cbo查詢_課稅別, 1);
    criterion->addWidget(scmd客戶查詢);
    auto* dates = new QHBoxLayout;
    for (int i = 1; i <= 3; ++i) {
        auto* label = new QLabel(span查詢條件);
        auto* box = new QLineEdit(span查詢條件);
        label->setObjectName(QString("lbl查詢名稱(%1)").arg(i));
        box->setObjectName(QString("txt查詢內容(%1)").arg(i));
        lbl查詢名稱 << label;
        txt查詢內容 << box;
        if (i == 1) {
            label->hide();
            box->hide();
            continue;
        }
        lineedit::setMaxLength(box, 9);
        dates->addWidget(label);
        dates->addWidget(box, 1);
    }
    查詢條件區()->addLayout(dates);

    // Beside the pane's buttons: voided only, and the order; either runs the search at once.
    QBoxLayout* buttons = 查詢按鈕列();
    chk作廢 = new QCheckBox("作廢", pic查詢明細表);
    chk作廢->setObjectName("chk作廢");
    auto* order = new QGroupBox("排序方式", pic查詢明細表);
    auto* orderRow = new QHBoxLayout(order);
    const QStringList captions = {"發票號碼", "建檔日期", "客        戶", "總        計"};
    for (int i = 0; i < captions.size(); ++i) {
        auto* o = new QRadioButton(captions[i], order);
        o->setObjectName(QString("opt排序(%1)").arg(i));
        connect(o, &QRadioButton::clicked, this, [this] { 開始查詢(); });
        orderRow->addWidget(o);
        opt排序 << o;
    }
    opt排序[1]->setChecked(true);
    buttons->insertWidget(0, chk作廢);
    buttons->insertWidget(1, order);

    connect(chk作廢, &QCheckBox::clicked, this, [this] { 開始查詢(); });
    connect(scmd客戶查詢, &QPushButton::clicked, this, [this] { 客戶查詢(); });

    for (const 發票查詢條件規格& c : 發票查詢條件表()) 設定.查詢條件表 << 查詢條件{c.選項, c.標籤, c.長度, c.欄名};
    設定.查詢欄位 = "發票列印作業.發票號碼 AS 發票號碼, 發票列印作業.建檔日期 AS 建檔日期,"
                    " 發票列印作業.發票月份 AS 發票月份, 客戶資料.客戶簡稱 AS 客戶, 發票列印作業.課稅別 AS 課稅別,"
                    " CASE WHEN 發票列印作業.作廢 = 'Y' THEN 'Y' ELSE '' END AS 作廢, 發票列印作業.合計 AS 合計,"
                    " 發票列印作業.稅額 AS 稅額, 發票列印作業.總計 AS 總計, 發票列印作業.發票號碼 AS H發票號碼";
    設定.查詢欄寬 = {1500, 1200, 1100, 1500, 1000, 600, 1000, 1000, 1000, 0};
    設定.置中欄 = {5};
}

// Each date of the range holds nothing or a date written as the stored dates are, YYY-MM-DD:
// another form ("113/05/01") would select a range other than the one meant.
bool frm發票列印作業::檢查查詢條件() {
    return 發票查詢條件(查詢條件索引()) == 發票查詢條件::發票月份 || 檢查建檔日期欄位({txt查詢內容[2], txt查詢內容[3]});
}

// Every entry refills the tax kinds and chooses 應稅, whether the criteria start over or not.
void frm發票列印作業::進入查詢模式() {
    cbo查詢_課稅別->clear();
    cbo查詢_課稅別->addItems(k查詢課稅別);
    cbo查詢_課稅別->setCurrentIndex(0);
    資料維護視窗::進入查詢模式();
}

// Every criterion puts the dates back to the first day of the month 60 days ago and the last
// day of this month; only the period moves the focus.
void frm發票列印作業::設定查詢名稱(int 條件) {
    if (條件 < 0 || 條件 >= 設定.查詢條件表.size()) return;
    QLineEdit* box = txt查詢內容[0];
    box->show();
    for (int i : {2, 3}) {
        lbl查詢名稱[i]->show();
        txt查詢內容[i]->show();
    }
    cbo查詢_課稅別->hide();
    scmd客戶查詢->hide();
    lbl查詢名稱[2]->setText("起始建檔日期:");
    txt查詢內容[2]->setText(發票日期(取得六十天前日期().left(5) + "01"));
    lbl查詢名稱[3]->setText("結束建檔日期:");
    txt查詢內容[3]->setText(發票日期(取得本月底日期()));

    lbl查詢名稱[0]->setText(設定.查詢條件表[條件].標籤);
    switch (發票查詢條件(條件)) {
    case 發票查詢條件::發票月份:
        for (int i : {2, 3}) {
            lbl查詢名稱[i]->hide();
            txt查詢內容[i]->hide();
        }
        box->setText(取得本期發票月份());
        lineedit::setMaxLength(box, 7);
        box->setFocus();
        break;
    case 發票查詢條件::課稅別:
        box->hide();
        cbo查詢_課稅別->show();
        break;
    default:
        box->clear();
        lineedit::setMaxLength(box, 設定.查詢條件表[條件].長度);
        scmd客戶查詢->setVisible(發票查詢條件(條件) == 發票查詢條件::客戶名稱);
    }
}

// The criteria as the pane holds them; how the rows are found is the planner's (發票查詢語法).
void frm發票列印作業::組合查詢語法() {
    發票查詢要求 查詢;
    查詢.條件 = 發票查詢條件(查詢條件索引());
    查詢.內容 = vb::trim(查詢.條件 == 發票查詢條件::課稅別 ? cbo查詢_課稅別->currentText() : txt查詢內容[0]->text());
    查詢.起始日期 = vb::trim(txt查詢內容[2]->text());
    查詢.結束日期 = vb::trim(txt查詢內容[3]->text());
    查詢.只列作廢 = chk作廢->isChecked();
    for (int i = 0; i < opt排序.size(); ++i)
        if (opt排序[i]->isChecked()) 查詢.排序 = 發票查詢排序(i);
    // The counts that choose the way share one connection, opened at the first of them: that of
    // the search itself while it shares one (開始查詢), so that the pages they read are still at
    // hand for its first page.
    std::optional<動作連線> 計畫連線;
    const 發票查詢語句 語句 = 發票查詢語法(
        查詢, 設定.查詢欄位,
        [&計畫連線]() -> sqldb::Connection& {
            if (!計畫連線) 計畫連線.emplace();
            return **計畫連線;
        },
        查詢排序上限);
    查詢語法 = {語句.列.sql, 語句.列.參數, 語句.筆數.sql, 語句.筆數.參數, 語句.識別};
    查詢欄寬 = 設定.查詢欄寬;
}

// The customer pick-list, filtered by the criterion box as typed; the chosen customer's short
// name goes into the box. The search waits for 確定.
void frm發票列印作業::客戶查詢() {
    輔助視窗篩選 = txt查詢內容[0]->text();
    {
        frm客戶輔助視窗 pick(this);
        dialogs::showModal(pick);
    }
    const QString 簡稱 = vb::trim(vb::text(輔助選取資料[1]));
    if (簡稱.isEmpty()) return;
    txt查詢內容[0]->setText(簡稱);
    txt查詢內容[0]->setFocus();
}
