/*
 * Adapts the generic maintenance window to customers. The constructor lays out the record pane and
 * fills 設定, from which the base class loads, saves and queries; the overrides add what the
 * settings cannot express. These are the check box 內稅, the customer codes held in invoices and
 * quotations, the extra print criteria and the choice between two listings. The overrides of
 * loading and saving call the base version too, and their order around that call matters.
 */
#include "masterdata/frm客戶管理系統.h"

#include "common/mod一般.h"
#include "platform/vb.h"
#include "masterdata/rpt客戶名冊資料表.h"
#include "masterdata/rpt客戶名冊資料表_簡表.h"
#include "masterdata/客戶規則.h"
#include "platform/lineedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Ten characters, as many as the code box takes.
const QString k代號長度z = QString(10, 'z');

}  // namespace

frm客戶管理系統::frm客戶管理系統() : 資料維護視窗("客戶管理系統") {
    // The record pane, row by row; the labels stand left of their boxes.
    auto* grid = new QGridLayout(pic基本資料);
    // The odd columns hold the boxes and share the spare width; the label columns keep their
    // natural size.
    for (int c : {1, 3, 5}) grid->setColumnStretch(c, 1);
    auto box = [&](const char* name, int limit) {
        auto* b = new QLineEdit(pic基本資料);
        b->setObjectName(name);
        lineedit::setMaxLength(b, limit);
        return b;
    };
    auto label = [&](const char* text, int row, int column) {
        grid->addWidget(new QLabel(text, pic基本資料), row, column);
    };
    txt客戶代號 = box("txt客戶代號", 10);
    txt客戶簡稱 = box("txt客戶簡稱", 20);
    txt建檔日期 = box("txt建檔日期", 7);
    txt客戶全銜 = box("txt客戶全銜", 50);
    txt收款方式 = box("txt收款方式", 15);
    txt負責人 = box("txt負責人", 20);
    txt聯絡人 = box("txt聯絡人", 20);
    txt發票稅率 = box("txt發票稅率", 4);
    txt電話1 = box("txt電話1", 20);
    txt電話2 = box("txt電話2", 20);
    txt結帳日 = box("txt結帳日", 2);
    txt行動電話 = box("txt行動電話", 20);
    txt傳真號碼 = box("txt傳真號碼", 20);
    txt統一編號 = box("txt統一編號", 15);
    txt通訊地址 = box("txt通訊地址", 80);
    txt送貨地址1 = box("txt送貨地址1", 80);
    txt送貨地址2 = box("txt送貨地址2", 80);
    txt送貨地址3 = box("txt送貨地址3", 80);
    txtEMAIL = box("txtEMAIL", 80);
    txt備註 = box("txt備註", 80);
    // Not part of 設定.欄位表, which pairs line edits with columns; 顯示資料, 填入畫面, 欄位值 and 新增預設值 handle it
    // instead.
    chk內稅 = new QCheckBox("內稅", pic基本資料);
    chk內稅->setObjectName("chk內稅");

    label("客戶代號:", 0, 0), grid->addWidget(txt客戶代號, 0, 1);
    label("客戶簡稱:", 0, 2), grid->addWidget(txt客戶簡稱, 0, 3);
    label("建檔日期:", 0, 4), grid->addWidget(txt建檔日期, 0, 5);
    label("客戶全銜:", 1, 0), grid->addWidget(txt客戶全銜, 1, 1, 1, 3);
    label("收款方式:", 1, 4), grid->addWidget(txt收款方式, 1, 5);
    label("負  責  人:", 2, 0), grid->addWidget(txt負責人, 2, 1);
    label("聯  絡  人:", 2, 2), grid->addWidget(txt聯絡人, 2, 3);
    label("發票稅率:", 2, 4);
    auto* rate = new QHBoxLayout;
    rate->addWidget(txt發票稅率, 1);
    rate->addWidget(new QLabel("%", pic基本資料));
    rate->addWidget(chk內稅);
    grid->addLayout(rate, 2, 5);
    label("電話 (一):", 3, 0), grid->addWidget(txt電話1, 3, 1);
    label("電話 (二):", 3, 2), grid->addWidget(txt電話2, 3, 3);
    label("結  帳  日:", 3, 4), grid->addWidget(txt結帳日, 3, 5);
    label("行動電話:", 4, 0), grid->addWidget(txt行動電話, 4, 1);
    label("傳真號碼:", 4, 2), grid->addWidget(txt傳真號碼, 4, 3);
    label("統一編號:", 4, 4), grid->addWidget(txt統一編號, 4, 5);
    label("通訊地址:", 5, 0), grid->addWidget(txt通訊地址, 5, 1, 1, 5);
    label("送貨地址:", 6, 0), grid->addWidget(txt送貨地址1, 6, 1, 1, 5);
    grid->addWidget(txt送貨地址2, 7, 1, 1, 5);
    grid->addWidget(txt送貨地址3, 8, 1, 1, 5);
    label("E-MAIL  :", 9, 0), grid->addWidget(txtEMAIL, 9, 1, 1, 5);
    label("備　　註:", 10, 0), grid->addWidget(txt備註, 10, 1, 1, 5);
    // The empty row below the last box takes the spare height, so the rows stay together at the
    // top.
    grid->setRowStretch(11, 1);
    txt發票稅率->setAlignment(Qt::AlignRight);

    // Focus order: the boxes as listed, the check box last.
    const QList<QWidget*> order = {txt客戶代號, txt客戶簡稱, txt建檔日期, txt客戶全銜, txt收款方式,
                                   txt負責人, txt聯絡人, txt發票稅率, txt電話1, txt電話2, txt結帳日,
                                   txt行動電話, txt傳真號碼, txt統一編號, txt通訊地址, txt送貨地址1,
                                   txt送貨地址2, txt送貨地址3, txtEMAIL, txt備註, chk內稅};
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    設定按鍵過濾(txt客戶代號, 按鍵模式::大寫);
    for (QLineEdit* b : {txt建檔日期, txt發票稅率, txt結帳日}) 設定按鍵過濾(b, 按鍵模式::數字);
    // Tied to Enter alone: leaving the box with Tab or the mouse does not fill in the full name,
    // nor the delivery address below.
    connect(txt客戶簡稱, &QLineEdit::returnPressed, this,
            [this] { txt客戶全銜->setText(補全客戶全銜(txt客戶簡稱->text(), txt客戶全銜->text())); });
    connect(txt通訊地址, &QLineEdit::returnPressed, this,
            [this] { txt送貨地址1->setText(補全送貨地址(txt通訊地址->text(), txt送貨地址1->text())); });

    建立列印欄位();

    設定.資料表 = "客戶資料";
    設定.代號欄名 = "客戶代號";
    設定.代號欄 = txt客戶代號;
    設定.欄位表 = {{txt客戶代號, "客戶代號"},   {txt客戶簡稱, "客戶簡稱"},   {txt客戶全銜, "客戶全銜"},
                   {txt建檔日期, "建檔日期"},   {txt收款方式, "收款方式"},   {txt負責人, "負責人"},
                   {txt聯絡人, "聯絡人"},       {txt發票稅率, "發票稅率", true},
                   {txt電話1, "電話1"},         {txt電話2, "電話2"},         {txt結帳日, "結帳日"},
                   {txt行動電話, "行動電話"},   {txt傳真號碼, "傳真號碼"},   {txt統一編號, "統一編號"},
                   {txt通訊地址, "通訊地址"},   {txt送貨地址1, "送貨地址1"}, {txt送貨地址2, "送貨地址2"},
                   {txt送貨地址3, "送貨地址3"}, {txtEMAIL, "EMAIL"},         {txt備註, "備註"}};
    設定.首要欄位 = txt客戶簡稱;
    設定.空表代號 = "0001";
    設定.必填欄位 = {txt客戶代號, txt客戶簡稱, txt客戶全銜};
    設定.必填訊息 = "「客戶代號」、「客戶簡稱」、「客戶全銜」欄位不可為空白!";
    設定.建檔日期欄 = txt建檔日期;
    設定.新增修改重設查詢條件 = false;
    設定.相鄰移動前解鎖 = false;
    設定.列印條件開關範圍欄 = false;
    設定.開啟前檢查代號 = false;
    設定.設定代號訊息("客戶代號");
    // The criterion 聯絡電話 looks into 電話1 only; a number kept in 電話2 is not found through it.
    設定.查詢條件表 = {{"客戶代號", "客戶代號:", 10, "客戶代號", 比對方式::開頭},
                       {"客戶簡稱", "客戶簡稱:", 20, "客戶簡稱", 比對方式::包含},
                       {"聯絡電話", "聯絡電話:", 19, "電話1", 比對方式::開頭},
                       {"統一編號", "統一編號:", 14, "統一編號", 比對方式::開頭},
                       {"通訊地址", "通訊地址:", 20, "通訊地址", 比對方式::包含},
                       {"結 帳 日", "結 帳 日:", 2, "結帳日", 比對方式::開頭}};
    設定.查詢欄位 = "客戶代號, 客戶簡稱, 聯絡人, 電話1 AS 聯絡電話, 傳真號碼, 行動電話, 統一編號, "
                    "客戶代號 AS H客戶代號";
    // Eight widths for the eight columns above; the last, 0, hides H客戶代號, the second copy of the
    // code.
    設定.查詢欄寬 = {1200, 1300, 1200, 1600, 1600, 1500, 1500, 0};
}

