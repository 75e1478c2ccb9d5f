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
#include <algorithm>

namespace {

const QStringList k查詢課稅別 = {"應稅", "零稅率", "免稅"};

// The order of each sort option: by number, newest first, by customer, by total. Newest first
// is the order of the index of the range of dates (and of the period's): read in it, the first
// rows come at once, however many follow. Each order ends on the invoice number, so how the
// rows were found never changes their order.
const char* const k排序[] = {
    "發票列印作業.發票號碼 DESC",
    "發票列印作業.建檔日期 DESC, 發票列印作業.建檔時間 DESC, 發票列印作業.發票號碼 DESC",
    "發票列印作業.客戶代號 DESC, 發票列印作業.發票號碼 DESC",
    "發票列印作業.總計, 發票列印作業.發票號碼 DESC",
};
const int k最新在前 = 1;

const QString k發票與客戶 = "發票列印作業 INNER JOIN 客戶資料 ON 客戶資料.客戶代號 = 發票列印作業.客戶代號";
// The same join read in a fixed order.
const QString k發票先於客戶 = "發票列印作業 CROSS JOIN 客戶資料 ON 客戶資料.客戶代號 = 發票列印作業.客戶代號";
const QString k客戶先於發票 = "客戶資料 CROSS JOIN 發票列印作業 ON 發票列印作業.客戶代號 = 客戶資料.客戶代號";

// A seven-digit ROC date as an invoice date YYY-MM-DD.
QString 發票日期(const QString& 日期) { return 日期.left(3) + "-" + 日期.mid(3, 2) + "-" + 日期.mid(5, 2); }

// A contains-pattern of a text that fills the column's whole width and holds no wildcard can
// only match a value equal to it. Where the column compares letters case-sensitively (the
// period), only digits keep LIKE's indifference to case. Such a criterion is an equality that
// the column's index answers without reading every invoice.
bool 等於整欄(const QString& 內容, int 欄寬, bool 區分大小寫) {
    if (內容.size() != 欄寬 || 內容.contains('%') || 內容.contains('_')) return false;
    return !區分大小寫 || std::all_of(內容.begin(), 內容.end(), [](QChar ch) { return ch >= '0' && ch <= '9'; });
}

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

    設定.查詢條件表 = {{"發票號碼", "發  票  號  碼:", 10, "發票列印作業.發票號碼"},
                       {"客戶名稱", "客  戶  名  稱:", 20, "發票列印作業.客戶代號"},
                       {"統一編號", "統  一  編  號:", 15, "發票列印作業.統一編號"},
                       {"發票月份", "發  票  月  份:", 7, "發票列印作業.發票月份"},
                       {"課  稅  別", "課    稅    別:", 0, "發票列印作業.課稅別"}};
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
    return 查詢條件索引() == 3 || 檢查建檔日期欄位({txt查詢內容[2], txt查詢內容[3]});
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
    switch (條件) {
    case 3:
        for (int i : {2, 3}) {
            lbl查詢名稱[i]->hide();
            txt查詢內容[i]->hide();
        }
        box->setText(取得本期發票月份());
        lineedit::setMaxLength(box, 7);
        box->setFocus();
        break;
    case 4:
        box->hide();
        cbo查詢_課稅別->show();
        break;
    default:
        box->clear();
        lineedit::setMaxLength(box, 設定.查詢條件表[條件].長度);
        scmd客戶查詢->setVisible(條件 == 1);
    }
}

