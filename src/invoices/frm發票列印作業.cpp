#include "invoices/frm發票列印作業.h"

#include "common/database.h"
#include "common/明細寫入.h"
#include "common/mod一般.h"
#include "common/mod顏色.h"
#include "platform/vb.h"
#include "invoices/frm發票列印作業_邊界設定.h"
#include "invoices/frm發票備註預設.h"
#include "invoices/發票列印.h"
#include "invoices/發票規則.h"
#include "masterdata/frm品名輔助視窗.h"
#include "masterdata/客戶查詢.h"
#include "platform/busycursor.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/keypreview.h"
#include "platform/twips.h"
#include "platform/lineedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <climits>

namespace {

const QString k應稅 = "應稅";
const QStringList k課稅別 = {"應稅", "零稅率", "免稅"};
const QStringList k作廢 = {"N", "Y"};
constexpr int kMaxRows = 4;
enum 明細欄 { 品名代號欄 = 1, 發票品名欄, 數量欄, 單價欄, 金額欄 };

// A tax kind other than 應稅 and the grid buttons' resting face.
const QColor k警示色 = 色彩(12632319);
const QColor k按鈕灰 = 色彩(12632256);

template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Today as the invoice's date text YYY-MM-DD.
QString 今日發票日期() {
    const QString d = 取得民國日期();
    return d.left(3) + "-" + d.mid(3, 2) + "-" + d.mid(5, 2);
}

QString 一般數字(double x) { return vb::text(QVariant(x)); }

void 設定按鈕底色(QPushButton* b, const QColor& c) {
    QPalette p = b->palette();
    p.setColor(QPalette::Button, c);
    b->setPalette(p);
}

}  // namespace

