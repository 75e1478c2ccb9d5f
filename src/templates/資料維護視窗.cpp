#include "templates/資料維護視窗.h"

#include "common/database.h"
#include "common/mod一般.h"
#include "common/mod顏色.h"
#include "common/報表列印.h"
#include "common/狀態列.h"
#include "platform/vb.h"
#include "platform/backgroundquery.h"
#include "platform/busycursor.h"
#include "platform/dialogs.h"
#include "platform/firstactivation.h"
#include "platform/fonts.h"
#include "platform/flexgrid.h"
#include "platform/keypreview.h"
#include "platform/pagedquery.h"
#include "platform/report.h"
#include "platform/twips.h"
#include "platform/lineedit.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace {

const 工具列鍵 kRecordButtons[] = {工具列鍵::reload, 工具列鍵::del,  工具列鍵::save, 工具列鍵::first,
                                  工具列鍵::previous, 工具列鍵::next, 工具列鍵::last};

// Option captions: the chosen one in its colour, the others grey.
const QColor kGrey = 色彩(8421504);
const QColor kLightGrey = 色彩(12632256);
// Rows read at a time into the query grid: more than a screen holds.
constexpr int kQueryPageRows = 100;

void setTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

QString arrayName(const QString& name, int i) { return QString("%1(%2)").arg(name).arg(i); }

// The style draws some icons in a small size only; enlarged to the toolbar's size, every
// caption sits on the same line under its icon.
QIcon 工具列圖示(const QIcon& icon, const QSize& size) {
    const QSize actual = icon.actualSize(size);
    if (actual == size) return icon;
    return QIcon(icon.pixmap(actual).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

}  // namespace

資料維護視窗::資料維護視窗(const QString& 標題) {
    setWindowTitle(標題);
    setFont(QFont(fonts::ming, 12));
    resize(twips::sizePx(9600, 6900));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    // Toolbar: the first four buttons are the mode group.
    Toolbar1 = named(new QToolBar(this), "Toolbar1");
    Toolbar1->setFont(QFont(fonts::ming, 9));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto* modes = new QActionGroup(this);
    struct Button {
        工具列鍵 key;
        const char* caption;
        const char* tip;
        QStyle::StandardPixmap icon;
    };
    using K = 工具列鍵;
    const Button buttons[] = {
        {K::add, "新增  ", "新增(F1)", QStyle::SP_FileIcon},
        {K::edit, "修改  ", "修改", QStyle::SP_FileDialogDetailedView},
        {K::search, "查詢", "查詢(F2)", QStyle::SP_FileDialogContentsView},
        {K::print, "列印", "列印(F4)", QStyle::SP_ComputerIcon},
        {K::reload, "還原", "還原", QStyle::SP_BrowserReload},
        {K::del, "刪除", "刪除(F3)", QStyle::SP_TrashIcon},
        {K::first, "  第一筆  ", "第一筆(Ctrl-Home)", QStyle::SP_MediaSkipBackward},
        {K::previous, "上一筆", "上一筆(Page Up)", QStyle::SP_MediaSeekBackward},
        {K::next, "下一筆", "下一筆(Page Down)", QStyle::SP_MediaSeekForward},
        {K::last, "最末筆", "最末筆(Ctrl-End)", QStyle::SP_MediaSkipForward},
        {K::save, "儲存", "儲存(F8)", QStyle::SP_DialogSaveButton},
        {K::exit, "離開", "離開(ESC)", QStyle::SP_DialogCloseButton},
    };
    for (const Button& b : buttons) {
        const 工具列鍵 key = b.key;
        QAction* a = Toolbar1->addAction(工具列圖示(style()->standardIcon(b.icon), Toolbar1->iconSize()), b.caption);
        a->setObjectName(工具列鍵名(key));
        a->setToolTip(b.tip);
        if (key == K::add || key == K::edit || key == K::search || key == K::print) {
            a->setCheckable(true);
            modes->addAction(a);
        }
        Toolbar1->widgetForAction(a)->setFocusPolicy(Qt::NoFocus);
        connect(a, &QAction::triggered, this, [this, key] { 工具列按下(key); });
        按鈕_[key] = a;
        if (key == K::print || key == K::del || key == K::last || key == K::save) Toolbar1->addSeparator();
    }
    main->addWidget(Toolbar1);

    // The three panes, one shown at a time.
    auto* area = new QWidget(this);
    窗格_ = new QStackedLayout(area);
    pic基本資料 = named(new QWidget(area), "pic基本資料");
    pic查詢明細表 = named(new QWidget(area), "pic查詢明細表");
    pic列印 = named(new QWidget(area), "pic列印");
    窗格_->addWidget(pic基本資料);
    窗格_->addWidget(pic查詢明細表);
    窗格_->addWidget(pic列印);
    main->addWidget(area, 1);

    // Query pane: the grid with the criteria panel behind it, and three buttons.
    auto* query = new QVBoxLayout(pic查詢明細表);
    auto* stack = new QWidget(pic查詢明細表);
    auto* stacked = new QStackedLayout(stack);
    stacked->setStackingMode(QStackedLayout::StackAll);
    MSHFlexGrid1 = named(new FlexGrid(stack), "MSHFlexGrid1");
    span查詢條件 = named(new QFrame(stack), "span查詢條件");
    span查詢條件->setFrameStyle(QFrame::Panel | QFrame::Raised);
    span查詢條件->setAutoFillBackground(true);
    stacked->addWidget(MSHFlexGrid1);
    stacked->addWidget(span查詢條件);
    query->addWidget(stack, 1);
    auto* queryButtons = 查詢按鈕列_ = new QHBoxLayout;
    scmd查詢條件 = named(new QPushButton("查詢條件", pic查詢明細表), "scmd查詢條件");
    scmd看此資料 = named(new QPushButton("看此資料", pic查詢明細表), "scmd看此資料");
    scmd回前畫面_查詢 = named(new QPushButton("回前畫面", pic查詢明細表), "scmd回前畫面_查詢");
    queryButtons->addStretch();
    for (QPushButton* b : {scmd查詢條件, scmd看此資料, scmd回前畫面_查詢}) queryButtons->addWidget(b);
    query->addLayout(queryButtons);

    auto* criteria = new QVBoxLayout(span查詢條件);
    criteria->addWidget(new QLabel("選擇查詢條件", span查詢條件));
    查詢條件選項_ = new QWidget(span查詢條件);
    查詢條件選項_->setLayout(new QHBoxLayout);
    criteria->addWidget(查詢條件選項_);
    auto* criterion = 查詢條件列_ = new QHBoxLayout;
    lbl查詢名稱 << named(new QLabel(span查詢條件), arrayName("lbl查詢名稱", 0));
    txt查詢內容 << named(new QLineEdit(span查詢條件), arrayName("txt查詢內容", 0));
    criterion->addWidget(lbl查詢名稱[0]);
    criterion->addWidget(txt查詢內容[0], 1);
    criteria->addLayout(criterion);
    criteria->addLayout(查詢條件區_ = new QVBoxLayout);
    auto* confirm = new QHBoxLayout;
    scmd確定 = named(new QPushButton(" 確 定     ", span查詢條件), "scmd確定");
    scmd取消 = named(new QPushButton(" 取 消     ", span查詢條件), "scmd取消");
    confirm->addStretch();
    confirm->addWidget(scmd確定);
    confirm->addWidget(scmd取消);
    criteria->addLayout(confirm);
    criteria->addStretch();
    span查詢條件->lower();

    // Print pane.
    auto* print = new QVBoxLayout(pic列印);
    print->addWidget(new QLabel("條件設定", pic列印));
    auto* scopes = new QWidget(pic列印);
    auto* scopeRow = new QHBoxLayout(scopes);
    const QStringList scopeCaptions = {"列印單筆", "列印全部", "列印範圍"};
    for (int i = 0; i < scopeCaptions.size(); ++i) {
        auto* o = named(new QRadioButton(scopeCaptions[i], scopes), arrayName("sopt條件設定", i));
        connect(o, &QRadioButton::clicked, this, [this, i] { 選擇列印條件(i); });
        scopeRow->addWidget(o);
        sopt條件設定 << o;
    }
    print->addWidget(scopes);
    lbl列印單筆 = named(new QLabel(pic列印), "lbl列印單筆");
    lbl列印單筆->setAutoFillBackground(true);
    lbl列印單筆->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    print->addWidget(lbl列印單筆);
    auto* range = 列印範圍列_ = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        txt列印範圍 << named(new QLineEdit(pic列印), arrayName("txt列印範圍", i));
        range->addWidget(txt列印範圍[i], 1);
        if (i == 0) range->addWidget(new QLabel("～", pic列印));
    }
    print->addLayout(range);
    print->addLayout(列印條件區_ = new QVBoxLayout);
    auto* printButtons = new QHBoxLayout;
    ssc列印 = named(new QPushButton("列印", pic列印), "ssc列印");
    ssc預覽列印 = named(new QPushButton("預覽列印", pic列印), "ssc預覽列印");
    ssc回前畫面_列印 = named(new QPushButton("回前畫面", pic列印), "ssc回前畫面_列印");
    printButtons->addStretch();
    for (QPushButton* b : {ssc列印, ssc預覽列印, ssc回前畫面_列印}) printButtons->addWidget(b);
    print->addLayout(printButtons);
    print->addStretch();

    // Status bar: four count panels before the shared wide, "系統日期" and date panels.
    StatusBar1 = 建立系統日期狀態列(this);
    StatusBar1->setFont(QFont(fonts::ming, 9));
    const QList<QLabel*> shared = StatusBar1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    const QStringList captions = {"目前筆數", "", "總筆數", ""};
    for (int i = 0; i < captions.size(); ++i) {
        auto* p = new QLabel(captions[i], StatusBar1);
        p->setMinimumWidth(twips::toPx(1100));
        p->setFrameStyle(QFrame::Panel | (i % 2 ? QFrame::Sunken : QFrame::Raised));
        StatusBar1->insertWidget(i, p);
        狀態欄_ << p;
    }
    狀態欄_ << shared;
    for (int i = 0; i < 狀態欄_.size(); ++i) 狀態欄_[i]->setObjectName(arrayName("StatusBar1.Panel", i + 1));
    main->addWidget(StatusBar1);

    // Events of the two panes.
    connect(MSHFlexGrid1, &FlexGrid::mouseDown, this, [this](Qt::MouseButton b) {
        if (b == Qt::RightButton) 開啟所選資料();
    });
    connect(MSHFlexGrid1, &FlexGrid::keyPress, this, [this](int ascii) {
        if (ascii == 13) 開啟所選資料();
    });
    connect(MSHFlexGrid1, &FlexGrid::selChange, this, [this] {
        if (MSHFlexGrid1->row() == 0) MSHFlexGrid1->setRow(1);
        MSHFlexGrid1->setRowSel(MSHFlexGrid1->row());
    });
    connect(scmd看此資料, &QPushButton::clicked, this, [this] {
        開啟此筆資料(MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), MSHFlexGrid1->cols() - 1));
    });
    connect(scmd查詢條件, &QPushButton::clicked, this, [this] { 查詢條件在前(true); });
    connect(scmd確定, &QPushButton::clicked, this, [this] {
        if (!檢查查詢條件()) return;
        查詢條件在前(false);
        開始查詢();
        MSHFlexGrid1->setFocus();
    });
    connect(scmd取消, &QPushButton::clicked, this, [this] { 查詢條件在前(false); });
    connect(scmd回前畫面_查詢, &QPushButton::clicked, this, [this] { 回前畫面(); });
    connect(ssc回前畫面_列印, &QPushButton::clicked, this, [this] { 回前畫面(); });
    connect(ssc列印, &QPushButton::clicked, this, [this] { 列印報表(false); });
    connect(ssc預覽列印, &QPushButton::clicked, this, [this] { 列印報表(true); });
}