// The print pane holds two more boxes, the short-name and address fragments, and the choice of
// the listing.
void frm客戶管理系統::建立列印欄位() {
    列印範圍列()->insertWidget(0, new QLabel("客戶代號:", pic列印));
    QVBoxLayout* pane = 列印條件區();
    for (const char* caption : {"客戶簡稱:", "通訊地址:"}) {
        auto* row = new QHBoxLayout;
        auto* b = new QLineEdit(pic列印);
        // The size before the append is the new box's index: with the two range boxes in place,
        // 客戶簡稱 becomes (2) and 通訊地址 becomes (3). 設定報表條件 reads them by these positions.
        b->setObjectName(QString("txt列印範圍(%1)").arg(txt列印範圍.size()));
        txt列印範圍 << b;
        row->addWidget(new QLabel(caption, pic列印));
        row->addWidget(b, 1);
        pane->addLayout(row);
    }
    sopt選擇報表 = 加入報表選擇({"簡易報表", "詳細報表"});
    // Only the two code boxes get the capitals filter; the fragments are left as typed.
    for (int i : {0, 1}) 設定按鍵過濾(txt列印範圍[i], 按鍵模式::大寫);
}

void frm客戶管理系統::載入時() {
    查詢條件重設旗標 = true;
    // One limit per print box, in index order: code from, code to, short name, address. The loop
    // runs over the boxes, so a further box needs an entry here as well.
    const int 長度[] = {10, 10, 20, 100};
    for (int i = 0; i < txt列印範圍.size(); ++i) lineedit::setMaxLength(txt列印範圍[i], 長度[i]);
}