frm發票列印作業::frm發票列印作業() : 資料維護視窗("發票列印作業") {
    resize(twips::sizePx(14100, 7800));

    // The printer settings stand after the mode buttons; the customer window has a toolbar of
    // its own under the first.
    QAction* 設定鈕 = new QAction(style()->standardIcon(QStyle::SP_FileDialogListView), "設定", Toolbar1);
    設定鈕->setObjectName("設定");
    設定鈕->setToolTip("設定");
    Toolbar1->insertAction(按鈕(工具列鍵::reload), 設定鈕);
    Toolbar1->widgetForAction(設定鈕)->setFocusPolicy(Qt::NoFocus);
    connect(設定鈕, &QAction::triggered, this, [this] {
        工具列動作([this] {
            frm發票列印作業_邊界設定 settings(this);
            dialogs::showModal(settings);
        });
    });

    Toolbar2 = named(new QToolBar(this), "Toolbar2");
    Toolbar2->setFont(Toolbar1->font());
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* 客戶鈕 = Toolbar2->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), "  客戶  ");
    客戶鈕->setObjectName("客戶");
    客戶鈕->setToolTip("客戶管理系統");
    Toolbar2->widgetForAction(客戶鈕)->setFocusPolicy(Qt::NoFocus);
    // The customer window on the invoice's customer; the invoice is not changed.
    connect(客戶鈕, &QAction::triggered, this, [this] {
        Toolbar2->setEnabled(false);
        開啟客戶視窗(vb::trim(txt客戶代號->text()));
        Toolbar2->setEnabled(true);
    });
    加入工具列(Toolbar2);

    // The header.
    auto* pane = new QVBoxLayout(pic基本資料);
    auto* head = new QGridLayout;
    pane->addLayout(head);
    auto label = [&](const QString& text, int row, int col) {
        head->addWidget(new QLabel(text, pic基本資料), row, col, Qt::AlignRight);
    };
    auto box = [&](const QString& name, int limit, int widthTwips) {
        auto* b = named(new QLineEdit(pic基本資料), name);
        lineedit::setMaxLength(b, limit);
        b->setMinimumWidth(twips::toPx(widthTwips));
        return b;
    };
    txt發票號碼 = box("txt發票號碼", 10, 1600);
    txt建檔日期 = box("txt建檔日期", 10, 1300);
    lbl建檔時間 = named(new QLabel(pic基本資料), "lbl建檔時間");
    lbl建檔時間->setMinimumWidth(twips::toPx(900));
    txt發票月份 = box("txt發票月份", 7, 1000);
    txt客戶代號 = box("txt客戶代號", 10, 1500);
    scmd客戶代號 = named(new QPushButton("...", pic基本資料), "scmd客戶代號");
    scmd客戶代號->setFixedWidth(twips::toPx(400));
    scmd客戶代號->setFocusPolicy(Qt::NoFocus);
    lbl客戶簡稱 = named(new QLabel(pic基本資料), "lbl客戶簡稱");
    lbl客戶簡稱->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lbl客戶簡稱->setMinimumWidth(twips::toPx(2400));
    txt統一編號 = box("txt統一編號", 15, 1600);
    cbo課稅別 = named(new QComboBox(pic基本資料), "cbo課稅別");
    chk內稅 = named(new QCheckBox("內稅", pic基本資料), "chk內稅");
    cbo作廢 = named(new QComboBox(pic基本資料), "cbo作廢");
    txt備註1 = box("txt備註1", 50, 6000);
    txt備註2 = box("txt備註2", 50, 6000);
    txt備註3 = box("txt備註3", 50, 6000);

    label("發票號碼:", 0, 0);
    head->addWidget(txt發票號碼, 0, 1);
    label("發票日期:", 0, 2);
    auto* date = new QHBoxLayout;
    date->addWidget(txt建檔日期);
    date->addWidget(lbl建檔時間);
    head->addLayout(date, 0, 3);
    label("發票月份:", 0, 4);
    head->addWidget(txt發票月份, 0, 5);
    label("客戶代號:", 1, 0);
    auto* customer = new QHBoxLayout;
    customer->addWidget(txt客戶代號);
    customer->addWidget(scmd客戶代號);
    head->addLayout(customer, 1, 1);
    head->addWidget(lbl客戶簡稱, 1, 2, 1, 2);
    label("統一編號:", 1, 4);
    head->addWidget(txt統一編號, 1, 5);
    label("課稅別:", 2, 0);
    head->addWidget(cbo課稅別, 2, 1);
    head->addWidget(chk內稅, 2, 2);
    label("作　　廢:", 2, 4);
    head->addWidget(cbo作廢, 2, 5);
    label("備　　註:", 3, 0);
    head->addWidget(txt備註1, 3, 1, 1, 5);
    head->addWidget(txt備註2, 4, 1, 1, 5);
    head->addWidget(txt備註3, 5, 1, 1, 5);
    head->setColumnStretch(3, 1);

    // The detail grid with its two buttons, the totals under it.
    auto* body = new QHBoxLayout;
    pane->addLayout(body, 1);
    fml明細 = named(new F1Book(kMaxRows, 5, pic基本資料), "fml明細");
    body->addWidget(fml明細, 1);
    auto* gridButtons = new QVBoxLayout;
    scmd輔助 = named(new QPushButton("輔助(F9)", pic基本資料), "scmd輔助");
    scmd刪除 = named(new QPushButton("明細刪除", pic基本資料), "scmd刪除");
    for (QPushButton* b : {scmd輔助, scmd刪除}) {
        b->setAutoFillBackground(true);
        b->setFocusPolicy(Qt::NoFocus);
        gridButtons->addWidget(b);
    }
    gridButtons->addStretch();
    body->addLayout(gridButtons);

    const DetailTotals totals = addDetailTotals(pic基本資料, pane);
    lbl合計 = totals.sum;
    lbl稅額 = totals.tax;
    lbl總計 = totals.total;

    QWidget* order[] = {txt發票號碼, txt建檔日期, txt發票月份, txt客戶代號, cbo課稅別, cbo作廢,
                        txt備註1,   txt備註2,   txt備註3,   txt統一編號, chk內稅,   fml明細};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // Typing filters; the date box takes any text.
    設定按鍵過濾(txt發票號碼, 按鍵模式::大寫);
    設定按鍵過濾(txt發票月份, 按鍵模式::數字);
    設定按鍵過濾(txt客戶代號, 按鍵模式::大寫);
    for (QLineEdit* r : txt列印範圍) 設定按鍵過濾(r, 按鍵模式::大寫);

    connect(txt客戶代號, &QLineEdit::textChanged, this, [this] { lbl客戶簡稱->clear(); });
    connect(scmd客戶代號, &QPushButton::clicked, this, [this] { 客戶按鈕(); });
    connect(cbo課稅別, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) 課稅別變更();
    });
    connect(chk內稅, &QCheckBox::toggled, this, [this] { 重算發票合計(); });

    // Esc closes the window, also from a cell being edited; the editor sees the key after.
    connect(fml明細, &F1Book::keyDown, this, [this](F1KeyDown& k) {
        if (k.key != Qt::Key_Escape) return;
        k.key = 0;
        close();
    });
    明細編輯 = std::make_unique<DetailGridEditor>(*fml明細, 明細列數, 明細欄位());
    明細編輯->setButtons(scmd輔助, scmd刪除);
    明細編輯->setLineAmount(數量欄, 單價欄, 金額欄);
    明細編輯->editable = [this] { return 資料可修改旗標; };
    明細編輯->selected = [this] { 重算發票合計(); };
    connect(fml明細, &F1Book::selChange, this, [this] { 標示明細按鈕(); });
    connect(fml明細, &F1Book::recalc, this, [this] { 重算發票合計(); });
    connect(fml明細, &F1Book::gotFocus, this, [this] {
        if (fml明細->isEnabled() && fml明細->curCol() == 品名代號欄) fml明細->setActiveCell(fml明細->curRow(), 品名代號欄);
    });

    建立查詢欄位();

    設定.資料表 = "發票列印作業";
    設定.代號欄名 = "發票號碼";
    設定.代號欄 = txt發票號碼;
    設定.改代號焦點 = cbo課稅別;
    設定.首次啟動新增 = true;
    // A step past either end keeps a printed invoice locked.
    設定.相鄰移動前解鎖 = false;
    設定.設定代號訊息("發票號碼");
}