// How the rows are found. Through the range (of dates, or a whole period), in an order other
// than the range's own sorted afterwards ("+" on the order: no index walks every invoice for
// it). For many invoices in such an order, read in the order's index instead, each tested
// against the range ("+" on the range: it leads no plan) and the invoice before its customer.
// A text that the number or the business number contains is tested on each invoice so read, a
// page at a time. A text that the customers of few invoices contain, or a part of a period
// that few invoices have: those found through the customers (or periods) that match it, then
// sorted; many: read in the order, each tested. Always sorted: a whole number.
void frm發票列印作業::組合查詢語法() {
    const int 條件 = 查詢條件索引();
    const 查詢條件& c = 設定.查詢條件表[條件];
    const QString 內容 = vb::trim(條件 == 4 ? cbo查詢_課稅別->currentText() : txt查詢內容[0]->text());
    int 排序 = k最新在前;
    for (int i = 0; i < opt排序.size(); ++i)
        if (opt排序[i]->isChecked()) 排序 = i;
    QString from = k發票與客戶;
    QString 比對 = c.欄名 + " LIKE ?1";
    QStringList 篩選 = {比對};  // the criteria on the invoice's own columns, besides the range
    // The dates, or a whole period; for a part of a period, the dates of its periods' invoices.
    QString 範圍;
    查詢語法.參數 = {比對樣式(內容, c.方式)};
    if (條件 != 3) {
        範圍 = "發票列印作業.建檔日期 BETWEEN ?2 AND ?3";
        查詢語法.參數 << vb::trim(txt查詢內容[2]->text()) << vb::trim(txt查詢內容[3]->text());
    }
    bool 找出後排序 = false;
    bool 整期 = false;  // a whole period: its own index is the range
    bool 經由期別 = false;  // found through the periods that contain a part of one
    if (條件 == 1) {
        比對 = "(" + 比對 + " OR 客戶資料.客戶簡稱 LIKE ?1)";
        篩選.clear();
        // Few invoices of the customers whose code or short name contains the text: those
        // customers first (every customer tested once), then each one's invoices of the range.
        // LIKE and the join both ignore the case of letters, so the customer's own code stands
        // for the invoice's. Many: each invoice of the range tested on its customer, the invoice
        // read first. Nothing typed matches every customer: the range first.
        const QString 相符客戶 = "(SELECT 客戶代號 AS 值 FROM 客戶資料 WHERE 客戶代號 LIKE ?1 OR 客戶簡稱 LIKE ?1)";
        if (!內容.isEmpty() && 所找發票少("發票列印作業 WHERE 客戶代號 IN " + 相符客戶 + " AND " + 範圍)) {
            from = k客戶先於發票;
            比對 = "(客戶資料.客戶代號 LIKE ?1 OR 客戶資料.客戶簡稱 LIKE ?1)";
            找出後排序 = true;
        } else if (!內容.isEmpty()) {
            from = k發票先於客戶;
            // Newest first: within the dates of those customers' invoices, so that the walk
            // starts at the newest of them however old.
            if (排序 == k最新在前) {
                if (const QVariantList 日期 = 所列日期範圍("客戶代號", 相符客戶); !日期.isEmpty()) {
                    查詢語法.參數[1] = 日期[0];
                    查詢語法.參數[2] = 日期[1];
                }
            }
        }
    } else if ((條件 == 0 || 條件 == 3) && 等於整欄(內容, c.長度, 條件 == 3)) {
        篩選.clear();
        查詢語法.參數[0] = 內容;
        if (條件 == 0) {
            比對 = c.欄名 + " = ?1";
            找出後排序 = true;
        } else {
            比對.clear();
            範圍 = c.欄名 + " = ?1";
            整期 = true;
        }
    } else if (條件 == 3 && !內容.isEmpty()) {
        // A part of a period: the periods that contain it, each found on the period's index from
        // the latest down (a few hundred in twenty years), then their invoices.
        const QString 相符期別 =
            "(WITH RECURSIVE 期別(月份) AS (SELECT max(發票月份) FROM 發票列印作業 UNION ALL"
            " SELECT (SELECT max(發票月份) FROM 發票列印作業 WHERE 發票月份 < 期別.月份) FROM 期別 WHERE 月份 IS NOT NULL)"
            " SELECT 月份 AS 值 FROM 期別 WHERE 月份 LIKE ?1)";
        if (所找發票少("發票列印作業 WHERE 發票月份 IN " + 相符期別)) {
            比對 += " AND 發票列印作業.發票月份 IN " + 相符期別;
            篩選.clear();
            經由期別 = true;
        } else if (const QVariantList 日期 = 所列日期範圍("發票月份", 相符期別); !日期.isEmpty()) {
            // Many: read in the order within the dates of those periods' invoices, so that the
            // walk starts at the newest of them however old, and ends at the oldest.
            範圍 = "發票列印作業.建檔日期 BETWEEN ?2 AND ?3";
            查詢語法.參數 << 日期;
        }
    }
    const QString 作廢 = chk作廢->isChecked() ? "發票列印作業.作廢 = 'Y'" : "";
    if (!作廢.isEmpty()) 篩選 << 作廢;

    QString 順序 = k排序[排序];
    // By number within a whole period is the order of the period's index.
    const bool 依期別順序 = 排序 == 0 && 整期;
    if (經由期別) {
        from = k發票先於客戶;
        順序 = "+" + 順序;
    } else if (排序 != k最新在前 && !依期別順序) {
        if (!找出後排序 && !範圍.isEmpty()) 找出後排序 = !依排序索引讀取範圍(範圍, 篩選.join(" AND "));
        if (找出後排序) {
            順序 = "+" + 順序;
        } else {
            from = k發票先於客戶;
            if (!範圍.isEmpty()) 範圍 = "+" + 範圍;
        }
    }
    QStringList where;
    for (const QString& term : {比對, 範圍, 作廢})
        if (!term.isEmpty()) where << term;
    查詢語法.sql = "SELECT " + 設定.查詢欄位 + " FROM " + from + " WHERE " + where.join(" AND ") + " ORDER BY " + 順序;
    查詢欄寬 = 設定.查詢欄寬;
    計畫連線.reset();
}

// The counts that choose how one search finds its rows share one connection, opened at the
// first of them and closed once the search is composed.
sqldb::Connection& frm發票列印作業::計畫用連線() {
    if (!計畫連線) 計畫連線 = 開啟資料庫();
    return *計畫連線;
}

// The dates of the invoices whose 欄 is one that 所列 lists (see 所列建檔日期範圍), within the
// search's dates where it has them; empty where they cannot bound them, or on a failure, which
// only leaves every invoice of the range to be read.
QVariantList frm發票列印作業::所列日期範圍(const QString& 欄, const QString& 所列) {
    const QVariantList& 參數 = 查詢語法.參數;
    try {
        return 所列建檔日期範圍(計畫用連線(), 欄, 所列, 參數, 參數.value(1), 參數.value(2));
    } catch (const std::exception&) {
        return {};
    }
}

// Whether the invoices of 來源 (those of the customers or periods that match the typed text,
// over the search's parameters) stay under the limit. The count only chooses the way, never what
// is found: should it fail, they are read in the order.
bool frm發票列印作業::所找發票少(const QString& 來源) {
    try {
        return 筆數至多(計畫用連線(), 來源, 查詢語法.參數, 查詢排序上限.少數筆數) < 查詢排序上限.少數筆數;
    } catch (const std::exception&) {
        return false;
    }
}

// Whether the invoices of the range are many enough to be read in the order's index. The count
// only chooses the way, never what is found: should it fail, the search finds them through the
// range and reports the failure itself.
bool frm發票列印作業::依排序索引讀取範圍(const QString& 範圍, const QString& 篩選) {
    try {
        return 依排序索引讀取(計畫用連線(), 範圍, 篩選, 查詢語法.參數, 查詢排序上限);
    } catch (const std::exception&) {
        return false;
    }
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