// Opens the customer whose code was left in 開啟客戶代號, or goes into edit mode when none was.
void frm客戶管理系統::首次啟動() {
    if (開啟客戶代號.isEmpty()) {
        進入修改模式();
        return;
    }
    const QString 代號 = 開啟客戶代號;
    // Cleared before the record is opened, so that the request is used only once.
    開啟客戶代號.clear();
    開啟此筆資料(代號);
}

// ---- One customer ---------------------------------------------------------------------

void frm客戶管理系統::新增預設值() {
    txt建檔日期->setText(取得民國日期());
    txt發票稅率->setText("5");
    txt結帳日->setText("31");
    chk內稅->setChecked(false);
}

讀取結果 frm客戶管理系統::顯示資料(const QString& 代號) {
    // 填入畫面 leaves the box alone when the column is empty; without this reset the tick of the
    // customer shown before would remain.
    chk內稅->setChecked(false);
    return 資料維護視窗::顯示資料(代號);
}

void frm客戶管理系統::填入畫面(const sqldb::Rows& 記錄) {
    資料維護視窗::填入畫面(記錄);
    const QVariant 內稅 = 記錄.value(0, "內稅");
    // Any number other than 0 counts as ticked, while saving writes just 1 or 0.
    if (!vb::text(內稅).isEmpty()) chk內稅->setChecked(vb::number(內稅) != 0);
}