// ---- Load and first activation --------------------------------------------------------

void frm發票列印作業::載入時() {
    設定表格列高(500, *fml明細);
    套用表格顏色(*fml明細);
    清除表格(*fml明細);
    fml明細->setMaxRow(kMaxRows);
    fitWindowToGrid(*this, *fml明細);
    sopt條件設定[0]->click();
}

// ---- The header fields ----------------------------------------------------------------

QList<QWidget*> frm發票列印作業::表頭欄位() const {
    return {txt建檔日期, txt發票月份, txt客戶代號, txt統一編號, cbo課稅別, txt備註1, txt備註2, txt備註3};
}

// Input fields, the customer button and 內稅 enabled; or all of them read-only and disabled.
void frm發票列印作業::設定表頭欄位(bool 可輸入) {
    for (QWidget* f : 表頭欄位()) 可輸入 ? 設定輸入欄位(f) : 設定唯讀欄位(f);
    scmd客戶代號->setEnabled(可輸入);
    chk內稅->setEnabled(可輸入);
    標示課稅別(cbo課稅別->palette().color(QPalette::Base));  // the list's face follows its box
}

void frm發票列印作業::填入選項() {
    cbo作廢->clear();
    cbo作廢->addItems(k作廢);
    cbo作廢->setCurrentIndex(0);
    cbo課稅別->clear();
    cbo課稅別->addItems(k課稅別);
    cbo課稅別->setCurrentIndex(-1);
}

// A stored value outside the list is shown as an extra entry after the list's own.
void frm發票列印作業::選取項目(QComboBox* 清單, const QString& 值) {
    int i = 清單->findText(值);
    if (i < 0) {
        清單->addItem(值);
        i = 清單->count() - 1;
    }
    清單->setCurrentIndex(i);
}

void frm發票列印作業::標示課稅別(const QColor& 顏色) {
    QPalette p = cbo課稅別->palette();
    p.setColor(QPalette::Base, 顏色);
    p.setColor(QPalette::Button, 顏色);
    cbo課稅別->setPalette(p);
}

