#include "templates/報表條件視窗.h"

#include "common/database.h"
#include "templates/listingreport.h"
#include "common/報表列印.h"
#include "common/工具列.h"
#include "common/狀態列.h"
#include "platform/vb.h"
#include "templates/frm客戶輔助視窗.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/firstactivation.h"
#include "platform/keypreview.h"
#include "platform/report.h"
#include "platform/twips.h"
#include "platform/lineedit.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Columns of the panel's grid: caption, from, its short name, "～", to, its short name. They
// stand side by side without gaps, as the forms drew them; the boxes start 1560 twips into the
// panel.
enum 欄 { 標題欄, 起欄, 起名稱欄, 波浪欄, 迄欄, 迄名稱欄, 欄數 };
constexpr int k欄位左緣 = 1560;
constexpr int k波浪寬 = 345;

template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QString arrayName(const QString& name, int i) { return QString("%1(%2)").arg(name).arg(i); }

QLabel* tilde(QWidget* parent) {
    auto* l = new QLabel("～", parent);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedWidth(twips::toPx(k波浪寬));
    return l;
}

}  // namespace

QString 迄值(const QLineEdit* 欄位, const QString& 空值) {
    const QString text = vb::trim(欄位->text());
    return text.isEmpty() ? 空值 : text;
}

報表條件視窗外框::報表條件視窗外框(const QString& 標題) {
    setWindowTitle(標題);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    // Never so small that the criteria rows are squeezed out of their places.
    main->setSizeConstraint(QLayout::SetMinimumSize);
    Toolbar1 = 建立工具列(this, 離開按鈕);
    離開按鈕->setToolTip("離開");
    Toolbar1->widgetForAction(離開按鈕)->setFocusPolicy(Qt::NoFocus);
    connect(離開按鈕, &QAction::triggered, this, [this] { close(); });
    main->addWidget(Toolbar1);

    // The panel at the left, the three buttons stacked at the right.
    auto* body = new QHBoxLayout;
    body->setContentsMargins(twips::toPx(120), twips::toPx(120), twips::toPx(120), twips::toPx(120));
    SSPanel1 = named(new QFrame(this), "SSPanel1");
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* panel = new QVBoxLayout(SSPanel1);
    Label21 = named(new QLabel("條件設定", SSPanel1), "Label21");
    QFont bold = Label21->font();
    bold.setBold(true);
    Label21->setFont(bold);
    panel->addWidget(Label21);
    條件列_ = new QGridLayout;
    條件列_->setHorizontalSpacing(0);
    條件列_->setColumnStretch(欄數, 1);
    panel->addLayout(條件列_);
    panel->addStretch();
    body->addWidget(SSPanel1, 1);

    auto* buttons = new QVBoxLayout;
    auto 按鈕 = [&](const QString& name, const QString& caption) {
        auto* b = named(new QPushButton(caption, this), name);
        b->setAutoDefault(false);
        b->setMinimumSize(twips::sizePx(1455, 555));
        buttons->addWidget(b);
        return b;
    };
    ssc列印 = 按鈕("ssc列印", "列印");
    ssc預覽列印 = 按鈕("ssc預覽列印", "預覽列印");
    ssc回前畫面_列印 = 按鈕("ssc回前畫面_列印", "離　　開");
    buttons->addStretch();
    body->addLayout(buttons);
    main->addLayout(body, 1);
    connect(ssc列印, &QPushButton::clicked, this, [this] { 列印報表(false); });
    connect(ssc預覽列印, &QPushButton::clicked, this, [this] { 列印報表(true); });
    connect(ssc回前畫面_列印, &QPushButton::clicked, this, [this] { close(); });

    StatusBar1 = 建立系統日期狀態列(this);
    main->addWidget(StatusBar1);
}

報表條件視窗外框::~報表條件視窗外框() = default;

// ---- Criteria rows --------------------------------------------------------------------

