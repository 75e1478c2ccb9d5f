#include "quotations/frm報價作業系統.h"

#include "common/database.h"
#include "common/mod顏色.h"
#include "common/字面比對.h"
#include "common/明細寫入.h"
#include "masterdata/客戶查詢.h"
#include "templates/查詢日期範圍.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/keypreview.h"
#include "platform/twips.h"
#include "platform/vb.h"
#include "platform/windowregistry.h"
#include "quotations/frm報價基本資料.h"
#include "quotations/frm報價輔助視窗.h"
#include "quotations/frm複製資料.h"
#include "quotations/備註預設值.h"
#include "quotations/報價列印.h"
#include "quotations/報價規則.h"
#include "platform/lineedit.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <climits>

namespace {

enum 明細欄 { 代號欄 = 1, 內容欄, 規格欄, 數量欄, 單位欄, 單價欄, 金額欄 };
// Lines beyond these rows come in with a stored quotation; the sheet grows to hold them.
constexpr int kRows = 100;

template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QString 一般數字(double x) { return vb::text(QVariant(x)); }

}  // namespace

frm報價作業系統::frm報價作業系統() : 資料維護視窗("報價作業系統") {
    resize(twips::sizePx(11900, 8000));

    // 預覽 stands after the mode buttons and follows the buttons of the record on screen.
    QAction* 預覽 = new QAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), "預覽", Toolbar1);
    預覽->setObjectName("preview");
    預覽->setToolTip("預覽");
    Toolbar1->insertAction(按鈕(工具列鍵::reload), 預覽);
    Toolbar1->widgetForAction(預覽)->setFocusPolicy(Qt::NoFocus);
    connect(按鈕(工具列鍵::del), &QAction::enabledChanged, 預覽, &QAction::setEnabled);
    connect(預覽, &QAction::triggered, this, [this] { 工具列動作([this] { 列印報表(true, 目前代號); }); });

    Toolbar2 = named(new QToolBar(this), "Toolbar2");
    Toolbar2->setFont(Toolbar1->font());
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    struct 按鈕定義 {
        const char* 名稱;
        const char* 提示;
        QStyle::StandardPixmap 圖示;
        std::function<void()> 動作;
    };
    const 按鈕定義 按鈕表[] = {
        {"成交", "成交", QStyle::SP_DialogApplyButton, [this] { 成交按鈕(); }},
        {"單價", "單價", QStyle::SP_ArrowDown, [this] { 計算成交單價(); }},
        {"客戶", "客戶管理系統", QStyle::SP_DirHomeIcon, [this] { 開啟客戶視窗(vb::trim(txt客戶代號->text())); }},
        {"報價", "報價基本資料", QStyle::SP_FileDialogListView, [] { windows::show<frm報價基本資料>(); }},
        {"複製", "複製", QStyle::SP_FileLinkIcon, [this] { 複製此筆資料(); }},
    };
    for (const 按鈕定義& b : 按鈕表) {
        QAction* a = Toolbar2->addAction(style()->standardIcon(b.圖示), QString("  %1  ").arg(b.名稱));
        a->setObjectName(b.名稱);
        a->setToolTip(b.提示);
        Toolbar2->widgetForAction(a)->setFocusPolicy(Qt::NoFocus);
        if (b.動作) connect(a, &QAction::triggered, this, b.動作);
    }

    // The header.
    auto* pane = new QVBoxLayout(pic基本資料);
    pane->addWidget(Toolbar2);
    auto* head = new QGridLayout;
    pane->addLayout(head);
    auto label = [&](const QString& text, int row, int col) {
        head->addWidget(new QLabel(text, pic基本資料), row, col, Qt::AlignRight);
    };
    auto box = [&](const QString& name, int limit, int widthTwips, Qt::Alignment align = Qt::AlignLeft) {
        auto* b = named(new QLineEdit(pic基本資料), name);
        lineedit::setMaxLength(b, limit);
        b->setMinimumWidth(twips::toPx(widthTwips));
        b->setAlignment(align | Qt::AlignVCenter);
        return b;
    };
    txt報價單號 = box("txt報價單號", 9, 1400);
    txt客戶代號 = box("txt客戶代號", 10, 1400);
    scmd客戶代號 = named(new QPushButton("...", pic基本資料), "scmd客戶代號");
    scmd客戶代號->setFixedWidth(twips::toPx(400));
    scmd客戶代號->setFocusPolicy(Qt::NoFocus);
    lbl客戶簡稱 = named(new QLabel(pic基本資料), "lbl客戶簡稱");
    lbl客戶簡稱->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lbl客戶簡稱->setMinimumWidth(twips::toPx(2000));
    txt報價日期 = box("txt報價日期", 7, 1100);
    txt成交 = box("txt成交", 1, 400, Qt::AlignHCenter);
    txt印件名稱 = box("txt印件名稱", 50, 4000);
    txt成品規格 = box("txt成品規格", 20, 2000);
    txt數量 = box("txt數量", 8, 1200, Qt::AlignRight);
    txt成交單價 = box("txt成交單價", 11, 1200, Qt::AlignRight);
    txt成交總價 = box("txt成交總價", 10, 1200, Qt::AlignRight);
    txt聯絡電話 = box("txt聯絡電話", 19, 2000);
    txt傳真電話 = box("txt傳真電話", 19, 2000);
    txt聯絡人 = box("txt聯絡人", 20, 2000);

    label("報價單號:", 0, 0);
    head->addWidget(txt報價單號, 0, 1);
    label("客戶名稱:", 0, 2);
    auto* customer = new QHBoxLayout;
    customer->addWidget(txt客戶代號);
    customer->addWidget(scmd客戶代號);
    customer->addWidget(lbl客戶簡稱, 1);
    head->addLayout(customer, 0, 3);
    label("報價日期:", 1, 0);
    head->addWidget(txt報價日期, 1, 1);
    label("成交:", 1, 2);
    head->addWidget(txt成交, 1, 3, Qt::AlignLeft);
    label("印件名稱:", 2, 0);
    head->addWidget(txt印件名稱, 2, 1, 1, 3);
    label("成品規格:", 3, 0);
    head->addWidget(txt成品規格, 3, 1);
    label("訂購數量:", 3, 2);
    head->addWidget(txt數量, 3, 3, Qt::AlignLeft);
    label("成交單價:", 4, 0);
    head->addWidget(txt成交單價, 4, 1);
    label("成交總價:", 4, 2);
    head->addWidget(txt成交總價, 4, 3, Qt::AlignLeft);
    label("聯絡電話:", 5, 0);
    head->addWidget(txt聯絡電話, 5, 1);
    label("傳真電話:", 5, 2);
    head->addWidget(txt傳真電話, 5, 3, Qt::AlignLeft);
    label("聯  絡  人:", 6, 0);
    head->addWidget(txt聯絡人, 6, 1);
    head->setColumnStretch(3, 1);

    // The lines and the remark on two tabs, the totals under them.
    tab明細 = named(new QTabWidget(pic基本資料), "tab明細");
    pane->addWidget(tab明細, 1);
    auto* lines = new QWidget(tab明細);
    auto* body = new QHBoxLayout(lines);
    fml明細 = named(new F1Book(kRows, 7, lines), "fml明細");
    body->addWidget(fml明細, 1);
    auto* gridButtons = new QVBoxLayout;
    cmd輔助 = named(new QPushButton("輔助(F9)", lines), "cmd輔助");
    cmd刪除 = named(new QPushButton("明細刪除", lines), "cmd刪除");
    for (QPushButton* b : {cmd輔助, cmd刪除}) {
        b->setFocusPolicy(Qt::NoFocus);
        gridButtons->addWidget(b);
    }
    gridButtons->addStretch();
    body->addLayout(gridButtons);
    tab明細->addTab(lines, "明細");
    txt備註 = named(new QPlainTextEdit(tab明細), "txt備註");
    tab明細->addTab(txt備註, "備註");

    const DetailTotals totals = addDetailTotals(pic基本資料, pane);
    lbl合計 = totals.sum;
    lbl稅額 = totals.tax;
    lbl總計 = totals.total;

    QWidget* order[] = {txt報價單號, txt客戶代號, txt報價日期, txt成交,     txt印件名稱, txt成品規格, txt數量,
                        txt成交單價, txt成交總價, txt聯絡電話, txt傳真電話, txt聯絡人,   fml明細,     txt備註};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    設定按鍵過濾(txt報價單號, 按鍵模式::大寫);
    設定按鍵過濾(txt客戶代號, 按鍵模式::大寫);
    設定按鍵過濾(txt報價日期, 按鍵模式::數字);
    設定按鍵過濾(txt成交, 按鍵模式::是否);
    設定按鍵過濾(txt數量, 按鍵模式::數字);
    設定按鍵過濾(txt成交單價, 按鍵模式::小數);
    設定按鍵過濾(txt成交總價, 按鍵模式::數字);

    connect(txt客戶代號, &QLineEdit::textChanged, this, [this] { lbl客戶簡稱->clear(); });
    connect(scmd客戶代號, &QPushButton::clicked, this, [this] { 客戶按鈕(); });
    connect(txt報價日期, &QLineEdit::editingFinished, txt報價日期, [box = txt報價日期] { 補足日期位數(box, 0); });
    connect(txt成交單價, &QLineEdit::textChanged, this,
            [this] { txt成交總價->setText(計算成交總價(txt數量->text(), txt成交單價->text())); });

    // Esc closes the window, also from a cell being edited; the editor sees the key after.
    connect(fml明細, &F1Book::keyDown, this, [this](F1KeyDown& k) {
        if (k.key != Qt::Key_Escape) return;
        k.key = 0;
        close();
    });
    明細編輯 = std::make_unique<DetailGridEditor>(*fml明細, 明細列數, 明細欄位());
    明細編輯->setButtons(cmd輔助, cmd刪除);
    明細編輯->setLineAmount(數量欄, 單價欄, 金額欄);
    connect(fml明細, &F1Book::recalc, this, [this] { 重算報價合計(); });

    設定.資料表 = "報價作業";
    設定.代號欄名 = "報價單號";
    設定.代號欄 = txt報價單號;
    設定.首次啟動新增 = true;
    設定.相鄰移動前解鎖 = false;
    設定.設定代號訊息("報價單號");
    // The search pane: one criterion within a range of quotation dates, newest number first.
    設定按鍵過濾(txt查詢內容[0], 按鍵模式::大寫);
    加入查詢日期範圍(span查詢條件, 查詢條件區(), lbl查詢名稱, txt查詢內容);
    設定.查詢條件表 = {
        {"報價單號", "報  價  單  號:", 9, "報價作業.報價單號", 比對方式::開頭},
        {"客戶代號", "客  戶  代  號:", 10, "客戶資料.客戶代號", 比對方式::開頭},
        {"客戶簡稱", "客  戶  簡  稱:", 20, "客戶資料.客戶簡稱"},
        {"印件名稱", "印  件  名  稱:", 50, "報價作業.印件名稱"},
    };
    設定.查詢欄位 = "報價作業.報價單號 AS 報價單號, 報價作業.報價日期 AS 報價日期, 客戶資料.客戶簡稱 AS 客戶,"
                    " 報價作業.印件名稱 AS 印件名稱, 報價作業.合計 AS 合計, 報價作業.稅額 AS 稅額,"
                    " 報價作業.總計 AS 總計, 報價作業.報價單號 AS H報價單號";
    設定.查詢欄寬 = {1300, 0, 1300, 3600, 1200, 1200, 1300, 0};
    // The print pane's range of numbers: letters become capitals.
    for (QLineEdit* r : txt列印範圍) 設定按鍵過濾(r, 按鍵模式::大寫);
}