void frm發票列印作業::課稅別變更() {
    if (cbo課稅別->currentIndex() != 0)
        標示課稅別(k警示色);
    else if (!cbo課稅別->property(kLockedProperty).toBool())
        標示課稅別(QApplication::palette(cbo課稅別).color(QPalette::Base));
    重算發票合計();
}

// The date box holds no valid nine-character date: the message (the length message in the
// caller's wording) and the focus in the box.
bool frm發票列印作業::建檔日期有誤(const QString& 長度訊息) {
    switch (檢查建檔日期(txt建檔日期->text())) {
    case 日期檢查::長度不符:
        dialogs::message(長度訊息, dialogs::Buttons::Ok, dialogs::Icon::Warning, "錯誤");
        txt建檔日期->setFocus();
        return true;
    case 日期檢查::錯誤:
        dialogs::message("「建檔日期」輸入錯誤!", dialogs::Buttons::Ok, dialogs::Icon::Warning, "錯誤");
        txt建檔日期->setFocus();
        全選欄位文字(txt建檔日期);
        return true;
    default: return false;
    }
}

// Enter in the date box: a valid date sets the period; otherwise the focus stays.
bool frm發票列印作業::建檔日期確認() {
    if (建檔日期有誤("建檔日期不是9碼,請修改! 格式參考( 999-99-99 )")) return false;
    txt發票月份->setText(換算發票月份(vb::trim(txt建檔日期->text())));
    return true;
}

void frm發票列印作業::取得請款備註預設() {
    BusyCursor busy;
    try {
        填入發票備註預設(txt備註1, txt備註2, txt備註3);
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤("取得請款備註預設錯誤", e);
    }
}

void frm發票列印作業::依品名代號取得品名資料(const QString& 文字) {
    依代號或名稱取得輔助資料(
        "SELECT 品名代號, 發票品名, 單價 FROM 品名資料 WHERE 品名代號 = ?1 OR 發票品名 = ?1 LIMIT 1", 文字,
        "依品名代號取得品名資料錯誤");
}

// The customer into the invoice; all empty when none was found or chosen. The code goes first:
// its change empties the short name, which follows.
void frm發票列印作業::填入客戶欄位(const std::optional<客戶選取列>& 客戶) {
    const 客戶選取列 c = 客戶.value_or(客戶選取列{});
    txt客戶代號->setText(c.客戶代號);
    lbl客戶簡稱->setText(c.客戶簡稱);
    chk內稅->setChecked(c.內稅);
    txt統一編號->setText(c.統一編號);
}

void frm發票列印作業::客戶代號確認() {
    if (txt客戶代號->isReadOnly()) return;
    填入客戶欄位(確認客戶代號(this, vb::trim(txt客戶代號->text())));
}

void frm發票列印作業::客戶按鈕() {
    const auto 客戶 = 選取客戶(this, vb::trim(txt客戶代號->text()));
    if (!客戶) return;
    填入客戶欄位(客戶);
    txt建檔日期->setFocus();
}

// ---- Keys -----------------------------------------------------------------------------

bool frm發票列印作業::預覽按鍵(QKeyEvent* e) {
    if (!keypreview::isEnter(e)) return false;
    QWidget* focus = focusWidget();
    if (focus == txt建檔日期) return !建檔日期確認();
    if (focus == txt客戶代號) {
        客戶代號確認();
        return false;
    }
    if (focus == txt備註3) {
        fml明細->setFocus();
        fml明細->setActiveCell(1, 品名代號欄);
        return true;
    }
    if (focus == fml明細) {
        明細編輯->enter();
        return true;
    }
    return false;
}

bool frm發票列印作業::可修改代號() const { return !txt客戶代號->isReadOnly(); }

// ---- Print pane -----------------------------------------------------------------------

// The range boxes open only when 列印範圍 is clicked, also when it is the chosen scope.
void frm發票列印作業::進入列印模式() {
    資料維護視窗::進入列印模式();
    for (QLineEdit* r : txt列印範圍) 鎖定欄位(r);
}

void frm發票列印作業::列印報表(bool 預覽) { 列印報表(預覽, {}); }