資料維護視窗::~資料維護視窗() = default;

QString 工具列鍵名(工具列鍵 鍵) {
    static const char* const names[] = {"add",   "edit",     "search", "print", "reload", "del",
                                        "first", "previous", "next",   "last",  "save",   "exit"};
    return names[int(鍵)];
}

QAction* 資料維護視窗::按鈕(工具列鍵 鍵) const { return 按鈕_.value(鍵); }

void 資料維護視窗::加入工具列(QToolBar* 工具列) {
    static_cast<QBoxLayout*>(layout())->insertWidget(layout()->indexOf(Toolbar1) + 1, 工具列);
}

QLabel* 資料維護視窗::狀態欄(int panel) const { return 狀態欄_.value(panel - 1); }

int 資料維護視窗::查詢條件索引() const {
    for (int i = 0; i < sopt查詢條件.size(); ++i)
        if (sopt查詢條件[i]->isChecked()) return i;
    return 0;
}

void 資料維護視窗::標示選項(const QVector<QRadioButton*>& 選項, int 選擇, const QColor& 顏色) {
    for (int i = 0; i < 選項.size(); ++i) setTextColour(選項[i], i == 選擇 ? 顏色 : kGrey);
}

int 資料維護視窗::列印條件索引() const {
    for (int i = 0; i < sopt條件設定.size(); ++i)
        if (sopt條件設定[i]->isChecked()) return i;
    return 1;
}

// ---- Load, activation, closing --------------------------------------------------------

void 資料維護視窗::showEvent(QShowEvent* e) {
    if (!已載入) 載入();
    QWidget::showEvent(e);
}