// ---- Load -----------------------------------------------------------------------------

void frm報價作業系統::載入時() {
    設定表格列高(400, *fml明細);
    套用表格顏色(*fml明細);
    清除表格(*fml明細);
    fitWindowToGrid(*this, *fml明細);
    // The print pane starts on the quotation on screen.
    sopt條件設定[0]->click();
}

// ---- Search and print panes -----------------------------------------------------------

// Every criterion empties its box and puts the dates back to their default range; all but the
// number move the focus to the box.
void frm報價作業系統::設定查詢名稱(int 條件) {
    if (條件 < 0 || 條件 >= 設定.查詢條件表.size()) return;
    const 查詢條件& c = 設定.查詢條件表[條件];
    lbl查詢名稱[0]->setText(c.標籤);
    txt查詢內容[0]->clear();
    lineedit::setMaxLength(txt查詢內容[0], c.長度);
    設定查詢日期(lbl查詢名稱, txt查詢內容, "起始報價日期:", "結束報價日期:");
    if (條件 != 0) txt查詢內容[0]->setFocus();
}

// Whether the quotations of 來源 (over 參數) are few, whatever their dates: finding them through
// an index other than the number's reads every one of them, while reading in the pane's order
// stops at a full page. The count only chooses the way, never what is found: should it fail,
// the quotations are read in the pane's order.
bool frm報價作業系統::少數報價(const QString& 來源, const QVariantList& 參數) {
    try {
        return 筆數至多(*動作連線(), 來源, 參數, 查詢少數筆數) < 查詢少數筆數;
    } catch (const std::exception&) {
        return false;
    }
}