void frm發票列印作業::列印報表(bool 預覽, const QString& 發票號碼) {
    發票列印範圍 範圍{發票列印範圍::發票號碼, 發票號碼, {}};
    if (發票號碼.isEmpty()) {
        switch (列印條件索引()) {
        case 0: 範圍 = {發票列印範圍::單筆, lbl列印單筆->text(), {}}; break;
        case 1: 範圍 = {發票列印範圍::全部, {}, {}}; break;
        default: 範圍 = {發票列印範圍::範圍, txt列印範圍[0]->text(), txt列印範圍[1]->text()};
        }
    }
    if (!列印發票(範圍, 預覽)) return;
    資料可修改旗標 = false;
    設定唯讀欄位(txt發票號碼);
    for (QWidget* f : 表頭欄位()) 設定唯讀欄位(f);
}

// ---- New invoice, display -------------------------------------------------------------

void frm發票列印作業::清除畫面() {
    清除畫面欄位(this);
    資料可修改旗標 = false;
    明細列數 = 0;
    明細陣列 = 表格陣列{QStringList{QString()}};
    清除表格(*fml明細);
    for (QLabel* l : {lbl建檔時間, lbl客戶簡稱, lbl合計, lbl稅額, lbl總計}) l->clear();
    scmd輔助->setEnabled(false);
    scmd刪除->setEnabled(false);
}

void frm發票列印作業::新增預設值() {
    資料可修改旗標 = true;
    設定表頭欄位(true);
    取得請款備註預設();
    txt建檔日期->setText(今日發票日期());
    lbl建檔時間->setText(clock_::now().toString("HH:mm"));
    txt發票月份->setText(取得本期發票月份());
    填入選項();
    cbo課稅別->setCurrentIndex(0);
    chk內稅->setChecked(false);
    明細編輯->selectionChanged();
    標示明細按鈕();
}

QString frm發票列印作業::取得代號流水號() {
    BusyCursor busy;
    try {
        動作連線 db;
        const QString 號碼 = 取得下一發票號碼(*db, vb::trim(txt發票月份->text()));
        // After AB99999999 the count no longer fits the box, which would cut it to another
        // number: the clerk types the number instead.
        return 號碼.size() > txt發票號碼->maxLength() ? QString() : 號碼;
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤(設定.流水號錯誤標題, e);
        return {};
    }
}

讀取結果 frm發票列印作業::顯示資料(const QString& 代號) {
    BusyCursor busy;
    const QString 號碼 = vb::trim(代號);
    清除畫面();
    設定唯讀欄位(txt發票號碼);
    設定表頭欄位(false);
    代號修改旗標 = false;
    填入選項();
    try {
        動作連線 db;
        const auto 客戶 = 取得單據客戶(*db, "發票列印作業", "發票號碼", 號碼);
        if (!客戶) {
            txt客戶代號->clear();
            return 讀取結果::失敗;
        }
        txt客戶代號->setText(客戶->客戶代號);
        lbl客戶簡稱->setText(客戶->客戶簡稱);

        const sqldb::Rows 表頭 = db->query("SELECT * FROM 發票列印作業 WHERE 發票號碼 = ?1", {號碼});
        if (表頭.empty()) return 讀取結果::失敗;
        auto 值 = [&](const char* 欄) { return vb::text(表頭.value(0, 欄)); };
        txt發票號碼->setText(值("發票號碼"));
        txt建檔日期->setText(值("建檔日期"));
        lbl建檔時間->setText(值("建檔時間"));
        txt發票月份->setText(值("發票月份"));
        txt統一編號->setText(值("統一編號"));
        cbo課稅別->setEnabled(true);
        選取項目(cbo課稅別, 值("課稅別"));
        cbo作廢->setEnabled(true);
        選取項目(cbo作廢, 值("作廢"));
        chk內稅->setChecked(!值("內稅").isEmpty() && vb::round(vb::val(值("內稅")), 0) == 1);
        lbl合計->setText(值("合計"));
        lbl稅額->setText(值("稅額"));
        lbl總計->setText(值("總計"));
        txt備註1->setText(值("備註1"));
        txt備註2->setText(值("備註2"));
        txt備註3->setText(值("備註3"));

        // A printed invoice stays read-only except for its void mark.
        if (vb::trim(值("列印")) != "Y") {
            資料可修改旗標 = true;
            設定表頭欄位(true);
        }
        if (cbo課稅別->currentIndex() != 0) 標示課稅別(k警示色);

        const sqldb::Rows 明細 = db->query(
            "SELECT 品名代號, 發票品名, 數量, 單價, 金額 FROM 發票明細 WHERE 發票號碼 = ?1 ORDER BY 序", {號碼});
        if (!明細.empty()) {
            明細列數 = short(qMin(明細.count(), int(SHRT_MAX)));
            記錄陣列 欄列(明細.columns.size(), QVector<QVariant>(明細.count()));
            for (int r = 0; r < 明細.count(); ++r)
                for (int f = 0; f < 明細.columns.size(); ++f) 欄列[f][r] = 明細.rows[r][f];
            填入表格陣列(*fml明細, 欄列);
            更新表格列數(明細列數, *fml明細);
        }
        設定刪除列按鈕(明細列數, *fml明細, *scmd刪除);
        if (畫面模式 == 畫面模式::修改) {
            scmd輔助->setEnabled(false);
            scmd刪除->setEnabled(false);
        }
    } catch (const std::exception&) {
        return 讀取結果::失敗;
    }
    if (資料可修改旗標) {
        txt建檔日期->setFocus();
        全選欄位文字(txt建檔日期);
    } else {
        cbo作廢->setFocus();
    }
    return 讀取結果::成功;
}