QLineEdit* 報表條件視窗外框::建立欄位(const QString& 名稱, int 長度, int 寬度) {
    auto* box = named(new QLineEdit(SSPanel1), 名稱);
    lineedit::setMaxLength(box, 長度);
    box->setFixedWidth(twips::toPx(寬度));
    return box;
}

QLineEdit* 報表條件視窗外框::建立七碼欄位(const QString& 名稱) {
    QLineEdit* box = 建立欄位(名稱, 7, 1035);
    設定按鍵過濾(box, 按鍵模式::數字);  // digits only
    七碼欄位_ << box;
    return box;
}

void 報表條件視窗外框::補足七碼欄位() {
    for (QLineEdit* box : 七碼欄位_) 補足日期位數(box, 7);
}

// The "to" box follows "～" right after the "from" box, whatever the rows with short names do.
void 報表條件視窗外框::加入範圍列(const QString& 標題, QLineEdit* 起, QLineEdit* 迄) {
    const int row = 條件列_->rowCount();
    條件列_->addWidget(new QLabel(標題, SSPanel1), row, 標題欄);
    auto* range = new QHBoxLayout;
    range->setSpacing(0);
    range->addWidget(起);
    range->addWidget(tilde(SSPanel1));
    range->addWidget(迄);
    range->addStretch();
    條件列_->addLayout(range, row, 起欄, 1, 欄數 - 起欄);
    定位順序_ << 起 << 迄;
}

void 報表條件視窗外框::加入客戶範圍列() {
    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = 建立欄位(arrayName("txt客戶代號", i), 10, 1275);
        設定按鍵過濾(box, 按鍵模式::大寫);
        auto* name = named(new QLabel(SSPanel1), arrayName("lbl客戶簡稱", i));
        name->setAutoFillBackground(true);
        QPalette p = name->palette();
        p.setColor(QPalette::Window, Qt::white);
        name->setPalette(p);
        name->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        name->setFixedWidth(twips::toPx(1440));
        connect(box, &QLineEdit::textChanged, name, [name] { name->clear(); });
        txt客戶代號 << box;
        lbl客戶簡稱 << name;
    }
    const int row = 條件列_->rowCount();
    條件列_->addWidget(new QLabel("客　　戶:", SSPanel1), row, 標題欄);
    條件列_->addWidget(txt客戶代號[0], row, 起欄);
    條件列_->addWidget(lbl客戶簡稱[0], row, 起名稱欄);
    條件列_->addWidget(tilde(SSPanel1), row, 波浪欄);
    條件列_->addWidget(txt客戶代號[1], row, 迄欄);
    條件列_->addWidget(lbl客戶簡稱[1], row, 迄名稱欄);
    定位順序_ << txt客戶代號[0] << txt客戶代號[1];
}

void 報表條件視窗外框::加入欄位列(const QString& 標題, QLineEdit* 欄位, QWidget* 按鈕) {
    const int row = 條件列_->rowCount();
    條件列_->addWidget(new QLabel(標題, SSPanel1), row, 標題欄);
    條件列_->addWidget(欄位, row, 起欄);
    定位順序_ << 欄位;
    if (按鈕) {
        按鈕->setParent(SSPanel1);
        條件列_->addWidget(按鈕, row, 起名稱欄, Qt::AlignLeft);
        定位順序_ << 按鈕;
    }
}

void 報表條件視窗外框::加入條件列(QWidget* 控制項) {
    控制項->setParent(SSPanel1);
    條件列_->addWidget(控制項, 條件列_->rowCount(), 起欄, 1, 欄數 - 起欄);
    定位順序_ << 控制項;
}

// ---- Load and activation --------------------------------------------------------------

void 報表條件視窗外框::showEvent(QShowEvent* e) {
    if (!已載入_) 載入();
    QWidget::showEvent(e);
}