// A quotation is listed with its customer; one whose customer is gone, or whose date is empty
// or outside the range, is not. A range of dates that holds few quotations is read through the
// dates' index and sorted. Otherwise ("+" on the dates: they lead no plan) a number that starts
// with the text is a range of the number's index, and a text that the job contains is tested on
// each quotation read in the pane's order, newest number first (its key read backwards), so
// that the first page comes without sorting every quotation. So are a customer code that starts
// with the text and a text that the short name contains, unless the quotations they find are
// few: those are found through the customers' codes and sorted (a rare name would otherwise read
// every quotation).
void frm報價作業系統::組合查詢語法() {
    const 查詢條件& c = 設定.查詢條件表[查詢條件索引()];
    const QString 內容 = vb::trim(txt查詢內容[0]->text());
    查詢語法.參數 = {vb::trim(txt查詢內容[1]->text()), vb::trim(txt查詢內容[2]->text())};
    const QString 日期 = "報價作業.報價日期 >= ?1 AND 報價作業.報價日期 <= ?2";
    // The counts that choose the way share one open of the database.
    共用連線 一次開啟;
    bool 日期範圍少 = false;
    try {
        日期範圍少 = 筆數至多(*動作連線(), "報價作業 WHERE " + 日期, 查詢語法.參數, 查詢日期範圍上限) < 查詢日期範圍上限;
    } catch (const std::exception&) {
        // The count only chooses the way; the search itself reports the failure.
    }
    QString from = "客戶資料 INNER JOIN 報價作業 ON 客戶資料.客戶代號 = 報價作業.客戶代號";
    QString 比對;
    const QString 依號碼順序 = "報價作業 CROSS JOIN 客戶資料 ON 客戶資料.客戶代號 = 報價作業.客戶代號";
    if (c.方式 == 比對方式::開頭) {
        const 開頭範圍 r = 字面開頭範圍(c.欄名, 內容, 3);
        查詢語法.參數 << r.參數;
        // Within few dates the dates lead ("+" on the column: its range leads no plan), however
        // many quotations the text starts (a customer code "C" starts every one); so does the
        // number's order where a customer code starts many.
        const bool 號碼 = c.欄名 == "報價作業.報價單號";
        const bool 不依範圍 = 日期範圍少 || (!號碼 && !少數報價(from + " WHERE " + r.條件, 查詢語法.參數));
        比對 = 不依範圍 ? 字面開頭範圍("+" + c.欄名, 內容, 3).條件 : r.條件;
        if (不依範圍 && !日期範圍少) from = 依號碼順序;
    } else {
        比對 = c.欄名 + " LIKE ?3" + k字面比對跳脫;
        查詢語法.參數 << 字面比對樣式(內容, c.方式);
        const QString 所屬客戶 = "報價作業.客戶代號 IN (SELECT 客戶代號 FROM 客戶資料 WHERE " + 比對 + ")";
        if (!日期範圍少 && c.欄名.startsWith("客戶資料.") && 少數報價("報價作業 WHERE " + 所屬客戶, 查詢語法.參數))
            比對 = 所屬客戶;
        else
            from = 依號碼順序;
    }
    查詢語法.sql = "SELECT " + 設定.查詢欄位 + " FROM " + from + " WHERE " + 比對 + " AND " +
                   (日期範圍少 ? 日期 : "+報價作業.報價日期 >= ?1 AND +報價作業.報價日期 <= ?2") +
                   " ORDER BY 報價作業.報價單號 DESC";
    查詢欄寬 = 設定.查詢欄寬;
}