void 資料維護視窗::記錄設定::設定代號訊息(const QString& 代號名稱) {
    顯示錯誤訊息 = "依" + 代號名稱 + "顯示資料發生錯誤!";
    改代號詢問 = "確定修改" + 代號名稱 + "?";
    代號重複訊息 = 代號名稱 + "重複!";
    取得所有代號錯誤標題 = "取得所有" + 代號名稱 + "錯誤";
    流水號錯誤標題 = "取得" + 代號名稱 + "流水號錯誤";
}

// The settings without which the window cannot work, by name.
QStringList 資料維護視窗::缺少設定() const {
    QStringList 缺少;
    if (!設定.代號欄) 缺少 << "代號欄";
    if (設定.查詢條件表.isEmpty()) 缺少 << "查詢條件表";
    return 缺少;
}

void 資料維護視窗::載入() {
    已載入 = true;
    if (const QStringList 缺少 = 缺少設定(); !缺少.isEmpty()) {
        dialogs::critical("視窗設定不完整, 缺少: " + 缺少.join("、"), windowTitle());
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    for (int i = 0; i < 設定.查詢條件表.size(); ++i) {
        auto* o = named(new QRadioButton(設定.查詢條件表[i].選項, 查詢條件選項_), arrayName("sopt查詢條件", i));
        connect(o, &QRadioButton::clicked, this, [this, i] { 選擇查詢條件(i); });
        查詢條件選項_->layout()->addWidget(o);
        sopt查詢條件 << o;
    }
    for (QLineEdit* r : txt列印範圍) lineedit::setMaxLength(r, 設定.代號欄->maxLength());
    if (QLineEdit* 日期 = 設定.建檔日期欄)
        connect(日期, &QLineEdit::editingFinished, 日期, [日期] { 補足日期位數(日期, 0); });
    查詢內容記憶 = QStringList(txt查詢內容.size());

    // Wide enough for the result grid's columns beside its scroll bar.
    int 欄寬 = 0;
    for (int w : 設定.查詢欄寬) 欄寬 += twips::toPx(w);
    const QMargins 邊 = pic查詢明細表->layout()->contentsMargins();
    const int 寬 = 欄寬 + 邊.left() + 邊.right() + 2 * MSHFlexGrid1->frameWidth() +
                  style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, MSHFlexGrid1);
    if (寬 > width()) resize(寬, height());

    置中視窗(this);
    清除畫面欄位(this);
    firstactivation::install(this, [this] {
        首次啟動();
        return true;
    });
    套用表格顏色(*MSHFlexGrid1);
    if (!sopt查詢條件.isEmpty()) {
        sopt查詢條件[0]->setChecked(true);
        選擇查詢條件(0);
    }
    sopt條件設定[1]->setChecked(true);
    選擇列印條件(1);
    載入時();

    keypreview::install(this, [this](QKeyEvent* e) { return 按鍵(e); });
    for (QLineEdit* box : findChildren<QLineEdit*>()) box->installEventFilter(this);
}

void 資料維護視窗::首次啟動() {
    if (!設定.首次啟動新增) {
        進入修改模式();
        return;
    }
    setEnabled(false);
    if (取得所有代號() == 讀取結果::失敗) {
        鎖定畫面欄位(this);
        設定記錄按鈕(false);
    } else {
        進入新增模式();
    }
    setEnabled(true);
}

void 資料維護視窗::closeEvent(QCloseEvent* e) {
    // Only the close box asks; closing by the program (exit, a Yes to Esc) does not.
    if (e->spontaneous() && !設定.離開詢問.isEmpty() && !dialogs::askYesNo(設定.離開詢問)) {
        e->ignore();
        return;
    }
    e->accept();
}

void 資料維護視窗::詢問離開() {
    if (設定.離開詢問.isEmpty() || dialogs::askYesNo(設定.離開詢問)) close();
}

// ---- Keys, focus and mouse ------------------------------------------------------------

// Every box selects its whole text when it gets the focus; a press on the key box may start
// a rename.
bool 資料維護視窗::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(o)) 全選欄位文字(box);
    } else if (e->type() == QEvent::MouseButtonPress && o == 設定.代號欄) {
        代號欄按下();
    }
    return false;
}

// The window sees every key before its controls. A key acted on here is consumed and stays
// accepted, so that it does not travel on to the control's parents.
bool 資料維護視窗::按鍵(QKeyEvent* e) {
    if (轉送中) return false;
    if (預覽按鍵(e)) return true;
    // Enter in a multi-line box makes a new line there.
    if (keypreview::isEnter(e) && qobject_cast<QPlainTextEdit*>(focusWidget())) return false;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrlOnly = mods == Qt::ControlModifier;
    auto enabled = [this](工具列鍵 key) { return 按鈕(key)->isEnabled(); };
    if (keypreview::isEnter(e)) {
        // The control sees the Enter first; then the focus moves on as with Tab.
        QPointer<QWidget> guard(this);
        QWidget* target = focusWidget() ? focusWidget() : this;
        轉送中 = true;
        QApplication::sendEvent(target, e);
        if (!guard) return true;
        轉送中 = false;
        keypreview::moveFocusOn(this);
        e->accept();
        return true;
    }
    switch (e->key()) {
    case Qt::Key_F1: 進入新增模式(); return true;
    case Qt::Key_F2: 進入查詢模式(); return true;
    case Qt::Key_F3:
        if (!enabled(工具列鍵::del)) return false;
        刪除此筆資料(目前代號);
        return true;
    case Qt::Key_F4: 進入列印模式(); return true;
    case Qt::Key_F8:
        if (!enabled(工具列鍵::save)) return false;
        儲存此筆資料();
        return true;
    case Qt::Key_Home:
        if (!ctrlOnly || !enabled(工具列鍵::first)) return false;
        移至第一筆();
        return true;
    case Qt::Key_End:
        if (!ctrlOnly || !enabled(工具列鍵::last)) return false;
        移至最末筆();
        return true;
    case Qt::Key_PageUp:
        if (!enabled(工具列鍵::previous)) return false;
        移至上一筆();
        return true;
    case Qt::Key_PageDown:
        if (!enabled(工具列鍵::next)) return false;
        移至下一筆();
        return true;
    case Qt::Key_Escape: 詢問離開(); return true;
    default: return false;
    }
}

void 資料維護視窗::代號欄按下() {
    if (畫面模式 != 畫面模式::修改 || 代號修改旗標 || !可修改代號()) return;
    if (!dialogs::askYesNo(設定.改代號詢問, "詢問")) return;
    代號修改旗標 = true;
    設定輸入欄位(設定.代號欄);
    (設定.改代號焦點 ? 設定.改代號焦點 : 設定.代號欄)->setFocus();
}

// ---- Toolbar --------------------------------------------------------------------------