// ---- Save and delete ------------------------------------------------------------------

void frm發票列印作業::儲存前準備() {
    fml明細->finishEdit();
    重算發票合計();
    if (lbl客戶簡稱->text().isEmpty()) txt客戶代號->clear();
}

bool frm發票列印作業::檢查必填欄位() {
    const bool 空白 = vb::trim(txt發票號碼->text()).isEmpty() || vb::trim(lbl客戶簡稱->text()).isEmpty() ||
                      vb::trim(txt建檔日期->text()).isEmpty() || vb::trim(txt發票月份->text()).isEmpty() ||
                      vb::trim(txt統一編號->text()).isEmpty() || 明細列數 == 0;
    if (!空白) return true;
    dialogs::message("(1)「發票號碼」、「建檔日期」、「發票月份」、「客戶」、「統編」欄位不可為空白!\r\n"
                     "(2)「發票明細」需至少有一筆資料!",
                     dialogs::Buttons::Ok, dialogs::Icon::Warning, "錯誤");
    return false;
}

bool frm發票列印作業::檢查欄位() {
    if (建檔日期有誤("建檔日期不是9碼,請修改! 格式參考( 999-99-99 ) ")) return false;
    if (vb::trim(txt發票月份->text()) != 換算發票月份(vb::trim(txt建檔日期->text())) &&
        !dialogs::askYesNo("建檔日期與發票月份不符,是否繼續?", "詢問")) {
        txt發票月份->setFocus();
        return false;
    }
    if (txt統一編號->text().size() != 8 && !dialogs::askYesNo("統一編號不是8碼,是否繼續?", "詢問")) {
        txt統一編號->setFocus();
        return false;
    }
    取得表格陣列(*fml明細, 明細陣列);
    if (!檢查明細空白欄位(明細陣列, 明細列數)) {
        dialogs::message("發票明細中不可有空白欄位, 請補輸入空白欄位或刪除有空白欄位的明細資料!",
                         dialogs::Buttons::Ok, dialogs::Icon::Warning, "訊息");
        return false;
    }
    return true;
}

bool frm發票列印作業::確認儲存() {
    if (cbo課稅別->currentText() != k應稅)
        return dialogs::askYesNo("課稅別不是「應稅」確定儲存資料?", "詢問", dialogs::Icon::Warning);
    return 資料維護視窗::確認儲存();
}