// The pane comes back with the scope last chosen; the range boxes stay locked until the range
// is chosen again.
void frm報價作業系統::進入列印模式() {
    資料維護視窗::進入列印模式();
    for (QLineEdit* r : txt列印範圍) 鎖定欄位(r);
}

void frm報價作業系統::列印報表(bool 預覽) { 列印報表(預覽, {}); }

void frm報價作業系統::列印報表(bool 預覽, const QString& 報價單號) {
    報價列印範圍 範圍 = 報價列印範圍::單筆(報價單號);
    if (報價單號.isEmpty()) {
        switch (列印條件索引()) {
        case 0: 範圍 = 報價列印範圍::單筆(lbl列印單筆->text()); break;
        case 1: 範圍.全部 = true; break;
        default: 範圍 = {false, txt列印範圍[0]->text(), txt列印範圍[1]->text()};
        }
    }
    列印報價單(範圍, 預覽);
}

// ---- Customer -------------------------------------------------------------------------

// The customer into the quotation; all empty when none was found or chosen. The code goes
// first: its change empties the short name, which follows.
void frm報價作業系統::填入客戶欄位(const std::optional<客戶選取列>& 客戶) {
    const 客戶選取列 c = 客戶.value_or(客戶選取列{});
    txt客戶代號->setText(c.客戶代號);
    lbl客戶簡稱->setText(c.客戶簡稱);
    txt聯絡電話->setText(c.聯絡電話);
    txt傳真電話->setText(c.傳真號碼);
    txt聯絡人->setText(c.聯絡人);
    客戶發票稅率 = c.發票稅率;
}