void 資料維護視窗::工具列按下(工具列鍵 鍵) {
    工具列動作([this, 鍵] {
        switch (鍵) {
        case 工具列鍵::add: 進入新增模式(); break;
        case 工具列鍵::edit: 進入修改模式(); break;
        case 工具列鍵::del: 刪除此筆資料(目前代號); break;
        case 工具列鍵::search: 進入查詢模式(); break;
        case 工具列鍵::save: 儲存此筆資料(); break;
        case 工具列鍵::reload:
            if (dialogs::askYesNo("確定要還原此筆資料?", "還原詢問")) 依代號顯示資料(目前代號);
            break;
        case 工具列鍵::first: 移至第一筆(); break;
        case 工具列鍵::previous: 移至上一筆(); break;
        case 工具列鍵::next: 移至下一筆(); break;
        case 工具列鍵::last: 移至最末筆(); break;
        case 工具列鍵::print: 進入列印模式(); break;
        case 工具列鍵::exit: close(); break;
        }
    });
}

// A window that the button closed keeps its toolbar as the button left it.
void 資料維護視窗::工具列動作(const std::function<void()>& 動作) {
    Toolbar1->setEnabled(false);
    前次畫面模式 = 畫面模式;
    QWidget* focus = QApplication::focusWidget();
    前次作用控制項 = focus && focus->window() == this ? focus : nullptr;
    動作();
    if (isVisible()) Toolbar1->setEnabled(true);
}

QVector<QRadioButton*> 資料維護視窗::加入報表選擇(const QStringList& 報表) {
    列印條件區_->addWidget(new QLabel("選擇報表", pic列印));
    auto* choices = new QWidget(pic列印);
    auto* row = new QHBoxLayout(choices);
    QVector<QRadioButton*> 選項;
    for (int i = 0; i < 報表.size(); ++i) {
        選項 << named(new QRadioButton(報表[i], choices), arrayName("sopt選擇報表", i));
        row->addWidget(選項[i]);
    }
    row->addStretch();
    列印條件區_->addWidget(choices);
    for (int i = 0; i < 選項.size(); ++i)
        connect(選項[i], &QRadioButton::clicked, this, [選項, i] { 標示選項(選項, i, QColor(0, 0, 255)); });
    選項[0]->setChecked(true);
    標示選項(選項, 0, QColor(0, 0, 255));
    return 選項;
}

void 資料維護視窗::設定記錄按鈕(bool 可用) {
    for (工具列鍵 k : kRecordButtons) 按鈕(k)->setEnabled(可用);
}

// ---- Modes ----------------------------------------------------------------------------

void 資料維護視窗::設定畫面模式(::畫面模式 模式) {
    工具列鍵 key = 工具列鍵::add;
    QWidget* pane = nullptr;
    switch (模式) {
    case 畫面模式::新增: key = 工具列鍵::add, pane = pic基本資料; break;
    case 畫面模式::修改: key = 工具列鍵::edit, pane = pic基本資料; break;
    case 畫面模式::列印: key = 工具列鍵::print, pane = pic列印; break;
    case 畫面模式::查詢: key = 工具列鍵::search, pane = pic查詢明細表; break;
    case 畫面模式::無: return;
    }
    按鈕(key)->setChecked(true);
    窗格_->setCurrentWidget(pane);
    for (int i = 0; i < 4; ++i) {
        狀態欄_[i]->setText({});
        狀態欄_[i]->setFrameStyle(QFrame::NoFrame);
    }
    if (模式 == 畫面模式::查詢) {
        狀態欄_[0]->setText("查詢筆數");
        狀態欄_[0]->setFrameStyle(QFrame::Panel | QFrame::Raised);
        狀態欄_[1]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    } else if (pane == pic基本資料 && 設定.瀏覽 == 瀏覽方式::清單式瀏覽) {
        狀態欄_[0]->setText("目前筆數");
        狀態欄_[2]->setText("總筆數");
        for (int i = 0; i < 4; ++i) 狀態欄_[i]->setFrameStyle(QFrame::Panel | (i % 2 ? QFrame::Sunken : QFrame::Raised));
    }
}

void 資料維護視窗::進入新增模式() {
    畫面模式 = 畫面模式::新增;
    所示記錄_.reset();
    if (設定.新增修改重設查詢條件) 查詢條件重設旗標 = true;
    設定畫面模式(畫面模式::新增);
    設定記錄按鈕(false);
    清除畫面();
    if (設定.儲存時編號) {
        解鎖畫面欄位(this);
        設定唯讀欄位(設定.代號欄);
    } else {
        設定輸入欄位(設定.代號欄);
        解鎖畫面欄位(this);
    }
    顯示目前筆數(畫面模式);
    新增預設值();
    if (!設定.儲存時編號) 設定.代號欄->setText(取得代號流水號());
    按鈕(工具列鍵::save)->setEnabled(true);
    QLineEdit* 焦點 = 設定.代號欄;
    if (設定.儲存時編號) 焦點 = qobject_cast<QLineEdit*>(設定.首要欄位);
    if (!焦點) return;
    焦點->setFocus();
    全選欄位文字(焦點);
}

void 資料維護視窗::進入修改模式() {
    畫面模式 = 畫面模式::修改;
    if (設定.新增修改重設查詢條件) 查詢條件重設旗標 = true;
    設定畫面模式(畫面模式::修改);
    設定記錄按鈕(false);
    清除畫面();
    解鎖畫面欄位(this);
    switch (取得所有代號()) {
    case 讀取結果::成功:
        設定記錄按鈕(true);
        if (依代號顯示資料(目前代號) == 讀取結果::失敗) 顯示失敗();
        else 顯示目前筆數(畫面模式);
        break;
    case 讀取結果::無資料:
        鎖定畫面欄位(this);
        dialogs::info("資料庫無任何資料, 請先新增資料!", "訊息");
        break;
    case 讀取結果::失敗: 鎖定畫面欄位(this);
    }
}

void 資料維護視窗::開啟此筆資料(const QString& 代號) {
    畫面模式 = 畫面模式::修改;
    目前代號 = 代號;
    設定畫面模式(畫面模式::修改);
    if (設定.瀏覽 == 瀏覽方式::清單式瀏覽) 代號清單.find(代號);
    設定記錄按鈕(true);
    解鎖畫面欄位(this);
    if (依代號顯示資料(代號) == 讀取結果::失敗) 顯示失敗();
    else 顯示目前筆數(畫面模式);
}

void 資料維護視窗::顯示失敗() {
    鎖定畫面欄位(this);
    dialogs::critical(設定.顯示錯誤訊息, "錯誤");
}

void 資料維護視窗::回前畫面() {
    畫面模式 = 前次畫面模式;
    QWidget* focus = QApplication::focusWidget();
    if (畫面模式 == 畫面模式::新增 || 畫面模式 == 畫面模式::修改) {
        設定畫面模式(畫面模式);
        if (前次作用控制項) 前次作用控制項->setFocus();
        if (畫面模式 == 畫面模式::新增) 按鈕(工具列鍵::save)->setEnabled(true);
        else 設定記錄按鈕(true);
        顯示目前筆數(畫面模式);
    } else if (畫面模式 == 畫面模式::查詢 || 畫面模式 == 畫面模式::列印) {
        前次畫面模式 = 畫面模式 == 畫面模式::查詢 ? 畫面模式::列印 : 畫面模式::查詢;
        前次作用控制項 = focus && focus->window() == this ? focus : nullptr;
        設定畫面模式(畫面模式);
    }
}