QVector<QPair<QString, QVariant>> frm發票列印作業::欄位值() const {
    auto 文字 = [](const QString& s) { return QVariant(vb::trim(s)); };
    QVector<QPair<QString, QVariant>> out = {
        {"發票號碼", 文字(txt發票號碼->text())},
        {"建檔日期", 文字(txt建檔日期->text())},
        {"發票月份", 文字(txt發票月份->text())},
        {"建檔時間", 文字(lbl建檔時間->text())},
        {"客戶代號", 文字(txt客戶代號->text())},
        {"統一編號", 文字(txt統一編號->text())},
        {"課稅別", 文字(cbo課稅別->currentText())},
        {"作廢", 文字(cbo作廢->currentText())},
        {"合計", vb::val(lbl合計->text())},
        {"稅額", vb::val(lbl稅額->text())},
        {"總計", vb::val(lbl總計->text())},
        {"備註1", 文字(txt備註1->text())},
        {"備註2", 文字(txt備註2->text())},
        {"備註3", 文字(txt備註3->text())},
        {"內稅", chk內稅->isChecked() ? 1 : 0},
    };
    if (畫面模式 != 畫面模式::修改) out.append({QString("列印"), QVariant("N")});
    return out;
}

// Header and rows in the one transaction the save has opened: an update replaces the stored
// rows (found under the number the invoice had) and may renumber the header.
void frm發票列印作業::寫入記錄(sqldb::Connection& 連線) {
    資料維護視窗::寫入記錄(連線);
    重寫明細(連線, "發票明細", "發票號碼", {{"品名代號"}, {"發票品名"}, {"數量", true}, {"單價", true}, {"金額", true}},
             明細陣列, 明細列數, 畫面模式 == 畫面模式::修改 ? 目前代號 : QString(), vb::trim(txt發票號碼->text()));
}

// The offer to preview the new invoice, which marks it printed.
void frm發票列印作業::新增儲存後() {
    if (dialogs::askYesNo("確定要列印嗎?", "詢問")) 列印報表(true, vb::trim(txt發票號碼->text()));
}

void frm發票列印作業::刪除記錄(sqldb::Connection& 連線, const QString& 代號) {
    連線.exec("DELETE FROM 發票列印作業 WHERE 發票號碼 = ?1", {代號});
    連線.exec("DELETE FROM 發票明細 WHERE 發票號碼 = ?1", {代號});
}

// ---- Navigation: in the order the invoices were created ---------------------------------

QString frm發票列印作業::最新在前排序() const {
    return " ORDER BY 建檔日期 DESC, 建檔時間 DESC, 發票號碼 DESC";
}

// A step moves from the invoice on screen to its neighbour in the order of creation: one seek
// on the creation-order key (row values compare the three columns in one step), wherever the
// invoice stands. An invoice deleted meanwhile has no place in that order: a step back then
// goes to the newest invoice and there is no step forward. An invoice without a creation date
// or time (the window always writes both) has no place in it either.
讀取結果 frm發票列印作業::移動資料(移動方向 方向) {
    BusyCursor busy;
    try {
        auto db = 開啟資料庫();
        const QString 最舊在前 = " ORDER BY 建檔日期, 建檔時間, 發票號碼";
        QVariant code;
        if (方向 == 移動方向::第一筆 || 方向 == 移動方向::最末筆) {
            code = db->scalar("SELECT 發票號碼 FROM 發票列印作業" + (方向 == 移動方向::第一筆 ? 最舊在前 : 最新在前排序()) +
                              " LIMIT 1");
        } else {
            const sqldb::Rows 目前 =
                db->query("SELECT 建檔日期, 建檔時間, 發票號碼 FROM 發票列印作業 WHERE 發票號碼 = ?1", {目前代號});
            if (目前.empty()) {
                code = db->scalar("SELECT 發票號碼 FROM 發票列印作業" + 最新在前排序() + " LIMIT 1");
                if (方向 == 移動方向::下一筆) return code.isValid() ? 讀取結果::無資料 : 讀取結果::成功;
            } else {
                const bool 較舊 = 方向 == 移動方向::上一筆;
                code = db->scalar("SELECT 發票號碼 FROM 發票列印作業 WHERE (建檔日期, 建檔時間, 發票號碼) " +
                                      QString(較舊 ? "<" : ">") + " (?1, ?2, ?3)" + (較舊 ? 最新在前排序() : 最舊在前) +
                                      " LIMIT 1",
                                  目前.rows[0]);
                if (!code.isValid()) return 讀取結果::無資料;
            }
        }
        if (code.isValid()) 目前代號 = vb::trim(vb::text(code));
        return 讀取結果::成功;
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤("移動資料錯誤", e);
        return 讀取結果::失敗;
    }
}