void frm報價作業系統::客戶代號確認() {
    if (txt客戶代號->isReadOnly()) return;
    填入客戶欄位(確認客戶代號(this, vb::trim(txt客戶代號->text())));
}

void frm報價作業系統::客戶按鈕() {
    if (txt客戶代號->isReadOnly()) return;
    if (const auto 客戶 = 選取客戶(this, vb::trim(txt客戶代號->text()))) 填入客戶欄位(客戶);
}

// ---- Keys -----------------------------------------------------------------------------

bool frm報價作業系統::預覽按鍵(QKeyEvent* e) {
    if (!keypreview::isEnter(e)) return false;
    QWidget* focus = focusWidget();
    if (focus == txt客戶代號) {
        客戶代號確認();
        return false;
    }
    if (focus == txt聯絡人) {
        tab明細->setCurrentIndex(0);
        fml明細->setFocus();
        fml明細->setActiveCell(1, 代號欄);
        return true;
    }
    if (focus == fml明細) {
        明細編輯->enter();
        return true;
    }
    return false;
}

// ---- Amounts --------------------------------------------------------------------------

void frm報價作業系統::重算報價合計() {
    double 總和 = 0;
    for (int r = 1; r <= 明細列數; ++r) 總和 += fml明細->number(r, 金額欄);
    const 報價合計值 t = 計算報價合計(vb::val(一般數字(總和)), 客戶發票稅率);
    lbl合計->setText(一般數字(t.合計));
    lbl稅額->setText(一般數字(t.稅額));
    lbl總計->setText(一般數字(t.總計));
}

void frm報價作業系統::計算成交單價() {
    const QString 單價 = ::計算成交單價(txt數量->text(), vb::val(lbl合計->text()));
    if (!單價.isEmpty()) txt成交單價->setText(單價);
}

// ---- New quotation, display -----------------------------------------------------------

void frm報價作業系統::清除畫面() {
    清除畫面欄位(this);
    明細列數 = 0;
    明細陣列 = 表格陣列{QStringList{QString()}};
    清除表格(*fml明細);
    for (QLabel* l : {lbl客戶簡稱, lbl合計, lbl稅額, lbl總計}) l->clear();
    cmd輔助->setEnabled(false);
    cmd刪除->setEnabled(false);
}

void frm報價作業系統::新增預設值() {
    標示欄位底色(txt報價單號);
    設定唯讀欄位(txt成交);
    txt備註->clear();
    資料庫動作("取得預設值資料錯誤", [&](sqldb::Connection& db) { txt備註->setPlainText(取得報價預設備註(db)); });
    取得所有報價資料();
    txt報價日期->setText(取得民國日期());
    txt成交->setText("N");
    明細編輯->selectionChanged();
}

// The number of a new quotation is drawn when it is saved.
QString frm報價作業系統::取得代號流水號() { return {}; }

QString frm報價作業系統::取得代號流水號(const QString& 類別) {
    QString 號碼;
    資料庫動作(設定.流水號錯誤標題, [&](sqldb::Connection& db) {
        號碼 = 取得下一報價單號(db, 報價單號字首(類別.isEmpty() ? txt報價日期->text() : QString()));
    });
    return 號碼;
}