// ---- One record -----------------------------------------------------------------------

void 資料維護視窗::清除畫面() { 清除畫面欄位(this); }

// The record's identity is read before it is shown: a record replaced in between is then taken
// for a stranger, never the new one for the record on screen. Both reads open the database once.
讀取結果 資料維護視窗::依代號顯示資料(const QString& 代號) {
    所示記錄_.reset();
    共用連線 一次開啟;
    std::optional<所示記錄> 識別;
    try {
        識別 = 讀取所示記錄(*動作連線(), vb::trim(代號));
    } catch (const std::exception&) {
        // The display that follows fails as well, and says so.
    }
    const 讀取結果 結果 = 顯示資料(代號);
    if (結果 == 讀取結果::成功) 所示記錄_ = 識別;
    return 結果;
}

std::optional<資料維護視窗::所示記錄> 資料維護視窗::讀取所示記錄(sqldb::Connection& 連線, const QString& 代號) const {
    const QVariant 識別碼 = 連線.scalar(QString("SELECT 識別碼 FROM %1 WHERE %2 = ?1").arg(設定.資料表, 設定.代號欄名), {代號});
    if (!識別碼.isValid()) return std::nullopt;
    return 所示記錄{代號, 識別碼};
}

資料維護視窗::記錄異動 資料維護視窗::確認所示記錄(sqldb::Connection& 連線, const QString& 代號) const {
    const std::optional<所示記錄> 現存 = 讀取所示記錄(連線, vb::trim(代號));
    if (!現存) return 記錄異動::已刪除;
    return 所示記錄_ && 所示記錄_->識別碼 == 現存->識別碼 ? 記錄異動::無 : 記錄異動::已取代;
}

bool 資料維護視窗::寫入所示記錄(const QString& 標題, const QString& 無法, bool 檢查,
                               const std::function<void(sqldb::Connection&)>& 寫入) {
    記錄異動 異動 = 記錄異動::無;
    const bool 成功 = 資料庫交易(標題, [&](sqldb::Connection& db) {
        if (檢查) 異動 = 確認所示記錄(db, 目前代號);
        switch (異動) {
        case 記錄異動::已刪除: throw std::runtime_error(("此筆資料已不存在, " + 無法).toStdString());
        case 記錄異動::已取代:
            throw std::runtime_error(("此筆資料已在其他工作站刪除並以相同代號存入另一筆資料, " + 無法).toStdString());
        case 記錄異動::無: 寫入(db);
        }
    });
    if (!成功) 顯示異動後資料(異動);
    return 成功;
}

void 資料維護視窗::顯示異動後資料(記錄異動 異動) {
    switch (異動) {
    case 記錄異動::無: return;
    case 記錄異動::已刪除: 顯示鄰近資料(); return;
    case 記錄異動::已取代:
        if (設定.相鄰移動前解鎖) 解鎖畫面欄位(this);
        if (依代號顯示資料(目前代號) == 讀取結果::失敗) 顯示失敗();
        else 顯示目前筆數(畫面模式);
    }
}

讀取結果 資料維護視窗::顯示資料(const QString& 代號) {
    BusyCursor busy;
    清除畫面();
    設定唯讀欄位(設定.代號欄);
    代號修改旗標 = false;
    try {
        動作連線 db;
        const sqldb::Rows r = db->query(
            QString("SELECT * FROM %1 WHERE %2 = ?1").arg(設定.資料表, 設定.代號欄名), {vb::trim(代號)});
        if (r.empty()) return 讀取結果::失敗;
        填入畫面(r);
    } catch (const std::exception&) {
        return 讀取結果::失敗;
    }
    if (設定.首要欄位) {
        設定.首要欄位->setFocus();
        if (auto* box = qobject_cast<QLineEdit*>(設定.首要欄位)) 全選欄位文字(box);
    }
    return 讀取結果::成功;
}

void 資料維護視窗::填入畫面(const sqldb::Rows& 記錄) {
    for (const 欄位& f : 設定.欄位表) {
        const QString text = vb::text(記錄.value(0, f.欄名));
        f.欄->setText(f.原樣 ? text : vb::trim(text));
    }
}

QVector<QPair<QString, QVariant>> 資料維護視窗::欄位值() const {
    QVector<QPair<QString, QVariant>> out;
    for (const 欄位& f : 設定.欄位表) {
        const QString text = f.欄->text();
        out.append({f.欄名, f.數值 ? QVariant(vb::val(text)) : QVariant(f.原樣 ? text : vb::trim(text))});
    }
    return out;
}

bool 資料維護視窗::檢查必填欄位() {
    for (QLineEdit* box : 設定.必填欄位) {
        if (vb::trim(box->text()).isEmpty()) {
            dialogs::critical(設定.必填訊息, "錯誤");
            return false;
        }
    }
    return true;
}

bool 資料維護視窗::確認儲存() {
    return 畫面模式 != 畫面模式::修改 || dialogs::askYesNo("確定更新此筆資料?", "詢問");
}

bool 資料維護視窗::檢查建檔日期欄() {
    QLineEdit* 日期 = 設定.建檔日期欄;
    if (!日期 || 檢查民國日期(日期->text()) == 日期檢查::正確) return true;
    dialogs::message("「建檔日期」日期輸入錯誤!", dialogs::Buttons::Ok, dialogs::Icon::Warning, "錯誤");
    日期->setFocus();
    全選欄位文字(日期);
    return false;
}

// A numeric box holds nothing or a number: the number its text starts with is what would be
// stored, so "1.2.3" would become 1.2 without a word.
bool 資料維護視窗::檢查數值欄位() {
    for (const 欄位& f : 設定.欄位表) {
        const QString text = vb::trim(f.欄->text());
        if (!f.數值 || text.isEmpty() || vb::isNumeric(text)) continue;
        dialogs::message(QString("「%1」輸入錯誤!").arg(f.欄名), dialogs::Buttons::Ok, dialogs::Icon::Warning, "錯誤");
        f.欄->setFocus();
        全選欄位文字(f.欄);
        return false;
    }
    return true;
}