void 報表條件視窗外框::載入() {
    已載入_ = true;
    定位順序_ << ssc預覽列印 << ssc列印 << ssc回前畫面_列印;
    for (int i = 1; i < 定位順序_.size(); ++i) setTabOrder(定位順序_[i - 1], 定位順序_[i]);
    // The captions' column as wide as it takes for the boxes to start where the forms have them;
    // the window then sized on the panel's rows as they now stand.
    SSPanel1->layout()->activate();
    條件列_->setColumnMinimumWidth(標題欄, twips::toPx(k欄位左緣) - 條件列_->cellRect(0, 標題欄).left());
    SSPanel1->layout()->activate();
    SSPanel1->updateGeometry();
    adjustSize();
    置中視窗(this);
    清除畫面欄位(this);
    firstactivation::install(this, [this] { return 首次啟動(); });
    keypreview::install(this, [this](QKeyEvent* e) { return 按鍵(e); });
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->installEventFilter(this);
}

// The defaults, once: the customer boxes on the lowest and the highest customer, then the
// instance's own; without customers the boxes stay empty. False when the customers could not
// be read (the error has been shown): the next activation tries again.
bool 報表條件視窗外框::首次啟動() {
    if (!txt客戶代號.isEmpty()) {
        switch (載入首末客戶()) {
        case 處理結果::查無資料: dialogs::info("請先新增「客戶資料」!", "訊息"); return true;
        case 處理結果::失敗: return false;
        case 處理結果::完成: break;
        }
    }
    設定預設值();
    if (!定位順序_.isEmpty()) 定位順序_[0]->setFocus();
    return true;
}

處理結果 報表條件視窗外框::載入首末客戶() {
    BusyCursor busy;
    try {
        const sqldb::Rows r = 開啟資料庫()->query(
            "SELECT *, (SELECT max(rowid) FROM 客戶資料) FROM (SELECT 客戶代號, 客戶簡稱 FROM 客戶資料 ORDER BY 客戶代號"
            " LIMIT 1) UNION ALL SELECT *, NULL FROM (SELECT 客戶代號, 客戶簡稱 FROM 客戶資料 ORDER BY 客戶代號 DESC LIMIT 1)");
        if (r.empty()) return 處理結果::查無資料;
        開啟時客戶_ = r.rows[0][2].toLongLong();
        for (int i = 0; i < 2; ++i) {
            txt客戶代號[i]->setText(vb::trim(vb::text(r.rows[i][0])));
            lbl客戶簡稱[i]->setText(vb::trim(vb::text(r.rows[i][1])));
        }
        return 處理結果::完成;
    } catch (const std::exception& e) {
        busy.release();
        顯示錯誤("取得所有客戶資料錯誤", e);
        return 處理結果::失敗;
    }
}

namespace {

// The first customer in the order of codes whose code or short name, without the blanks around
// it, is the text (letters of the same case), in 輔助選取資料 as a pick would leave it; none:
// that buffer empty. Only the customers up to the rowid 至多 (those there when the window
// opened) are looked up. Looked up in the indexes of both columns: a value that equals the text, or
// the text followed by blanks, lies in the range of the text up to the text and "!" (the
// character after the blank), and one with leading blanks in the range of the blank.
void 找出客戶(const QString& 文字, qint64 至多) {
    清除輔助選取資料();
    try {
        const QString 範圍 = "(%1 >= ?1 AND %1 < ?1 || '!' OR %1 >= ' ' AND %1 < '!')";
        const sqldb::Rows r = 開啟資料庫()->query(
            "SELECT 客戶代號, 客戶簡稱 FROM 客戶資料 WHERE (" + 範圍.arg("客戶代號") + " OR " + 範圍.arg("客戶簡稱") +
                ") AND (trim(客戶代號, ' ') = ?1 OR trim(客戶簡稱, ' ') = ?1) AND rowid <= ?2 ORDER BY 客戶代號 LIMIT 1",
            {文字, 至多});
        if (r.empty()) return;
        輔助選取資料[0] = vb::trim(vb::text(r.rows[0][0]));
        輔助選取資料[1] = vb::trim(vb::text(r.rows[0][1]));
    } catch (const std::exception& e) {
        顯示錯誤("依條件搜尋陣列錯誤", e);
    }
}

}  // namespace