// The catalogue is read again only when its mark tells that it has changed (on any workstation)
// since the window last read it. A file without the mark has the catalogue read every time.
讀取結果 frm報價作業系統::取得所有報價資料() {
    讀取結果 結果 = 讀取結果::失敗;
    資料庫動作("取得所有報價資料錯誤", [&](sqldb::Connection& db) {
        std::optional<QVariant> 標記;
        try {
            標記 = db.scalar("SELECT 標記 FROM 報價資料異動");
        } catch (const sqldb::Error&) {
        }
        if (!標記 || 標記 != 報價項目標記) {
            // The mark is read first: a change made meanwhile leaves it behind the rows.
            const sqldb::Rows r = db.query("SELECT * FROM 報價資料 ORDER BY 代號");
            報價項目清單 = r.empty() ? 記錄陣列{{QVariant()}} : 取得記錄陣列(r);
            報價項目標記 = 標記;
        }
        const bool 無資料 = 報價項目清單.size() == 1 && 報價項目清單[0].size() == 1 && !報價項目清單[0][0].isValid();
        結果 = 無資料 ? 讀取結果::無資料 : 讀取結果::成功;
    });
    return 結果;
}

讀取結果 frm報價作業系統::顯示資料(const QString& 代號) {
    const QString 號碼 = vb::trim(代號);
    客戶發票稅率 = 0;
    清除畫面();
    設定唯讀欄位(txt報價單號);
    設定唯讀欄位(txt成交);
    txt備註->clear();
    資料庫動作("取得預設值資料錯誤", [&](sqldb::Connection& db) { txt備註->setPlainText(取得報價預設備註(db)); });
    取得所有報價資料();
    代號修改旗標 = false;
    BusyCursor busy;
    try {
        動作連線 db;
        const auto 客戶 = 取得單據客戶(*db, "報價作業", "報價單號", 號碼);
        if (!客戶) {
            txt客戶代號->clear();
            return 讀取結果::失敗;
        }
        txt客戶代號->setText(客戶->客戶代號);
        lbl客戶簡稱->setText(客戶->客戶簡稱);
        客戶發票稅率 = 客戶->發票稅率;

        const sqldb::Rows 表頭 = db->query("SELECT * FROM 報價作業 WHERE 報價單號 = ?1", {號碼});
        if (表頭.empty()) return 讀取結果::失敗;
        auto 文字 = [&](const char* 欄) { return vb::text(表頭.value(0, 欄)); };
        auto 數字 = [&](const char* 欄) { return 一般數字(vb::number(表頭.value(0, 欄))); };
        txt報價單號->setText(文字("報價單號"));
        txt報價日期->setText(文字("報價日期"));
        txt成交->setText(文字("成交"));
        txt聯絡電話->setText(文字("聯絡電話"));
        txt傳真電話->setText(文字("傳真電話"));
        txt聯絡人->setText(文字("聯絡人"));
        txt印件名稱->setText(文字("印件名稱"));
        txt成品規格->setText(文字("成品規格"));
        txt數量->setText(數字("數量"));
        txt成交單價->setText(數字("成交單價"));
        txt成交總價->setText(數字("成交總價"));
        lbl合計->setText(數字("合計"));
        lbl稅額->setText(數字("稅額"));
        lbl總計->setText(數字("總計"));
        txt備註->setPlainText(文字("備註"));

        const sqldb::Rows 明細 = db->query(
            "SELECT 代號, 內容, 規格, 數量, 單位, 單價, 金額 FROM 報價明細 WHERE 報價單號 = ?1 ORDER BY 序", {號碼});
        if (!明細.empty()) {
            明細列數 = short(qMin(明細.count(), int(SHRT_MAX)));
            記錄陣列 欄列 = 取得記錄陣列(明細);
            for (QVector<QVariant>& 欄 : 欄列)
                for (QVariant& v : 欄) v = vb::trim(vb::text(v));
            填入表格陣列(*fml明細, 欄列);
            更新表格列數(明細列數, *fml明細);
        }
        設定刪除列按鈕(明細列數, *fml明細, *cmd刪除);
    } catch (const std::exception&) {
        return 讀取結果::失敗;
    }
    txt報價日期->setFocus();
    全選欄位文字(txt報價日期);
    return 讀取結果::成功;
}

// ---- Save and delete ------------------------------------------------------------------

void frm報價作業系統::儲存前準備() {
    fml明細->finishEdit();
    重算報價合計();
    補足日期位數(txt報價日期, 0);
    if (lbl客戶簡稱->text().isEmpty()) txt客戶代號->clear();
}