void 資料維護視窗::儲存此筆資料() {
    if (設定.建檔日期欄) 補足日期位數(設定.建檔日期欄, 0);
    儲存前準備();
    if (!檢查必填欄位() || !檢查建檔日期欄() || !檢查欄位() || !檢查數值欄位()) return;
    const bool 修改 = 畫面模式 == 畫面模式::修改;
    if (!確認儲存()) return;
    // A failed numbering is told under its own title; the failure shows the title as it
    // stands when the work gives up.
    QString 標題 = 修改 ? "更新錯誤" : "儲存錯誤";
    bool 本次編號 = false;
    std::optional<所示記錄> 存後;
    // The save and what follows it (the list of codes, the next new record) open the database
    // once.
    共用連線 連線;
    const bool 成功 = 寫入所示記錄(標題, "無法更新!", 儲存改寫所示記錄(), [&](sqldb::Connection& db) {
        if (!修改 && 設定.儲存時編號 && vb::trim(設定.代號欄->text()).isEmpty()) {
            try {
                設定.代號欄->setText(下一代號(db));
            } catch (const std::exception&) {
                標題 = 設定.流水號錯誤標題;
                throw;
            }
            本次編號 = true;
        }
        try {
            寫入記錄(db);
        } catch (const sqldb::Error& e) {
            // A code taken already is told in the window's own words.
            if (e.duplicateKey()) throw std::runtime_error(設定.代號重複訊息.toStdString());
            throw;
        }
        if (修改) 存後 = 讀取所示記錄(db, vb::trim(設定.代號欄->text()));
    });
    if (!成功) {
        // A code that this save drew is drawn afresh by the next one.
        if (本次編號) 設定.代號欄->clear();
        return;
    }
    if (修改) 所示記錄_ = 存後;
    儲存後(!修改);
}

void 資料維護視窗::儲存後(bool 新增) {
    if (新增) {
        dialogs::info("資料儲存完畢!", "資料儲存");
        新增儲存後();
        取得所有代號();
        進入新增模式();
    } else {
        dialogs::info("資料更新完畢!", "資料更新");
        if (代號修改旗標) {
            取得所有代號();
            移至第一筆();
        }
    }
}

namespace {

// The columns of a record, their parameter marks (?1, ?2 …) and values.
struct 欄位參數 {
    QStringList columns, marks;
    QVariantList params;
};

欄位參數 分列欄位(const QVector<QPair<QString, QVariant>>& values) {
    欄位參數 out;
    for (const auto& [column, value] : values) {
        out.columns << column;
        out.params << value;
        out.marks << QString("?%1").arg(out.params.size());
    }
    return out;
}

}  // namespace

// In 修改 mode the record under 目前代號 is the one on screen (確認所示記錄 has seen to it).
void 資料維護視窗::寫入記錄(sqldb::Connection& 連線) {
    if (畫面模式 != 畫面模式::修改) {
        新增記錄(連線);
        return;
    }
    if (設定.儲存 == 儲存方式::更新原記錄) {
        auto [columns, marks, params] = 分列欄位(欄位值());
        QStringList sets;
        for (int i = 0; i < columns.size(); ++i) sets << columns[i] + " = " + marks[i];
        params << 目前代號;
        連線.exec(QString("UPDATE %1 SET %2 WHERE %3 = ?%4").arg(設定.資料表, sets.join(", "), 設定.代號欄名).arg(params.size()),
                  params);
        return;
    }
    // Written afresh under the identity it had, so that it stays the same record for other screens.
    const QString 條件 = QString(" FROM %1 WHERE %2 = ?1").arg(設定.資料表, 設定.代號欄名);
    const QVariant 識別碼 = 連線.scalar("SELECT 識別碼" + 條件, {目前代號});
    連線.exec("DELETE" + 條件, {目前代號});
    新增記錄(連線, 識別碼);
}

void 資料維護視窗::新增記錄(sqldb::Connection& 連線, const QVariant& 識別碼) {
    auto [columns, marks, params] = 分列欄位(欄位值());
    if (識別碼.isValid()) {
        params << 識別碼;
        columns << "識別碼";
        marks << QString("?%1").arg(params.size());
    }
    連線.exec(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(設定.資料表, columns.join(", "), marks.join(", ")),
              params);
}

void 資料維護視窗::刪除此筆資料(const QString& 代號) {
    if (!dialogs::askYesNo(刪除詢問(), "刪除詢問")) return;
    if (!寫入所示記錄("刪除錯誤", "無法刪除!", true, [&](sqldb::Connection& db) { 刪除記錄(db, 代號); })) return;
    dialogs::info("資料刪除完畢!", "資料刪除");
    取得所有代號();
    進入修改模式();
}

void 資料維護視窗::刪除記錄(sqldb::Connection& 連線, const QString& 代號) {
    連線.exec(QString("DELETE FROM %1 WHERE %2 = ?1").arg(設定.資料表, 設定.代號欄名), {代號});
}

QString 資料維護視窗::取得代號流水號() {
    QString 代號;
    資料庫動作(設定.流水號錯誤標題, [&](sqldb::Connection& db) { 代號 = 下一代號(db); });
    return 代號;
}

QString 資料維護視窗::下一代號(sqldb::Connection& 連線) {
    const QVariant highest =
        連線.scalar(QString("SELECT %2 FROM %1 ORDER BY %2 DESC LIMIT 1").arg(設定.資料表, 設定.代號欄名));
    return 下一個代號(vb::text(highest), 設定.空表代號);
}

// ---- Navigation -----------------------------------------------------------------------

讀取結果 資料維護視窗::取得所有代號() {
    讀取結果 結果 = 讀取結果::失敗;
    if (設定.瀏覽 == 瀏覽方式::清單式瀏覽) {
        代號清單.clear();
        資料庫動作(設定.取得所有代號錯誤標題, [&](sqldb::Connection& db) {
            代號清單.read(db, 設定.資料表, 設定.代號欄名);
            結果 = 代號清單.isEmpty() ? 讀取結果::無資料 : 讀取結果::成功;
            if (!代號清單.isEmpty()) 目前代號 = vb::trim(代號清單.current());
        });
        return 結果;
    }
    資料庫動作(設定.取得所有代號錯誤標題, [&](sqldb::Connection& db) {
        const QVariant newest =
            db.scalar(QString("SELECT %2 FROM %1").arg(設定.資料表, 設定.代號欄名) + 最新在前排序() + " LIMIT 1");
        結果 = newest.isValid() ? 讀取結果::成功 : 讀取結果::無資料;
        if (newest.isValid()) 目前代號 = vb::trim(vb::text(newest));
    });
    return 結果;
}

QString 資料維護視窗::最新在前排序() const {
    return QString(" ORDER BY %1 DESC").arg(設定.代號欄名);
}