// ---- Totals ---------------------------------------------------------------------------

void frm發票列印作業::重算發票合計() {
    double 總和 = 0;
    for (int r = 1; r <= 明細列數; ++r) 總和 += fml明細->number(r, 金額欄);
    const bool 應稅 = cbo課稅別->currentText() == k應稅;
    if (!應稅) chk內稅->setChecked(false);
    const 發票合計值 t = 計算發票合計(總和, 應稅, chk內稅->isChecked());
    lbl合計->setText(一般數字(t.合計));
    lbl稅額->setText(一般數字(t.稅額));
    lbl總計->setText(一般數字(t.總計));
}

// ---- The detail grid ------------------------------------------------------------------

QList<DetailColumn> frm發票列印作業::明細欄位() {
    auto 數字 = [](int 小數位數) { return [小數位數](const QString& t) { return 正規化明細數字(t, 小數位數); }; };
    DetailColumn 代號{"品名代號", 19, CellKind::Text, CellKeys::Capitals, 20, "最多只可輸入20個字!"};
    代號.lookUp = [this](DetailEntry& e) { 品名代號輸入(e); };
    代號.pick = [this](int 列) { return 選取品名(列); };
    代號.afterPick = 數量欄;
    代號.clearedWith = {發票品名欄};
    DetailColumn 品名{"發票品名", 40, CellKind::Text, CellKeys::All, 50, "最多只可輸入50個字!"};
    品名.clearedWith = {品名代號欄};
    DetailColumn 數量{"數量", 10.5, CellKind::Number, CellKeys::Decimal, 10, "最多只可輸入10個字!", "0.00", 數字(2)};
    DetailColumn 單價{"單價", 10.5, CellKind::Number, CellKeys::Decimal, 10, "最多只可輸入10個字!", "0.00", 數字(3)};
    DetailColumn 金額{"金額", 11, CellKind::Number, CellKeys::Digits, 10, "最多只可輸入10個字!", {},
                      [](const QString& t) { return 依格式整理(t, "0"); }};
    return {代號, 品名, 數量, 單價, 金額};
}

// A code within its limit is looked up by code or invoice name; unknown, the pick-list opens
// on it, and without a choice the entry is refused. The product fills code, text and price.
void frm發票列印作業::品名代號輸入(DetailEntry& e) {
    if (e.cut) return;
    依品名代號取得品名資料(e.text);
    if (未選取資料()) {
        輔助視窗篩選 = e.text;
        frm品名輔助視窗 pick(this);
        dialogs::showModal(pick);
    }
    if (未選取資料()) {
        e.refused = true;
        return;
    }
    e.text = vb::trim(vb::text(輔助選取資料[0]));
    fml明細->setText(e.row, 發票品名欄, vb::trim(vb::text(輔助選取資料[1])));
    fml明細->setText(e.row, 單價欄, vb::trim(vb::text(輔助選取資料[2])));
}

bool frm發票列印作業::選取品名(int 列) {
    fml明細->cancelEdit();
    輔助視窗篩選 = fml明細->activeText();
    {
        frm品名輔助視窗 pick(this);
        dialogs::showModal(pick);
    }
    if (未選取資料()) return false;
    fml明細->setText(列, 品名代號欄, vb::trim(vb::text(輔助選取資料[0])));
    fml明細->setText(列, 發票品名欄, vb::trim(vb::text(輔助選取資料[1])));
    fml明細->setText(列, 單價欄, 一般數字(vb::val(vb::text(輔助選取資料[2]))));
    return true;
}

void frm發票列印作業::標示明細按鈕() {
    if (!資料可修改旗標) return;
    設定按鈕底色(scmd輔助, k按鈕灰);
    設定按鈕底色(scmd刪除, k按鈕灰);
}