bool frm報價作業系統::檢查必填欄位() {
    if (畫面模式 == 畫面模式::修改 && vb::trim(txt報價單號->text()).isEmpty()) {
        dialogs::critical("「報價單號」欄位不可為空白!", "錯誤");
        return false;
    }
    if (vb::trim(lbl客戶簡稱->text()).isEmpty() || vb::trim(txt報價日期->text()).isEmpty()) {
        dialogs::critical("「客戶」、「報價日期」欄位不可為空白!", "錯誤");
        return false;
    }
    return true;
}

// The date on screen, and for a copy the number and date that the copy dialog returned.
bool frm報價作業系統::檢查欄位() {
    auto 日期有誤 = [this](const QString& 日期) {
        if (檢查民國日期(日期) == 日期檢查::正確) return false;
        dialogs::message("「報價日期」日期輸入錯誤!", dialogs::Buttons::Ok, dialogs::Icon::Warning, "錯誤");
        return true;
    };
    if (日期有誤(vb::trim(txt報價日期->text()))) {
        txt報價日期->setFocus();
        return false;
    }
    if (!複製中) return true;
    if (複製新單號.isEmpty()) {
        dialogs::critical("「報價單號」欄位不可為空白!", "錯誤");
        return false;
    }
    return !日期有誤(複製新日期);
}

QString frm報價作業系統::儲存單號() const { return 複製中 ? 複製新單號 : vb::trim(txt報價單號->text()); }

bool frm報價作業系統::確認儲存() { return 複製中 || 資料維護視窗::確認儲存(); }

QVector<QPair<QString, QVariant>> frm報價作業系統::欄位值() const {
    auto 文字 = [](const QString& s) { return QVariant(vb::trim(s)); };
    return {
        {"報價單號", 儲存單號()},
        {"報價日期", 複製中 ? 複製新日期 : 文字(txt報價日期->text())},
        {"成交", 複製中 ? QString("N") : 文字(txt成交->text())},
        {"客戶代號", 文字(txt客戶代號->text())},
        {"聯絡電話", 文字(txt聯絡電話->text())},
        {"傳真電話", 文字(txt傳真電話->text())},
        {"聯絡人", 文字(txt聯絡人->text())},
        {"印件名稱", 文字(txt印件名稱->text())},
        {"成品規格", 文字(txt成品規格->text())},
        {"數量", vb::val(txt數量->text())},
        {"成交單價", vb::val(txt成交單價->text())},
        {"成交總價", vb::val(txt成交總價->text())},
        {"合計", vb::val(lbl合計->text())},
        {"稅額", vb::val(lbl稅額->text())},
        {"總計", vb::val(lbl總計->text())},
        {"備註", 文字(txt備註->toPlainText())},
    };
}

// Header and lines in the one transaction the save has opened. A new quotation without a
// number draws the next one of its date's month here, so that the draw and the row are one
// unit; an edit rewrites the lines stored under the number the quotation had, and may
// renumber the header; a copy adds a header and lines under its own number.
void frm報價作業系統::寫入記錄(sqldb::Connection& 連線) {
    取得表格陣列(*fml明細, 明細陣列);
    QString 原號碼;
    if (複製中) {
        新增記錄(連線);
    } else {
        if (畫面模式 != 畫面模式::修改 && vb::trim(txt報價單號->text()).isEmpty())
            txt報價單號->setText(取得下一報價單號(連線, 報價單號字首(txt報價日期->text())));
        if (畫面模式 == 畫面模式::修改) 原號碼 = 目前代號;
        資料維護視窗::寫入記錄(連線);
    }
    重寫明細(連線, "報價明細", "報價單號",
             {{"代號"}, {"內容"}, {"規格"}, {"數量", true}, {"單位"}, {"單價", true}, {"金額", true}}, 明細陣列,
             明細列數, 原號碼, 儲存單號());
}

// The window goes on with the quotation that was saved: a new one, a copy or a renumbered one
// is shown again as stored; an ordinary edit stays on screen as typed.
void frm報價作業系統::儲存後(bool 新增) {
    const QString 號碼 = 儲存單號();
    if (複製中) {
        dialogs::info("資料複製完畢!", "資料更新");
    } else if (新增) {
        dialogs::info("資料儲存完畢!", "資料儲存");
    } else {
        dialogs::info("資料更新完畢!", "資料更新");
        if (!代號修改旗標) return;
    }
    開啟此筆資料(號碼);
}

// A copy adds a quotation; the one on screen stays as it is stored.
bool frm報價作業系統::儲存改寫所示記錄() const { return !複製中 && 資料維護視窗::儲存改寫所示記錄(); }