// Each move reads the neighbouring code afresh, so records added or deleted elsewhere take
// part at once. A step from a code deleted elsewhere goes to its neighbour in code order.
讀取結果 資料維護視窗::移動資料(移動方向 方向) {
    if (設定.瀏覽 == 瀏覽方式::清單式瀏覽) {
        if (代號清單.isEmpty()) return 讀取結果::無資料;
        bool moved = true;
        switch (方向) {
        case 移動方向::第一筆: 代號清單.toFirst(); break;
        case 移動方向::最末筆: 代號清單.toLast(); break;
        case 移動方向::上一筆: moved = 代號清單.previous(); break;
        case 移動方向::下一筆: moved = 代號清單.next(); break;
        }
        if (!moved) return 讀取結果::無資料;
        目前代號 = vb::trim(代號清單.current());
        return 讀取結果::成功;
    }
    const QString t = 設定.資料表, k = 設定.代號欄名;
    QString sql;
    QVariantList params;
    switch (方向) {
    case 移動方向::第一筆: sql = QString("SELECT %2 FROM %1 ORDER BY %2 LIMIT 1"); break;
    case 移動方向::最末筆: sql = QString("SELECT %2 FROM %1 ORDER BY %2 DESC LIMIT 1"); break;
    case 移動方向::上一筆: sql = QString("SELECT %2 FROM %1 WHERE %2 < ?1 ORDER BY %2 DESC LIMIT 1"); break;
    case 移動方向::下一筆: sql = QString("SELECT %2 FROM %1 WHERE %2 > ?1 ORDER BY %2 LIMIT 1"); break;
    }
    if (sql.contains("?1")) params << 目前代號;
    讀取結果 結果 = 讀取結果::失敗;
    資料庫動作("移動資料錯誤", [&](sqldb::Connection& db) {
        const QVariant code = db.scalar(sql.arg(t, k), params);
        結果 = 讀取結果::成功;
        if (code.isValid()) 目前代號 = vb::trim(vb::text(code));
        // Nothing that way: the end of the list, unless the table is empty.
        else if (!params.isEmpty() && db.scalar(QString("SELECT 1 FROM %1 LIMIT 1").arg(t)).isValid())
            結果 = 讀取結果::無資料;
    });
    return 結果;
}

// 清單式瀏覽: the position in the list (or "新增中..." for a new record) and the count, as the
// list stood when it was read.
void 資料維護視窗::顯示目前筆數(::畫面模式 模式) {
    if (設定.瀏覽 != 瀏覽方式::清單式瀏覽) return;
    狀態欄_[1]->setText(模式 == 畫面模式::新增 ? QString("新增中...") : QString::number(代號清單.position()));
    狀態欄_[3]->setText(QString::number(代號清單.count()));
}

void 資料維護視窗::移至第一筆() { 移至端點(移動方向::第一筆); }
void 資料維護視窗::移至最末筆() { 移至端點(移動方向::最末筆); }
// Asked after an action that has said what went wrong, if anything: a failed read says nothing more.
bool 資料維護視窗::記錄仍在(const QString& 代號) {
    if (vb::trim(代號).isEmpty()) return true;
    BusyCursor busy;
    try {
        return 動作連線()->scalar(QString("SELECT 1 FROM %1 WHERE %2 = ?1").arg(設定.資料表, 設定.代號欄名), {代號}).isValid();
    } catch (const std::exception&) {
        return true;
    }
}

void 資料維護視窗::移至上一筆() { 移至相鄰(移動方向::上一筆); }
void 資料維護視窗::移至下一筆() { 移至相鄰(移動方向::下一筆); }

void 資料維護視窗::移至端點(移動方向 方向) {
    解鎖畫面欄位(this);
    if (移動資料(方向) == 讀取結果::成功 && 依代號顯示資料(目前代號) == 讀取結果::失敗) {
        顯示失敗();
        return;
    }
    顯示目前筆數(畫面模式);
}

// Nothing that way: the end of the list; unless the record on screen has meanwhile been deleted
// (by another workstation), which is said, and the window shows the newest record left.
void 資料維護視窗::移至相鄰(移動方向 方向) {
    if (設定.相鄰移動前解鎖) 解鎖畫面欄位(this);
    const 讀取結果 結果 = 移動資料(方向);
    if (結果 == 讀取結果::無資料 && !記錄仍在(目前代號)) {
        dialogs::info("此筆資料已不存在!", "訊息");
        進入修改模式();
        return;
    }
    if (結果 != 讀取結果::成功) {
        設定唯讀欄位(設定.代號欄);
        代號修改旗標 = false;
        dialogs::info(方向 == 移動方向::上一筆 ? "目前的資料錄位置在第一筆!" : "目前的資料錄位置在最後一筆!", "訊息");
        顯示目前筆數(畫面模式);
        return;
    }
    if (依代號顯示資料(目前代號) == 讀取結果::失敗) 顯示失敗();
    else 顯示目前筆數(畫面模式);
}

// The record on screen has been deleted elsewhere: the window shows its neighbour, the one after
// it or else the one before, as a step would; with none left, the empty table as a delete of the
// last record leaves it.
void 資料維護視窗::顯示鄰近資料() {
    if (設定.相鄰移動前解鎖) 解鎖畫面欄位(this);
    const QString 已刪 = 目前代號;
    for (移動方向 方向 : {移動方向::下一筆, 移動方向::上一筆}) {
        const 讀取結果 結果 = 移動資料(方向);
        if (結果 == 讀取結果::失敗) return;
        // On an empty table a step succeeds where it stands.
        if (結果 == 讀取結果::成功 && 目前代號 != 已刪) {
            if (依代號顯示資料(目前代號) == 讀取結果::失敗) 顯示失敗();
            else 顯示目前筆數(畫面模式);
            return;
        }
    }
    進入修改模式();
}

// ---- Query pane -----------------------------------------------------------------------

void 資料維護視窗::查詢條件在前(bool 在前) {
    for (QPushButton* b : {scmd查詢條件, scmd看此資料, scmd回前畫面_查詢}) b->setEnabled(!在前);
    if (在前) span查詢條件->raise();
    else span查詢條件->lower();
}

void 資料維護視窗::選擇查詢條件(int 條件) {
    標示選項(sopt查詢條件, 條件, QColor(255, 0, 0));
    設定查詢名稱(條件);
}

void 資料維護視窗::設定查詢名稱(int 條件) {
    if (條件 < 0 || 條件 >= 設定.查詢條件表.size()) return;
    const 查詢條件& c = 設定.查詢條件表[條件];
    lbl查詢名稱[0]->setText(c.標籤);
    txt查詢內容[0]->clear();
    lineedit::setMaxLength(txt查詢內容[0], c.長度);
    txt查詢內容[0]->setFocus();
}

void 資料維護視窗::進入查詢模式() {
    查詢條件在前(false);
    畫面模式 = 畫面模式::查詢;
    設定畫面模式(畫面模式::查詢);
    設定記錄按鈕(false);
    if (查詢條件重設旗標) {
        查詢條件重設旗標 = false;
        sopt查詢條件[0]->setChecked(true);
        選擇查詢條件(0);
        for (int i = 0; i < txt查詢內容.size(); ++i) 查詢內容記憶[i] = vb::trim(txt查詢內容[i]->text());
    } else {
        for (int i = 0; i < txt查詢內容.size(); ++i) txt查詢內容[i]->setText(vb::trim(查詢內容記憶[i]));
    }
    開始查詢();
    // The criterion boxes lie behind the grid now: the keys go to the grid.
    MSHFlexGrid1->setFocus();
}