// ---- Keys and focus -------------------------------------------------------------------

bool 報表條件視窗外框::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(o)) 全選欄位文字(box);
    if (e->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(o); 七碼欄位_.contains(box)) 補足日期位數(box, 7);
    return false;
}

bool 報表條件視窗外框::按鍵(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (!keypreview::isEnter(e)) return false;
    const int i = int(txt客戶代號.indexOf(qobject_cast<QLineEdit*>(focusWidget())));
    if (i >= 0) 查詢客戶(i);
    keypreview::moveFocusOn(this);
    return true;
}

// Enter in a customer box: the customer whose code or short name it holds, else the pick-list
// with the text as filter. Nothing picked empties a box whose text no longer names the
// customer beside it.
void 報表條件視窗外框::查詢客戶(int 索引) {
    QLineEdit* box = txt客戶代號[索引];
    QLabel* name = lbl客戶簡稱[索引];
    const QString text = vb::trim(box->text());
    找出客戶(text, 開啟時客戶_);
    if (未選取資料()) {
        輔助視窗篩選 = text;
        {
            frm客戶輔助視窗 pick(this);
            dialogs::showModal(pick);
        }
        if (未選取資料()) {
            if (name->text().isEmpty()) box->clear();
            return;
        }
    }
    box->setText(vb::trim(vb::text(輔助選取資料[0])));
    name->setText(vb::trim(vb::text(輔助選取資料[1])));
}

// ---- Printing -------------------------------------------------------------------------

報表條件視窗外框::客戶範圍 報表條件視窗外框::客戶代號範圍() const {
    if (txt客戶代號.isEmpty()) return {};
    return {vb::trim(txt客戶代號[0]->text()), vb::trim(txt客戶代號[1]->text())};
}

// Each customer box that holds text names a customer of the current data, by code or short
// name (the first in the order of codes), and then shows that customer; one that names none
// stops the print. An empty box is an open end. The customer of the code and the first of the
// name are each read from their index alone, however many customers share the name.
bool 報表條件視窗::確認客戶範圍() {
    try {
        BusyCursor busy;
        auto db = 開啟資料庫();
        for (int i = 0; i < txt客戶代號.size(); ++i) {
            const QString text = vb::trim(txt客戶代號[i]->text());
            if (text.isEmpty()) {
                txt客戶代號[i]->clear();
                continue;
            }
            const sqldb::Rows r = db->query(
                "SELECT 客戶代號, 客戶簡稱 FROM 客戶資料 WHERE 客戶代號 = ?1 UNION ALL SELECT * FROM (SELECT 客戶代號,"
                " 客戶簡稱 FROM 客戶資料 WHERE 客戶簡稱 = ?1 ORDER BY 客戶代號 LIMIT 1) ORDER BY 1 LIMIT 1",
                {text});
            if (r.empty()) {
                busy.release();
                dialogs::message("「客戶」輸入錯誤!", dialogs::Buttons::Ok, dialogs::Icon::Warning, "錯誤");
                txt客戶代號[i]->setFocus();
                全選欄位文字(txt客戶代號[i]);
                return false;
            }
            txt客戶代號[i]->setText(vb::trim(vb::text(r.rows[0][0])));
            lbl客戶簡稱[i]->setText(vb::trim(vb::text(r.rows[0][1])));
        }
        return true;
    } catch (const std::exception& e) {
        顯示錯誤("印表錯誤", e);
        return false;
    }
}

void 報表條件視窗::列印報表(bool 預覽) {
    補足七碼欄位();
    if (!檢查條件() || !確認客戶範圍()) return;
    設定報表條件();
    const 報表查詢 查詢 = 報表資料查詢();
    檢查後列印報表(預覽, [&] { return 建立報表(查詢); });
}