QVector<QPair<QString, QVariant>> frm客戶管理系統::欄位值() const {
    auto values = 資料維護視窗::欄位值();
    values.append({"內稅", chk內稅->isChecked() ? 1 : 0});
    return values;
}

// An update carries the code into the invoices and quotations first, in the same transaction,
// so that all three change together or not at all.
void frm客戶管理系統::寫入記錄(sqldb::Connection& 連線) {
    if (畫面模式 == 畫面模式::修改) {
        // The new code comes first, then 目前代號, which must still hold the code the record was
        // loaded with. After a change from 0001 to 0002, the invoices and quotations of 0001 move
        // to 0002; with an unchanged code the updates write the same value again.
        const QVariantList codes = {vb::trim(txt客戶代號->text()), 目前代號};
        連線.exec("UPDATE 發票列印作業 SET 客戶代號 = ?1 WHERE 客戶代號 = ?2", codes);
        連線.exec("UPDATE 報價作業 SET 客戶代號 = ?1 WHERE 客戶代號 = ?2", codes);
    }
    資料維護視窗::寫入記錄(連線);
}

// Refuses to delete a customer that an invoice or a quotation still refers to. The exception
// leaves before the base class is reached, so the customer's row stays.
void frm客戶管理系統::刪除記錄(sqldb::Connection& 連線, const QString& 代號) {
    for (const char* table : {"發票列印作業", "報價作業"}) {
        // The table name comes from the fixed list above, as a name cannot be bound; the code
        // itself is bound.
        if (連線.scalar(QString("SELECT 1 FROM %1 WHERE 客戶代號 = ?1 LIMIT 1").arg(table), {代號}).isValid())
            throw std::runtime_error("因為此筆客戶資料包含相關其它資料紀錄, 故無法刪除紀錄!");
    }
    資料維護視窗::刪除記錄(連線, 代號);
}

// ---- Query and print panes ------------------------------------------------------------

// Choosing the first criterion leaves the focus where it was; the others take it to the box.
void frm客戶管理系統::設定查詢名稱(int 條件) {
    // Remembered before the base call, which moves the focus to the query box; it is null when no
    // widget in the window has had the focus.
    QWidget* before = focusWidget();
    資料維護視窗::設定查詢名稱(條件);
    if (條件 == 0 && before) before->setFocus();
}

// The listing covers the code range and the two fragments whichever scope is chosen; an empty
// "to" box reaches up to ten "z".
void frm客戶管理系統::設定報表條件() {
    報表條件一起 = vb::trim(txt列印範圍[0]->text());
    報表條件一迄 = vb::trim(txt列印範圍[1]->text());
    if (報表條件一迄.isEmpty()) 報表條件一迄 = k代號長度z;
    // Here this pair carries two separate fragments, the short name and the address, not the two
    // ends of a range.
    報表條件三起 = vb::trim(txt列印範圍[2]->text());
    報表條件三迄 = vb::trim(txt列印範圍[3]->text());
}

std::unique_ptr<Report> frm客戶管理系統::建立報表() {
    // Index 0 is 簡易報表, the first caption given to 加入報表選擇; otherwise the detailed listing is made.
    if (sopt選擇報表[0]->isChecked()) return std::make_unique<rpt客戶名冊資料表_簡表>();
    return std::make_unique<rpt客戶名冊資料表>();
}