void 資料維護視窗::組合查詢語法() {
    const 查詢條件& c = 設定.查詢條件表[查詢條件索引()];
    查詢語法.sql = QString("SELECT %1 FROM %2 WHERE %3 LIKE ?1 ORDER BY %4")
                       .arg(設定.查詢欄位, 設定.資料表, c.欄名, 設定.代號欄名);
    查詢語法.參數 = {比對樣式(vb::trim(txt查詢內容[0]->text()), c.方式)};
    查詢欄寬 = 設定.查詢欄寬;
}

// The grid shows the first page of the result at once and reads the next pages as the clerk
// scrolls towards its end, each page on a connection of its own. The count of a result longer
// than a page is made meanwhile in the background; once every row is read, it is their number.
void 資料維護視窗::開始查詢() {
    // The count of the last query stops first: it would read beside this one.
    查詢計數_.reset();
    for (int i = 0; i < txt查詢內容.size(); ++i) 查詢內容記憶[i] = vb::trim(txt查詢內容[i]->text());
    // Composing and the first page share one connection: the pages that the counts choosing the
    // way have read are still at hand for the first page.
    共用連線 一次開啟;
    {
        // Composing may count rows to choose how they are found.
        BusyCursor busy;
        組合查詢語法();
    }
    struct 分頁 {
        sqldb::PagedQuery 查詢;
        int 已讀 = 0;
    };
    // Rows that SQLite would sort are read through the count's walk of them, a slice at a time.
    auto 結果 = std::make_shared<分頁>(
        分頁{sqldb::PagedQuery(查詢語法.sql, 查詢語法.參數, 查詢語法.計數sql, 查詢語法.計數參數, 查詢語法.計數識別)});
    QLabel* 筆數 = 狀態欄_[1];
    // The grid that reads the pages is the window's own: it never reads after the window.
    const auto 讀取 = [this, 結果, 筆數](sqldb::Connection& db) {
        const sqldb::Rows page = 結果->查詢.next(db, kQueryPageRows);
        結果->已讀 += page.count();
        if (結果->查詢.atEnd()) {
            查詢計數_.reset();
            筆數->setText(QString::number(結果->已讀));
            筆數->setToolTip({});
        }
        return page;
    };
    資料庫動作("開始查詢錯誤", [&](sqldb::Connection& db) {
        const sqldb::Rows result = 讀取(db);
        FlexGrid::MoreRows more;
        if (!結果->查詢.atEnd()) {
            // Until the number arrives the panel says that it counts, and how far it has come.
            筆數->setText("計數中…");
            筆數->setToolTip({});
            // A count that fails says so, its error beside it.
            const auto 已計 = [筆數](int n) { 筆數->setText(QString::number(n)); };
            const auto 失敗 = [筆數](const std::exception& e) {
                筆數->setText("計數錯誤");
                筆數->setToolTip(錯誤說明(e));
            };
            const auto 計數中 = [筆數](int n) { 筆數->setText(QString("計數中… %1").arg(n)); };
            const bool 另計 = !查詢語法.計數sql.isEmpty();
            sqldb::PagedQuery 計數(另計 ? 查詢語法.計數sql : 查詢語法.sql, 另計 ? 查詢語法.計數參數 : 查詢語法.參數);
            查詢計數_ = std::make_unique<sqldb::BackgroundCount>([] { return 開啟資料庫(); }, std::move(計數), 筆數, 已計,
                                                                 失敗, 計數中);
            more = [讀取] {
                QVector<QVariantList> rows;
                資料庫動作("開始查詢錯誤", [&](sqldb::Connection& db) { rows = 讀取(db).rows; });
                return rows;
            };
        }
        FlexGrid& g = *MSHFlexGrid1;
        g.refill(result, std::move(more));
        scmd看此資料->setEnabled(!result.empty());
        for (int c = 0; c < 查詢欄寬.size(); ++c) g.setColWidth(c, 查詢欄寬[c]);
        for (int c : 設定.靠右欄) {
            g.setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            g.setFixedAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        for (int c : 設定.置中欄) {
            g.setColAlignment(c, Qt::AlignCenter);
            g.setFixedAlignment(c, Qt::AlignCenter);
        }
    });
}

void 資料維護視窗::開啟所選資料() {
    const QString code = vb::trim(MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), MSHFlexGrid1->cols() - 1));
    if (!code.isEmpty() || !設定.開啟前檢查代號) 開啟此筆資料(code);
}

// ---- Print pane -----------------------------------------------------------------------

void 資料維護視窗::進入列印模式() {
    畫面模式 = 畫面模式::列印;
    設定畫面模式(畫面模式::列印);
    設定記錄按鈕(false);
    lbl列印單筆->setText(目前代號);
    txt列印範圍[0]->setText(目前代號);
    if (設定.瀏覽 == 瀏覽方式::清單式瀏覽) {
        // The range boxes open only when the range is chosen.
        for (QLineEdit* r : txt列印範圍) 鎖定欄位(r);
        if (!代號清單.isEmpty()) txt列印範圍[1]->setText(vb::trim(代號清單.last()));
        return;
    }
    for (QLineEdit* r : txt列印範圍) 開放欄位(r);
    txt列印範圍[1]->setText(QString(設定.代號欄->maxLength(), 'z'));
}

void 資料維護視窗::選擇列印條件(int 條件) {
    標示選項(sopt條件設定, 條件, QColor(0, 0, 255));
    QPalette p = lbl列印單筆->palette();
    const bool single = 條件 == 0;
    p.setColor(QPalette::WindowText, single ? QColor(255, 0, 0) : kGrey);
    p.setColor(QPalette::Window, single ? QApplication::palette().color(QPalette::Button) : kLightGrey);
    lbl列印單筆->setPalette(p);
    const bool range = 條件 == sopt條件設定.size() - 1;
    if (設定.列印條件開關範圍欄)
        for (QLineEdit* r : txt列印範圍) range ? 開放欄位(r) : 鎖定欄位(r);
    if (range) txt列印範圍[0]->setFocus();
}

void 資料維護視窗::設定報表條件() {
    switch (列印條件索引()) {
    case 0:
        報表條件一起 = 單筆列印碼;
        報表條件一迄 = vb::trim(lbl列印單筆->text());
        break;
    case 1:
        報表條件一起 = 全部列印碼;
        報表條件一迄.clear();
        break;
    default:
        報表條件一起 = vb::trim(txt列印範圍[0]->text());
        報表條件一迄 = vb::trim(txt列印範圍[1]->text());
    }
}

std::unique_ptr<Report> 資料維護視窗::建立報表() { return nullptr; }

void 資料維護視窗::列印報表(bool 預覽) {
    設定報表條件();
    檢查後列印報表(預覽, [this] { return 建立報表(); });
}