QString frm報價作業系統::刪除詢問() const {
    return vb::trim(txt成交->text()) == "Y" ? "此筆報價單已成交,確定要刪除?" : 資料維護視窗::刪除詢問();
}

void frm報價作業系統::刪除記錄(sqldb::Connection& 連線, const QString& 代號) {
    連線.exec("DELETE FROM 報價作業 WHERE 報價單號 = ?1", {代號});
    for (const char* 表 : {"報價明細", "報價明細報表"})
        連線.exec(QString("DELETE FROM %1 WHERE 報價單號 = ?1").arg(表), {代號});
}

// ---- Deal flag and copy ---------------------------------------------------------------

// Only a stored quotation on screen has a flag to change; a new one is saved with "N".
void frm報價作業系統::成交按鈕() {
    if (畫面模式 != 畫面模式::修改 || vb::trim(txt報價單號->text()).isEmpty()) return;
    const bool 成交 = txt成交->text() != "Y";
    if (!dialogs::askYesNo(成交 ? "確定此筆報價單已成交?" : "確定此筆報價單取消成交?", "詢問")) return;
    設定成交狀態(成交);
}

void frm報價作業系統::設定成交狀態(bool 成交) {
    const QString 旗標 = 成交 ? "Y" : "N";
    if (寫入所示記錄("成交錯誤", "無法更新!", true, [&](sqldb::Connection& db) {
            db.exec("UPDATE 報價作業 SET 成交 = ?1 WHERE 報價單號 = ?2", {旗標, 目前代號});
        }))
        txt成交->setText(旗標);
}

void frm報價作業系統::複製此筆資料() {
    frm複製資料 對話(this);
    對話.複製資料類別 = "報價";
    對話.複製新單號 = 取得代號流水號("複製");
    dialogs::showModal(對話);
    if (!對話.複製確認) return;
    複製新單號 = 對話.複製新單號;
    複製新日期 = 對話.複製新日期;
    複製中 = true;
    儲存此筆資料();
    複製中 = false;
}

// ---- The detail grid ------------------------------------------------------------------

QList<DetailColumn> frm報價作業系統::明細欄位() {
    auto 整理 = [](const QString& 格式) { return [格式](const QString& t) { return 依格式整理(t, 格式); }; };
    DetailColumn 代號{"代號", 8, CellKind::Text, CellKeys::All, 4, "最多只可輸入4個字!"};
    代號.lookUp = [this](DetailEntry& e) { 項目代號輸入(e); };
    代號.pick = [this](int 列) { return 選取項目(列); };
    代號.afterPick = 規格欄;
    代號.clearedWith = {內容欄, 單位欄, 單價欄};
    return {
        代號,
        {"內容", 27.6, CellKind::Text, CellKeys::All, 30, "最多只可輸入30個字!"},
        {"規格", 15, CellKind::Text, CellKeys::All, 20, "最多只可輸入20個字!"},
        {"數量", 10, CellKind::Number, CellKeys::Decimal, 8, "最多只可輸入8個字!", "0", 整理("0.00")},
        {"單位", 6, CellKind::Text, CellKeys::All, 10, "最多只可輸入10個字!"},
        {"單價", 10, CellKind::Number, CellKeys::Decimal, 8, "最多只可輸入8個字!", "0.00", 整理("0.00")},
        {"金額", 10, CellKind::Number, CellKeys::Digits, 8, "最多只可輸入8個字!", "0", 整理("0")},
    };
}

void frm報價作業系統::填入項目(int 列) {
    auto 元素 = [](int i) { return vb::trim(vb::text(輔助選取資料[size_t(i)])); };
    fml明細->setText(列, 內容欄, 元素(1));
    fml明細->setText(列, 單位欄, 元素(3));
    fml明細->setText(列, 單價欄, 元素(2));
}

// The whole typed text is looked up by code or item text; the code cell keeps the entry (cut
// to its limit), and the cursor goes on to the item text.
void frm報價作業系統::項目代號輸入(DetailEntry& e) {
    依條件搜尋陣列(報價項目清單, e.typed);
    填入項目(e.row);
    fml明細->setActiveCell(e.row, 內容欄);
}

bool frm報價作業系統::選取項目(int 列) {
    fml明細->finishEdit();
    {
        frm報價輔助視窗 pick(this);
        dialogs::showModal(pick);
    }
    if (未選取資料()) return false;
    fml明細->setText(列, 代號欄, vb::trim(vb::text(輔助選取資料[0])));
    填入項目(列);
    return true;
}
